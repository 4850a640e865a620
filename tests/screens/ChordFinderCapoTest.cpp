// The chord finder above a capo: the zones' frets are counted from the capo, the header names what
// sounds, the board shows the capo and play strums the sounding notes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PracticeScreens.h"
#include "ScreensApp.h"
#include "modules/appGlobals.h"
#include "modules/instrumentPreferences.h"
#include "scenes/chordFinder.h"
#include "ukecode/Uke.h"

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
