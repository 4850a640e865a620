// The latency calibration on the virtual clock: taps (or strums heard through a recording in place
// of the microphone) a fixed time after each click are measured, stored in the preference store and
// applied to what is drawn with a sound; uneven taps, and strums too late to make up for, store
// nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "TimingScreens.h"
#include "modules/shell/latencyPreferences.h"
#include "platform/Audio.h"
#include "platform/Microphone.h"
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

    // Replaces the microphone with a recording, heard from when it opens, of a strum (C major, its
    // strings decaying) offsetMs after each counted click, the clicks due from a start now.
    void strumsHeardAfterTheClicks(double offsetMs) {
        constexpr int RATE = 48000;
        const double firstClick = std::floor(app.harness().now() * 48 + 1e-6) / 48 - app.harness().now() +
                                  LatencyCalibrationScene::LEAD_MS +
                                  LatencyCalibrationScene::COUNT_IN * 60000.0 / LatencyCalibrationScene::BPM;
        std::vector<std::int16_t> samples(static_cast<std::size_t>(9 * RATE), 0);
        for (int beat = 0; beat < 8; ++beat) {
            const double startMs = firstClick + beat * 60000.0 / LatencyCalibrationScene::BPM + offsetMs;
            const auto start = static_cast<std::size_t>(std::lround(startMs * RATE / 1000));
            for (std::size_t i = 0; i < RATE / 2 && start + i < samples.size(); ++i) {
                const double t = static_cast<double>(i) / RATE;
                double v = 0;
                for (double hz : {261.63, 329.63, 392.0}) v += std::sin(2 * std::numbers::pi * hz * t);
                samples[start + i] = static_cast<std::int16_t>(6000 * v * std::exp(-12 * t));
            }
        }
        const auto file = app.harness().dataDir() / "strums.wav";
        auto u32 = [](std::uint32_t v) {
            return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        };
        auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
        const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
        std::ofstream out(file, std::ios::binary);
        out << "RIFF" << u32(36 + bytes) << "WAVE"
            << "fmt " << u32(16) << u16(1) << u16(1) << u32(RATE) << u32(RATE * 2) << u16(2) << u16(16)
            << "data" << u32(bytes);
        out.write(reinterpret_cast<const char*>(samples.data()), bytes);
        out.close();
        platform::Engine& engine = app.engine();
        engine.setService(std::make_unique<platform::Microphone>(
            [&engine] { return engine.now(); }, platform::MicrophoneSource::File, file.string()));
    }

    ScreensApp app;
};

}  // namespace

TEST_F(LatencyCalibration, StrumsHeardByTheMicrophoneAreMeasuredOrRefusedWhenTooLate) {
    struct Case {
        double offsetMs;
        bool stored;
    };
    // The onsets are found in blocks of a few milliseconds.
    for (const Case c : {Case{70, true}, Case{210, false}}) {
        SCOPED_TRACE(c.offsetMs);
        strumsHeardAfterTheClicks(c.offsetMs);
        ASSERT_TRUE(app.harness().tap("calibrateByEar"));
        ASSERT_TRUE(screen().listening());
        app.advance(9000);
        EXPECT_FALSE(screen().running());
        EXPECT_FALSE(app.engine().service<platform::Microphone>()->isOpen()) << "closed when done";
        if (c.stored) {
            ASSERT_TRUE(storedLatencyMs("").has_value()) << screen().status();
            EXPECT_NEAR(*storedLatencyMs(""), c.offsetMs, 12);
            EXPECT_EQ(screen().status().rfind("Measured ", 0), 0u) << screen().status();
        } else {
            EXPECT_NE(screen().status().find("more than the 150 ms"), std::string::npos) << screen().status();
            EXPECT_NEAR(*storedLatencyMs(""), 70, 12) << "the value before is kept";
        }
    }
}

TEST_F(LatencyCalibration, WithoutAMicrophoneListeningSaysSoAndTappingStillWorks) {
    ASSERT_TRUE(app.harness().tap("calibrateByEar"));
    EXPECT_FALSE(screen().running());
    EXPECT_NE(screen().status().find("No microphone"), std::string::npos) << screen().status();
    tapAlong({35, 35, 35, 35, 35, 35, 35, 35});
    EXPECT_EQ(screen().status(), "Measured 35 ms.");
}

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
