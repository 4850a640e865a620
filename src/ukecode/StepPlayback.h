#pragma once

// The state machine that chord and scale playback share: a fixed run of steps, advanced by a single
// pending timer step at a time.
//
//   idle -> playing -> ended            (every step sounded; the callback gets false)
//           playing -> pause pending -> ended by pause (at the next step; the callback gets true,
//                                        and the step that was due stays due)
//           ended by pause -> playing   (restart: on from the step that was due)
//           any -> idle                 (stop: the callback gets the pause flag if a playback was
//                                        still running; afterwards nothing is due and nothing is paused)
//
// Every start, restart, stop and ending opens a new generation, so a step left pending from an
// earlier one finds itself stale and does nothing: the owner never runs two step chains at once.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ukecode {

class StepPlayback {
public:
    // Runs the callback once after ms (the owner's timers; the callback must not outlive the owner).
    using Schedule = std::function<void(double ms, std::function<void()>)>;
    // Sounds step index (from 0) and returns the wait in ms before the next step.
    using Step = std::function<double(std::size_t index)>;
    // Called once per ending; true when the playback ended because it was paused.
    using Completion = std::function<void(bool paused)>;

    explicit StepPlayback(Schedule schedule) : schedule_(std::move(schedule)) {}

    // Replaces any playback (without calling its callback) and runs step first at once; a first at
    // or past count ends at once.
    void start(std::size_t count, std::size_t first, Step step, Completion onComplete);
    // The playback ends at its next step, keeping that step due.
    void pause();
    // Plays on at once from the step that is due, clearing a pause; nothing happens when no step is
    // due (never started, ended without a pause, or stopped).
    void restart();
    // Ends a running playback at once (its callback gets the pause flag) and leaves nothing due.
    void stop();

    bool playing() const { return playing_; }
    bool paused() const { return paused_; }
    // The step that runs next.
    std::size_t index() const { return index_; }

private:
    void advance(std::uint64_t generation);
    void finish();

    Schedule schedule_;
    Step step_;
    Completion onComplete_;
    std::size_t count_ = 0;
    std::size_t index_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool due_ = false;  // a step is waiting to be played (while playing, or after a pause ending)
    std::uint64_t generation_ = 0;
};

}  // namespace ukecode
