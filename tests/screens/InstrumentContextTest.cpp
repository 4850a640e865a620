// One instrument on every practice screen: with a tuning and a capo set, each screen shows the
// instrument badge, the capo over the nut of its board and the capo control, names what sounds and
// plays the notes that the shapes fingered above the capo sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PracticeScreens.h"
#include "TimingScreens.h"
#include "modules/shell/instrumentPreferences.h"
#include "scenes/capoControl.h"
#include "scenes/chordFinder.h"
#include "scenes/chordLibrary.h"
#include "scenes/chordProgressions.h"
#include "scenes/scales.h"
#include "scenes/strummingPatterns.h"
#include "utils/chrome/globals.h"

using namespace timing_test;
using practice_screens::subtitleOf;
using practice_screens::titleOf;

namespace {

// Starts the app with low G and the capo already among its preferences, so the tests need not set
// them on any screen.
ScreensAppOptions lowGCapo(int capo) {
    return {.preferences = {{"optionAlwaysShowHelp", false}, {"tuning", "low-g"}, {"capo", capo}}};
}

// Each screen is a class of its own, so the scene name picks the type to look up. The strumming
// screen is the fallback, which means that a newly listed screen needs its own line here.
const CapoControl& capoOf(ScreensApp& app, const std::string& scene) {
    if (scene == "scenes.chordLibrary") return sceneOf<ChordLibraryScene>(app, scene).capo();
    if (scene == "scenes.chordFinder") return sceneOf<ChordFinderScene>(app, scene).capo();
    if (scene == "scenes.scales") return sceneOf<ScalesScene>(app, scene).capo();
    if (scene == "scenes.chordProgressions") return sceneOf<ChordProgressionsScene>(app, scene).capo();
    return sceneOf<StrummingPatternsScene>(app, scene).capo();
}

// "Fs4" -> "F#": the pitch class of a sample name.
std::string pitchClass(const std::string& sample) {
    // Drops the octave digits and writes s as #, so that notes can be compared whatever octave
    // they sound in.
    std::string name;
    for (char c : sample) {
        if (c == 's')
            name += '#';
        else if (c < '0' || c > '9')
            name += c;
    }
    return name;
}

// The note samples of the first strum after play: the first four sounds that are not clicks.
std::set<std::string> firstStrum(ScreensApp& app) {
    // A set leaves out order and repeats: the four notes of a C major strum become just C, E and
    // G.
    std::set<std::string> classes;
    int taken = 0;
    // Reads from time 0, so the caller has to clear the sounds before tapping play.
    for (const Heard& note : heard(app, 0, false)) {
        // The count is compared before it goes up, so four notes are taken and the loop ends at
        // the fifth.
        if (taken++ == 4) break;
        classes.insert(pitchClass(note.name));
    }
    return classes;
}

// Pairs the menu button of a tool with the scene that it opens.
struct Screen {
    const char* tool;
    const char* scene;
};

}  // namespace

TEST(InstrumentContext, EveryPracticeScreenShowsTheTuningAndTheCapo) {
    const std::vector<Screen> screens = {{"chords_lt", "scenes.chordLibrary"},
                                         {"finder_lt", "scenes.chordFinder"},
                                         {"scales_lt", "scenes.scales"},
                                         {"progressions_lt", "scenes.chordProgressions"},
                                         {"strumming_lt", "scenes.strummingPatterns"}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.scene);
        // A new app for each screen, because the tap below moves the capo to 3 and the next screen
        // has to start from 2 again.
        ScreensApp app(lowGCapo(2));
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openTool(screen.tool, screen.scene));
        const CapoControl& capo = capoOf(app, screen.scene);
        EXPECT_EQ(capo.badge().text(), "Low G \u00b7 Capo 2");
        EXPECT_TRUE(capo.badge().isShown());
        EXPECT_TRUE(capo.mark().isVisible()) << "the capo lies over the nut";
        EXPECT_EQ(capo.button().label(), "Capo 2");

        // The screen's own capo control moves the one capo of the instrument.
        ASSERT_TRUE(app.harness().tap(CapoControl::BUTTON_ID));
        app.advance(100);
        // The value is read from the shared preferences, not from the screen, which shows that the
        // control changes the instrument itself.
        EXPECT_EQ(INSTRUMENT_PREFERENCES.capo, 3);
        EXPECT_EQ(capo.badge().text(), "Low G \u00b7 Capo 3");
    }
}

TEST(InstrumentContext, StandardWithoutACapoShowsNoBadge) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openTool("scales_lt", "scenes.scales"));
    // This reference is kept while the screen is left and opened again, so the last check reads
    // the same control.
    const CapoControl& capo = capoOf(app, "scenes.scales");
    EXPECT_FALSE(capo.badge().isShown());
    EXPECT_FALSE(capo.mark().isVisible());
    // Set past the screen's own controls while the screen is open; the badge is then read after
    // going out and in again.
    ASSERT_TRUE(applyTuning("baritone"));
    app.advance(100);
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("scales_lt", "scenes.scales"));
    EXPECT_EQ(capo.badge().text(), "Baritone") << "a tuning chosen elsewhere shows on the next visit";
}

TEST(InstrumentContext, TheVampAboveCapoTwoSoundsCMajorAndSaysTheShape) {
    ScreensApp app(lowGCapo(2));
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openTool("progressions_lt", "scenes.chordProgressions"));
    auto& screen = sceneOf<ChordProgressionsScene>(app, "scenes.chordProgressions");
    ASSERT_FALSE(screen.chords().empty());
    EXPECT_EQ(titleOf(screen.header()), "I-V7 Vamp");
    EXPECT_EQ(screen.chordNameBox().text(), "C major") << "the name is what sounds";
    // Two semitones below C is A#, so that is the shape to finger above capo 2.
    EXPECT_EQ(subtitleOf(screen.header()), "1 / 2 \u00b7 A# shape") << "fingered from the capo";
    EXPECT_TRUE(screen.capo().mark().isVisible());

    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    // Long enough for the count-in and at least one whole strum, of which firstStrum takes the
    // first four notes.
    app.advance(6000);
    // The A# shape holds A#, D and F, and the capo raises each by two semitones to C, E and G.
    EXPECT_EQ(firstStrum(app), (std::set<std::string>{"C", "E", "G"}));
}

TEST(InstrumentContext, TheOpenStrumSoundsFromTheCapo) {
    ScreensApp app(lowGCapo(2));
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openTool("strumming_lt", "scenes.strummingPatterns"));
    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(6000);
    // Open G, C, E and A raised by two semitones. Low G changes only the octave of its string, so
    // it makes no difference to this set.
    EXPECT_EQ(firstStrum(app), (std::set<std::string>{"A", "D", "F#", "B"}));
}
