#pragma once

// Sounds queued to start at exact sample positions of an output stream, and the mixing that places
// them there. The stream's position counts the frames mixed since the device opened; a sound queued
// for frame F begins at frame F of the output, whichever mixing call covers it, so its timing owes
// nothing to when the main loop or the audio thread happened to run. A sound whose frame was
// already mixed when it was queued begins at the start of the next mixing call (and is reported so).
//
// The main thread adds and cancels; the audio thread mixes; both lock one mutex for a few
// operations only. Without a device (headless runs, no sound card) nothing is mixed and the stream
// follows the clock instead (advanceTo), so the same queue records the same positions.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

struct QueuedSound {
    const void* tag = nullptr;  // the owner's sound, handed back in the start record
    std::int64_t startFrame = 0;
    const std::int16_t* samples = nullptr;  // interleaved, in the stream's format; none: silent
    std::int64_t frames = 0;
    float gain = 1;
    int group = 0;  // cancelled together
};

struct QueuedStart {
    std::uint64_t id = 0;
    const void* tag = nullptr;
    std::int64_t requestedFrame = 0;
    std::int64_t startFrame = 0;  // where it began in the output; later than requested only when late
    float gain = 1;
};

class AudioQueue {
public:
    explicit AudioQueue(int channels = 2) : channels_(channels) { started_.reserve(START_ROOM); }
    // Before the first sound: the stream's interleaved channels.
    void setChannels(int channels) { channels_ = channels; }

    // Returns the sound's id (never 0).
    std::uint64_t add(const QueuedSound& sound);
    // Removes the group's sounds that have not begun and start at or after fromFrame; returns their
    // ids. A sound that has begun plays to its end.
    std::vector<std::uint64_t> cancel(int group, std::int64_t fromFrame = INT64_MIN);
    // Removes every sound, begun or not.
    void clear();

    // The audio thread: adds the queued sounds into frames of interleaved output that continue the
    // stream, saturating, and moves the stream on by frames.
    void mix(std::int16_t* out, int frames);
    // Without a device: the stream stands at frame; every sound starting at or before it has begun
    // (one queued for a frame already passed begins where the stream stood before).
    void advanceTo(std::int64_t frame);

    // With a device, the frames mixed so far: the next frame to be mixed. Without, the frame the
    // stream stands at.
    std::int64_t position() const { return position_.load(std::memory_order_acquire); }
    // The sounds that began since the last call, in the order of their start frames.
    std::vector<QueuedStart> takeStarted();
    std::size_t pending() const;

private:
    static constexpr std::size_t START_ROOM = 256;  // start records between two reports, before growing
    struct Voice {
        std::uint64_t id;
        QueuedSound sound;
        std::int64_t played = 0;  // frames already mixed
        bool begun = false;
    };
    void begin(Voice& voice, std::int64_t at);

    int channels_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<QueuedStart> started_;
    std::atomic<std::int64_t> position_{0};
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
