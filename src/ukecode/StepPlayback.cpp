#include "ukecode/StepPlayback.h"

#include <utility>

namespace ukecode {

void StepPlayback::start(std::size_t count, std::size_t first, Step step, Completion onComplete) {
    step_ = std::move(step);
    onComplete_ = std::move(onComplete);
    count_ = count;
    index_ = first;
    playing_ = true;
    paused_ = false;
    due_ = true;
    advance(++generation_);
}

void StepPlayback::pause() {
    if (playing_) paused_ = true;
}

void StepPlayback::restart() {
    if (!due_) return;
    playing_ = true;
    paused_ = false;
    advance(++generation_);
}

void StepPlayback::stop() {
    const bool wasPlaying = playing_;
    const bool pausedFlag = paused_;
    playing_ = false;
    paused_ = false;
    due_ = false;
    ++generation_;
    // The callback may start a new playback; nothing of this one is touched after it.
    if (wasPlaying) {
        if (Completion onComplete = onComplete_) onComplete(pausedFlag);
    }
}

void StepPlayback::advance(std::uint64_t generation) {
    if (generation != generation_ || !playing_) return;
    if (index_ >= count_ || paused_) {
        finish();
        return;
    }
    // The index names the step that is due, so a pause keeps the step that comes next.
    const double wait = step_(index_++);
    schedule_(wait, [this, generation] { advance(generation); });
}

void StepPlayback::finish() {
    playing_ = false;
    // After a pause ending the step that was due stays due (at the end, restart just completes).
    due_ = paused_;
    ++generation_;
    if (Completion onComplete = onComplete_) onComplete(paused_);
}

}  // namespace ukecode
