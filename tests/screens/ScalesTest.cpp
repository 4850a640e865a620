// The scales screen driven as a user would: the whole scale zoomed to fit, swipes through the
// positions, the double tap that shows or hides the other positions' notes, the picker, the
// history, left-hand mode and the help pages.

#include <gtest/gtest.h>

#include <string>

#include "PracticeScreens.h"
#include "ScreensApp.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/preferences.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "scenes/scales.h"
#include "ukecode/theory/Uke.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

using practice_screens::subtitleOf;
using practice_screens::titleOf;

// Picker rows counted from 1, with keys rising by semitones from C = 1, which puts A at 10.
constexpr int A = 10;
constexpr int MINOR_PENTATONIC = 8;
constexpr double SETTLE_MS = 600;  // the framing tween and the board's scroll

// The notes of the position on show are drawn at full alpha, the notes of the other positions
// fainter; hidden dots belong to neither count.
struct DotCount {
    int full = 0;
    int faint = 0;
};

// Opens the scales screen and waits for the framing to finish, so each test starts at the whole of
// C major, position 0, with scale and scroll at rest.
class Scales : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openTool("scales_lt", "scenes.scales"));
        app.advance(SETTLE_MS);
    }

    ScalesScene& scales() {
        return dynamic_cast<ScalesScene&>(*app.engine().scenes().findScene("scenes.scales"));
    }
    ukecode::FretboardView& board() { return scales().board(); }
    std::string title() { return titleOf(scales().header()); }
    std::string subtitle() { return subtitleOf(scales().header()); }
    bool shown(std::string_view id) { return app.harness().find(id) != nullptr; }

    // Goes through all 52 places, 13 frets on 4 columns. Full means an alpha of exactly 1, so a
    // dot caught in the middle of a fade counts as faint; let the board settle before counting.
    DotCount dots() {
        DotCount count;
        for (int fret = 0; fret <= 12; ++fret)
            for (int column = 1; column <= 4; ++column) {
                const auto& dot = board().fingerDot(fret, column);
                if (!dot->isVisible()) continue;
                (dot->alpha() == 1 ? count.full : count.faint) += 1;
            }
        return count;
    }
    // Where a board height lies on the screen, through the content group's scale and the scroll.
    double screenY(double boardY) {
        // Zoom applies to the board height first, then the group's offset and the scroll are
        // added. At a position, where the scale is 1 and the group's y is 0, only the scroll
        // remains.
        const auto& group = *board().getDisplayGroup();
        return group.y() + boardY * group.yScale() + board().contentPosition().y;
    }
    // Swipes one position at a time in the direction needed, waiting briefly between swipes and
    // fully at the end. The target must exist: swipes stop at both ends, so a number outside 0 to
    // positionCount would loop forever.
    void swipeTo(int position) {
        while (scales().position() != position) {
            app.swipe(scales().position() < position ? -40 : 40);
            app.advance(100);
        }
        app.advance(SETTLE_MS);
    }
    // Waits for the fade-out, the fade-in and the framing, so title, dots and zoom can be read
    // straight away.
    void pick(int key, int scale) {
        practice_screens::pickRows(app, scales().picker(), key, scale,
                                   2 * ScalesScene::BOARD_FADE_MS + SETTLE_MS);
    }

    ScreensApp app;
};

}  // namespace

TEST_F(Scales, OpensOnTheWholeOfCMajorZoomedToFitBetweenHeaderAndFooter) {
    EXPECT_EQ(title(), "C Major");
    EXPECT_EQ(subtitle(), "C D E F G A B");
    EXPECT_EQ(scales().position(), 0);
    EXPECT_EQ(scales().positionCount(), 5);
    // Every place of C, D, E, F, G, A and B on frets 0 to 12.
    EXPECT_EQ(dots().full, 5 + 4 + 5 + 4 + 5 + 5 + 4);
    // The whole scale has no other positions to hint at, so nothing is faint.
    EXPECT_EQ(dots().faint, 0);
    EXPECT_LT(board().getDisplayGroup()->yScale(), 1);
    // One factor for both directions, or the zoom would distort the board.
    EXPECT_DOUBLE_EQ(board().getDisplayGroup()->xScale(), board().getDisplayGroup()->yScale());

    // No dot is cut by the header or by the picker's button.
    const auto range = board().getPatternRange();
    // The dots shrink with the board, so the radius takes the group's zoom as well as the display
    // scale. Heights are measured to the dots' centres, and the radius is what carries the checks
    // out to their edges.
    const double radius =
        ukecode::fretboard_geometry::DOT_RADIUS * layout::DISPLAY_SCALE * board().getDisplayGroup()->yScale();
    const auto header = app.harness().find("header");
    ASSERT_NE(header, nullptr);
    EXPECT_GE(screenY(range.minYFretPos) - radius, 80 * layout::DISPLAY_SCALE + layout::TOP);
    EXPECT_LE(screenY(range.maxYFretPos) + radius, scales().picker().iconOpen->boundingBox().yMin);
    EXPECT_GT(screenY(range.maxYFretPos), layout::H * 0.7) << "the scale fills the height";
}

// The steps form one walk, each starting where the one before it ended: 0, 1, 2, 3, 4, 5, 5, 4, 3.
// The order matters, and the checks after the loop rely on ending at position 3.
TEST_F(Scales, SwipesStepThroughThePositionsAndStopAtBothEnds) {
    struct Step {
        const char* name;
        double dy;
        int expected;
        const char* subtitle;
    };
    const Step steps[] = {
        {"down at the whole scale stays", +40, 0, "C D E F G A B"},
        {"up shows position 1", -40, 1, "1 / 5"},
        {"up again", -40, 2, "2 / 5"},
        {"up again", -40, 3, "3 / 5"},
        {"up again", -40, 4, "4 / 5"},
        {"up to the last", -40, 5, "5 / 5"},
        {"up at the last stays", -40, 5, "5 / 5"},
        {"down steps back", +40, 4, "4 / 5"},
        {"down again", +40, 3, "3 / 5"},
    };
    for (const Step& s : steps) {
        app.swipe(s.dy);
        app.advance(SETTLE_MS);
        EXPECT_EQ(scales().position(), s.expected) << s.name;
        EXPECT_EQ(subtitle(), s.subtitle) << s.name;
    }
    // Only the whole scale is zoomed out; the zoom and the group's offset must both be gone once a
    // position is shown.
    EXPECT_DOUBLE_EQ(board().getDisplayGroup()->yScale(), 1) << "a position is shown at full size";
    EXPECT_DOUBLE_EQ(board().getDisplayGroup()->y(), 0);
    // Position 3 of C major spans frets 4 to 7: its middle sits in the middle of the screen.
    const auto range = board().getPatternRange();
    // Allows one unit of difference, since the scroll need not land on the exact middle.
    EXPECT_NEAR(screenY((range.minYFretPos + range.maxYFretPos) / 2), layout::H / 2, 1);
    // One octave of C major with its upper C: eight notes.
    EXPECT_EQ(dots().full, 8);
    EXPECT_GT(dots().faint, 0) << "the other positions' notes, faint";
}

TEST_F(Scales, ADoubleTapTogglesTheOtherNotesOnlyAtAPosition) {
    // Taken before the double tap, as the count to compare with afterwards.
    const DotCount whole = dots();
    app.harness().tapAt(180, 330, 2);
    app.advance(SETTLE_MS);
    EXPECT_TRUE(scales().otherNotesShown());
    EXPECT_EQ(dots().full, whole.full) << "nothing happens at the whole scale";

    swipeTo(2);
    // Kept to show that hiding the faint notes does not move the board: the framing follows the
    // position's own notes, which stay.
    const double offset = board().contentPosition().y;
    ASSERT_GT(dots().faint, 0);
    app.harness().tapAt(180, 330, 2);
    app.advance(SETTLE_MS);
    EXPECT_FALSE(scales().otherNotesShown());
    EXPECT_EQ(dots().faint, 0);
    EXPECT_EQ(dots().full, 8);
    EXPECT_EQ(board().contentPosition().y, offset) << "the framing stays";
    EXPECT_EQ(scales().position(), 2) << "a double tap is not a swipe";
    app.harness().tapAt(180, 330, 2);
    app.advance(SETTLE_MS);
    EXPECT_GT(dots().faint, 0);
}

TEST_F(Scales, ThePickerChoosesAScaleAndTheHistoryLeadsBackToThePositionLeft) {
    swipeTo(2);
    // Only 10 ms are waited, to look at the screen while the old board is still fading out: the
    // subtitle has changed and the title has not.
    practice_screens::pickRows(app, scales().picker(), A, MINOR_PENTATONIC, 10);
    EXPECT_EQ(subtitle(), "A C D E G") << "the notes at once";
    EXPECT_EQ(title(), "C Major") << "the title waits for the fade-out";
    app.advance(2 * ScalesScene::BOARD_FADE_MS + SETTLE_MS);
    EXPECT_EQ(title(), "A Minor Pentatonic");
    EXPECT_EQ(scales().position(), 0);
    EXPECT_EQ(scales().positionCount(), 4);
    EXPECT_DOUBLE_EQ(board().alpha(), 1);
    EXPECT_LT(board().getDisplayGroup()->yScale(), 1) << "zoomed out to the whole scale";
    // Every place of A, C, D, E and G: five each, but four of D.
    EXPECT_EQ(dots().full, 24);
    // The pick added a second history entry and stands on it, so there is a way back and none
    // forward.
    EXPECT_TRUE(shown("historyBack"));
    EXPECT_FALSE(shown("historyFwd"));

    const double fadeMs = 2 * ScalesScene::BOARD_FADE_MS + SETTLE_MS;
    ASSERT_TRUE(app.harness().tap("historyBack"));
    app.advance(fadeMs);
    EXPECT_EQ(title(), "C Major");
    // Going back restores the position as well as the scale: 2, where C major was left, and not
    // the whole scale that a fresh pick shows.
    EXPECT_EQ(scales().position(), 2);
    EXPECT_EQ(subtitle(), "2 / 5");
    EXPECT_FALSE(shown("historyBack"));
    EXPECT_TRUE(shown("historyFwd"));
    ASSERT_TRUE(app.harness().tap("historyFwd"));
    app.advance(fadeMs);
    EXPECT_EQ(title(), "A Minor Pentatonic");
    EXPECT_EQ(subtitle(), "A C D E G");

    // Picks the same key and scale that are already showing; the history must stay on its second
    // entry.
    pick(A, MINOR_PENTATONIC);
    EXPECT_EQ(scales().history().position(), 2) << "the scale on show again: nothing is recorded";
}

TEST_F(Scales, TheScaleIsKeptForTheNextVisitAndLeftHandModeShowsAtOnce) {
    pick(A, MINOR_PENTATONIC);
    swipeTo(1);
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    // Leaving the screen must not reset the selection, because the next visit reads its scale from
    // these globals.
    EXPECT_EQ(selection::CURRENT_SCALE_KEY, A);
    EXPECT_EQ(selection::CURRENT_SCALE_TYPE, MINOR_PENTATONIC);

    // Pattern 1 of A minor pentatonic has D on the C string's second fret: column 2, or 3 mirrored.
    EXPECT_TRUE(board().fingerDot(2, 2)->isVisible());
    // Column 3 at fret 2 is F# on the E string, which is not in the scale, so not even a faint dot
    // may show there before mirroring.
    EXPECT_FALSE(board().fingerDot(2, 3)->isVisible());
    // Changed while the tools menu is up, so the scales screen meets the new setting as it is
    // entered again, without a restart of the app.
    APP_PREFERENCES.optionLeftHandMode = true;
    STORE_APP_PREFERENCES();
    ASSERT_TRUE(app.tapTo("scales_lt", "scenes.scales"));
    EXPECT_EQ(title(), "A Minor Pentatonic");
    EXPECT_EQ(subtitle(), "1 / 4");
    EXPECT_TRUE(board().fingerDot(2, 3)->isVisible());
    // Full alpha shows that the mirrored D still counts as a note of position 1 and not as one of
    // the faint others.
    EXPECT_EQ(board().fingerDot(2, 3)->alpha(), 1);
    // With the strings mirrored, column 2 is now the E string, whose second fret is F#, so the old
    // place of D must be empty.
    EXPECT_FALSE(board().fingerDot(2, 2)->isVisible());
}

TEST_F(Scales, HelpShowsTheScaleLibraryPage) {
    // Held before the overlay opens, so the checks below look at the screen's own button, whatever
    // else answers to "help" while the page is up.
    auto screenHelp = scales().view().findById("help");
    ASSERT_TRUE(app.harness().tap("help"));
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_FALSE(screenHelp->isVisible());
    ASSERT_TRUE(app.harness().tap("help"));
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_TRUE(screenHelp->isVisible());
}

// Uses no fixture, because the fixture's app starts with the help preference off and this test
// needs it on from the start.
TEST(ScalesWelcome, TheFirstScreenWithHelpShowsTheWelcomePage) {
    ScreensApp app({.preferences = {{"optionAlwaysShowHelp", true}}});
    ASSERT_TRUE(app.startToTitle());
    GOTO_SCENE("scenes.scales");
    ASSERT_TRUE(app.waitForScene("scenes.scales"));
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr);
    // Showing the page clears the flag, so the welcome page is not due again on the next screen.
    EXPECT_FALSE(SHOW_FIRST_RUN_HELP);
    app.harness().pressKey("back");
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
}

TEST_F(Scales, TheVariationSliderStepsThroughThePositionsWithinTheirRange) {
    app.harness().touch(platform::TouchPhase::Began, 180, 360);
    // The finger stays down and still until the pop-up timer has run out; moving earlier would
    // make this a swipe.
    app.advance(build::POPUP_TIMER_DELAY + 10);
    ASSERT_NE(scales().gesture().slider(), nullptr) << "after a rest of the finger";
    // The pill at the top end steps up, and stops at the last position.
    app.harness().touch(platform::TouchPhase::Moved, 180, 0);
    // A single move is enough: while the finger rests at the end, the slider keeps stepping, from
    // 0 to 5 within this second.
    app.advance(1000);
    EXPECT_EQ(scales().position(), 5);
    EXPECT_EQ(subtitle(), "5 / 5");
    // At the bottom end it steps down to the whole scale.
    app.harness().touch(platform::TouchPhase::Moved, 180, 640);
    // Five steps down again, and the time left over shows that it does not go below 0.
    app.advance(1000);
    EXPECT_EQ(scales().position(), 0);
    EXPECT_EQ(subtitle(), "C D E F G A B");
    app.harness().touch(platform::TouchPhase::Ended, 180, 640);
    app.advance(SETTLE_MS);
    // The slider lives only as long as the touch, so lifting the finger must remove it.
    EXPECT_EQ(scales().gesture().slider(), nullptr);
    EXPECT_LT(board().getDisplayGroup()->yScale(), 1) << "zoomed out again";
}

// The chromatic scale uses all twelve notes and so gives the longest subtitle the header has to
// hold.
TEST_F(Scales, TwelveNotesFitBetweenTheHeaderButtons) {
    constexpr int C = 1, CHROMATIC = 5;
    pick(C, CHROMATIC);
    EXPECT_EQ(subtitle(), "C C# D D# E F F# G G# A A# B");
    const auto& notes = *scales().header().getState().subtitleObject;
    const auto back = app.harness().findAs<wtf_02::ImageButton>("back");
    const auto help = app.harness().findAs<wtf_02::ImageButton>("help");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(help, nullptr);
    // The text is placed by its centre, so its edges lie half a width to either side of x.
    const double halfWidth = notes.width() / 2;
    EXPECT_GT(notes.x() - halfWidth, back->boundingBox().xMax);
    EXPECT_LT(notes.x() + halfWidth, help->boundingBox().xMin);
}
