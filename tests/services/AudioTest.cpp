/*
 * Exercises Audio in its two modes: headless, where plays are recorded but nothing sounds, and
 * device mode, where SDL opens an output. The fixture writes short WAV files into a temporary
 * folder, makes it the resource root and sends the log there, so a test can compare return values,
 * observed plays and log text. Time comes from a clock the test sets by hand. Device tests choose
 * SDL's driver through the environment, which has to happen before the Audio object is built.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"

using namespace platform;

namespace {

// A mono 16-bit PCM WAV file of the given length (a quiet square wave).
std::string wavFile(int milliseconds, int frequency = 8000) {
    // One frame is one 16-bit sample: 200 ms at 8000 Hz gives 1600 frames, or 3200 bytes of data.
    // The product is taken before the division and still fits 32 bits for the longest file here,
    // 8000 * 20000 = 160,000,000.
    const std::uint32_t frames =
        static_cast<std::uint32_t>(frequency) * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::string out;
    // WAV fields are little-endian, so the bytes are pushed lowest first whatever the machine's
    // own order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The RIFF size counts everything after itself: 36 bytes of header and the data. For 1600
    // frames that is 3236 in a file of 3244 bytes.
    u32(36 + frames * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(frequency));
    // Bytes per second, at two bytes a frame; the next two fields are the bytes per frame and the
    // bits per sample.
    u32(static_cast<std::uint32_t>(frequency) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(frames * 2);
    // The sign flips every 20 frames, so one wave takes 40 frames, 200 Hz at the default rate. The
    // two values are +1024 and -1024 as 16-bit samples.
    for (std::uint32_t i = 0; i < frames; ++i) u16((i / 20) % 2 == 0 ? 0x0400 : 0xfc00);
    return out;
}

// SDL reads this variable when it starts its audio, so the object must be declared before the
// Audio it is meant for. Declared first, it is also destroyed last.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    ~ScopedAudioDriver() { ::unsetenv("SDL_AUDIODRIVER"); }
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogQuiet(true);
        // The log goes to a file in the temporary folder so that logText() can search it.
        ASSERT_TRUE(setLogFile((temp / "run.log").string()));
        std::filesystem::create_directories(temp / "audio");
        ASSERT_TRUE(writeFileAtomic(temp / "audio" / "C4.wav", wavFile(200)));
        ASSERT_TRUE(writeFileAtomic(temp / "audio" / "long.wav", wavFile(20'000)));
        ASSERT_TRUE(writeFileAtomic(temp / "audio" / "broken.wav", "RIFF and then nothing useful"));
        // Set last, because once the folder is the resource root writeFileAtomic refuses it; later
        // files go through writeSound().
        setResourceRoot(temp.path());
    }
    void TearDown() override {
        // Ends logging to the file before the temporary folder is removed with the fixture.
        ASSERT_TRUE(setLogFile(""));
        setLogQuiet(false);
    }

    std::string logText() const { return readFile(temp / "run.log").value_or(""); }
    // The audio folder is in the resource folder, which the app's own writes refuse.
    void writeSound(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a test loads it.
        std::ofstream(temp / "audio" / name, std::ios::binary) << text;
    }

    TempFolder temp;
    double nowMs = 0;
    // Reads nowMs at each call, so a test moves time by assigning to it.
    Audio::Clock clock = [this] { return nowMs; };
};

}  // namespace

TEST_F(AudioTest, HeadlessRecordsEveryPlayAndWritesTheAudioLog) {
    Audio audio(clock, AudioMode::Headless);
    EXPECT_TRUE(audio.isSilent());
    EXPECT_FALSE(audio.deviceFacts().has_value());
    std::vector<AudioPlay> plays;
    audio.setPlayObserver([&](const AudioPlay& play) { plays.push_back(play); });
    ASSERT_TRUE(audio.setAudioLogFile((temp / "audio.log").string()));

    const Sound* c4 = audio.load("audio/C4.wav", "C4");
    // Loaded without a name, so the path given serves as its name in the plays and in the log.
    const Sound* click = audio.load((temp / "audio" / "C4.wav").string());
    ASSERT_NE(c4, nullptr);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(audio.find("C4"), c4);
    EXPECT_EQ(audio.find("Cs4"), nullptr);

    audio.setVolume(5, 0.5);
    audio.setMediaVolume(0.3);
    // Without a channel the first free one is taken, here 1, and the return value is the channel
    // used.
    EXPECT_EQ(audio.play(c4), 1);
    nowMs = 333;
    EXPECT_EQ(audio.play(c4, 5), 5);
    nowMs = 1681.6;
    EXPECT_EQ(audio.play(click, 32), 32);

    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].timeMs, 0);
    EXPECT_EQ(plays[0].name, "C4");
    EXPECT_EQ(plays[0].channel, 1);
    EXPECT_EQ(plays[0].volume, 1.0);
    EXPECT_EQ(plays[1].timeMs, 333);
    EXPECT_EQ(plays[1].channel, 5);
    EXPECT_EQ(plays[1].volume, 0.5);
    // The two volumes are reported side by side and not multiplied: 0.5 for the channel, 0.3 for
    // the media.
    EXPECT_EQ(plays[1].mediaVolume, 0.3);
    EXPECT_EQ(plays[2].name, (temp / "audio" / "C4.wav").string());

    ASSERT_TRUE(audio.setAudioLogFile(""));
    // The log has whole milliseconds, rounded: 1681.6 becomes 1682.
    EXPECT_EQ(readFile(temp / "audio.log"),
              "0 C4\n333 C4\n1682 " + (temp / "audio" / "C4.wav").string() + "\n");
}

TEST_F(AudioTest, MissingFilesAndBadChannelsPlayNothing) {
    Audio audio(clock, AudioMode::Headless);
    int plays = 0;
    audio.setPlayObserver([&](const AudioPlay&) { ++plays; });
    EXPECT_EQ(audio.load("audio/missing.mp3", "B5"), nullptr);
    // The path exists but is a folder, which must fail like a missing file.
    EXPECT_EQ(audio.load("audio", "folder"), nullptr);
    EXPECT_EQ(audio.find("B5"), nullptr);
    EXPECT_NE(logText().find("Cannot load sound"), std::string::npos);

    const Sound* c4 = audio.load("audio/C4.wav", "C4");
    EXPECT_EQ(audio.play(nullptr), 0);
    // Channels run from 1 to 32. A refused play returns 0 and does not reach the observer.
    EXPECT_EQ(audio.play(c4, 33), 0);
    EXPECT_EQ(audio.play(c4, -1), 0);
    EXPECT_EQ(plays, 0);
}

TEST_F(AudioTest, VolumesAreClampedAndChannelZeroSetsThemAll) {
    Audio audio(clock, AudioMode::Headless);
    EXPECT_EQ(audio.mediaVolume(), 1.0);
    for (int c = 1; c <= Audio::CHANNELS; ++c) EXPECT_EQ(audio.volume(c), 1.0) << c;

    struct Case {
        double set;
        double expected;
    };
    // NaN needs a case of its own, since every comparison with it is false and a plain range check
    // would let it through. It ends as 0, like a negative value.
    const Case cases[] = {{0.25, 0.25}, {-0.1, 0.0}, {1.7, 1.0}, {std::nan(""), 0.0}};
    for (const Case& c : cases) {
        audio.setMediaVolume(c.set);
        EXPECT_EQ(audio.mediaVolume(), c.expected) << c.set;
        audio.setVolume(7, c.set);
        EXPECT_EQ(audio.volume(7), c.expected) << c.set;
    }

    audio.setVolume(0, 0.4);
    for (int c = 1; c <= Audio::CHANNELS; ++c) EXPECT_EQ(audio.volume(c), 0.4) << c;
    // Setting a channel past the last changes nothing, and reading it gives 0.
    audio.setVolume(33, 0.9);
    EXPECT_EQ(audio.volume(32), 0.4);
    EXPECT_EQ(audio.volume(33), 0.0);

    EXPECT_FALSE(audio.systemVolumeDisplayHidden());
    audio.hideSystemVolumeDisplay();
    EXPECT_TRUE(audio.systemVolumeDisplayHidden());
}

TEST_F(AudioTest, DeviceModeWithoutADeviceRunsSilentlyAndLogsOnce) {
    ScopedAudioDriver driver("no-such-driver");
    Audio audio(clock, AudioMode::Device);
    EXPECT_TRUE(audio.isSilent());
    std::vector<AudioPlay> plays;
    audio.setPlayObserver([&](const AudioPlay& play) { plays.push_back(play); });
    const Sound* c4 = audio.load("audio/C4.wav", "C4");
    ASSERT_NE(c4, nullptr);
    // With no device no channel stays busy, so each play gets channel 1 again, yet all three are
    // still observed.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(audio.play(c4), 1);
    EXPECT_EQ(plays.size(), 3u);

    const std::string text = logText();
    const auto first = text.find("running silently");
    ASSERT_NE(first, std::string::npos) << text;
    // Searching from one past the first hit finds any second message; three plays must not log it
    // again.
    EXPECT_EQ(text.find("running silently", first + 1), std::string::npos) << text;
}

TEST_F(AudioTest, DeviceModePlaysOnFreeChannelsUntilAllAreBusy) {
    // SDL's "dummy" driver takes sound without any hardware, so device mode runs on any machine.
    ScopedAudioDriver driver("dummy");
    Audio audio(clock, AudioMode::Device);
    ASSERT_FALSE(audio.isSilent()) << logText();
    ASSERT_TRUE(audio.deviceFacts().has_value());
    EXPECT_LE(audio.deviceFacts()->bufferFrames, 512);
    EXPECT_GT(audio.deviceFacts()->frequency, 0);

    EXPECT_EQ(audio.load("audio/broken.wav", "broken"), nullptr);
    // Twenty seconds long, so that no channel falls free by itself while the test fills them all.
    const Sound* sound = audio.load("audio/long.wav", "long");
    ASSERT_NE(sound, nullptr);

    std::vector<int> channels;
    audio.setPlayObserver([&](const AudioPlay& play) { channels.push_back(play.channel); });
    // Channel 32 is taken by name first; the search for a free one then hands out 1 to 31 in
    // order.
    EXPECT_EQ(audio.play(sound, 32), 32);
    for (int expected = 1; expected <= 31; ++expected) EXPECT_EQ(audio.play(sound), expected);
    EXPECT_TRUE(audio.isPlaying(1));
    EXPECT_EQ(audio.play(sound), 0) << "every channel is busy";
    EXPECT_EQ(audio.play(sound, 3), 3) << "a given channel is taken over";
    // One play on 32, 31 on free channels and one taking over channel 3; the refused one is not
    // counted.
    EXPECT_EQ(channels.size(), 33u);

    // Stopping one channel makes it the only free one, so the next play must land there. Without
    // an argument stop() ends them all.
    audio.stop(1);
    EXPECT_FALSE(audio.isPlaying(1));
    EXPECT_EQ(audio.play(sound), 1);
    audio.stop();
    for (int c = 1; c <= Audio::CHANNELS; ++c) EXPECT_FALSE(audio.isPlaying(c)) << c;
}

TEST_F(AudioTest, DeviceModeChecksEachWaveHeaderAtLoad) {
    ScopedAudioDriver driver("dummy");
    Audio audio(clock, AudioMode::Device);
    ASSERT_FALSE(audio.isSilent()) << logText();
    const std::string good = wavFile(100);
    // Works on a copy, so each case differs from the good file in a single byte.
    auto withByte = [&](std::size_t at, char value) {
        std::string text = good;
        text[at] = value;
        return text;
    };
    // The format chunk ends at byte 36, so "nodata" stops right before the data chunk and
    // "shortformat" inside the format. The extension is matched whatever its case, and a leading
    // "ID3" is enough for an MP3 to pass at load.
    struct Case {
        const char* name;
        std::string text;
        bool loads;
    };
    // Offsets in wavFile's layout: "WAVE" at 8, the channel count at 22, the data size at 40.
    const Case cases[] = {
        {"good.wav", good, true},
        {"upper.WAV", good, true},
        {"notwave.wav", withByte(8, 'X'), false},
        {"nochannels.wav", withByte(22, 0), false},
        {"nodata.wav", good.substr(0, 36), false},
        {"shortformat.wav", good.substr(0, 30), false},
        {"empty.ogg", "", false},
        {"text.mp3", "not a frame", false},
        {"tagged.mp3", "ID3 and a tag", true},
    };
    for (const Case& c : cases) {
        writeSound(c.name, c.text);
        EXPECT_EQ(audio.load(std::string("audio/") + c.name) != nullptr, c.loads) << c.name;
    }
}

TEST_F(AudioTest, DeviceModeDecodesOnFirstPlayOrWhenAskedAndReportsAFailureOnce) {
    ScopedAudioDriver driver("dummy");
    Audio audio(clock, AudioMode::Device);
    ASSERT_FALSE(audio.isSilent()) << logText();
    // A header that passes the check, but a sample format SDL cannot decode.
    std::string odd = wavFile(100);
    // Byte 20 is the low byte of the format tag, 1 for PCM in wavFile(). Load accepts the change,
    // so the failure shows only when the sound is decoded.
    odd[20] = 0x55;
    writeSound("odd.wav", odd);

    const Sound* c4 = audio.load("audio/C4.wav", "C4");
    const Sound* oddSound = audio.load("audio/odd.wav", "odd");
    const Sound* longSound = audio.load("audio/long.wav", "long");
    // Cut in the middle of its samples: SDL plays what is there.
    const std::string whole = wavFile(100);
    // 100 ms make 1644 bytes, so half is 822: the header still promises 1600 bytes of samples but
    // 778 are there.
    writeSound("cut.wav", whole.substr(0, whole.size() / 2));
    const Sound* cut = audio.load("audio/cut.wav", "cut");
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(c4, nullptr);
    ASSERT_NE(oddSound, nullptr);
    ASSERT_NE(longSound, nullptr);

    std::vector<std::string> plays;
    audio.setPlayObserver([&](const AudioPlay& play) { plays.push_back(play.name); });
    EXPECT_EQ(audio.play(longSound), 1) << "decoded on its first play";
    EXPECT_TRUE(audio.isPlaying(1));
    EXPECT_EQ(audio.play(oddSound), 0);
    // The failure is remembered: the second play returns 0 as well, without another line in the
    // log.
    EXPECT_EQ(audio.play(oddSound), 0);
    // Channel 1 still has the long sound and the failed plays took none, so this one gets 2.
    EXPECT_EQ(audio.play(cut), 2);
    EXPECT_EQ(plays, (std::vector<std::string>{"long", "cut"}));
    const std::string text = logText();
    const auto first = text.find("Cannot load sound " + (temp / "audio" / "odd.wav").string());
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("Cannot load sound", first + 1), std::string::npos) << text;

    // C4 is the only one left undecoded: one step decodes it, then there is nothing left.
    EXPECT_TRUE(audio.decodePending());
    // The sound that failed counts as dealt with, so it is not tried again here.
    EXPECT_FALSE(audio.decodePending());
    EXPECT_EQ(audio.play(c4, 3), 3);

    // A sound this Audio did not load has no samples here, even at a slot that is taken.
    const Sound stray("C4", "audio/C4.wav", c4->slot());
    // The stray has the name, path and slot of a loaded sound, so a check of any of these would
    // accept it; it must be refused because it is a different object.
    EXPECT_EQ(audio.play(&stray, 4), 0);
    EXPECT_EQ(audio.queue(&stray, 0), 0u);
}
