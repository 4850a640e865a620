#pragma once

// The state machine that chord and scale playback share: a fixed run of steps, each a sound queued
// by its output frame and a show (flashes, plucks) run when that frame is heard.
//
//   idle -> playing -> ended            (every step sounded; the callback gets false)
//           playing -> pause pending -> ended by pause (at the next step; the callback gets true,
//                                        and the step that was due stays due)
//           ended by pause -> playing   (restart: on from the step that was due)
//           any -> idle                 (stop: the callback gets the pause flag if a playback was
//                                        still running; afterwards nothing is due and nothing is paused)
//
// The waits between steps are fixed when a playback starts, so every step's frame is counted from
// one anchor (the first frame a sound queued then can begin at) and nothing adds up. A frame listener
// queues the sounds QUEUE_AHEAD_MS ahead of the stream; a slow main loop moves only the shows. A pause
// or stop takes back what has not begun; what has begun is heard and shown. Every start, restart,
// stop and ending opens a new generation, so a show left pending from an earlier one does nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Engine.h"
#include "platform/Timers.h"

namespace platform {
class Audio;
}

namespace ukecode {

class StepPlayback {
public:
    static constexpr double QUEUE_AHEAD_MS = 120;  // as the tempo widget's

    struct Steps {
        // The wait in ms from step index to the next (after the last: to the ending).
        std::function<double(std::size_t index)> wait;
        // Queues step index's sound (if any) to begin at frame, in the playback's group.
        std::function<void(std::size_t index, std::int64_t frame, int group)> sound;
        // Shows step index, when its frame is heard.
        std::function<void(std::size_t index)> show;
    };
    // Called once per ending; true when the playback ended because it was paused.
    using Completion = std::function<void(bool paused)>;

    // The audio the sounds are queued into (nothing sounds without one: the steps follow the clock).
    explicit StepPlayback(platform::Audio* audio) : audio_(audio) {}
    ~StepPlayback();
    StepPlayback(const StepPlayback&) = delete;
    StepPlayback& operator=(const StepPlayback&) = delete;

    // Replaces any playback (without calling its callback) and starts at step first now, or at the
    // frame given when that is still to come (a repeat placed after an ending); a first at or past
    // count ends at once.
    void start(std::size_t count, std::size_t first, Steps steps, Completion onComplete,
               std::optional<std::int64_t> atFrame = {});
    // The playback ends at its next step that has not begun sounding, keeping that step due.
    void pause();
    // Plays on now from the step that is due, clearing a pause; nothing happens when no step is due
    // (never started, ended without a pause, or stopped).
    void restart();
    // Ends a running playback at once (its callback gets the pause flag) and leaves nothing due.
    void stop();

    bool playing() const { return playing_; }
    bool paused() const { return paused_; }
    // The step that is shown next.
    std::size_t index() const { return index_; }
    // The frame of the ending of the playback started last.
    std::int64_t endFrame() const { return frames_.empty() ? 0 : frames_.back(); }
    // Output frames in ms, and the clock's time at which a frame is heard (drawn).
    std::int64_t framesIn(double ms) const;
    double timeOfFrame(std::int64_t frame) const;
    // The clock's time by which a playback placed at frame must start to queue its first note
    // QUEUE_AHEAD_MS ahead of the mixing (which runs a buffer or more ahead of what is heard).
    double startTimeFor(std::int64_t frame) const;

private:
    int frameRate() const;
    std::int64_t firstFreeFrame() const;  // the first frame a sound queued now can begin at
    // Steps from `from` on begin at anchor, spaced by their waits.
    void placeFrom(std::size_t from, std::int64_t anchor);
    // Takes back the queued sounds that have not begun; the first step left unsounded.
    std::size_t takeBackUnstarted();
    void fill();
    void arm();
    void runDue();
    void finish();
    void detach();

    platform::Audio* audio_;
    Steps steps_;
    Completion onComplete_;
    std::size_t count_ = 0;
    std::size_t index_ = 0;             // the next step to show
    std::size_t queuedTo_ = 0;          // the next step to queue the sound of
    std::vector<double> offsetsMs_;     // of each step and the ending, from step 0
    std::vector<std::int64_t> frames_;  // of each step and the ending
    bool playing_ = false;
    bool paused_ = false;
    bool due_ = false;  // a step is waiting to be played (while playing, or after a pause ending)
    int group_ = 0;
    std::uint64_t generation_ = 0;
    platform::TimerHandle timer_;
    platform::Engine::ListenerId filler_ = 0;
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

}  // namespace ukecode
