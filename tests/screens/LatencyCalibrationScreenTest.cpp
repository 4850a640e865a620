// The latency calibration on the virtual clock: taps a fixed time after each click are measured,
// stored in the preference store and applied to what is drawn with a sound; uneven taps store
// nothing.

#include <gtest/gtest.h>

#include "TimingScreens.h"
#include "modules/latencyPreferences.h"
#include "platform/Audio.h"
#include "platform/Preferences.h"
#include "scenes/latencyCalibration.h"

using namespace timing_test;

namespace {

class LatencyCalibration : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openFromTitle("tools_lt", "scenes.toolsMenu"));
        // The metronome is below the first page of the menu.
        for (int i = 0; i < 2; ++i) {
            app.harness().drag(180, 600, 180, 100, 400, 10);
            app.advance(800);
        }
        ASSERT_TRUE(app.tapTo("metronome_lt", "scenes.metronome"));
        ASSERT_TRUE(app.tapTo("latency", "scenes.latencyCalibration"));
    }
    LatencyCalibrationScene& screen() {
        return sceneOf<LatencyCalibrationScene>(app, "scenes.latencyCalibration");
    }
    platform::Audio& audio() { return *app.engine().service<platform::Audio>(); }
    // Starts, and taps the pad offsets[i] ms after the i-th counted click is heard.
    void tapAlong(const std::vector<double>& offsets) {
        ASSERT_TRUE(app.harness().tap("calibrate"));
        ASSERT_TRUE(screen().running());
        const std::vector<double> clicks = screen().clickTimes();
        ASSERT_EQ(clicks.size(), 8u);
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            app.advance(clicks[i] + offsets[i] - app.harness().now());
            ASSERT_TRUE(app.harness().tap("tapPad"));
        }
        app.advance(2000);
        EXPECT_FALSE(screen().running());
    }

    ScreensApp app;
};

}  // namespace

TEST_F(LatencyCalibration, TapsAfterTheClicksAreMeasuredStoredAndApplied) {
    app.clearSounds();
    const double start = app.harness().now();
    tapAlong({35, 35, 35, 35, 35, 35, 35, 35});
    // Four count-in clicks and eight to tap with, all placed by sample 600 ms apart.
    const std::vector<Heard> clicks = heard(app, start, true);
    ASSERT_EQ(clicks.size(), 12u);
    for (std::size_t i = 1; i < clicks.size(); ++i)
        EXPECT_NEAR(clicks[i].timeMs - clicks[i - 1].timeMs, 600, 0.05);

    EXPECT_EQ(screen().status(), "Measured 35 ms.");
    // Headless names no device: the one value.
    ASSERT_TRUE(storedLatencyMs("").has_value());
    EXPECT_NEAR(*storedLatencyMs(""), 35, 0.5);
    EXPECT_NEAR(audio().measuredLatencyMs(), 35, 0.5);
    EXPECT_NEAR(audio().drawTimeOfFrame(48000) - audio().clockTimeOfFrame(48000), 35, 0.5);
    const platform::Json* stored = app.engine().service<platform::Preferences>()->get("app", LATENCY_KEY);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->is_number());

    // Uneven taps keep what was stored.
    tapAlong({-200, 150, -100, 200, 0, -150, 100, 50});
    EXPECT_NE(screen().status().find("too uneven"), std::string::npos) << screen().status();
    EXPECT_NEAR(*storedLatencyMs(""), 35, 0.5);
}

TEST_F(LatencyCalibration, ANamedDeviceKeepsItsOwnValueBesideTheOthers) {
    ASSERT_TRUE(storeLatencyMs("USB Speakers", 20));
    ASSERT_TRUE(storeLatencyMs("Bluetooth Headset", 140));
    EXPECT_EQ(storedLatencyMs("USB Speakers"), 20);
    EXPECT_EQ(storedLatencyMs("Bluetooth Headset"), 140);
    EXPECT_FALSE(storedLatencyMs("Other").has_value());
    EXPECT_FALSE(storedLatencyMs("").has_value());
    // A stored value out of range is not applied.
    ASSERT_TRUE(app.engine().service<platform::Preferences>()->set("app", LATENCY_KEY, 5000));
    EXPECT_FALSE(storedLatencyMs("").has_value());
    applyStoredLatency();
    EXPECT_EQ(audio().measuredLatencyMs(), 0);
}
