// The chord finder driven as a user would: finger markers dragged along the strings by touches at
// their places on the screen, the header read while the finger moves and after it lifts, and the
// strum checked against the recorded note samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PracticeScreens.h"
#include "ScreensApp.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "scenes/chordFinder.h"
#include "ukecode/theory/Uke.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

using practice_screens::subtitleOf;
using practice_screens::titleOf;
using ukecode::FretsByColumn;

class ChordFinder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openTool("finder_lt", "scenes.chordFinder"));
        app.clearSounds();
    }

    ChordFinderScene& finder() {
        return dynamic_cast<ChordFinderScene&>(*app.engine().scenes().findScene("scenes.chordFinder"));
    }
    ukecode::FretboardView& board() { return finder().board(); }
    std::string title() { return titleOf(finder().header()); }
    std::string subtitle() { return subtitleOf(finder().header()); }
    bool shown(std::string_view id) { return app.harness().find(id) != nullptr; }
    double offset() { return board().contentPosition().y; }
    double zoneY(int column) { return board().touchZone(column)->y(); }

    // A finger pressed on the zone of a column, moved in steps to the board height y (board
    // coordinates), and lifted unless asked to stay. Returns the titles shown after each step.
    std::vector<std::string> dragZone(int column, double toY, bool lift = true, int steps = 6) {
        const double x = board().columnX(column);
        const double fromY = zoneY(column) + offset();
        const double to = toY + offset();
        std::vector<std::string> titles;
        app.harness().touch(platform::TouchPhase::Began, x, fromY);
        for (int i = 1; i <= steps; ++i) {
            app.advance(16);
            app.harness().touch(platform::TouchPhase::Moved, x, fromY + (to - fromY) * i / steps);
            titles.push_back(title());
        }
        if (lift) app.harness().touch(platform::TouchPhase::Ended, x, to);
        app.advance(16);
        return titles;
    }
    void placeShape(const FretsByColumn& frets) {
        for (int column = 1; column <= 4; ++column) {
            const int fret = frets[static_cast<std::size_t>(column - 1)];
            if (finder().shape()[static_cast<std::size_t>(column - 1)] != fret)
                dragZone(column, finder().row(fret));
        }
        ASSERT_EQ(finder().shape(), frets);
    }
    // The board dragged up by a finger beside the strings, so that the higher frets come into view.
    void scrollBoardDown(double distance = 150) {
        app.harness().drag(20, 560, 20, 560 - distance, 600, 30);
        app.advance(2000);
    }

    ScreensApp app;
};

}  // namespace

TEST_F(ChordFinder, FirstOpeningShowsCMajorWithItsOtherNameAndFingerNumber) {
    EXPECT_EQ(finder().shape(), (FretsByColumn{0, 0, 0, 3}));
    EXPECT_EQ(title(), "C major");
    EXPECT_EQ(subtitle(), "Am7");
    EXPECT_EQ(board().dotImageName(3, 4), "dot_3");
    EXPECT_TRUE(board().fingerDot(3, 4)->isVisible());
    EXPECT_FALSE(board().fingerDot(0, 1)->isVisible()) << "open strings are off by default";
    for (int column = 1; column <= 4; ++column) {
        const int fret = column == 4 ? 3 : 0;
        EXPECT_DOUBLE_EQ(zoneY(column), finder().row(fret)) << column;
    }
    // The zones on the open strings lie clear of the header (its image is 80 design units tall).
    const double ds = layout::DISPLAY_SCALE;
    EXPECT_GE(finder().row(0) - ukecode::fretboard_geometry::DOT_CELL_SIZE / 2 * ds, 80 * ds + layout::TOP);
    EXPECT_TRUE(shown("play"));
    EXPECT_FALSE(shown("pause"));
}

TEST(ChordFinderFirstOpening, StartsFromTheChordLastLeftInTheLibrary) {
    ScreensApp fresh;
    ASSERT_TRUE(fresh.startToTitle());
    selection::CURRENT_CHORD_KEY = 8;  // G major: 0, 2, 3, 2
    selection::CURRENT_CHORD_TYPE = 1;
    ASSERT_TRUE(fresh.openTool("finder_lt", "scenes.chordFinder"));
    auto& scene = dynamic_cast<ChordFinderScene&>(*fresh.engine().scenes().findScene("scenes.chordFinder"));
    EXPECT_EQ(scene.shape(), (FretsByColumn{0, 2, 3, 2}));
    EXPECT_EQ(titleOf(scene.header()), "G major");
    EXPECT_EQ(scene.board().dotImageName(3, 3), "dot_3");
}

TEST_F(ChordFinder, DraggingRenamesTheHeaderWhileMovingAndSnapsOnRelease) {
    // Column 4 from fret 3 down to half-way between the rows of frets 5 and 6.
    const double halfWay = (finder().row(5) + finder().row(6)) / 2;
    const std::vector<std::string> titles = dragZone(4, halfWay, true, 12);
    // The finger passes fret 4 (A 7aug9) on its way to fret 5 (C add9).
    EXPECT_NE(std::find(titles.begin(), titles.end(), "A 7aug9"), titles.end());
    EXPECT_EQ(titles.back(), "C add9") << "the last move lies exactly half-way: the lower fret names it";
    EXPECT_EQ(finder().shape(), (FretsByColumn{0, 0, 0, 5}));
    EXPECT_DOUBLE_EQ(zoneY(4), finder().row(5)) << "the zone snaps to its fret's row";
    EXPECT_EQ(title(), "C add9");
    EXPECT_EQ(subtitle(), "");
    EXPECT_TRUE(board().fingerDot(5, 4)->isVisible());
    EXPECT_FALSE(board().fingerDot(3, 4)->isVisible());
    EXPECT_EQ(MY_UKE->getChordFingeringPattern().frets, (FretsByColumn{0, 0, 0, 5}));

    // Held between two rows, nearer the upper: the header already names the nearer fret.
    dragZone(4, finder().row(4) + 5, false);
    EXPECT_EQ(title(), "A 7aug9");
    app.harness().touch(platform::TouchPhase::Ended, board().columnX(4), finder().row(4) + 5 + offset());
    EXPECT_DOUBLE_EQ(zoneY(4), finder().row(4));
}

TEST_F(ChordFinder, ZonesStopAtTheNutAndAtTheTwelfthFret) {
    dragZone(4, -200, false);
    EXPECT_DOUBLE_EQ(zoneY(4), finder().row(0)) << "held above the nut";
    app.harness().touch(platform::TouchPhase::Ended, board().columnX(4), 0);
    EXPECT_EQ(finder().shape(), (FretsByColumn{0, 0, 0, 0}));
    EXPECT_EQ(title(), "C 6");
    EXPECT_EQ(subtitle(), "Am7, FM9");

    // Column 3 to the bottom of the screen, then on past fret 12 once the board is scrolled.
    dragZone(3, 639);
    ASSERT_EQ(finder().shape(), (FretsByColumn{0, 0, 10, 0}));
    scrollBoardDown();
    ASSERT_LT(offset(), -100);
    dragZone(3, finder().row(12) + 400, false);
    EXPECT_DOUBLE_EQ(zoneY(3), finder().row(12)) << "held below the last fret";
    app.harness().touch(platform::TouchPhase::Ended, board().columnX(3), 639);
    EXPECT_EQ(finder().shape(), (FretsByColumn{0, 0, 12, 0}));
    EXPECT_DOUBLE_EQ(zoneY(3), finder().row(12));
}

TEST_F(ChordFinder, ADragOnAScrolledBoardNamesTheFretsUnderTheZones) {
    scrollBoardDown();
    const double scrolled = offset();
    ASSERT_LT(scrolled, -100);
    // Column 4 from fret 3 to fret 10: 0, 0, 0, 10 is one of C major's fingerings.
    const std::vector<std::string> titles = dragZone(4, finder().row(10), false);
    EXPECT_EQ(titles.back(), title());
    EXPECT_EQ(offset(), scrolled) << "dragging a zone does not scroll the board";
    const std::string whileHeld = title();
    app.harness().touch(platform::TouchPhase::Ended, board().columnX(4), finder().row(10) + offset());
    EXPECT_EQ(title(), whileHeld) << "the header named the frets under the zones while held";
    EXPECT_EQ(finder().shape(), (FretsByColumn{0, 0, 0, 10}));
    EXPECT_EQ(title(), "C major");
    EXPECT_EQ(board().dotImageName(10, 4), "dot_3") << "one of C major's fingerings";
}

TEST_F(ChordFinder, FingerNumbersOnlyForAFingeringOfTheBestName) {
    // The notes of C major's first fingering again, with the G string at fret 12: not in C major's list.
    placeShape({12, 0, 0, 3});
    EXPECT_EQ(title(), "C major");
    EXPECT_EQ(subtitle(), "Am7");
    EXPECT_EQ(board().dotImageName(12, 1), "dot_0");
    EXPECT_EQ(board().dotImageName(3, 4), "dot_0");
    EXPECT_EQ(MY_UKE->getChordFingeringPattern().fingers, (FretsByColumn{0, 0, 0, 0}));
}

TEST_F(ChordFinder, MoreNamesThanFitShowTheBestAndThreeOthers) {
    placeShape({0, 1, 0, 1});  // a diminished 7th: eight names
    EXPECT_EQ(title(), "A# / Bb dim7");
    EXPECT_EQ(subtitle(), "C#dim7, Edim7, Gdim7");
}

TEST_F(ChordFinder, OneNoteOnEveryStringReadsUnknownAndStillStrums) {
    placeShape({5, 0, 8, 3});  // C on every string
    EXPECT_EQ(title(), "Unknown");
    EXPECT_EQ(subtitle(), "");
    EXPECT_EQ(board().dotImageName(5, 1), "dot_0");
    EXPECT_EQ(board().dotImageName(8, 3), "dot_0");
    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(200);
    EXPECT_EQ(app.soundNames(), (std::vector<std::string>{"C5", "C4", "C5", "C5"}));
}

TEST_F(ChordFinder, PlayStrumsTheShapeOnShowAndPauseResumes) {
    placeShape({0, 2, 3, 2});  // G major
    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    const double start = app.harness().now();
    EXPECT_TRUE(shown("pause"));
    EXPECT_FALSE(shown("play"));
    app.advance(200);
    const std::vector<std::string> gMajor = {"G4", "D4", "G4", "B4"};
    EXPECT_EQ(app.soundNames(), gMajor) << "the strum alone, no picks";
    EXPECT_LE(app.sounds().back().timeMs - start, 3 * ukecode::FretboardView::STRUM_DELAY_MS + 1);
    EXPECT_TRUE(shown("play"));
    EXPECT_FALSE(shown("pause"));

    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    ASSERT_TRUE(app.harness().tap("pause"));
    app.advance(200);
    EXPECT_EQ(app.soundNames(), (std::vector<std::string>{"G4"})) << "paused after the first string";
    EXPECT_TRUE(shown("play"));
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(200);
    EXPECT_EQ(app.soundNames(), gMajor) << "resumed with the string that was due";
    EXPECT_TRUE(shown("play"));
}

TEST_F(ChordFinder, TheShapeAndAPausedStrumSurviveLeavingAndBack) {
    placeShape({2, 0, 1, 0});  // F major
    ASSERT_TRUE(app.harness().tap("play"));
    ASSERT_TRUE(app.harness().tap("pause"));
    app.advance(100);
    app.harness().pressKey("back");
    ASSERT_TRUE(app.waitForScene("scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("chords_lt", "scenes.chordLibrary"));
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("finder_lt", "scenes.chordFinder"));
    EXPECT_EQ(finder().shape(), (FretsByColumn{2, 0, 1, 0}));
    EXPECT_EQ(title(), "F major");
    EXPECT_EQ(subtitle(), "Dm7");
    EXPECT_TRUE(board().playingChordIsPaused());
    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(200);
    EXPECT_EQ(app.soundNames(), (std::vector<std::string>{"C4", "F4", "A4"})) << "the rest of the strum";
}

TEST_F(ChordFinder, HelpOpensAndClosesOverTheBoard) {
    auto screenHelp = finder().view().findById("help");
    ASSERT_TRUE(app.harness().tap("help"));
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_FALSE(screenHelp->isVisible());
    ASSERT_TRUE(app.harness().tap("help")) << "the overlay's own button closes it";
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_TRUE(screenHelp->isVisible());
}

TEST(ChordFinderLeftHanded, ReadsTheMirroredBoardByColumn) {
    ScreensApp lefty({.preferences = {{"optionAlwaysShowHelp", false}, {"optionLeftHandMode", true}}});
    ASSERT_TRUE(lefty.startToTitle());
    ASSERT_TRUE(lefty.openTool("finder_lt", "scenes.chordFinder"));
    auto& scene = dynamic_cast<ChordFinderScene&>(*lefty.engine().scenes().findScene("scenes.chordFinder"));
    // C major's first fingering mirrored: the A string is column 1.
    EXPECT_EQ(scene.shape(), (FretsByColumn{3, 0, 0, 0}));
    EXPECT_EQ(titleOf(scene.header()), "C major");
    EXPECT_EQ(subtitleOf(scene.header()), "Am7");
    EXPECT_EQ(scene.board().dotImageName(3, 1), "dot_1");
    lefty.clearSounds();
    ASSERT_TRUE(lefty.harness().tap("play"));
    lefty.advance(200);
    EXPECT_EQ(lefty.soundNames(), (std::vector<std::string>{"G4", "C4", "E4", "C5"})) << "string 1 first";
}
