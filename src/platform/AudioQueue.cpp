/*
 * Holds sounds waiting for or passing through an output stream and works out, per block, which
 * samples of each belong in it. Sounds enter through add and leave when cancelled, cleared or
 * finished. Either mix or advanceTo moves the position on, and both log each start through begin,
 * for takeStarted to hand over later. One mutex guards the lists, while the position is atomic so
 * that it can be read without the lock.
 */
#include "platform/AudioQueue.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::uint64_t AudioQueue::add(const QueuedSound& sound) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextId_++;
    voices_.push_back({id, sound});
    return id;
}

std::vector<std::uint64_t> AudioQueue::cancel(int group, std::int64_t fromFrame) {
    std::vector<std::uint64_t> ids;
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) {
        const bool gone = !v.begun && v.sound.group == group && v.sound.startFrame >= fromFrame;
        if (gone) ids.push_back(v.id);
        return gone;
    });
    return ids;
}

void AudioQueue::clear() {
    std::lock_guard lock(mutex_);
    // Start records already logged stay in started_, so the next takeStarted still reports them.
    voices_.clear();
}

// The caller must hold the mutex. The record keeps the requested frame beside the actual one, so
// lateness is their difference.
void AudioQueue::begin(Voice& voice, std::int64_t at) {
    voice.begun = true;
    started_.push_back({voice.id, voice.sound.tag, voice.sound.startFrame, at, voice.sound.gain});
}

void AudioQueue::mix(std::int16_t* out, int frames) {
    std::lock_guard lock(mutex_);
    const std::int64_t blockStart = position_.load(std::memory_order_relaxed);
    const std::int64_t blockEnd = blockStart + frames;
    const std::size_t firstStart = started_.size();
    for (Voice& v : voices_) {
        if (v.sound.startFrame >= blockEnd) continue;
        if (!v.begun) begin(v, std::max(v.sound.startFrame, blockStart));
        // A sound begins where its frame falls (or at once when late) and goes on from the block's start.
        const std::int64_t from =
            v.played == 0 ? std::max<std::int64_t>(0, v.sound.startFrame - blockStart) : std::int64_t{0};
        // With a block of 512 frames from 1024, a sound due at 1500 gets from = 476 and count = 36
        // at most; the next block goes on at its frame 36.
        const std::int64_t count = std::min<std::int64_t>(frames - from, v.sound.frames - v.played);
        if (v.sound.samples != nullptr && count > 0) {
            const std::int16_t* src = v.sound.samples + v.played * channels_;
            std::int16_t* dst = out + from * channels_;
            const float gain = v.sound.gain;
            for (std::int64_t i = 0, n = count * channels_; i < n; ++i) {
                const float mixed = static_cast<float>(dst[i]) + gain * static_cast<float>(src[i]);
                // Clamped after each sound: 30000 plus 10000 is stored as 32767, and the next
                // sound adds to that.
                dst[i] = static_cast<std::int16_t>(std::clamp(mixed, -32768.0F, 32767.0F));
            }
        }
        v.played += std::max<std::int64_t>(0, count);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.begun && v.played >= v.sound.frames; });
    // One mixing call may begin several sounds; they are reported in the order they sound.
    std::sort(started_.begin() + static_cast<std::ptrdiff_t>(firstStart), started_.end(),
              [](const QueuedStart& a, const QueuedStart& b) { return a.startFrame < b.startFrame; });
    position_.store(blockEnd, std::memory_order_release);
}

void AudioQueue::advanceTo(std::int64_t frame) {
    std::lock_guard lock(mutex_);
    const std::int64_t from = position_.load(std::memory_order_relaxed);
    frame = std::max(frame, from);
    // The pointers into voices_ hold only until the erase below, so every start must be logged
    // before it.
    std::vector<Voice*> due;
    for (Voice& v : voices_)
        if (!v.begun && v.sound.startFrame <= frame) due.push_back(&v);
    std::stable_sort(due.begin(), due.end(), [](const Voice* a, const Voice* b) {
        return a->sound.startFrame < b->sound.startFrame;
    });
    for (Voice* v : due) begin(*v, std::max(v->sound.startFrame, from));
    // Nothing is mixed without a device: a sound is over once it has begun.
    std::erase_if(voices_, [](const Voice& v) { return v.begun; });
    // Stored last, so a reader without the lock sees the new position only after the starts are
    // logged.
    position_.store(frame, std::memory_order_release);
}

std::vector<QueuedStart> AudioQueue::takeStarted() {
    std::lock_guard lock(mutex_);
    // Copied out and cleared, so the list keeps its room and the audio thread need not allocate.
    std::vector<QueuedStart> out(started_.begin(), started_.end());
    started_.clear();
    return out;
}

std::size_t AudioQueue::pending() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

}  // namespace platform
