#include "platform/Timers.h"

#include "platform/Clock.h"

namespace platform {

TimerHandle Timers::after(double delayMs, Callback callback, std::weak_ptr<const void> guard) {
    const std::uint64_t seq = nextSeq_++;
    Entry entry;
    entry.callback = std::move(callback);
    // An empty guard (never set) means "no guard"; one set to an object is checked when due, so a
    // guard whose object has already died drops the timer too.
    const std::weak_ptr<const void> none;
    entry.guarded = guard.owner_before(none) || none.owner_before(guard);
    entry.guard = std::move(guard);
    entry.nextFrame = delayMs <= 0;
    const Key key{clock_.now() + (delayMs > 0 ? delayMs : 0), seq};
    queue_.emplace(key, std::move(entry));
    byId_.emplace(seq, key);
    return TimerHandle{seq};
}

TimerHandle Timers::soon(Callback callback, std::weak_ptr<const void> guard) {
    TimerHandle handle = after(0, std::move(callback), std::move(guard));
    queue_.at(byId_.at(handle.id)).nextFrame = false;
    return handle;
}

bool Timers::cancel(TimerHandle handle) {
    auto it = byId_.find(handle.id);
    if (it == byId_.end()) return false;
    queue_.erase(it->second);
    byId_.erase(it);
    return true;
}

void Timers::cancelAll() {
    queue_.clear();
    byId_.clear();
}

bool Timers::isPending(TimerHandle handle) const {
    return byId_.count(handle.id) != 0;
}

std::optional<double> Timers::nextDue() const {
    for (const auto& [key, entry] : queue_) {
        if (!entry.nextFrame) return key.due;
    }
    return std::nullopt;
}

void Timers::runDue(double now, Pass pass) {
    const bool atFrame = pass == Pass::AtFrame;
    const std::uint64_t firstNew = nextSeq_;
    for (;;) {
        auto it = queue_.begin();
        // The queue is ordered by due time; skip entries that must wait (made during this pass, or
        // waiting for a frame when this is not one).
        while (it != queue_.end() && it->first.due <= now &&
               (it->first.seq >= firstNew || (it->second.nextFrame && !atFrame))) {
            ++it;
        }
        if (it == queue_.end() || it->first.due > now) return;
        Entry entry = std::move(it->second);
        byId_.erase(it->first.seq);
        queue_.erase(it);
        if (entry.guarded && entry.guard.expired()) continue;
        if (entry.callback) entry.callback();
    }
}

}  // namespace platform
