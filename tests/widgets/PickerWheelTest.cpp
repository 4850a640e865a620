/*
 * Turns a two-column picker wheel by drag, throw, tap and direct selection, and checks the row
 * each column comes to rest on. Columns and rows are both counted from 1, and 0 stands for no row.
 * Movement takes simulated time, so tests start it through the harness, let the wheel settle and
 * then read the row. Changes made by touch are also collected through the wheel's callback as
 * pairs of column and row.
 */
#include "platform/widgets/PickerWheel.h"

#include <gtest/gtest.h>

#include "platform/headless/Harness.h"

namespace {

using platform::PickerColumn;
using platform::PickerWheel;
using platform::TouchPhase;

// Labels carry the same number as their 1-based row, so a label alone shows which row was picked.
std::vector<std::string> numbered(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back("row " + std::to_string(i));
    return out;
}

// A wheel at (0, 100): keys (12 rows, 100 wide) and types (29 rows, the rest of the width).
struct PickerFixture : ::testing::Test {
    platform::testing::Harness h;
    std::shared_ptr<PickerWheel> wheel;
    std::vector<std::pair<int, int>> changes;
    // The stage y of the selection band, the middle of a wheel whose top is at 100. Touch
    // positions are measured from it in rows.
    static constexpr double BAND_Y = 100 + PickerWheel::HEIGHT / 2;
    static constexpr double ROW = PickerWheel::ROW_HEIGHT;

    void SetUp() override {
        wheel = h.engine().stage().root().insert(PickerWheel::create({
            .left = 0,
            .top = 100,
            .columns = {PickerColumn{.labels = numbered(12), .startIndex = 3, .width = 100},
                        PickerColumn{.labels = numbered(29), .startIndex = 1}},
            .onChange = [this](int column, int row) { changes.emplace_back(column, row); },
        }));
    }
    int row(int column) const { return wheel->value(column).index; }
    // Runs the clock until the wheel rests, for at most 3000 ms. A failed assertion here leaves
    // just this helper, and the calling test goes on.
    void settle() {
        ASSERT_TRUE(h.advanceUntil([&] { return !wheel->isMoving(); }, 3000));
    }
};

TEST_F(PickerFixture, StartsOnTheStartRowsAndReportsEveryColumn) {
    const auto values = wheel->values();
    // The vector is indexed from 0, so values[0] is column 1.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].index, 3);
    EXPECT_EQ(values[0].value, "row 3");
    EXPECT_EQ(values[1].index, 1);
    EXPECT_EQ(values[1].value, "row 1");
}

TEST_F(PickerFixture, StartRowsOutOfRangeAndEmptyColumnsAreSafe) {
    auto odd = PickerWheel::create({.columns = {PickerColumn{.labels = numbered(4), .startIndex = 9},
                                                PickerColumn{.labels = {}, .startIndex = 2}}});
    // A start row past the end becomes the last row, here 9 becomes 4. An empty column and a
    // column that does not exist both give row 0.
    EXPECT_EQ(odd->value(1).index, 4);
    EXPECT_EQ(odd->value(2).index, 0);
    EXPECT_EQ(odd->value(2).value, "");
    EXPECT_EQ(odd->value(7).index, 0);
    odd->selectRow(2, 1);  // nothing to select
    EXPECT_EQ(odd->value(2).index, 0);
}

TEST_F(PickerFixture, SlowDragLandsOnTheRowUnderTheBand) {
    // Three rows and a bit upwards, then the finger rests before lifting: no throw.
    h.touch(TouchPhase::Began, 250, BAND_Y);
    for (int i = 1; i <= 10; ++i) {
        h.advance(30);
        // Ten equal moves add up to 3.3 rows. From row 1 that is position 4.3, which snaps to row
        // 4.
        h.touch(TouchPhase::Moved, 250, BAND_Y - i * (3.3 * ROW / 10));
    }
    // The rest removes the finger's speed, so lifting it does not throw the column on.
    h.advance(200);
    h.touch(TouchPhase::Ended, 250, BAND_Y - 3.3 * ROW);
    settle();
    EXPECT_EQ(row(2), 4);
    EXPECT_EQ(row(1), 3);  // the other column did not move
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{2, 4}}));
}

TEST_F(PickerFixture, FlingSpinsFurtherAndStillSnapsToARow) {
    h.drag(250, BAND_Y + 60, 250, BAND_Y - 60, 60, 4);  // 2 units per ms
    settle();
    // The finger itself moved the column under four rows; the throw carried it well beyond.
    EXPECT_GT(row(2), 8);
    EXPECT_LE(row(2), 29);
    // The spin passes many rows but reports one change, with the row it finally stops on.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].second, row(2));
}

TEST_F(PickerFixture, DragPastTheEndsStopsOnTheFirstOrLastRow) {
    // Pulling down turns towards lower rows, and from row 3 this is far enough to run past the
    // first.
    h.drag(50, BAND_Y - 80, 50, BAND_Y + 100, 300, 10);
    settle();
    EXPECT_EQ(row(1), 1);
    // The throws follow each other without settling in between, enough to run past row 12 and be
    // held there.
    for (int i = 0; i < 3; ++i) h.drag(50, BAND_Y + 100, 50, BAND_Y - 100, 60, 3);
    settle();
    EXPECT_EQ(row(1), 12);
}

TEST_F(PickerFixture, TapAboveOrBelowTheBandTurnsThatRowIn) {
    h.tapAt(250, BAND_Y + 2 * ROW);
    settle();
    // Taps count from the row in the band: two rows below row 1 is row 3, then one above is row 2.
    EXPECT_EQ(row(2), 3);
    h.tapAt(250, BAND_Y - ROW);
    settle();
    EXPECT_EQ(row(2), 2);
    h.tapAt(250, BAND_Y);  // the band itself: stays
    settle();
    EXPECT_EQ(row(2), 2);
}

TEST_F(PickerFixture, SelectRowSetsAColumnAtOnceOrAnimated) {
    wheel->selectRow(1, 7);
    EXPECT_EQ(row(1), 7);
    // Without animation the row is set within the call, so no settling is needed.
    EXPECT_FALSE(wheel->isMoving());
    wheel->selectRow(2, 40, {.animated = true});
    EXPECT_TRUE(wheel->isMoving());
    settle();
    // The requested row 40 is limited to the last of 29.
    EXPECT_EQ(row(2), 29);
    EXPECT_TRUE(changes.empty());  // only touches report changes
}

}  // namespace
