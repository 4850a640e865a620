/*
 * Drives a TableView through a headless harness, where gestures and time are fed in by hand. The
 * fixture places one table on the stage and logs two things: the index of each row that is drawn,
 * and each touch phase with its row. A test adds rows, scrolls or plays a gesture, lets time pass
 * where needed and then checks those logs and the table's state. Row indices start at 1, and
 * stickyCategory() gives 0 when nothing is pinned.
 */
#include "platform/widgets/TableView.h"

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "platform/headless/Harness.h"

namespace {

using platform::RowTouchPhase;
using platform::TableView;
using platform::TouchPhase;
using Strings = std::vector<std::string>;

struct Item {
    std::string title;
};

// A 320 x 300 table at (0, 100). Rows are 50 high unless a test says otherwise; each row's render
// callback draws its title and is counted.
struct TableFixture : ::testing::Test {
    platform::testing::Harness h;
    std::shared_ptr<TableView> table;
    std::vector<std::size_t> rendered;
    Strings touches;  // "phase index"
    std::function<void(const platform::RowTouchEvent&)> onTouch;

    void SetUp() override {
        table = h.engine().stage().root().insert(TableView::create({
            .top = 100,
            .width = 320,
            .height = 300,
            .onRowRender =
                [this](const platform::RowRenderEvent& e) {
                    rendered.push_back(e.index);
                    if (const Item* item = e.paramsAs<Item>()) {
                        auto t = e.row.make<platform::Text>(item->title, "", 16);
                        t->setId("title");
                    }
                },
            .onRowTouch =
                [this](const platform::RowTouchEvent& e) {
                    touches.push_back(std::string(e.phaseName()) + " " + std::to_string(e.index));
                    // The hook runs after the logging, so a touch is on record even when the hook
                    // clears the table.
                    if (onTouch) onTouch(e);
                },
        }));
    }
    void addRows(int n, double height = 50) {
        for (int i = 1; i <= n; ++i) {
            table->insertRow({.height = height, .params = Item{"item " + std::to_string(i)}});
        }
    }
    // The stage y of the middle of a row whose top is at content y.
    static double stageY(double contentTop, double height = 50) { return 100 + contentTop + height / 2; }
};

TEST_F(TableFixture, OnlyRowsNearTheViewAreDrawn) {
    addRows(1000);
    EXPECT_EQ(table->rowCount(), 1000u);
    EXPECT_DOUBLE_EQ(table->scrollHeight(), 50000);
    // The visible six rows and half a view more.
    EXPECT_EQ(rendered.size(), 10u);
    // The view is 300 high and half of it more reaches 450, exactly where row 10 begins, so rows 1
    // to 10 are drawn.
    EXPECT_EQ(rendered.front(), 1u);
    auto title = std::dynamic_pointer_cast<platform::Text>(
        table->rowGroup(3)->findById("title", platform::Group::Search::Descendants));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "item 3");

    // Content y 25000 comes to the top, and 25000 / 50 + 1 makes that row 501. The jump draws the
    // rows there and not those it passes, which keeps the total within 30.
    table->scrollToPosition({.y = -25000, .time = 0});
    EXPECT_TRUE(table->rowGroup(501));
    EXPECT_FALSE(table->rowGroup(1));  // far away again: dropped
    EXPECT_LE(table->renderedRowCount(), 20u);
    EXPECT_LE(rendered.size(), 30u);
}

TEST_F(TableFixture, RowsScrolledIntoViewAreDrawnAsTheyArrive) {
    addRows(100);
    rendered.clear();
    h.drag(160, 380, 160, 130, 250, 10);
    h.advance(3000);
    ASSERT_FALSE(rendered.empty());
    EXPECT_GT(rendered.back(), 10u);
    const double top = -table->contentPosition().y;
    // Turns the scrolled distance into a row: with top = 260, 260 / 50 is cut to 5 and the first
    // visible row is 6. The row five further on starts at most 250 below the top, so it is still
    // inside the 300 high view.
    const std::size_t firstVisible = static_cast<std::size_t>(top / 50) + 1;
    EXPECT_TRUE(table->rowGroup(firstVisible));
    EXPECT_TRUE(table->rowGroup(firstVisible + 5));
}

TEST_F(TableFixture, TouchPhasesOfTapsHoldsSwipesAndScrolls) {
    addRows(40);
    struct Case {
        const char* name;
        std::function<void(platform::testing::Harness&)> gesture;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {"quick tap", [](auto& h) { h.tapAt(100, stageY(50)); }, {"press 2", "release 2", "tap 2"}},
        {"press and hold",
         [](auto& h) {
             h.touch(TouchPhase::Began, 100, stageY(100));
             // Waiting past the delay lets the press fire while the finger is down. After the
             // longer hold, the release brings no tap.
             h.advance(TableView::PRESS_DELAY_MS + 10);
             h.advance(600);
             h.touch(TouchPhase::Ended, 100, stageY(100));
         },
         {"press 3", "release 3"}},
        {"swipe left", [](auto& h) { h.drag(200, stageY(0), 100, stageY(0) + 5, 150, 5); }, {"swipeLeft 1"}},
        {"swipe right", [](auto& h) { h.drag(100, stageY(0), 200, stageY(0), 150, 5); }, {"swipeRight 1"}},
        {"quick scroll", [](auto& h) { h.drag(100, stageY(150), 100, stageY(0), 80, 4); }, {}},
        {"hold then scroll",
         [](auto& h) {
             h.touch(TouchPhase::Began, 100, stageY(150));
             h.advance(200);
             for (int i = 1; i <= 4; ++i) {
                 h.advance(25);
                 // Four steps of 30 move the finger 120 up, which turns the hold into a scroll, so
                 // the press ends as cancelled and not released.
                 h.touch(TouchPhase::Moved, 100, stageY(150) - i * 30);
             }
             h.touch(TouchPhase::Ended, 100, stageY(30));
         },
         {"press 4", "cancelled 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // stageY() assumes unscrolled content, so any scroll left by an earlier case is undone
        // first.
        table->scrollToPosition({.y = 0, .time = 0});
        touches.clear();
        c.gesture(h);
        h.advance(3000);
        EXPECT_EQ(touches, c.expected);
    }
}

TEST_F(TableFixture, RowsOfTheirOwnHeightsAreHitWhereTheyAreDrawn) {
    table->insertRow({.height = 40, .isCategory = true, .params = Item{"A"}});
    table->insertRow({.height = 116, .params = Item{"long"}});
    table->insertRow({.height = 30, .params = Item{"short"}});
    EXPECT_TRUE(table->isCategory(1));
    // The rows start at 0, 40 and 156, so content y 155 is still row 2 and 157 is row 3.
    h.tapAt(100, 100 + 40 + 115);  // the last unit of row 2
    h.tapAt(100, 100 + 40 + 117);  // the first of row 3
    h.tapAt(100, 100 + 10);        // the category takes no touches
    h.advance(500);
    EXPECT_EQ(touches, (Strings{"press 2", "release 2", "tap 2", "press 3", "release 3", "tap 3"}));
}

TEST_F(TableFixture, CategoryStaysPinnedUntilTheNextPushesItOut) {
    for (const char* letter : {"A", "B"}) {
        table->insertRow({.height = 40, .isCategory = true, .params = Item{letter}});
        addRows(10);
    }
    EXPECT_EQ(table->stickyCategory(), 0u);
    table->scrollToPosition({.y = -100, .time = 0});
    EXPECT_EQ(table->stickyCategory(), 1u);
    // Each group is 40 + 10 * 50 = 540 high, so B, which is row 12, starts at 540. A stays pinned
    // until B reaches the top.
    table->scrollToPosition({.y = -(540 - 20), .time = 0});  // category B is 20 below the top
    EXPECT_EQ(table->stickyCategory(), 1u);
    table->scrollToPosition({.y = -600, .time = 0});
    EXPECT_EQ(table->stickyCategory(), 12u);
    // A tap on the pinned category does not reach the row under it.
    touches.clear();
    // The tap is 10 into the pinned header. Under it lies content y 610, in row 13 (580 to 630).
    h.tapAt(100, 110);
    h.advance(500);
    EXPECT_TRUE(touches.empty());
}

TEST_F(TableFixture, DeleteAllRowsEmptiesAndRewindsTheTable) {
    addRows(50);
    table->scrollToPosition({.y = -600, .time = 0});
    table->deleteAllRows();
    EXPECT_EQ(table->rowCount(), 0u);
    EXPECT_EQ(table->renderedRowCount(), 0u);
    EXPECT_EQ(table->content().numChildren(), 0u);
    EXPECT_EQ(table->contentPosition().y, 0);
    // The two new rows fill only the first 100 units, out of drawing range had the table stayed
    // scrolled to 600.
    addRows(2);
    EXPECT_TRUE(table->rowGroup(2));
}

TEST_F(TableFixture, RowTouchHandlerMayClearTheTable) {
    addRows(20);
    onTouch = [this](const platform::RowTouchEvent& e) {
        if (e.phase == RowTouchPhase::Release) {
            table->deleteAllRows();
            addRows(3);
        }
    };
    h.tapAt(100, stageY(0));
    h.advance(500);
    // The release handler removes the row in the middle of the gesture, so the tap that normally
    // follows a quick release is not reported.
    EXPECT_EQ(touches, (Strings{"press 1", "release 1"}));
    EXPECT_EQ(table->rowCount(), 3u);
}

}  // namespace

TEST_F(TableFixture, RowsAddedInOneGoAreLaidOutLikeRowsAddedOneByOne) {
    addRows(2, 30);
    std::vector<platform::TableRowOptions> more;
    for (int i = 3; i <= 400; ++i) {
        more.push_back(
            {.height = 50, .isCategory = i % 100 == 0, .params = Item{"item " + std::to_string(i)}});
    }
    // The first two rows are already drawn and drop out of the log here. They stay drawn and are
    // not drawn again, hence the + 2 below.
    rendered.clear();
    table->insertRows(std::move(more));
    EXPECT_EQ(table->rowCount(), 400u);
    EXPECT_DOUBLE_EQ(table->scrollHeight(), 2 * 30 + 398 * 50);
    EXPECT_TRUE(table->isCategory(100));
    EXPECT_FALSE(table->isCategory(101));
    // Only the new rows near the view are drawn, in order, once.
    ASSERT_FALSE(rendered.empty());
    EXPECT_EQ(rendered.front(), 3u);
    EXPECT_LT(rendered.size(), 20u);
    EXPECT_EQ(table->renderedRowCount(), rendered.size() + 2);
}
