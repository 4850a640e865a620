// The tuning chosen on the options screen: the chord library sounds it, and the standard tuning
// chosen again sounds as before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensApp.h"
#include "modules/shell/instrumentPreferences.h"
#include "platform/Preferences.h"

namespace {

// Options, the tuning button touched `touches` times, then back to the title.
void chooseTuning(ScreensApp& app, int touches) {
    ASSERT_TRUE(app.openFromTitle("options_lt", "scenes.options"));
    for (int i = 0; i < touches; ++i) {
        ASSERT_TRUE(app.harness().tap("tuning"));
        app.advance(100);
    }
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));
}

std::vector<std::string> cMajorPlayed(ScreensApp& app) {
    EXPECT_TRUE(app.openChordLibrary());
    app.clearSounds();
    EXPECT_TRUE(app.harness().tap("play"));
    app.advance(2000);
    return app.soundNames();
}

TEST(OptionsTuning, LowGChosenOnTheOptionsScreenPlaysG3InTheChordLibrary) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    chooseTuning(app, 1);  // standard -> low G
    EXPECT_EQ(INSTRUMENT_PREFERENCES.tuning, "low-g");
    const std::vector<std::string> lowG = {"G3", "C4", "E4", "C5", "G3", "C4", "E4", "C5"};
    EXPECT_EQ(cMajorPlayed(app), lowG);

    // Round the four tunings back to the standard one: C major sounds as it always did.
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));
    chooseTuning(app, 3);
    EXPECT_EQ(INSTRUMENT_PREFERENCES.tuning, "standard");
    const std::vector<std::string> standard = {"G4", "C4", "E4", "C5", "G4", "C4", "E4", "C5"};
    EXPECT_EQ(cMajorPlayed(app), standard);
}

TEST(OptionsTuning, TheReferencePitchStepsByOneHertzWithinItsRangeAndIsStored) {
    ScreensApp app({.preferences = {{"optionAlwaysShowHelp", false}, {"referencePitch", 416}}});
    ASSERT_TRUE(app.startToTitle());
    EXPECT_EQ(INSTRUMENT_PREFERENCES.referenceHz, 416) << "read from the store";
    ASSERT_TRUE(app.openFromTitle("options_lt", "scenes.options"));
    // The row is at the end of the page.
    app.harness().drag(180, 560, 180, 100, 600, 30);
    app.advance(1500);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(app.harness().tap("referenceDown"));
        app.advance(100);
    }
    EXPECT_EQ(INSTRUMENT_PREFERENCES.referenceHz, 415) << "no lower than 415 Hz";
    const auto stored = app.engine().service<platform::Preferences>()->getNumber("app", "referencePitch");
    EXPECT_EQ(stored, 415);
    ASSERT_TRUE(app.harness().tap("reference"));
    app.advance(100);
    EXPECT_EQ(INSTRUMENT_PREFERENCES.referenceHz, 440) << "the middle button puts 440 Hz back";
    ASSERT_TRUE(app.harness().tap("referenceUp"));
    app.advance(100);
    EXPECT_EQ(INSTRUMENT_PREFERENCES.referenceHz, 441);
}

}  // namespace
