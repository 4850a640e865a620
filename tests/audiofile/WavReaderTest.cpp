// The one reader of recordings: the formats it reads, the files it refuses with a clear message
// and at once (however long they claim or truly are), a data chunk longer than its file, and a
// stream that runs on past the limit.

#include "audiofile/WavReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/WavFiles.h"

#ifndef __EMSCRIPTEN__
#include <sys/stat.h>

#include <csignal>
#include <thread>
#endif

using audiofile::WavReader;
using wavfiles::WavSpec;

namespace {

std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / ("wavreader-" + name);
}

// Every frame of the file, read in blocks of blockFrames.
std::vector<float> readAll(WavReader& reader, std::size_t blockFrames = 1000) {
    std::vector<float> out;
    // read adds to the end of out, so the whole recording gathers there. It returns 0 both at the
    // end and after a failure, so callers look at error() afterwards to tell the two apart.
    while (reader.read(out, blockFrames) > 0) {
    }
    return out;
}

TEST(WavReader, ReadsIntegerAndFloatFormatsAtAnyRateMixedToOneChannel) {
    struct Case {
        const char* name;
        WavSpec spec;
        // The tolerance follows the step of the sample format. An 8-bit step is 1/128, about
        // 0.0078, so 0.01 leaves room for rounding; a 16-bit step is 1/32768, about 0.00003, well
        // within 1e-4.
        double tolerance;
    };
    const Case cases[] = {
        {"8-bit", {.bits = 8}, 0.01},
        {"16-bit stereo", {.channels = 2}, 1e-4},
        {"24-bit at 7350 Hz", {.rate = 7350, .bits = 24}, 1e-6},
        {"32-bit, six channels", {.channels = 6, .rate = 11025, .bits = 32}, 1e-6},
        {"32-bit float at 384 kHz", {.format = 3, .rate = 384'000, .bits = 32}, 1e-6},
        {"64-bit float at 22050 Hz", {.format = 3, .rate = 22050, .bits = 64}, 1e-6},
        {"extensible 16-bit at 8 kHz", {.format = 0xFFFE, .rate = 8000, .bits = 16}, 1e-4},
    };
    // The same samples go into each file whatever rate it declares. The reader must report that
    // rate and hand the samples over one for one, so resampling would break the length check
    // below.
    const std::vector<double> mono = wavfiles::sine(440, 0.05, 48000);
    for (const Case& c : cases) {
        const auto file = tempFile("formats.wav");
        wavfiles::write(file, wavfiles::wav(c.spec, mono));
        WavReader reader;
        ASSERT_TRUE(reader.open(file.string())) << c.name << ": " << reader.error();
        EXPECT_EQ(reader.format().sampleRate, c.spec.rate) << c.name;
        EXPECT_EQ(reader.format().channels, c.spec.channels) << c.name;
        EXPECT_EQ(reader.frames(), mono.size()) << c.name;
        // Blocks of 77 frames make the reader stop and go on partway through the data. One value
        // comes back per frame, also for two or six channels.
        const std::vector<float> heard = readAll(reader, 77);
        EXPECT_TRUE(reader.error().empty()) << c.name << ": " << reader.error();
        ASSERT_EQ(heard.size(), mono.size()) << c.name;
        for (std::size_t i = 0; i < mono.size(); i += 97)
            EXPECT_NEAR(heard[i], mono[i], c.tolerance) << c.name << " at " << i;
    }
}

TEST(WavReader, AFloatThatIsNotANumberIsSilence) {
    const auto file = tempFile("nan.wav");
    // The NaN and the minus infinity come out as 0 while their neighbours keep their place and
    // value. 0.5 has an exact float form, so the result can be compared without a tolerance.
    wavfiles::write(file, wavfiles::wav({.format = 3, .bits = 32}, {0.5, std::nan(""), -INFINITY, -0.5}));
    WavReader reader;
    ASSERT_TRUE(reader.open(file.string())) << reader.error();
    EXPECT_EQ(readAll(reader), (std::vector<float>{0.5f, 0, 0, -0.5f}));
}

TEST(WavReader, RefusesWhatItCannotReadAtOnceAndSaysWhy) {
    struct Case {
        const char* name;
        std::string path;
        std::string reason;
    };
    const auto write = [](const std::string& name, const std::string& bytes) {
        wavfiles::write(tempFile(name), bytes);
        return tempFile(name).string();
    };
    const auto sparse = [](const std::string& name, const WavSpec& spec, std::uint64_t bytes) {
        wavfiles::writeSparse(tempFile(name), spec, bytes);
        return tempFile(name).string();
    };
    // The cuts below count on the plain 44-byte layout: 12 bytes of RIFF header, 24 of format
    // chunk, 8 of data chunk header. 30 bytes end inside the format body, 36 end just after it,
    // and bytes 40 to 43 are the size of the data.
    const std::string valid = wavfiles::wav({}, {0, 0.5});
    const std::vector<Case> cases = {
        {"missing", tempFile("no-such.wav").string(), "cannot open"},
        {"a folder", ::testing::TempDir(), "is a folder, not a WAV file"},
        {"/dev/zero", "/dev/zero", "is not a WAV file"},
        {"not RIFF", write("text.wav", "just some text, not audio at all"), "is not a WAV file"},
        {"format chunk cut short", write("cut.wav", valid.substr(0, 30)), "has no readable audio format"},
        {"no data chunk", write("nodata.wav", valid.substr(0, 36)), "has no readable audio data"},
        {"audio before its format",
         write("order.wav", valid.substr(0, 12) + "data" + valid.substr(40, 4) + "ab"),
         "has no audio format before its audio data"},
        {"mu-law", write("ulaw.wav", wavfiles::wav({.format = 7, .bits = 8}, {0})), "only integer PCM"},
        {"12-bit", write("12bit.wav", wavfiles::wav({.bits = 12}, {})), "only integer PCM"},
        {"no channels", write("mute.wav", wavfiles::wav({.channels = 0}, {})), "has no channels"},
        {"rate 0", write("rate0.wav", wavfiles::wav({.rate = 0}, {0})), "a sample rate of 0 Hz is not read"},
        {"rate 1 MHz", write("rate1m.wav", wavfiles::wav({.rate = 1'000'000}, {0})),
         "a sample rate of 1000000 Hz is not read"},
        {"ten hours", sparse("10h.wav", wavfiles::TEN_HOURS.spec, wavfiles::TEN_HOURS.bytes),
         "holds 600 minutes of audio; recordings of up to 10 minutes are read"},
        {"one frame past ten minutes", sparse("10m1.wav", {.rate = 8000}, (600 * 8000 + 1) * 2),
         "holds 11 minutes of audio"},
    };
    // Minutes are rounded up in the message: 4,800,001 frames at 8000 Hz last just over 600
    // seconds and are reported as 11 minutes, so a file just past the limit is not said to hold
    // 10.
    for (const Case& c : cases) {
        WavReader reader;
        EXPECT_FALSE(reader.open(c.path)) << c.name;
        EXPECT_NE(reader.error().find(c.reason), std::string::npos) << c.name << ": " << reader.error();
        EXPECT_EQ(reader.error().find('\n'), std::string::npos) << c.name;
        std::vector<float> out;
        EXPECT_EQ(reader.read(out, 100), 0u) << c.name;
    }

    // Exactly ten minutes is read.
    wavfiles::writeSparse(tempFile("10m.wav"), {.rate = 8000}, 600 * 8000 * 2);
    WavReader reader;
    ASSERT_TRUE(reader.open(tempFile("10m.wav").string())) << reader.error();
    EXPECT_EQ(readAll(reader, 100'000).size(), 600u * 8000);
    EXPECT_TRUE(reader.error().empty()) << reader.error();
    for (const char* name : {"10h.wav", "10m1.wav", "10m.wav"}) std::filesystem::remove(tempFile(name));
}

TEST(WavReader, ADataChunkLongerThanItsFileIsReadToTheFilesEnd) {
    const std::vector<double> mono = {0.25, -0.25, 0.5};
    // 1000 is merely more than the file holds. 0xFFFFFFFF is the largest size the 32-bit field can
    // state, so adding an offset to it in 32 bits would wrap round.
    for (const std::uint32_t declared : {1000u, 0xFFFFFFFFu}) {
        const auto file = tempFile("long-chunk.wav");
        // The last frame cut in half: a frame that is not whole is left out.
        wavfiles::write(file, wavfiles::header({.channels = 2, .declaredBytes = declared}, 12) +
                                  wavfiles::samples({.channels = 2}, mono).substr(0, 10));
        WavReader reader;
        ASSERT_TRUE(reader.open(file.string())) << declared << ": " << reader.error();
        // A stereo 16-bit frame takes 4 bytes, so the 10 bytes kept hold two frames and half of a
        // third. The count must come from these bytes, not from the declared size.
        EXPECT_EQ(reader.frames(), 2u) << declared;
        const std::vector<float> heard = readAll(reader);
        EXPECT_TRUE(reader.error().empty()) << reader.error();
        ASSERT_EQ(heard.size(), 2u) << declared;
        EXPECT_NEAR(heard[1], -0.25, 1e-4);
    }
}

#ifndef __EMSCRIPTEN__
TEST(WavReader, AStreamIsReadUntilItEndsOrRunsPastTenMinutes) {
    struct Case {
        const char* name;
        std::uint64_t frames;  // written into the pipe
        const char* error;     // "" when read whole
    };
    const Case cases[] = {
        {"two seconds", 2 * 8000, ""},
        {"ten minutes and more", 700 * 8000, "runs on past 10 minutes"},
    };
    // The writer goes on after the reader stops: its writes fail rather than end the program.
    std::signal(SIGPIPE, SIG_IGN);
    for (const Case& c : cases) {
        const auto pipe = tempFile("pipe.wav");
        // mkfifo fails on a path that exists, so a pipe left by an earlier run goes first.
        std::filesystem::remove(pipe);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        // A writer that never filled the size in, as a recorder writing to a pipe leaves it.
        std::thread writer([&] {
            // Opening a pipe waits for the other end, so the writer needs its own thread: this
            // open and reader.open below release each other.
            std::ofstream out(pipe, std::ios::binary);
            out << wavfiles::header({.rate = 8000, .bits = 8, .declaredBytes = 0xFFFFFFFF}, 0);
            const std::string second(8000, static_cast<char>(128));
            for (std::uint64_t sent = 0; sent < c.frames && out; sent += second.size()) out << second;
        });
        WavReader reader;
        ASSERT_TRUE(reader.open(pipe.string())) << reader.error();
        EXPECT_FALSE(reader.frames().has_value()) << c.name;
        std::vector<float> out;
        std::uint64_t frames = 0;
        for (std::size_t got; (got = reader.read(out, 4096)) > 0; out.clear()) frames += got;
        // Of the 5,600,000 frames in the longer case, the 4,800,000 within the limit are delivered
        // before the error shows.
        EXPECT_EQ(frames, std::min<std::uint64_t>(c.frames, 600 * 8000)) << c.name;
        EXPECT_NE(reader.error().find(c.error), std::string::npos) << c.name << ": " << reader.error();
        // Finding an empty text succeeds in whatever message there is, so a stream read whole
        // needs this check as well.
        if (*c.error == '\0') {
            EXPECT_TRUE(reader.error().empty()) << c.name << ": " << reader.error();
        }
        // Close comes before join: a writer waiting on a full pipe gets free when the reading end
        // closes and its write fails. Joining first could wait for ever.
        reader.close();
        writer.join();
        std::filesystem::remove(pipe);
    }
}
#endif

}  // namespace
