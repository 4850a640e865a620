#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

namespace platform {

// The application's system events: "applicationSuspend" when the app goes to the background (the
// desktop: the window is minimised), "applicationResume" when it comes back, "applicationExit"
// when it is about to end. Listeners run on the main loop, in the order they were added.
class AppEvents {
public:
    using Listener = std::function<void(std::string_view name)>;
    using ListenerId = std::uint64_t;

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);
    // Delivers the event to every listener (a listener may remove itself or others meanwhile).
    void post(std::string_view name);
    std::size_t listenerCount() const { return listeners_.size(); }
    void clear() { listeners_.clear(); }

private:
    std::map<ListenerId, Listener> listeners_;
    ListenerId next_ = 1;
};

// The one set of listeners of the running app.
AppEvents& appEvents();

}  // namespace platform
