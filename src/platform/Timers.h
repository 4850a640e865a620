#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace platform {

class Clock;

// Names one scheduled timer; a default-constructed handle names none.
struct TimerHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const TimerHandle&, const TimerHandle&) = default;
};

// One-shot timers ordered by due time, then by creation (equal due times run in the order they were
// made). A timer of 0 ms (or less) runs on the next frame; a longer one runs at its due time, which
// the engine's loop wakes for, so it is not rounded to a frame. A timer may carry a guard: when the
// guarded object has died by the due time, the timer is dropped without running.
class Timers {
public:
    using Callback = std::function<void()>;

    explicit Timers(const Clock& clock) : clock_(clock) {}

    // Runs callback once, delayMs from now.
    TimerHandle after(double delayMs, Callback callback, std::weak_ptr<const void> guard = {});
    // Runs callback once, at the engine's next pass (after what is running now returns), without
    // waiting for a frame.
    TimerHandle soon(Callback callback, std::weak_ptr<const void> guard = {});
    // Safe at any time, also from inside a timer's callback; false when it had already run or was
    // cancelled before.
    bool cancel(TimerHandle handle);
    void cancelAll();
    bool isPending(TimerHandle handle) const;
    std::size_t pendingCount() const { return byId_.size(); }

    // The earliest due time among timers that do not wait for a frame, if any.
    std::optional<double> nextDue() const;

    // Whether a pass of runDue comes before a frame is drawn (when 0 ms timers run too) or between
    // frames.
    enum class Pass { BetweenFrames, AtFrame };
    // Runs every timer due at or before now, earliest first. Timers made while this runs wait for a
    // later pass; timers of 0 ms run only in the AtFrame pass. Called by the engine.
    void runDue(double now, Pass pass);

private:
    struct Key {
        double due;
        std::uint64_t seq;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    struct Entry {
        Callback callback;
        std::weak_ptr<const void> guard;
        bool guarded = false;
        bool nextFrame = false;
    };

    const Clock& clock_;
    std::uint64_t nextSeq_ = 1;
    std::map<Key, Entry> queue_;
    std::unordered_map<std::uint64_t, Key> byId_;
};

}  // namespace platform
