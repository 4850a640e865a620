#include "platform/Microphone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/WavFiles.h"

using namespace platform;

namespace {

// A stereo 16-bit WAV file of `frames` frames: the left channel a ramp, the right its negative
// halved, so the mono mix-down is a quarter of the ramp.
std::string stereoRamp(std::uint32_t frames, std::uint32_t rate) {
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    u32(36 + frames * 4);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    out += "data";
    u32(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto left = static_cast<std::int16_t>(i % 16384);
        u16(static_cast<std::uint16_t>(left));
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(-left / 2)));
    }
    return out;
}

class MicrophoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogQuiet(true);
        ASSERT_TRUE(setLogFile((temp / "run.log").string()));
    }
    void TearDown() override { (void)setLogFile(""); }

    TempFolder temp;
    double nowMs = 0;
    Microphone::Clock clock = [this] { return nowMs; };
};

TEST_F(MicrophoneTest, AFileIsHeardAtThePaceOfTheClockMixedToMono) {
    ASSERT_TRUE(writeFileAtomic(temp / "mic.wav", stereoRamp(8000, 8000)));
    Microphone mic(clock, MicrophoneSource::File, (temp / "mic.wav").string());
    nowMs = 500;
    ASSERT_TRUE(mic.open()) << mic.error();
    EXPECT_EQ(mic.sampleRate(), 8000);

    std::vector<float> heard;
    mic.take(heard);
    EXPECT_TRUE(heard.empty());  // nothing heard before the clock moves
    nowMs += 250;
    mic.take(heard);
    ASSERT_EQ(heard.size(), 2000u);
    EXPECT_NEAR(heard[1000], 0.25f * 1000 / 32768, 1e-5);  // (left + right) / 2
    nowMs += 10'000;
    mic.take(heard);
    EXPECT_EQ(heard.size(), 8000u);  // the file's end is the end

    mic.close();
    EXPECT_FALSE(mic.isOpen());
    EXPECT_EQ(mic.sampleRate(), 0);
    ASSERT_TRUE(mic.open());  // a new listening hears the file from its start
    nowMs += 100;
    heard.clear();
    mic.take(heard);
    EXPECT_EQ(heard.size(), 800u);
}

TEST_F(MicrophoneTest, NoMicrophoneOrABadFileSaysWhyInOneLine) {
    struct Case {
        MicrophoneSource source;
        std::string file;
        const char* reason;
    };
    ASSERT_TRUE(writeFileAtomic(temp / "cut.wav", stereoRamp(100, 8000).substr(0, 30)));
    const Case cases[] = {
        {MicrophoneSource::None, "", "no microphone found"},
        {MicrophoneSource::File, (temp / "missing.wav").string(), "cannot read the microphone file"},
        {MicrophoneSource::File, (temp / "cut.wav").string(), "cannot read the microphone file"},
    };
    for (const Case& c : cases) {
        Microphone mic(clock, c.source, c.file);
        EXPECT_FALSE(mic.open());
        EXPECT_FALSE(mic.isOpen());
        EXPECT_NE(mic.error().find(c.reason), std::string::npos) << mic.error();
        EXPECT_EQ(mic.error().find('\n'), std::string::npos);
        std::vector<float> heard;
        mic.take(heard);
        EXPECT_TRUE(heard.empty());
    }
}

TEST_F(MicrophoneTest, AFileIsReadAsTheReaderOfRecordingsReadsIt) {
    // Ten hours of 16-bit silence at 44.1 kHz: 3.2 GB, past what a 32-bit int counts.
    wavfiles::writeSparse(temp / "10h.wav", {}, std::uint64_t{10} * 3600 * 44100 * 2);
    // A recorder that never filled the data size in; and a rate no preset has.
    wavfiles::write(temp / "unsized.wav",
                    wavfiles::wav({.rate = 7350, .declaredBytes = 0xFFFFFFFF}, wavfiles::sine(392, 1, 7350)));
    struct Case {
        const char* name;
        std::string file;
        const char* reason;  // "" when it opens
        std::size_t frames;  // heard in all
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero", "is not a WAV file", 0},
        {"ten hours", (temp / "10h.wav").string(), "holds 600 minutes of audio", 0},
        {"unsized data chunk at 7350 Hz", (temp / "unsized.wav").string(), "", 7350},
    };
    for (const Case& c : cases) {
        Microphone mic(clock, MicrophoneSource::File, c.file);
        EXPECT_EQ(mic.open(), *c.reason == '\0') << c.name << ": " << mic.error();
        EXPECT_NE(mic.error().find(c.reason), std::string::npos) << c.name << ": " << mic.error();
        std::vector<float> heard;
        for (int i = 0; i < 10; ++i) {
            nowMs += 500;
            mic.take(heard);
        }
        EXPECT_EQ(heard.size(), c.frames) << c.name;
        if (c.frames > 0) {
            EXPECT_EQ(mic.sampleRate(), 7350) << c.name;
        }
    }
}

}  // namespace
