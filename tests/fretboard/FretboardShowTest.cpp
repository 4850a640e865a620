// Showing patterns on the board, its geometry and its hit tests.

#include <gtest/gtest.h>

#include "FretboardFixture.h"
#include "platform/Image.h"

namespace fretboard_test {
namespace {

using ukecode::DisplayPattern;
using ukecode::FretboardView;
using ukecode::PatternRange;
using ukecode::PressedNote;

// C major's first fingering by column: frets 0, 0, 0, 3, finger 3 on column 4.
const DisplayPattern C_MAJOR_PAIRS = {1, 0, 2, 0, 3, 0, 4, 3};
// Each string takes three values here: column, fret, finger. The last three, 4, 3, 3, put finger 3
// on fret 3 of column 4. The list needs isTriples when shown, because a pattern is otherwise read
// in pairs.
const DisplayPattern C_MAJOR_TRIPLES = {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 3, 3};

class FretboardShowTest : public FretboardFixture {
protected:
    // Row 0 holds the open strings, so the rows run from 0 to numFrets inclusive, while columns
    // count from 1.
    int visibleDots(const FretboardView& board) const {
        int count = 0;
        for (int fret = 0; fret <= board.numFrets(); ++fret)
            for (int column = 1; column <= 4; ++column)
                count += board.fingerDot(fret, column)->isVisible() ? 1 : 0;
        return count;
    }

    // The strip cell the dot of a place shows.
    const platform::SheetImage* shownCell(const FretboardView& board, int fret, int column) const {
        // A dot keeps its images as children, and the visible one is what appears on the neck. The
        // cast gives null if that child is no SheetImage, so callers must check for null even when
        // the dot itself is visible.
        for (const auto& child : board.fingerDot(fret, column)->children())
            if (child->isVisible()) return dynamic_cast<const platform::SheetImage*>(child.get());
        return nullptr;
    }
};

TEST_F(FretboardShowTest, GeometryFollowsTheNeckAndTheTopOffset) {
    // The two offsets add up: -180 + 20 gives the -160 from which the heights below are measured.
    // The dot of row 0 therefore sits at -160 + 264 = 104.
    auto board = makeBoard({.topspace = -180, .notchAdjustment = 20, .finalHeight = 780});
    const double top = -160;
    const double columns[] = {101.5, 141.5, 181.5, 221.5};
    for (int column = 1; column <= 4; ++column) {
        EXPECT_DOUBLE_EQ(board->fingerDot(0, column)->x(), columns[column - 1]) << column;
        EXPECT_DOUBLE_EQ(board->stringLine(column)->x(), columns[column - 1]) << column;
    }
    EXPECT_DOUBLE_EQ(board->fingerDot(0, 1)->y(), top + 264);
    EXPECT_DOUBLE_EQ(board->fingerDot(12, 4)->y(), top + 846);
    EXPECT_DOUBLE_EQ(board->fingerMarker(5, 2)->y(), top + 511);
    EXPECT_DOUBLE_EQ(board->stringLine(1)->y(), top + 298);
    EXPECT_DOUBLE_EQ(board->stringLine(1)->height(), 751);
    // Two pegs on each side of the headstock.
    EXPECT_DOUBLE_EQ(board->tunerMarker(1)->x(), 111.5);
    EXPECT_DOUBLE_EQ(board->tunerMarker(1)->y(), top + 211);
    EXPECT_DOUBLE_EQ(board->tunerMarker(2)->x(), 104.5);
    EXPECT_DOUBLE_EQ(board->tunerMarker(3)->y(), top + 108);
    EXPECT_DOUBLE_EQ(board->tunerMarker(4)->x(), 211.5);
    // The 800 equals the requested finalHeight of 780 plus the notch adjustment of 20.
    EXPECT_DOUBLE_EQ(board->scrollHeight(), 800);
    // Zones exist only on a board that was given a touchZoneHandler, so the accessor returns null
    // here.
    EXPECT_EQ(board->touchZone(1), nullptr);
    EXPECT_EQ(visibleDots(*board), 0);
    // While no dot is shown the range is inverted, with its low end at 9999 and its high end at 0.
    // Code that reads the range has to expect this pair.
    EXPECT_EQ(board->getPatternRange(), (PatternRange{9999, 0}));
}

// Without a finalHeight the height follows from the neck artwork: 719 + 360 - 144 = 935 units.
TEST_F(FretboardShowTest, DefaultHeightEndsAboveTheLastNeckSlice) {
    auto board = makeBoard();
    // Three 360-unit slices overlapping by 0.5, less 0.4 of one slice.
    EXPECT_DOUBLE_EQ(board->scrollHeight(), 2 * 359.5 + 360 - 0.4 * 360);
    EXPECT_FALSE(board->isLocked());
    EXPECT_TRUE(makeBoard({.disableScrolling = true})->isLocked());
}

TEST_F(FretboardShowTest, ShowPatternReturnsTheMeanHeightOfFrettedDots) {
    auto board = makeBoard();
    // The three open strings are neither drawn nor averaged, so the mean is simply the row of the
    // one fretted dot.
    EXPECT_DOUBLE_EQ(board->showPattern(C_MAJOR_PAIRS), board->rowY(3));
    EXPECT_EQ(visibleDots(*board), 1);
    EXPECT_TRUE(board->fingerDot(3, 4)->isVisible());

    // showOpen brings the open dots into view but not into the mean. Averaging row 0 in would pull
    // the result up towards the nut.
    EXPECT_DOUBLE_EQ(board->showPattern(C_MAJOR_PAIRS, {.showOpen = true}), board->rowY(3));
    EXPECT_EQ(visibleDots(*board), 4);

    // G major: frets 0, 2, 3, 2.
    EXPECT_DOUBLE_EQ(board->showPattern({1, 0, 2, 2, 3, 3, 4, 2}), (2 * board->rowY(2) + board->rowY(3)) / 3);
    // Column 1 is open and not shown, so the range starts at row 2 and not at row 0.
    EXPECT_EQ(board->getPatternRange(), (PatternRange{board->rowY(2), board->rowY(3)}));

    EXPECT_DOUBLE_EQ(board->showPattern(C_MAJOR_TRIPLES, {.isTriples = true}), board->rowY(3));
    EXPECT_EQ(visibleDots(*board), 1);
}

TEST_F(FretboardShowTest, AnAllOpenPatternReturnsZeroAndSpansRowZero) {
    auto board = makeBoard();
    // With no fretted dot there is nothing to average, and the result is a plain 0 rather than a
    // division by zero. It does not mean row 0, whose dots lie further down.
    EXPECT_EQ(board->showPattern({1, 0, 2, 0, 3, 0, 4, 0}), 0);
    EXPECT_EQ(visibleDots(*board), 0);
    EXPECT_EQ(board->getPatternRange(), (PatternRange{9999, 0}));

    EXPECT_EQ(board->showPattern({1, 0, 2, 0, 3, 0, 4, 0}, {.showOpen = true}), 0);
    EXPECT_EQ(visibleDots(*board), 4);
    // Open dots that are shown count for the range although they do not count for the mean.
    EXPECT_EQ(board->getPatternRange(), (PatternRange{board->rowY(0), board->rowY(0)}));
}

TEST_F(FretboardShowTest, DotImagesAreNamedByColourAndLabel) {
    struct Case {
        const char* name;
        bool leftHanded;
        DisplayPattern pattern;
        ukecode::ShowPatternOptions options;
        int fret, column;
        const char* image;
        int cell;
    };
    // The expected names follow from the tuning G, C, E, A on columns 1 to 4. Column 4 at fret 3
    // is A raised by three semitones, which is C, and column 2 at fret 1 is C sharp, written Cs. A
    // note name wins over a finger number when both are available. Cell 14 serves C in blue and in
    // red, so the two sheets must keep the same cell order.
    const Case cases[] = {
        {"plain", false, C_MAJOR_PAIRS, {}, 3, 4, "dot_0", 1},
        {"finger", false, C_MAJOR_TRIPLES, {.isTriples = true}, 3, 4, "dot_3", 13},
        {"note", false, C_MAJOR_PAIRS, {.showNotes = true}, 3, 4, "dot_C", 14},
        {"note in red", false, C_MAJOR_PAIRS, {.altColour = true, .showNotes = true}, 3, 4, "red_C", 14},
        {"note over finger",
         false,
         C_MAJOR_TRIPLES,
         {.isTriples = true, .showNotes = true},
         3,
         4,
         "dot_C",
         14},
        {"open note", false, C_MAJOR_PAIRS, {.showOpen = true, .showNotes = true}, 0, 1, "dot_G", 4},
        {"sharp note", false, {2, 1}, {.showNotes = true}, 1, 2, "dot_Cs", 18},
        // Column 4 is the G string in left-hand mode: fret 3 is A#.
        {"left hand", true, C_MAJOR_PAIRS, {.showNotes = true}, 3, 4, "dot_As", 6},
    };
    for (const Case& c : cases) {
        // Set for each case, false included, because all cases share uke and the mode would
        // otherwise carry over from the case before.
        uke.setLeftHandMode(c.leftHanded);
        auto board = makeBoard();
        board->showPattern(c.pattern, c.options);
        EXPECT_EQ(board->dotImageName(c.fret, c.column), c.image) << c.name;
        const platform::SheetImage* cell = shownCell(*board, c.fret, c.column);
        ASSERT_NE(cell, nullptr) << c.name;
        EXPECT_EQ(cell->frame(), c.cell) << c.name;
        // The colour option alone picks the sheet; the label only picks the cell in it.
        const bool red = c.options.altColour;
        EXPECT_EQ(cell->sheet(), red ? factory().redDots() : factory().blueDots()) << c.name;
        // Takes the board off the stage so that the boards of finished cases do not pile up under
        // the next one.
        board->removeSelf();
    }
}

TEST_F(FretboardShowTest, NotePatternsAddToTheBoardAndShowPatternReplacesIt) {
    auto board = makeBoard();
    board->showPattern(C_MAJOR_PAIRS);
    // Adds fret 2 on column 1 and the open column 2 without clearing the C major dot on row 3.
    board->showNotePattern({1, 2, 2, 0});
    EXPECT_TRUE(board->fingerDot(3, 4)->isVisible());
    EXPECT_TRUE(board->fingerDot(2, 1)->isVisible());
    EXPECT_TRUE(board->fingerDot(0, 2)->isVisible()) << "note patterns include open strings";
    // The range covers the latest pattern only: row 3 is still lit but lies outside it.
    EXPECT_EQ(board->getPatternRange(), (PatternRange{board->rowY(0), board->rowY(2)}));

    // Three dots are lit at this point, so a count of one proves that showPattern cleared them
    // first.
    board->showPattern({1, 5});
    EXPECT_EQ(visibleDots(*board), 1);
    EXPECT_TRUE(board->fingerDot(5, 1)->isVisible());

    board->clearAllDots();
    EXPECT_EQ(visibleDots(*board), 0);
}

TEST_F(FretboardShowTest, FaintPatternsKeepTheRangeAndYieldToFullOnes) {
    auto board = makeBoard();
    board->showNotePattern({1, 5, 2, 7});
    const PatternRange full{board->rowY(5), board->rowY(7)};
    // Rows 0 and 12 lie outside rows 5 to 7 on both sides, so the range would widen if faint dots
    // were counted.
    board->showAltNotePattern({3, 0, 4, 12});
    EXPECT_EQ(board->getPatternRange(), full);
    EXPECT_DOUBLE_EQ(board->fingerDot(12, 4)->alpha(), FretboardView::FAINT_ALPHA);
    EXPECT_TRUE(board->fingerDot(0, 3)->isVisible());
    EXPECT_DOUBLE_EQ(board->fingerDot(5, 1)->alpha(), 1);

    // The scales screen draws the others faint, then the current pattern over them.
    board->clearAllDots();
    board->showAltNotePattern({1, 5, 4, 12});
    // Fret 5 on column 1 is in both patterns. Drawing the full pattern second has to lift that dot
    // from the faint alpha back to 1, while fret 12 on column 4, which is only in the faint one,
    // stays dim.
    board->showNotePattern({1, 5, 2, 7});
    EXPECT_DOUBLE_EQ(board->fingerDot(5, 1)->alpha(), 1);
    EXPECT_DOUBLE_EQ(board->fingerDot(12, 4)->alpha(), FretboardView::FAINT_ALPHA);
    EXPECT_EQ(board->getPatternRange(), full);
}

TEST_F(FretboardShowTest, FadePatternDimsOnlyVisibleDots) {
    auto board = makeBoard();
    board->showPattern({1, 1, 2, 2});
    board->fadePattern(true);
    EXPECT_DOUBLE_EQ(board->fingerDot(1, 1)->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(board->fingerDot(2, 2)->alpha(), 0.5);
    EXPECT_FALSE(board->fingerDot(3, 3)->isVisible());
    // A hidden dot keeps its full alpha, so fading leaves nothing behind on places that were not
    // lit.
    EXPECT_DOUBLE_EQ(board->fingerDot(3, 3)->alpha(), 1);
    board->fadePattern(false);
    EXPECT_DOUBLE_EQ(board->fingerDot(1, 1)->alpha(), 1);
}

TEST_F(FretboardShowTest, MalformedPatternsSkipWhatIsOffTheBoard) {
    auto board = makeBoard({.numFrets = 5});
    // Column 5, fret 9 beyond the last row, a negative fret, and a dangling column.
    EXPECT_DOUBLE_EQ(board->showPattern({5, 1, 1, 9, 2, -1, 3, 4, 4}), board->rowY(4));
    // Only the pair 3, 4 is usable, so one dot is lit and the mean above is its row. A bad pair is
    // skipped by itself and does not end the reading of the list.
    EXPECT_EQ(visibleDots(*board), 1);
    // A finger label without an image shows the plain dot.
    board->showPattern({4, 3, 7}, {.isTriples = true});
    // The name still carries the label 7 although no cell exists for it. The image falls back to
    // cell 1, the one that dot_0 uses.
    EXPECT_EQ(board->dotImageName(3, 4), "dot_7");
    EXPECT_EQ(shownCell(*board, 3, 4)->frame(), 1);
}

TEST_F(FretboardShowTest, TouchZonesStartOnRowZeroAndFollowTheirDots) {
    int touchedColumn = 0;
    // The handler is passed at construction, which is what makes the board create its four zones.
    auto board = makeBoard({.touchZoneHandler = [&](const platform::TouchEvent&, int column) {
        touchedColumn = column;
        return true;
    }});
    for (int column = 1; column <= 4; ++column) {
        ASSERT_NE(board->touchZone(column), nullptr);
        EXPECT_DOUBLE_EQ(board->touchZone(column)->y(), board->rowY(0));
        EXPECT_DOUBLE_EQ(board->touchZone(column)->alpha(), 0.8);
    }
    // Each zone moves to the row of its column's dot: column 3 is at fret 3, so its zone goes from
    // row 0 to row 3.
    board->showPattern({1, 0, 2, 2, 3, 3, 4, 2}, {.moveTouchZones = true});
    EXPECT_DOUBLE_EQ(board->touchZone(1)->y(), board->rowY(0)) << "an open string that is not shown stays";
    EXPECT_DOUBLE_EQ(board->touchZone(3)->y(), board->rowY(3));
    board->showPattern({3, 7});
    EXPECT_DOUBLE_EQ(board->touchZone(3)->y(), board->rowY(3)) << "zones move only when asked";

    // The dot of column 3 is now on row 7 but its zone is still on row 3, so the tap has to hit
    // the zone and not the dot.
    harness.tapAt(board->columnX(3), board->rowY(3));
    EXPECT_EQ(touchedColumn, 3);
}

TEST_F(FretboardShowTest, FindPressedNoteTestsPegsThenRows) {
    auto board = makeBoard();
    const double x4 = board->columnX(4);
    struct Case {
        const char* name;
        double x, y;
        ukecode::HitTestOptions options;
        std::optional<PressedNote> expected;
    };
    // A dot is hit up to at least 18 units from its centre and missed at 18.2. A point halfway
    // between rows 3 and 4 is out of reach of both. Pegs reach further, at least 20 units, and are
    // tested only with checkPegs; includeOpen alone does not find them. A peg hit comes back as
    // fret 0 with the peg's number as column and true as the last field, which tells it from an
    // open string.
    const Case cases[] = {
        {"dot centre", x4, board->rowY(3), {}, PressedNote{3, 4, false}},
        {"dot edge", x4 + 18, board->rowY(3), {}, PressedNote{3, 4, false}},
        {"just outside", x4 + 18.2, board->rowY(3), {}, std::nullopt},
        {"between rows", x4, (board->rowY(3) + board->rowY(4)) / 2, {}, std::nullopt},
        {"open row ignored", board->columnX(2), board->rowY(0), {}, std::nullopt},
        {"open row included",
         board->columnX(2),
         board->rowY(0),
         {.includeOpen = true},
         PressedNote{0, 2, false}},
        {"last row", board->columnX(1), board->rowY(12), {}, PressedNote{12, 1, false}},
        {"peg ignored", 111.5, 211, {.includeOpen = true}, std::nullopt},
        {"peg", 111.5 + 20, 211, {.checkPegs = true}, PressedNote{0, 1, true}},
        {"upper peg", 217.5, 108, {.includeOpen = true, .checkPegs = true}, PressedNote{0, 3, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(board->findPressedNote(c.x, c.y, c.options), c.expected) << c.name;

    // A board with fewer frets has no rows below its last.
    EXPECT_EQ(makeBoard({.numFrets = 4})->findPressedNote(x4, board->rowY(5)), std::nullopt);
}

TEST_F(FretboardShowTest, TheHandlerGetsTouchesInBoardCoordinates) {
    std::vector<platform::Point> touches;
    auto board = makeBoard({.handler = [&](const platform::TouchEvent& event, double x, double y) {
        // A tap also sends a phase for the release, so only Began is recorded to get one point for
        // each tap.
        if (event.phase == platform::TouchPhase::Began) touches.push_back({x, y});
    }});
    // A time of 0 jumps without an animation, and the frame that follows lets the new position
    // settle before the tap.
    board->scrollToPosition({.y = -100, .time = 0});
    harness.advanceFrames(1);
    harness.tapAt(150, 200);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_DOUBLE_EQ(touches[0].x, 150);
    // The board has moved up by 100, so a tap at stage height 200 meets board height 200 + 100 =
    // 300.
    EXPECT_DOUBLE_EQ(touches[0].y, 300);
}

}  // namespace
}  // namespace fretboard_test
