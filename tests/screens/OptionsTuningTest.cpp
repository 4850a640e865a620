// The tuning chosen on the options screen: the chord library sounds it, and the standard tuning
// chosen again sounds as before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensApp.h"
#include "modules/instrumentPreferences.h"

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

}  // namespace
