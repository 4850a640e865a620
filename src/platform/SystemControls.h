#pragma once

#include <functional>

#include "platform/Browser.h"

namespace platform {

// The device-level requests the app makes of its platform. On the desktop most have nothing to
// act on; each is recorded so that tests can see it was asked for.
class SystemControls {
public:
    explicit SystemControls(LaunchMode mode) : mode_(mode) {}

    // Keeps the screen from dimming or locking (the desktop's screen saver) while the app runs.
    void setKeepScreenAwake(bool awake);
    bool screenKeptAwake() const { return keepAwake_; }

    // The engine sets the handler that ends the main loop; requestExit calls it. Without a handler
    // the request is logged and ignored.
    void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }
    void requestExit();
    bool exitRequested() const { return exitRequested_; }

    // Nothing to hide or defer on the desktop.
    void hideStatusBar() { statusBarHidden_ = true; }
    bool statusBarHidden() const { return statusBarHidden_; }
    void deferSystemGestures() { gesturesDeferred_ = true; }
    bool systemGesturesDeferred() const { return gesturesDeferred_; }

private:
    LaunchMode mode_;
    bool keepAwake_ = false;
    bool exitRequested_ = false;
    bool statusBarHidden_ = false;
    bool gesturesDeferred_ = false;
    std::function<void()> exitHandler_;
};

}  // namespace platform
