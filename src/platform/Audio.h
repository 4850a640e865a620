#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class AudioMode {
    Device,    // the sound card through SDL2_mixer; silent (logged once) when none can be opened
    Headless,  // no device at all: nothing sounds, every play is still recorded
};

// One start of a sound, as observers and the audio log see it.
struct AudioPlay {
    double timeMs = 0;       // the audio clock's time when the sound was started
    std::string name;        // the sound's key, or its file when it was loaded without a key
    int channel = 0;         // 1 to Audio::CHANNELS
    double volume = 1;       // the channel's volume, 0 to 1
    double mediaVolume = 1;  // the media volume at that moment, 0 to 1
    // The output stream's frame where the sound began (see Audio::queue); for a sound started at
    // once, the stream's position when it was started.
    std::int64_t frame = 0;
    bool queued = false;  // placed by Audio::queue rather than started at once
    // A queued sound whose frame had been mixed before it was queued begins this much later.
    std::int64_t lateFrames = 0;
    double pitchRatio = 1;  // how much higher than its file the sound was made to sound
};

// A loaded sound; owned by the Audio that loaded it and valid as long as that lives. Its decoded
// samples are that Audio's, kept at the sound's slot.
class Sound {
public:
    Sound(std::string key, std::string file, std::size_t slot)
        : key_(std::move(key)), file_(std::move(file)), slot_(slot) {}

    const std::string& key() const { return key_; }
    const std::string& file() const { return file_; }
    // The key, or the file when there is no key.
    const std::string& name() const { return key_.empty() ? file_ : key_; }
    std::size_t slot() const { return slot_; }

private:
    std::string key_;
    std::string file_;
    std::size_t slot_;
};

// What SDL reports of the opened output device.
struct AudioDeviceFacts {
    int frequency = 0;  // frames per second
    int outputChannels = 0;
    int bufferFrames = 0;  // frames per mixing call, as requested from the device
    double bufferMs = 0;
};

// Sound files (WAV, OGG, MP3) played on 32 channels, each with its own volume, under a media
// volume that stands for the device's volume. Channels are numbered 1 to 32.
class Audio {
public:
    static constexpr int CHANNELS = 32;
    static constexpr int BUFFER_FRAMES = 512;  // output buffer, kept small for a short touch-to-sound time

    using Clock = std::function<double()>;  // milliseconds since the start of the run
    using PlayObserver = std::function<void(const AudioPlay&)>;

    Audio(Clock clock, AudioMode mode);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // True in headless mode and when no device could be opened.
    bool isSilent() const;
    std::optional<AudioDeviceFacts> deviceFacts() const;

    // Loads a sound file; a relative file is found in the resource folder. Returns nothing (and
    // logs) when the file is missing or, with a device, is not a sound file: a WAV, OGG or MP3 file
    // has its header checked here and its samples decoded on its first play (or by decodePending),
    // so a start-up that loads many sounds does not wait for them all; a file of another kind is
    // decoded at once. The key names the sound in recordings and for find().
    const Sound* load(std::string_view file, std::string_view key = {});
    // Decodes the next loaded sound whose samples are not decoded yet (for idle moments); false when
    // there was none left.
    bool decodePending();
    // The sound loaded last under this key.
    const Sound* find(std::string_view key) const;

    // Starts the sound on the given channel (stopping what plays there) or, with channel 0, on the
    // first free one. Returns the channel used, or 0 when none was free or the channel is out of
    // range. Silent modes treat every sound as over at once, so every channel is free.
    int play(const Sound* sound, int channel = 0);
    // Stops one channel, or every channel with 0.
    void stop(int channel = 0);
    bool isPlaying(int channel) const;
    // The clock's time of the last sound started, or nothing before the first (the practice log
    // counts playback as activity from it, in every mode).
    std::optional<double> lastPlayTime() const;

    // Volumes are clamped to 0..1. setVolume with channel 0 sets every channel.
    void setVolume(int channel, double volume);
    double volume(int channel) const;
    void setMediaVolume(double volume);
    double mediaVolume() const;
    // Every sound plays `ratio` times as high as its file (the reference pitch over the 440 Hz the
    // files are tuned to): the decoded samples are dropped and decoded again, resampled once, on
    // their next play or by decodePending; nothing changes in the mixer. Ratios outside 0.9 to 1.1
    // are refused (false).
    bool setPitchRatio(double ratio);
    double pitchRatio() const;
    // The desktop shows no volume display of its own, so there is nothing to hide; recorded.
    void hideSystemVolumeDisplay();
    bool systemVolumeDisplayHidden() const;

    void setPlayObserver(PlayObserver observer);
    // Appends one line per play ("<whole ms> <name>") to the file, or stops with "".
    [[nodiscard]] bool setAudioLogFile(const std::string& path);

    // Milliseconds from the last play() to the mixing call that first produced its samples
    // (device mode only; nothing before the first such call).
    std::optional<double> lastStartLatencyMs() const;

    // ---- Sounds placed by sample
    // Timed sounds (clicks, strums in time) are queued ahead with the output frame they begin at;
    // our mixing call adds them into the output at exactly that frame, so a late main loop or a
    // busy machine cannot move them. Without a device the stream follows the clock (frameRate()
    // frames a second from the start of the run) and the same frames are recorded.

    // Frames per second of the output stream.
    int frameRate() const;
    // The next frame to be mixed: a sound queued for it or later begins exactly there. A queue
    // filler adds a small lead (leadFrames) for the mixing call that may be running meanwhile.
    std::int64_t streamFrame() const;
    std::int64_t leadFrames() const;
    // The frame being heard now: behind the mixed frames by the device's buffer.
    std::int64_t heardFrame() const;
    // The clock's time (ms) at which a frame is heard, for drawing what goes with a sound.
    double clockTimeOfFrame(std::int64_t frame) const;
    // The time to draw what goes with a frame: clockTimeOfFrame plus the latency the player measured
    // (what the output adds beyond its buffer: a Bluetooth link, a sound server).
    double drawTimeOfFrame(std::int64_t frame) const;
    void setMeasuredLatencyMs(double ms);
    double measuredLatencyMs() const;
    // The name of the output device as SDL gives it ("" headless or when it gives none).
    std::string outputDeviceName() const;
    // A group number of its own, for cancelling together what one owner queued.
    int newQueueGroup();
    // Queues the sound to begin at startFrame at the volume given (times the media volume). Returns
    // its id, or 0 when it cannot sound. A frame already mixed begins at the next mixing call.
    std::uint64_t queue(const Sound* sound, std::int64_t startFrame, double volume = 1, int group = 0);
    // Removes the group's queued sounds that have not begun and start at or after fromFrame;
    // returns their ids.
    std::vector<std::uint64_t> cancelQueued(int group, std::int64_t fromFrame = INT64_MIN);
    // Records the queued sounds that have begun (observer, audio log). The engine's poller calls
    // it on every pass; a sound started at once calls it first, so recordings keep their order.
    void update();

    // Called on the audio thread with every mixed block as it goes to the device (interleaved
    // 16-bit frames, the stream position of the first), for measuring what is heard. Empty: none.
    using OutputTap =
        std::function<void(const std::int16_t* samples, int frames, int channels, std::int64_t firstFrame)>;
    void setOutputTap(OutputTap tap);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
