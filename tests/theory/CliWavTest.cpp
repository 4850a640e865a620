// The pitch command reads its recording through the shared reader, in blocks: the readings are
// those of the tracker over the whole recording in memory, odd rates and a data chunk longer than
// its file are read, and what cannot be read (a device, a header of ten hours) is refused at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRun.h"
#include "audiofile/WavReader.h"
#include "support/WavFiles.h"
#include "ukecode/theory/PitchDetector.h"

using clitest::json;
using clitest::run;
using clitest::runJson;

namespace {

// The same name gives the same path on each call, which lets a test write, read and remove a file
// without keeping the path.
std::string tempFile(const std::string& name) {
    return (std::filesystem::path(::testing::TempDir()) / ("cli-wav-" + name)).string();
}

TEST(CliWav, PitchReadingsInBlocksAreThoseOfTheWholeRecording) {
    struct Case {
        const char* name;
        wavfiles::WavSpec spec;
        double seconds;
    };
    // Fields left out keep the defaults of WavSpec. The last case declares far more bytes than one
    // second of sound holds, so reading has to stop at the real end of the file.
    const Case cases[] = {
        {"44.1 kHz, many blocks", {}, 3},
        {"11025 Hz stereo", {.channels = 2, .rate = 11025}, 1},
        {"22050 Hz float", {.format = 3, .rate = 22050, .bits = 32}, 1},
        {"a data chunk declared longer than the file", {.declaredBytes = 0xFFFFFFFF}, 1},
    };
    for (const Case& c : cases) {
        const std::string path = tempFile("g4.wav");
        // 392 Hz is G4. Each case overwrites the same file, so it must be written before either
        // reader opens it.
        wavfiles::write(path, wavfiles::wav(c.spec, wavfiles::sine(392, c.seconds, c.spec.rate)));
        audiofile::WavReader reader;
        ASSERT_TRUE(reader.open(path)) << c.name << ": " << reader.error();
        // Each read appends to the vector, and a return of 0 ends the loop.
        std::vector<float> whole;
        while (reader.read(whole, 1 << 20) > 0) {
        }
        // The reference run needs the file's own rate and the same 512 as the command, or the two
        // lists would not line up.
        const auto expected =
            ukecode::trackPitch(whole, {.sampleRate = static_cast<double>(c.spec.rate)}, 512);

        const json readings = runJson({"pitch", path});
        ASSERT_EQ(readings.size(), expected.size()) << c.name;
        int g4 = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // A window without a pitch is null in the JSON. This is asserted before "hz" is read,
            // since a null has no such field.
            ASSERT_EQ(readings[i].is_null(), !expected[i].has_value()) << c.name << " window " << i;
            if (!expected[i]) continue;
            EXPECT_NEAR(readings[i]["hz"].get<double>(), *expected[i], 0.006) << c.name << " window " << i;
            g4 += readings[i]["note"] == "G4";
        }
        // Guards against a comparison that passes because both sides heard nothing.
        EXPECT_GT(g4, 10) << c.name;
    }
}

TEST(CliWav, WhatCannotBeReadIsRefusedAtOnceWithAReason) {
    wavfiles::writeSparse(tempFile("10h.wav"), wavfiles::TEN_HOURS.spec, wavfiles::TEN_HOURS.bytes);
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    // /dev/zero has no end, so a reader that went through all of its input before judging it would
    // hang here. The sparse file must exist by now; its ten hours are the 600 minutes in the
    // message.
    const Case cases[] = {
        {"/dev/zero", "/dev/zero", "is not a WAV file"},
        {"a header of ten hours", tempFile("10h.wav"), "holds 600 minutes of audio"},
        {"a folder", ::testing::TempDir(), "is a folder"},
    };
    for (const Case& c : cases) {
        const clitest::CliRun result = run({"pitch", c.path});
        // These checks do not leave the test when they fail, so the removal after the loop still
        // runs.
        EXPECT_EQ(result.status, cli::EXIT_BAD_INPUT) << c.name;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.name << ": " << result.err;
        EXPECT_TRUE(result.out.empty()) << c.name;
    }
    std::filesystem::remove(tempFile("10h.wav"));
}

}  // namespace
