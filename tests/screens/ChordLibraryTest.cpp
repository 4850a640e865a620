// The chord library driven as a user would: picking chords, swipes and the hold that brings up the
// variation slider, the history, centring, clean view, help and the chord kept for the next visit.

#include <gtest/gtest.h>

#include <string>

#include "ScreensApp.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/chordLibrary.h"
#include "ukecode/fretboard/FretboardViewGeometry.h"
#include "ukecode/theory/Uke.h"
#include "utils/chrome/globals_helpOverlay.h"
#include "utils/chrome/globals_pickerFooter.h"

namespace {

// Drives a ScreensApp by taps, swipes and raw touches, moving time on by hand, and compares what
// the chord library shows with what it should show. The fixture opens the library on C major, so
// the tests count variations, history entries and board positions from there. Two tests build
// their own app because they need other preferences. Waits matter throughout: the counter changes
// at once, while title and dots follow only after a fade, so a check made too early sees the
// previous chord. The constants are the numbers passed to pick(); keys count semitones from C at
// 1, which puts F sharp at 7.
constexpr int C = 1, CS = 2, FS = 7, G = 8, A = 10, B = 12;
constexpr int MAJOR = 1, MINOR = 2, MINOR_7 = 4;

class ChordLibrary : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can rely on the
    // library being open.
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openChordLibrary());
    }

    ChordLibraryScene& library() { return app.chordLibrary(); }
    std::string title() { return library().header().getState().titleObject->text(); }
    std::string subtitle() { return library().header().getState().subtitleObject->text(); }
    // Controls that are hidden count as not found, which is how the tests tell play from pause and
    // see the clean view.
    bool shown(std::string_view id) { return app.harness().find(id) != nullptr; }
    double boardOffset() { return library().board().contentPosition().y; }

    // Steps to a variation with swipes up.
    void swipeTo(int variation) {
        // Only steps upwards: a target at or below the current variation does nothing. Swipes stop
        // at the last variation, so a target above variationCount() would keep this loop running
        // for ever.
        while (library().variation() < variation) {
            app.swipe(-40);
            app.advance(100);
        }
    }

    // A dot shown by hand: a redraw of the board hides it again.
    void markBoard() { library().board().fingerDot(12, 1)->setVisible(true); }
    // Means something only after markBoard(), and only while the chord on show has no finger on
    // fret 12 of column 1. With 12, 12, 12, 10 a redraw would show that dot again and look like no
    // redraw.
    bool redrawnSinceMark() { return !library().board().fingerDot(12, 1)->isVisible(); }

    ScreensApp app;
};

}  // namespace

TEST_F(ChordLibrary, PickingAChordShowsItsFirstVariation) {
    EXPECT_EQ(title(), "C major");
    EXPECT_EQ(subtitle(), "1 / 32");
    // The arguments are fret, then column: C major is 0003, so its one dot is on fret 3 of column
    // 4.
    EXPECT_EQ(library().board().dotImageName(3, 4), "dot_3");

    app.harness().tap("pickerOpen");
    app.advance(PickerFooter::SLIDE_MS + 50);
    // Turned by taps on the wheel: rows below the band of each column.
    const platform::PickerWheel& wheel = *library().picker().wheel;
    // The band is the middle row of the wheel, half its height below the top edge. A tap some rows
    // below the band brings that row into it.
    const double band = wheel.contentBounds().yMin + platform::PickerWheel::HEIGHT / 2;
    const double keyX = wheel.contentBounds().xMin + 80, typeX = wheel.contentBounds().xMin + 240;
    // Two taps of 3 rows turn the key from 1 to 7 (F sharp), and one tap of 3 rows turns the type
    // from 1 to 4 (minor 7). The wait after each tap lets the wheel settle before the next is
    // measured from the band.
    for (const auto& [x, rows] : {std::pair{keyX, 3}, {keyX, 3}, {typeX, 3}}) {
        app.harness().tapAt(x, band + rows * platform::PickerWheel::ROW_HEIGHT);
        app.advance(500);
    }
    app.harness().tap("pickerClose");
    // Stops just after the picker has slid away and before the fade-out ends, the short time in
    // which counter and title disagree.
    app.advance(PickerFooter::SLIDE_MS + 10);
    EXPECT_EQ(subtitle(), "1 / 40") << "the counter changes at once";
    EXPECT_EQ(title(), "C major") << "the drawing waits for the fade-out";
    // One fade out and one fade in, after which the board must be fully opaque again.
    app.advance(2 * ChordLibraryScene::BOARD_FADE_MS);
    EXPECT_EQ(title(), "F# / Gb minor 7");
    EXPECT_EQ(library().currentKey(), FS);
    EXPECT_EQ(library().currentType(), MINOR_7);
    EXPECT_EQ(library().board().alpha(), 1);
    // Variation 1 of F# minor 7 is 2, 1, 0, 0 by column.
    EXPECT_TRUE(library().board().fingerDot(2, 1)->isVisible());
    EXPECT_TRUE(library().board().fingerDot(1, 2)->isVisible());
    EXPECT_FALSE(library().board().fingerDot(3, 4)->isVisible());
    EXPECT_TRUE(shown("historyBack"));
}

TEST_F(ChordLibrary, PickingTheSameChordAgainChangesNothing) {
    swipeTo(3);
    markBoard();
    // Picking another chord would go to variation 1 and add a history entry. Staying on 3 with
    // position 1 shows that the pick was ignored, not merely drawn the same.
    app.pick(C, MAJOR);
    EXPECT_EQ(library().variation(), 3);
    EXPECT_EQ(subtitle(), "3 / 32");
    EXPECT_EQ(library().history().position(), 1);
    EXPECT_FALSE(shown("historyBack"));
    EXPECT_FALSE(redrawnSinceMark());
}

TEST_F(ChordLibrary, SwipesStepOneVariationAndStopAtBothEnds) {
    // A chord with two variations has both ends one step apart, so four swipes cover them.
    const int fifth = MY_UKE->intervalTypeToNumber("5");
    app.pick(CS, fifth);  // two variations
    ASSERT_EQ(library().variationCount(), 2);
    struct Step {
        const char* name;
        double dy;
        int expected;
        bool redraws;
    };
    // The order matters, as each step starts where the one before ended: 1, 1, 2, 2, 1.
    const Step steps[] = {
        {"down at the first stays on 1", +40, 1, false},
        {"up moves to 2", -40, 2, true},
        {"up at the last stays on 2", -40, 2, false},
        {"down moves back to 1", +40, 1, true},
    };
    for (const Step& s : steps) {
        // Marked afresh for each step, since a redraw in the step before has hidden the dot.
        markBoard();
        app.swipe(s.dy);
        app.advance(100);
        EXPECT_EQ(library().variation(), s.expected) << s.name;
        EXPECT_EQ(subtitle(), std::to_string(s.expected) + " / 2") << s.name;
        EXPECT_EQ(redrawnSinceMark(), s.redraws) << s.name;
    }
}

TEST_F(ChordLibrary, ReleaseDecidesBetweenSwipeAndHold) {
    struct Case {
        const char* name;
        double dx, dy;
        double moveMs;     // time to reach (dx, dy)
        double releaseMs;  // time of the release after the press
        int change;
        bool slider;
    };
    // Positive dy is downwards and steps back one variation. The cases bracket the limits: 8
    // points is too little for a swipe and 12 is enough, while a finger that then rests turns 12
    // points into a hold but leaves 20 a swipe.
    const Case cases[] = {
        {"12 points down within 300 ms is a swipe", 0, 12, 100, 200, -1, false},
        {"12 points up is a swipe", 0, -12, 100, 200, +1, false},
        {"8 points is too little", 0, 8, 100, 200, 0, false},
        {"sideways travel is ignored", 80, 5, 100, 200, 0, false},
        {"20 points and resting is still a swipe", 0, 20, 100, 600, -1, false},
        {"12 points and resting is a hold", 0, 12, 100, 600, 0, true},
    };
    // Starts away from both ends, so a change of 0 can't come from being stopped at the first or
    // last variation.
    swipeTo(5);
    for (const Case& c : cases) {
        // Read again for each case because the changes add up: 5, 4, 5, 5, 5, 4, 4.
        const int before = library().variation();
        app.harness().touch(platform::TouchPhase::Began, 180, 360);
        app.advance(c.moveMs / 2);
        app.harness().touch(platform::TouchPhase::Moved, 180 + c.dx / 2, 360 + c.dy / 2);
        app.advance(c.moveMs / 2);
        app.harness().touch(platform::TouchPhase::Moved, 180 + c.dx, 360 + c.dy);
        // The finger rests for the remainder, for example 600 - 100 = 500 ms, which outlasts the
        // hold delay; 200 - 100 = 100 ms does not.
        app.advance(c.releaseMs - c.moveMs);
        // Checked while the finger is still down, because the release makes the slider fade out.
        EXPECT_EQ(library().gesture().slider() != nullptr, c.slider) << c.name;
        app.harness().touch(platform::TouchPhase::Ended, 180 + c.dx, 360 + c.dy);
        app.advance(400);
        EXPECT_EQ(library().variation(), before + c.change) << c.name;
    }
}

TEST_F(ChordLibrary, HoldBringsUpTheSliderAndReleaseChangesNothingMore) {
    swipeTo(10);
    app.harness().touch(platform::TouchPhase::Began, 180, 360);
    // Checks 10 ms before and 10 ms after the delay, so a timer that fires early or late fails.
    app.advance(build::POPUP_TIMER_DELAY - 10);
    EXPECT_EQ(library().gesture().slider(), nullptr);
    app.advance(20);
    const auto slider = library().gesture().slider();
    ASSERT_NE(slider, nullptr) << "after 300 ms at rest";
    EXPECT_EQ(app.harness().find("variationSlider"), slider);

    // The pill at the top end: one step at once, then one every 75 ms.
    app.harness().touch(platform::TouchPhase::Moved, 180, 0);
    EXPECT_EQ(library().variation(), 11);
    app.advance(300);
    // 300 ms at 75 ms a step is 4 steps on top of the immediate one: 11 + 4 = 15.
    EXPECT_EQ(library().variation(), 15);
    // Back to the press point: the steps stop.
    app.harness().touch(platform::TouchPhase::Moved, 180, 360);
    app.advance(1000);
    EXPECT_EQ(library().variation(), 15);
    // At the bottom end the steps go down.
    app.harness().touch(platform::TouchPhase::Moved, 180, 640);
    app.advance(80);
    // One step at once and one at 75 ms, within the 80 ms: 15 - 2 = 13.
    EXPECT_EQ(library().variation(), 13);

    // 260 points above the press point, which would be a swipe up if the hold had not already
    // taken over the gesture.
    app.harness().touch(platform::TouchPhase::Ended, 180, 100);
    app.advance(2000);
    EXPECT_EQ(library().variation(), 13) << "a release far from the press point is not a swipe";
    EXPECT_EQ(library().gesture().slider(), nullptr);
    EXPECT_EQ(app.harness().find("variationSlider"), nullptr) << "faded out and removed";
}

TEST_F(ChordLibrary, HistoryLeadsBackAndForwardThroughTheChordsLeft) {
    EXPECT_FALSE(shown("historyBack"));
    // After these picks the chords left are C, A at variation 5 and B, with G on show.
    app.pick(A, MAJOR);
    swipeTo(5);
    app.pick(B, MAJOR);
    app.pick(G, MAJOR);
    EXPECT_TRUE(shown("historyBack"));
    EXPECT_FALSE(shown("historyFwd"));

    // Waits out the fade in both directions so that title() already names the new chord. A failed
    // ASSERT leaves only the lambda, and the test goes on.
    const auto press = [&](const char* id) {
        ASSERT_TRUE(app.harness().tap(id)) << id;
        app.advance(2 * ChordLibraryScene::BOARD_FADE_MS + 50);
    };
    press("historyBack");
    press("historyBack");
    EXPECT_EQ(title(), "A major");
    EXPECT_EQ(library().variation(), 5) << "each entry keeps its own variation";
    EXPECT_TRUE(shown("historyFwd"));
    press("historyFwd");
    press("historyFwd");
    EXPECT_EQ(title(), "G major");
    EXPECT_FALSE(shown("historyFwd"));

    // A new pick from the middle drops the entries ahead of it.
    press("historyBack");
    EXPECT_EQ(title(), "B major");
    // G lay ahead of B and is dropped. C minor takes its place, so the way back is B, A, C.
    app.pick(C, MINOR);
    EXPECT_FALSE(shown("historyFwd"));
    press("historyBack");
    EXPECT_EQ(title(), "B major");
    press("historyBack");
    EXPECT_EQ(title(), "A major");
    press("historyBack");
    EXPECT_EQ(title(), "C major");
    EXPECT_FALSE(shown("historyBack"));
}

TEST_F(ChordLibrary, TwoQuickHistoryPressesLeaveTheLaterChordOnTheBoard) {
    app.pick(A, MAJOR);
    app.pick(G, MAJOR);
    ASSERT_TRUE(app.harness().tap("historyBack"));  // to A
    // Short enough that the fade towards A is still running. When it ends it must not draw A over
    // C, the chord chosen later.
    app.advance(100);
    ASSERT_TRUE(app.harness().tap("historyBack"));  // to C, within the fade
    app.advance(2 * ChordLibraryScene::BOARD_FADE_MS + 200);
    EXPECT_EQ(title(), "C major");
    EXPECT_EQ(library().board().dotImageName(3, 4), "dot_3");
    EXPECT_TRUE(library().board().fingerDot(3, 4)->isVisible());
    EXPECT_EQ(library().board().alpha(), 1);
}

// What the board shows, what the counter says and what play sounds agree, even when the variation
// changes while the board is still fading to a chord from the history.
TEST_F(ChordLibrary, ASwipeWithinAHistoryFadeIsWhatTheBoardShows) {
    app.pick(G, MAJOR);
    ASSERT_TRUE(app.harness().tap("historyBack"));  // to C major
    app.advance(100);
    app.swipe(-40);  // to variation 2, within the fade
    app.advance(2 * ChordLibraryScene::BOARD_FADE_MS + 700);
    EXPECT_EQ(title(), "C major");
    EXPECT_EQ(subtitle(), "2 / 32");
    // This is the pattern that play sounds, so comparing the dots with it ties sight and sound
    // together.
    const auto frets = MY_UKE->getChordFingeringPattern().frets;
    ASSERT_EQ(frets, (ukecode::FretsByColumn{0, 4, 0, 3})) << "variation 2 is what play sounds";
    for (int column = 1; column <= 4; ++column) {
        for (int fret = 1; fret <= 12; ++fret) {
            // Columns count from 1 and the array from 0. An open string has fret 0, which matches
            // no row from 1 to 12. For 0403 only fret 4 of column 2 and fret 3 of column 4 may
            // show.
            const bool expected = frets[static_cast<std::size_t>(column - 1)] == fret;
            EXPECT_EQ(library().board().fingerDot(fret, column)->isVisible(), expected)
                << "fret " << fret << ", column " << column;
        }
    }
    EXPECT_EQ(library().board().alpha(), 1);
}

TEST(ChordLibraryOpenStrings, OpenStringDotsSitBelowTheHeader) {
    // Built here because the fixture's app does not switch open string dots on.
    ScreensApp app({.preferences = {{"optionAlwaysShowHelp", false}, {"optionChordOpenStrings", true}}});
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openChordLibrary());
    ChordLibraryScene& library = app.chordLibrary();
    const double headerBottom = library.header().group()->contentBounds().yMax;
    for (const auto& [key, type] : {std::pair{C, MAJOR}, std::pair{A, MINOR_7}}) {
        app.pick(key, type);  // C major: three open strings and fret 3; A minor 7: all open
        for (int column = 1; column <= 4; ++column) {
            const auto& dot = library.board().fingerDot(0, column);
            // A fretted string has no open dot: in C major column 4 is skipped and the other three
            // are measured.
            if (!dot->isVisible()) continue;
            EXPECT_GE(dot->contentBounds().yMin, headerBottom) << key << "/" << type << " column " << column;
        }
    }
}

TEST_F(ChordLibrary, TheBoardIsCentredOnThePatternWithinItsRange) {
    const double ds = layout::DISPLAY_SCALE;
    const double top = ChordLibraryScene::BOARD_TOP * ds + layout::TOP;  // the board at its top
    // The offset at which the board can move no further up the screen. The clearance for the open
    // row is part of the length that has to fit.
    const double lowest =
        layout::H - (ChordLibraryScene::BOARD_HEIGHT + ChordLibraryScene::openRowClearance()) * ds;
    // rowY() is measured within the board, so the scroll offset is added to get the position on
    // screen.
    auto rowOnScreen = [&](int fret) { return library().board().rowY(fret) + boardOffset(); };
    app.pick(A, MINOR_7);  // variation 1 is all open strings
    EXPECT_DOUBLE_EQ(rowOnScreen(0), top + ukecode::fretboard_geometry::rowHeight(0) * ds)
        << "no fretted string: the top of the board";

    app.pick(C, MAJOR);
    swipeTo(32);  // 12, 12, 12, 10: as low as the board goes
    app.advance(600);
    EXPECT_DOUBLE_EQ(boardOffset(), lowest);
    // layout::TOP is also part of top and cancels out, which leaves the last row placed from the
    // bottom edge of the screen.
    EXPECT_DOUBLE_EQ(rowOnScreen(12),
                     top +
                         (ukecode::fretboard_geometry::rowHeight(12) - ChordLibraryScene::BOARD_HEIGHT) * ds +
                         layout::H - layout::TOP);

    app.pick(G, MAJOR);
    swipeTo(6);  // a fingering in the middle of the neck
    app.advance(600);
    const auto frets = MY_UKE->getChordFingeringPattern().frets;
    double sum = 0;
    int fretted = 0;
    for (int column = 1; column <= 4; ++column) {
        const int fret = frets[static_cast<std::size_t>(column - 1)];
        // The comma keeps the sum and the count under the same condition, so open strings don't
        // pull the average up the neck.
        if (fret > 0) sum += library().board().rowY(fret), ++fretted;
    }
    // Puts the mean row of the fretted strings at half the screen height. If H were 720, rows at
    // 400 and 500 would give 360 - 450 = -90.
    const double expected = layout::H / 2 - sum / fretted;
    // Both limits must be clear of the expected offset, or the last check would measure the
    // clamping and not the centring.
    ASSERT_GT(expected, lowest);
    ASSERT_LT(expected, 0);
    EXPECT_NEAR(boardOffset(), expected, 0.01);
}

TEST_F(ChordLibrary, CleanViewHidesTheControlsAndKeepsTheGestures) {
    // Leaves C behind, so there is a back button for the clean view to hide and bring back.
    app.pick(A, MAJOR);
    ASSERT_TRUE(shown("historyBack"));
    const double titleLine = library().header().titleLine();
    // The last argument is the number of taps: two at the top centre switch the clean view, one
    // does not.
    app.harness().tapAt(layout::CX, ChordLibraryScene::HOTSPOT_SIZE / 2, 2);
    ASSERT_TRUE(library().cleanView());
    for (const char* id :
         {"repeat", "play", "pause", "help", "back", "historyBack", "historyFwd", "pickerOpen", "ear"}) {
        EXPECT_FALSE(shown(id)) << id;
    }
    EXPECT_EQ(subtitle(), "");
    EXPECT_DOUBLE_EQ(library().header().getState().titleObject->y(),
                     ChordLibraryScene::CLEAN_TITLE_Y * layout::DISPLAY_SCALE + layout::TOP);

    app.swipe(-40);
    app.advance(100);
    EXPECT_EQ(library().variation(), 2) << "swipes still work";
    EXPECT_EQ(subtitle(), "") << "the view stays clean";

    app.advance(500);
    app.harness().tapAt(layout::CX, ChordLibraryScene::HOTSPOT_SIZE / 2, 2);
    ASSERT_FALSE(library().cleanView());
    for (const char* id : {"repeat", "play", "help", "back", "historyBack", "pickerOpen", "ear"}) {
        EXPECT_TRUE(shown(id)) << id;
    }
    // Leaving the clean view brings back only the controls that apply: nothing is playing, and no
    // chord lies ahead in the history.
    EXPECT_FALSE(shown("pause"));
    EXPECT_FALSE(shown("historyFwd"));
    EXPECT_EQ(subtitle(), "2 / " + std::to_string(library().variationCount())) << "the variation on show";
    EXPECT_DOUBLE_EQ(library().header().getState().titleObject->y(), titleLine);

    // The wait sets the single tap apart from the double tap before it.
    app.advance(500);
    app.harness().tapAt(layout::CX, ChordLibraryScene::HOTSPOT_SIZE / 2, 1);
    EXPECT_FALSE(library().cleanView()) << "a single tap does nothing";
}

TEST_F(ChordLibrary, TheChordChosenLastComesBackAtItsFirstVariation) {
    app.pick(G, MINOR);
    swipeTo(3);
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    // The key and type are kept outside the scene, which is how the next visit finds them. The
    // variation is not restored, so 3 becomes 1.
    EXPECT_EQ(selection::CURRENT_CHORD_KEY, G);
    EXPECT_EQ(selection::CURRENT_CHORD_TYPE, MINOR);
    ASSERT_TRUE(app.tapTo("chords_lt", "scenes.chordLibrary"));
    EXPECT_EQ(title(), "G minor");
    EXPECT_EQ(subtitle(), "1 / " + std::to_string(library().variationCount()));
    EXPECT_TRUE(shown("historyBack")) << "the history survives the visit";
}

TEST_F(ChordLibrary, HelpButtonOpensTheHelpPage) {
    ASSERT_TRUE(app.harness().tap("help"));
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr);
    // Looked up in the scene's own view because the overlay has a button with the same id. While
    // the overlay is open the scene's button is hidden, so the second tap reaches the overlay's.
    auto screenHelp = library().view().findById("help");
    EXPECT_FALSE(screenHelp->isVisible());
    ASSERT_TRUE(app.harness().tap("help")) << "the overlay's own button closes it";
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_TRUE(screenHelp->isVisible());
}

TEST(ChordLibraryWelcome, FirstScreenWithHelpShowsTheWelcomePageOnce) {
    ScreensApp app({.preferences = {{"optionAlwaysShowHelp", true}}});
    ASSERT_TRUE(app.startToTitle());
    // Goes from the title straight to the library, making it the first screen with help in this
    // run.
    GOTO_SCENE("scenes.chordLibrary");
    ASSERT_TRUE(app.waitForScene("scenes.chordLibrary"));
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr);
    // Showing the page clears the flag, which is why the tools menu later opens without it.
    EXPECT_FALSE(SHOW_FIRST_RUN_HELP);
    // With the page open the back key closes only the page; the library stays and its help button
    // returns.
    app.harness().pressKey("back");
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_TRUE(app.chordLibrary().view().findById("help")->isVisible());
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr) << "not again in this run";
}
