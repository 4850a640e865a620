#include "ukecode/fretboard/StepPlayback.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/Audio.h"

namespace ukecode {

namespace {

constexpr int CLOCK_FRAME_RATE = 48'000;  // the frames counted without an audio service

// The engine's audio when it is the one given: a playback outliving the audio leaves it alone.
platform::Audio* live(platform::Audio* audio) {
    platform::Engine* engine = platform::Engine::current();
    if (audio == nullptr || engine == nullptr || engine->service<platform::Audio>() != audio) return nullptr;
    return audio;
}

}  // namespace

StepPlayback::~StepPlayback() {
    detach();
    if (platform::Audio* audio = live(audio_); audio != nullptr && group_ != 0)
        (void)audio->cancelQueued(group_);
}

int StepPlayback::frameRate() const {
    const platform::Audio* audio = live(audio_);
    return audio != nullptr ? audio->frameRate() : CLOCK_FRAME_RATE;
}

std::int64_t StepPlayback::firstFreeFrame() const {
    // Without a device the stream stands at the last whole frame the clock passed; a sound queued
    // now begins at the first frame not before now.
    const auto notBeforeNow =
        static_cast<std::int64_t>(std::ceil(platform::engine().now() * frameRate() / 1000.0 - 1e-6));
    if (const platform::Audio* audio = live(audio_))
        return std::max(audio->streamFrame() + audio->leadFrames(),
                        audio->isSilent() ? notBeforeNow : INT64_MIN);
    return notBeforeNow;
}

double StepPlayback::timeOfFrame(std::int64_t frame) const {
    if (const platform::Audio* audio = live(audio_)) return audio->drawTimeOfFrame(frame);
    return static_cast<double>(frame) * 1000.0 / CLOCK_FRAME_RATE;
}

double StepPlayback::startTimeFor(std::int64_t frame) const {
    const std::int64_t latest = frame - framesIn(QUEUE_AHEAD_MS);
    if (const platform::Audio* audio = live(audio_)) {
        // The stream reaches a frame when what is heard is (stream - heard) frames behind it.
        const std::int64_t mixedAhead = audio->streamFrame() - audio->heardFrame() + audio->leadFrames();
        return audio->clockTimeOfFrame(latest - mixedAhead);
    }
    return timeOfFrame(latest);
}

void StepPlayback::placeFrom(std::size_t from, std::int64_t anchor) {
    const double perMs = frameRate() / 1000.0;
    for (std::size_t i = from; i <= count_; ++i)
        frames_[i] = anchor + std::llround((offsetsMs_[i] - offsetsMs_[from]) * perMs);
}

std::size_t StepPlayback::takeBackUnstarted() {
    platform::Audio* audio = live(audio_);
    if (audio == nullptr) {
        queuedTo_ = index_;
        return index_;
    }
    // What the mixer may already be adding stays: it is heard, so it is shown.
    const std::int64_t cut = audio->streamFrame() + audio->leadFrames();
    (void)audio->cancelQueued(group_, cut);
    std::size_t first = index_;
    while (first < queuedTo_ && frames_[first] < cut) ++first;
    queuedTo_ = first;
    return first;
}

std::int64_t StepPlayback::framesIn(double ms) const {
    return std::llround(ms * frameRate() / 1000.0);
}

void StepPlayback::start(std::size_t count, std::size_t first, Steps steps, Completion onComplete,
                         std::optional<std::int64_t> atFrame) {
    detach();
    if (platform::Audio* audio = live(audio_)) {
        if (group_ == 0) group_ = audio->newQueueGroup();
        (void)audio->cancelQueued(group_);
    }
    steps_ = std::move(steps);
    onComplete_ = std::move(onComplete);
    count_ = count;
    index_ = std::min(first, count);
    queuedTo_ = index_;
    offsetsMs_.assign(count + 1, 0.0);
    for (std::size_t i = 0; i < count; ++i) offsetsMs_[i + 1] = offsetsMs_[i] + std::max(0.0, steps_.wait(i));
    frames_.assign(count + 1, 0);
    placeFrom(index_, std::max(firstFreeFrame(), atFrame.value_or(INT64_MIN)));
    playing_ = true;
    paused_ = false;
    due_ = true;
    ++generation_;
    const std::weak_ptr<char> alive = lifetime_;
    filler_ = platform::engine().addFrameListener([this, alive](double) {
        if (alive.expired() || !playing_) return;
        fill();
        arm();
    });
    fill();
    runDue();
}

void StepPlayback::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    (void)takeBackUnstarted();
}

void StepPlayback::restart() {
    if (!due_) return;
    const std::size_t from = playing_ ? takeBackUnstarted() : index_;
    std::int64_t anchor = firstFreeFrame();
    // Steps already sounding keep their frames; the rest come after them.
    if (from > index_) anchor = std::max(anchor, frames_[from - 1] + 1);
    if (from <= count_) placeFrom(from, anchor);
    queuedTo_ = from;
    const bool wasPlaying = playing_;
    playing_ = true;
    paused_ = false;
    ++generation_;
    platform::engine().timers().cancel(timer_);
    timer_ = {};
    if (!wasPlaying) {
        const std::weak_ptr<char> alive = lifetime_;
        filler_ = platform::engine().addFrameListener([this, alive](double) {
            if (alive.expired() || !playing_) return;
            fill();
            arm();
        });
    }
    fill();
    runDue();
}

void StepPlayback::stop() {
    const bool wasPlaying = playing_;
    const bool pausedFlag = paused_;
    detach();
    if (platform::Audio* audio = live(audio_); audio != nullptr && group_ != 0)
        (void)audio->cancelQueued(group_);
    playing_ = false;
    paused_ = false;
    due_ = false;
    ++generation_;
    // The callback may start a new playback; nothing of this one is touched after it.
    if (wasPlaying) {
        if (Completion onComplete = onComplete_) onComplete(pausedFlag);
    }
}

void StepPlayback::fill() {
    if (!playing_ || paused_) return;
    platform::Audio* audio = live(audio_);
    const std::int64_t until =
        firstFreeFrame() + static_cast<std::int64_t>(QUEUE_AHEAD_MS * frameRate() / 1000.0);
    while (queuedTo_ < count_ && frames_[queuedTo_] <= until) {
        if (audio != nullptr && steps_.sound) steps_.sound(queuedTo_, frames_[queuedTo_], group_);
        ++queuedTo_;
    }
}

void StepPlayback::arm() {
    platform::Engine& engine = platform::engine();
    if (!playing_ || engine.timers().isPending(timer_)) return;
    const double wait = std::max(0.0, timeOfFrame(frames_[index_]) - engine.now());
    timer_ = engine.timers().after(
        wait,
        [this, generation = generation_] {
            timer_ = {};
            if (generation == generation_) runDue();
        },
        std::weak_ptr<char>(lifetime_));
}

void StepPlayback::runDue() {
    const std::weak_ptr<char> alive = lifetime_;
    const std::uint64_t generation = generation_;
    platform::Engine& engine = platform::engine();
    while (playing_ && generation == generation_ && timeOfFrame(frames_[index_]) <= engine.now() + 1e-9) {
        if (index_ >= count_ || (paused_ && index_ >= queuedTo_)) {
            finish();
            return;
        }
        // The sound is recorded as begun before what is shown with it.
        if (platform::Audio* audio = live(audio_)) audio->update();
        const std::size_t index = index_++;
        if (steps_.show) steps_.show(index);
        if (alive.expired()) return;
        fill();
    }
    if (playing_ && generation == generation_) arm();
}

void StepPlayback::finish() {
    detach();
    playing_ = false;
    // After a pause ending the step that was due stays due (at the end, restart just completes).
    due_ = paused_;
    ++generation_;
    if (Completion onComplete = onComplete_) onComplete(paused_);
}

void StepPlayback::detach() {
    if (platform::Engine* engine = platform::Engine::current()) {
        if (timer_) engine->timers().cancel(timer_);
        if (filler_ != 0) engine->removeFrameListener(filler_);
    }
    timer_ = {};
    filler_ = 0;
}

}  // namespace ukecode
