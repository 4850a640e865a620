// The tuner's listening mode heard through a recording in place of the microphone: the string
// named, the cents off it, green when in tune, the needle at rest in silence, and the one line
// shown when there is no microphone.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "TimingScreens.h"
#include "modules/shell/instrumentPreferences.h"
#include "platform/Group.h"
#include "platform/Microphone.h"
#include "platform/Stage.h"
#include "scenes/tuner.h"
#include "scenes/tunerListener.h"
#include "support/TestApp.h"
#include "ukecode/theory/TunerReading.h"

namespace {

struct Segment {
    double hz;  // 0 = silence
    double seconds;
    double noiseBelowDb = 0;  // white noise this many dB below the tone's level; 0 = none
    bool decays = true;       // false: a held note at a steady level
};

// A mono 16-bit WAV of plucked-like tones (a fundamental and two harmonics, decaying).
void writeRecording(const std::filesystem::path& file, const std::vector<Segment>& segments,
                    int rate = 48000) {
    std::vector<std::int16_t> samples;
    std::mt19937 random(7);
    for (const Segment& s : segments) {
        const auto count = static_cast<std::size_t>(s.seconds * rate);
        // The tone's RMS (three harmonics at 1, 1/2 and 1/3) sets the noise's.
        const double toneRms = std::sqrt((1 + 0.25 + 1.0 / 9) / 2);
        std::normal_distribution<double> noise(
            0, s.noiseBelowDb > 0 ? toneRms * std::pow(10, -s.noiseBelowDb / 20) : 0);
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            double v = 0;
            if (s.hz > 0)
                for (int h = 1; h <= 3; ++h) v += std::sin(2 * std::numbers::pi * s.hz * h * t) / h;
            if (s.noiseBelowDb > 0) v += noise(random);
            samples.push_back(static_cast<std::int16_t>(8000 * v * (s.decays ? std::exp(-t) : 1)));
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
    EXPECT_EQ(listener.shown().name, "G4");
    EXPECT_EQ(listener.shown().string, 1);
    EXPECT_NEAR(listener.shown().cents, 30, 2);
    EXPECT_FALSE(listener.shown().inTune);

    app.advance(1000);
    EXPECT_EQ(listener.shown().name, "G4");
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
    EXPECT_EQ(listener.shown().name, "A4");
    EXPECT_NEAR(listener.shown().cents, -20, 2);
}

TEST_F(TunerListening, TheStringsAreThoseOfTheTuningInUseWhateverTheCapo) {
    ASSERT_TRUE(applyTuning("baritone"));
    ASSERT_TRUE(setCapo(3));
    hear({{146.83 * std::exp2(-10.0 / 1200), 1.0}});  // D3, the baritone's fourth string
    TunerListener listener(*layer, 180, 400, 300);
    ASSERT_TRUE(listener.start());
    app.advance(900);
    EXPECT_EQ(listener.shown().name, "D3");
    EXPECT_EQ(listener.shown().string, 1);
    EXPECT_NEAR(listener.shown().cents, -10, 2);
}

// A microphone opens at whatever rate the device gives. The lowest pitch the detector holds is
// 70 Hz up to 46.875 kHz and rate / 1,024 above: tones around it show what the reading rules make
// of them or nothing, and a tone a little above it is read.
TEST_F(TunerListening, TonesAroundTheLowestPitchShowTrueOrNothingAtEveryRate) {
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
            // What the reading rules make of the tone: near the lowest pitch that is mostly no
            // string at all (beyond a fourth of every one), at the highest rates the G string.
            const ukecode::TunerReading expected =
                ukecode::readPitch(hz, {{{"G", 4}, {"C", 4}, {"E", 4}, {"A", 4}}}, 440);
            if (c > 0) {
                EXPECT_FALSE(listener.shown().name.empty()) << rate << " Hz rate, " << hz << " Hz";
            }
            if (!listener.shown().name.empty()) {
                EXPECT_EQ(listener.shown().string, expected.string) << rate << " Hz rate, " << hz << " Hz";
                if (expected.string) {
                    EXPECT_NEAR(listener.shown().cents, expected.stringCents, 5)
                        << rate << " Hz rate, " << hz << " Hz";
                }
            }
        }
        listener.stop();
    }
}

TEST_F(TunerListening, NamesTheOctaveHeardAndTheStringItBelongsTo) {
    struct Case {
        const char* tuning;
        double hz;
        std::string name;
        std::optional<int> string;
        std::string octave;  // the start of what the octave line says, "" for none
    };
    const Case cases[] = {
        // A low G string heard by a tuner set to the re-entrant tuning.
        {"standard", 196.0 * std::exp2(4.0 / 1200), "G3", 1,
         "G3 \u2014 an octave below the G string; is this a low-G instrument?"},
        {"low-g", 392.0, "G4", 1, "G4 \u2014 an octave above the G string; is this a high-G"},
        // A slack C string, more than a semitone flat: still the string within a fourth.
        {"standard", 261.63 * std::exp2(-120.0 / 1200), "B3", 2, ""},
        // The A string an octave up is said to be so; F#5 is far from every string in any octave.
        {"standard", 880.0, "A5", 4, "A5 \u2014 an octave above the A string"},
        {"standard", 739.99, "F#5", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tuning) + " " + c.name);
        ASSERT_TRUE(applyTuning(c.tuning));
        hear({{c.hz, 1.0}});
        TunerListener listener(*layer, 180, 400, 300);
        ASSERT_TRUE(listener.start());
        app.advance(500);
        EXPECT_EQ(listener.shown().name, c.name);
        EXPECT_EQ(listener.shown().string, c.string);
        EXPECT_EQ(listener.shown().octave.substr(0, c.octave.size()), c.octave);
        EXPECT_EQ(listener.shown().octave.empty(), c.octave.empty());
        listener.stop();
    }
}

TEST_F(TunerListening, TheReferencePitchMovesEveryReading) {
    ASSERT_TRUE(setReferencePitch(432));
    hear({{432.0, 1.0}});
    TunerListener listener(*layer, 180, 400, 300);
    ASSERT_TRUE(listener.start());
    app.advance(600);
    EXPECT_EQ(listener.shown().name, "A4");
    EXPECT_EQ(listener.shown().string, 4);
    EXPECT_EQ(ukecode::readingText(listener.shown().name, listener.shown().cents), "A4 0 cents");
    EXPECT_FALSE(setReferencePitch(414));
    EXPECT_FALSE(setReferencePitch(440.5));
    EXPECT_EQ(INSTRUMENT_PREFERENCES.referenceHz, 432);
}

TEST_F(TunerListening, AHeldStringInTuneIsMarkedAndChromaticModeNamesNoString) {
    // E4 held at a steady level in white noise 10 dB below it.
    hear({{329.63, 2.0, 10, false}});
    TunerListener listener(*layer, 180, 400, 300);
    std::vector<std::pair<int, bool>> marks;
    listener.onMarkChange = [&](int string, bool marked) { marks.emplace_back(string, marked); };
    ASSERT_TRUE(listener.start());
    app.advance(600);
    EXPECT_EQ(listener.shown().string, 3);
    EXPECT_TRUE(listener.shown().marked[2]) << "marked within 0.6 s";
    EXPECT_EQ(marks, (std::vector<std::pair<int, bool>>{{3, true}}));
    EXPECT_LT(std::abs(listener.shown().needle), 2);

    listener.setChromatic(true);
    app.advance(300);
    EXPECT_EQ(listener.shown().name, "E4");
    EXPECT_FALSE(listener.shown().string) << "no string in chromatic mode";
    EXPECT_FALSE(listener.shown().marked[2]);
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
    // A failed ASSERT in a void helper leaves only the helper, and the calling test goes on to its
    // own checks.
    void tap(const char* id) {
        ASSERT_TRUE(app.harness().tap(id)) << id;
        app.advance(50);
    }

    // The option is off so that no welcome page opens over the tuner's controls.
    ScreensApp app{{.preferences = {{"optionAlwaysShowHelp", false}}}};
};

TEST_F(TunerScreenListening, TheListenButtonShowsTheStringHeardAndRingsItsPeg) {
    hear({{329.63 * std::exp2(-15.0 / 1200), 1.5}});  // E4, a little flat
    tap("listen");
    ASSERT_TRUE(tuner().listener().isListening());
    app.advance(900);
    EXPECT_EQ(tuner().listener().shown().name, "E4");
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
    // Whatever sounded on the way here is dropped, so the list below holds the peg's note alone.
    app.clearSounds();
    const auto& peg = tuner().board().tunerMarker(1);
    const platform::Point at = timing_test::onScreen(tuner().board(), peg->x(), peg->y());
    app.harness().touch(platform::TouchPhase::Began, at.x, at.y);
    app.harness().touch(platform::TouchPhase::Ended, at.x, at.y);
    app.advance(100);
    EXPECT_EQ(app.soundNames(), (std::vector<std::string>{"G4"}));
}

}  // namespace
