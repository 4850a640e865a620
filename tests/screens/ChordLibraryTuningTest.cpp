// The chord library plays what the chosen tuning sounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensApp.h"
#include "modules/instrumentPreferences.h"

TEST(ChordLibraryTuning, LowGPlaysG3ForTheFourthStringOfCMajor) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(applyTuning("low-g"));
    ASSERT_TRUE(app.openChordLibrary());
    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(2000);
    const std::vector<std::string> cMajor = {"G3", "C4", "E4", "C5", "G3", "C4", "E4", "C5"};
    EXPECT_EQ(app.soundNames(), cMajor);
}
