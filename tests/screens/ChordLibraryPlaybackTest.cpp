// Play, pause and repeat on the chord library, checked against the recorded note samples.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ScreensApp.h"
#include "modules/shell/appGlobals.h"
#include "scenes/chordLibrary.h"
#include "ukecode/theory/Uke.h"

namespace {

// A full play picks each string, string 1 (G) first, then strums the same four.
std::vector<std::string> fullPlay(std::vector<std::string> picks) {
    std::vector<std::string> all = picks;
    all.insert(all.end(), picks.begin(), picks.end());
    return all;
}

std::vector<double> timesSince(const std::vector<PlayedSound>& sounds, double start) {
    std::vector<double> times;
    for (const PlayedSound& s : sounds) times.push_back(s.timeMs - start);
    return times;
}

class ChordLibraryPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openChordLibrary());
        app.clearSounds();
    }
    ChordLibraryScene& library() { return app.chordLibrary(); }
    bool shown(std::string_view id) { return app.harness().find(id) != nullptr; }

    ScreensApp app;
};

}  // namespace

TEST_F(ChordLibraryPlayback, PlaySoundsTheVariationOnShow) {
    struct Case {
        int variation;
        std::vector<std::string> picks;
    };
    const Case cases[] = {
        {1, {"G4", "C4", "E4", "C5"}},  // 0003
        {2, {"G4", "E4", "E4", "C5"}},  // 0403
        {7, {"G4", "C4", "E4", "G5"}},  // 0 0 0 10
    };
    for (const Case& c : cases) {
        const int variation = c.variation;
        while (library().variation() < variation) {
            app.swipe(-40);
            app.advance(100);
        }
        const std::vector<std::string> expected = fullPlay(c.picks);
        app.clearSounds();
        ASSERT_TRUE(app.harness().tap("play")) << variation;
        EXPECT_TRUE(shown("pause"));
        EXPECT_FALSE(shown("play"));
        app.advance(2000);
        EXPECT_EQ(app.soundNames(), expected) << "variation " << variation;
        EXPECT_TRUE(shown("play")) << "completion brings play back";
        EXPECT_FALSE(shown("pause"));
    }
}

TEST(ChordLibraryLeftHanded, SoundsTheSameNotesFromTheMirroredBoard) {
    ScreensApp lefty({.preferences = {{"optionAlwaysShowHelp", false}, {"optionLeftHandMode", true}}});
    ASSERT_TRUE(lefty.startToTitle());
    ASSERT_TRUE(lefty.openChordLibrary());
    EXPECT_TRUE(lefty.chordLibrary().board().fingerDot(3, 1)->isVisible()) << "C major mirrored";
    lefty.clearSounds();
    ASSERT_TRUE(lefty.harness().tap("play"));
    lefty.advance(2000);
    const std::vector<std::string> cMajor = {"G4", "C4", "E4", "C5", "G4", "C4", "E4", "C5"};
    EXPECT_EQ(lefty.soundNames(), cMajor);
}

TEST_F(ChordLibraryPlayback, LeavingTheScreenStopsThePlayback) {
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(500);
    ASSERT_EQ(app.sounds().size(), 2u);
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    app.advance(3000);
    EXPECT_EQ(app.sounds().size(), 2u);

    // Hiding by the back key stops a repeating play too, and nothing is due on the return.
    ASSERT_TRUE(app.tapTo("chords_lt", "scenes.chordLibrary"));
    EXPECT_TRUE(shown("play"));
    EXPECT_FALSE(shown("pause"));
    ASSERT_TRUE(app.harness().tap("repeat"));
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(1800);  // completed; a repeat is due
    app.harness().pressKey("back");
    ASSERT_TRUE(app.waitForScene("scenes.toolsMenu"));
    const std::size_t heard = app.sounds().size();
    app.advance(5000);
    EXPECT_EQ(app.sounds().size(), heard);
}

TEST_F(ChordLibraryPlayback, RepeatStrumsAgainTwoSecondsAfterEachEnd) {
    ASSERT_TRUE(app.harness().tap("repeat"));
    EXPECT_TRUE(library().repeatOn());
    EXPECT_TRUE(app.sounds().empty()) << "ticking repeat plays nothing";
    const double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(6000);
    // Picks and strum, completion at 1714; the strum alone at 3714 (49 ms long) and 5763.
    const std::vector<double> expected = {0,    333,  666,  999,  1665, 1681, 1697, 1713,
                                          3714, 3730, 3746, 3762, 5763, 5779, 5795, 5811};
    const std::vector<double> times = timesSince(app.sounds(), start);
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1) << "note " << i;
    // Every note, repeats included, is queued on the frames of that grid (48 per ms from the first).
    const std::vector<PlayedSound>& sounds = app.sounds();
    const std::size_t first = sounds.size() - expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(sounds[first + i].queued) << "note " << i;
        EXPECT_EQ(sounds[first + i].frame - sounds[first].frame, std::llround(expected[i] * 48))
            << "note " << i;
    }

    // Unticking lets the pending repeat pass without playing.
    ASSERT_TRUE(app.harness().tap("repeat"));
    app.advance(4000);
    EXPECT_EQ(app.sounds().size(), expected.size());
    EXPECT_TRUE(shown("play"));
}

TEST_F(ChordLibraryPlayback, PauseDuringARepeatEndsTheCycleUntilPlay) {
    ASSERT_TRUE(app.harness().tap("repeat"));
    const double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(3714 + 20);  // the strum-only repeat has begun
    ASSERT_TRUE(shown("pause"));
    ASSERT_TRUE(app.harness().tap("pause"));
    EXPECT_TRUE(shown("play"));
    const std::size_t heard = app.sounds().size();
    EXPECT_EQ(heard, 10u) << "eight notes, then two of the repeated strum";
    app.advance(6000);
    EXPECT_EQ(app.sounds().size(), heard) << "no further repeats";

    // Play resumes the interrupted strum, and the cycle goes on.
    ASSERT_TRUE(app.harness().tap("play"));
    const double resumed = app.harness().now();
    app.advance(2200);
    const std::vector<double> times = timesSince(app.sounds(), start);
    ASSERT_GE(times.size(), 16u);
    EXPECT_NEAR(times[10], resumed - start, 1) << "the note that was due";
    EXPECT_EQ(app.sounds().size(), 16u) << "the rest of the strum, then the next repeat";
}

// After a pause, whatever takes the chord off the screen (leaving, picking another chord, another
// variation, the history) means the next play sounds what is on show from its first note.
TEST_F(ChordLibraryPlayback, PlayAfterAPauseAndAChangeSoundsTheChordOnShow) {
    constexpr int G = 8, MAJOR = 1;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> picks;  // of the chord on show after the change
    };
    const Case cases[] = {
        {"leave and come back",
         [&] {
             ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
             ASSERT_TRUE(app.tapTo("chords_lt", "scenes.chordLibrary"));
         },
         {"G4", "C4", "E4", "C5"}},                                         // C 0003
        {"pick G", [&] { app.pick(G, MAJOR); }, {"G4", "D4", "G4", "B4"}},  // G 0232
        {"next variation",
         [&] {
             app.swipe(-40);
             app.advance(700);
         },
         {"B4", "D4", "G4", "B4"}},  // G 4232
        {"history back",
         [&] {
             app.pick(G, MAJOR);
             ASSERT_TRUE(app.harness().tap("historyBack"));
             app.advance(700);
         },
         {"G4", "C4", "E4", "C5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(app.harness().tap("play"));
        app.advance(500);  // two strings picked
        ASSERT_TRUE(app.harness().tap("pause"));
        app.advance(500);  // the pause has ended the playback
        ASSERT_TRUE(library().board().playingChordIsPaused());
        c.change();
        const std::vector<std::string> expected = fullPlay(c.picks);
        app.clearSounds();
        ASSERT_TRUE(app.harness().tap("play"));
        app.advance(2000);
        EXPECT_EQ(app.soundNames(), expected);
        EXPECT_TRUE(shown("play"));
    }
}
