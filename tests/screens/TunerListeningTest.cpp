// The tuner's listening mode heard through a recording in place of the microphone: the string
// named, the cents off it, green when in tune, the needle at rest in silence, and the one line
// shown when there is no microphone.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "TimingScreens.h"
#include "modules/instrumentPreferences.h"
#include "platform/Group.h"
#include "platform/Microphone.h"
#include "platform/Stage.h"
#include "scenes/tuner.h"
#include "scenes/tunerListener.h"
#include "support/TestApp.h"

namespace {

struct Segment {
    double hz;  // 0 = silence
    double seconds;
};

// A mono 16-bit WAV of plucked-like tones (a fundamental and two harmonics, decaying).
void writeRecording(const std::filesystem::path& file, const std::vector<Segment>& segments,
                    int rate = 48000) {
    std::vector<std::int16_t> samples;
    for (const Segment& s : segments) {
        const auto count = static_cast<std::size_t>(s.seconds * rate);
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            double v = 0;
            if (s.hz > 0)
                for (int h = 1; h <= 3; ++h) v += std::sin(2 * std::numbers::pi * s.hz * h * t) / h;
            samples.push_back(static_cast<std::int16_t>(8000 * v * std::exp(-t)));
        }
    }
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(file, std::ios::binary);
    out << "RIFF" << u32(36 + bytes) << "WAVE"
        << "fmt " << u32(16) << u16(1) << u16(1) << u32(rate) << u32(rate * 2) << u16(2) << u16(16) << "data"
        << u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

class TunerListening : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app.startToTitle()); }

    // Replaces the microphone with a recording heard from now on.
    void hear(const std::vector<Segment>& segments, int rate = 48000) {
        const auto file = app.harness().dataDir() / "heard.wav";
        writeRecording(file, segments, rate);
        platform::Engine& engine = app.engine();
        engine.setService(std::make_unique<platform::Microphone>(
            [&engine] { return engine.now(); }, platform::MicrophoneSource::File, file.string()));
    }

    TestApp app;
    std::shared_ptr<platform::Group> layer = std::make_shared<platform::Group>();
};

TEST_F(TunerListening, NamesTheStringAndHowFarOffUntilTheNoteStops) {
    const double g4 = 392.0;
    hear({{g4 * std::exp2(30.0 / 1200), 1.0}, {g4, 1.0}, {0, 1.0}});
    TunerListener listener(*layer, 180, 400, 300);
    std::vector<std::optional<int>> strings;
    listener.onStringChange = [&](std::optional<int> s) { strings.push_back(s); };
    ASSERT_TRUE(listener.start());

    app.advance(900);
    EXPECT_EQ(listener.shown().name, "G");
    EXPECT_EQ(listener.shown().string, 1);
    EXPECT_NEAR(listener.shown().cents, 30, 2);
    EXPECT_FALSE(listener.shown().inTune);

    app.advance(1000);
    EXPECT_EQ(listener.shown().name, "G");
    EXPECT_NEAR(listener.shown().cents, 0, 2);
    EXPECT_TRUE(listener.shown().inTune);

    app.advance(1000);
    EXPECT_EQ(listener.shown().name, "");
    EXPECT_FALSE(listener.shown().string);
    EXPECT_EQ(listener.shown().cents, 0);
    EXPECT_EQ(strings, (std::vector<std::optional<int>>{1, std::nullopt}));

    listener.stop();
    EXPECT_FALSE(app.engine().service<platform::Microphone>()->isOpen());
}

TEST_F(TunerListening, OurOwnToneIsNotHeard) {
    hear({{440.0 * std::exp2(-20.0 / 1200), 2.0}});
    TunerListener listener(*layer, 180, 400, 300);
    ASSERT_TRUE(listener.start());
    listener.pauseFor(1500);
    app.advance(1400);
    EXPECT_EQ(listener.shown().name, "");
    app.advance(400);
    EXPECT_EQ(listener.shown().name, "A");
    EXPECT_NEAR(listener.shown().cents, -20, 2);
}

TEST_F(TunerListening, TheStringsAreThoseOfTheTuningInUseWhateverTheCapo) {
    ASSERT_TRUE(applyTuning("baritone"));
    ASSERT_TRUE(setCapo(3));
    hear({{146.83 * std::exp2(-10.0 / 1200), 1.0}});  // D3, the baritone's fourth string
    TunerListener listener(*layer, 180, 400, 300);
    ASSERT_TRUE(listener.start());
    app.advance(900);
    EXPECT_EQ(listener.shown().name, "D");
    EXPECT_EQ(listener.shown().string, 1);
    EXPECT_NEAR(listener.shown().cents, -10, 2);
}

// A microphone opens at whatever rate the device gives. The lowest pitch the detector holds is
// 70 Hz up to 46.875 kHz and rate / 1,024 above: tones around it show their own nearest string and
// cents or nothing, and a tone a little above it is named.
TEST_F(TunerListening, TonesAroundTheLowestPitchShowTrueOrNothingAtEveryRate) {
    const double open[] = {392.00, 261.63, 329.63, 440.00};  // G4 C4 E4 A4
    for (int rate :
         {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000}) {
        const double lowest = std::max(70.0, rate / 1024.0);
        const double seconds = std::max(0.4, 8192.0 / rate);
        const double cents[] = {-120, 0, 120};
        std::vector<Segment> segments;
        for (double c : cents) segments.push_back({lowest * std::exp2(c / 1200), seconds});
        hear(segments, rate);
        TunerListener listener(*layer, 180, 400, 300);
        ASSERT_TRUE(listener.start());
        for (double c : cents) {
            app.advance(seconds * 1000);
            const double hz = lowest * std::exp2(c / 1200);
            int nearest = 0;
            for (int s = 1; s < 4; ++s)
                if (std::abs(ukecode::centsBetween(hz, open[s])) <
                    std::abs(ukecode::centsBetween(hz, open[nearest])))
                    nearest = s;
            if (c > 0) {
                EXPECT_EQ(listener.shown().string, nearest + 1) << rate << " Hz rate, " << hz << " Hz";
            }
            if (listener.shown().string) {
                EXPECT_EQ(listener.shown().string, nearest + 1) << rate << " Hz rate, " << hz << " Hz";
                EXPECT_NEAR(listener.shown().cents, ukecode::centsBetween(hz, open[nearest]), 5)
                    << rate << " Hz rate, " << hz << " Hz";
            }
        }
        listener.stop();
    }
}

TEST_F(TunerListening, WithoutAMicrophoneItSaysSoInOneLine) {
    // The headless engine has no capture device.
    TunerListener listener(*layer, 180, 400, 300);
    EXPECT_FALSE(listener.start());
    EXPECT_FALSE(listener.isListening());
    EXPECT_NE(listener.shown().message.find("No microphone"), std::string::npos);
    EXPECT_EQ(listener.shown().message.find('\n'), std::string::npos);
}

// The tuner screen itself: the listen button, the peg highlight, our own tone, leaving.
class TunerScreenListening : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openTool("tuner_lt", "scenes.tuner"));
    }
    TunerScene& tuner() { return timing_test::sceneOf<TunerScene>(app, "scenes.tuner"); }
    void hear(const std::vector<Segment>& segments) {
        const auto file = app.harness().dataDir() / "heard.wav";
        writeRecording(file, segments);
        platform::Engine& engine = app.engine();
        engine.setService(std::make_unique<platform::Microphone>(
            [&engine] { return engine.now(); }, platform::MicrophoneSource::File, file.string()));
    }
    void tap(const char* id) {
        ASSERT_TRUE(app.harness().tap(id)) << id;
        app.advance(50);
    }

    ScreensApp app{{.preferences = {{"optionAlwaysShowHelp", false}}}};
};

TEST_F(TunerScreenListening, TheListenButtonShowsTheStringHeardAndRingsItsPeg) {
    hear({{329.63 * std::exp2(-15.0 / 1200), 1.5}});  // E4, a little flat
    tap("listen");
    ASSERT_TRUE(tuner().listener().isListening());
    app.advance(900);
    EXPECT_EQ(tuner().listener().shown().name, "E");
    EXPECT_NEAR(tuner().listener().shown().cents, -15, 2);
    ASSERT_TRUE(tuner().pegHighlight().isVisible());
    const auto& peg = tuner().board().tunerMarker(3);
    EXPECT_EQ(tuner().pegHighlight().x(), peg->x());
    EXPECT_EQ(tuner().pegHighlight().y(), peg->y());

    // Leaving stops listening and closes the microphone.
    tap("back");
    ASSERT_TRUE(app.waitForScene("scenes.toolsMenu"));
    EXPECT_FALSE(tuner().listener().isListening());
    EXPECT_FALSE(app.engine().service<platform::Microphone>()->isOpen());
}

TEST_F(TunerScreenListening, WithoutAMicrophoneThePegsStillPlay) {
    tap("listen");
    EXPECT_FALSE(tuner().listener().isListening());
    EXPECT_NE(tuner().listener().shown().message.find("No microphone"), std::string::npos);
    app.clearSounds();
    const auto& peg = tuner().board().tunerMarker(1);
    const platform::Point at = timing_test::onScreen(tuner().board(), peg->x(), peg->y());
    app.harness().touch(platform::TouchPhase::Began, at.x, at.y);
    app.harness().touch(platform::TouchPhase::Ended, at.x, at.y);
    app.advance(100);
    EXPECT_EQ(app.soundNames(), (std::vector<std::string>{"G4"}));
}

}  // namespace
