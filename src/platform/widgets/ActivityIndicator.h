#pragma once

#include <cstdint>
#include <memory>

#include "platform/Engine.h"
#include "platform/Group.h"

namespace platform {

// The spinner shown over everything while the app is busy (start-up, storing options). While it
// shows, touches do not reach anything below it. Showing it twice shows it once.
class ActivityIndicator {
public:
    static constexpr int SPOKES = 12;
    static constexpr double STEP_MS = 1000.0 / SPOKES;  // one turn a second

    explicit ActivityIndicator(Engine& engine);
    ~ActivityIndicator();
    ActivityIndicator(const ActivityIndicator&) = delete;
    ActivityIndicator& operator=(const ActivityIndicator&) = delete;

    void show();
    void hide();
    bool isShown() const { return view_ != nullptr; }
    // How many times it has been brought up (for tests).
    int timesShown() const { return timesShown_; }

private:
    void turn();

    Engine& engine_;
    std::shared_ptr<Group> view_;
    std::shared_ptr<Group> spinner_;
    int phase_ = 0;
    int timesShown_ = 0;
    TimerHandle timer_;
};

// The running engine's activity indicator (made on first use).
ActivityIndicator& activityIndicator();
inline void setActivityIndicator(bool shown) {
    shown ? activityIndicator().show() : activityIndicator().hide();
}

}  // namespace platform
