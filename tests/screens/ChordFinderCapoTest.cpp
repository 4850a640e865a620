// The chord finder above a capo: the zones' frets are counted from the capo, the header names what
// sounds, the board shows the capo and play strums the sounding notes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PracticeScreens.h"
#include "ScreensApp.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/instrumentPreferences.h"
#include "scenes/chordFinder.h"
#include "ukecode/theory/Uke.h"

namespace {

using practice_screens::subtitleOf;
using practice_screens::titleOf;

ChordFinderScene& finderOf(ScreensApp& app) {
    return dynamic_cast<ChordFinderScene&>(*app.engine().scenes().findScene("scenes.chordFinder"));
}

void tapCapo(ScreensApp& app, int times) {
    for (int tap = 0; tap < times; ++tap) {
        ASSERT_TRUE(app.harness().tap("capo"));
        app.advance(100);
    }
}

}  // namespace

TEST(ChordFinderCapo, TheCShapeAboveCapoTwoIsNamedAndPlayedAsD) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openTool("finder_lt", "scenes.chordFinder"));
    ChordFinderScene& finder = finderOf(app);
    EXPECT_EQ(finder.capo().button().label(), "No capo");
    EXPECT_FALSE(finder.capo().mark().isVisible());

    tapCapo(app, 2);
    EXPECT_EQ(INSTRUMENT_PREFERENCES.capo, 2) << "stored as the user's choice";
    EXPECT_EQ(finder.capo().button().label(), "Capo 2");
    EXPECT_TRUE(finder.capo().mark().isVisible());
    EXPECT_EQ(finder.shape(), (ukecode::FretsByColumn{0, 0, 0, 3})) << "the zones keep their frets";
    EXPECT_EQ(titleOf(finder.header()), "D (C shape, capo 2)");
    EXPECT_EQ(subtitleOf(finder.header()), "Bm7") << "the other names, of what sounds";
    EXPECT_EQ(finder.board().dotImageName(3, 4), "dot_3") << "still D's own first fingering";

    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(2000);
    const std::vector<std::string> dMajor = {"A4", "D4", "Fs4", "D5"};
    EXPECT_EQ(app.soundNames(), dMajor);

    // Round past 7 to no capo: the finder is as it was.
    tapCapo(app, 6);
    EXPECT_EQ(finder.capo().button().label(), "No capo");
    EXPECT_FALSE(finder.capo().mark().isVisible());
    EXPECT_EQ(titleOf(finder.header()), "C major");
    EXPECT_EQ(subtitleOf(finder.header()), "Am7");
}

TEST(ChordFinderCapo, OpensWithTheCapoSetOnTheChordLibrary) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(setCapo(3));
    ASSERT_TRUE(app.openTool("finder_lt", "scenes.chordFinder"));
    ChordFinderScene& finder = finderOf(app);
    // C major's first fingering above capo 3 is the A shape (2, 1, 0, 0), which sounds C.
    EXPECT_EQ(finder.shape(), MY_UKE->getChordFingeringPattern().frets);
    EXPECT_EQ(titleOf(finder.header()), "C (A shape, capo 3)");
    EXPECT_EQ(finder.capo().button().label(), "Capo 3");
    EXPECT_TRUE(finder.capo().mark().isVisible());
}

TEST(ChordFinderCapo, AboveCapoSevenTheZonesStayOnTheNeckAndEveryStringSounds) {
    ScreensApp app({.preferences = {{"optionAlwaysShowHelp", false}, {"capo", 5}}});
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openTool("finder_lt", "scenes.chordFinder"));
    ChordFinderScene& finder = finderOf(app);
    ukecode::FretboardView& board = finder.board();
    EXPECT_FALSE(finder.capo().neckEnd().isVisible()) << "above capo 5 the board's 12 frets are all there";

    // Every zone to the board's last fret: to the bottom of the screen, then on once the board is
    // scrolled.
    const auto dragZone = [&](int column, double toY) {
        const double offset = board.contentPosition().y;
        const double x = board.columnX(column);
        app.harness().touch(platform::TouchPhase::Began, x, board.touchZone(column)->y() + offset);
        app.advance(16);
        app.harness().touch(platform::TouchPhase::Moved, x, toY + offset);
        app.advance(16);
        app.harness().touch(platform::TouchPhase::Ended, x, toY + offset);
        app.advance(16);
    };
    for (int column = 1; column <= 4; ++column) dragZone(column, 639 - board.contentPosition().y);
    app.harness().drag(20, 560, 20, 410, 600, 30);
    app.advance(2000);
    for (int column = 1; column <= 4; ++column) dragZone(column, finder.row(12) + 400);
    ASSERT_EQ(finder.shape(), (ukecode::FretsByColumn{12, 12, 12, 12}));

    // Capo 7 leaves 10 frets of the 17: the zones come down onto the last, and go no further.
    tapCapo(app, 2);
    EXPECT_EQ(finder.shape(), (ukecode::FretsByColumn{10, 10, 10, 10}));
    EXPECT_TRUE(finder.capo().neckEnd().isVisible()) << "the rows past the neck's end are shaded";
    dragZone(2, finder.row(12));
    EXPECT_EQ(finder.shape()[1], 10) << "a zone is never dropped beyond the neck";

    // The 17th fret of every string sounds, up to D6 on the A string.
    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(2000);
    EXPECT_EQ(app.soundNames(), (std::vector<std::string>{"C6", "F5", "A5", "D6"}));
}
