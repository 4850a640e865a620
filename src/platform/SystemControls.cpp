#include "platform/SystemControls.h"

#include <SDL.h>
#include <SDL_hints.h>

#include "platform/Log.h"

namespace platform {

void SystemControls::setKeepScreenAwake(bool awake) {
    keepAwake_ = awake;
    if (mode_ != LaunchMode::System) return;
    // The hint covers a video subsystem started later; the call acts on one already running.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, awake ? "0" : "1");
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SystemControls::requestExit() {
    exitRequested_ = true;
    if (exitHandler_) {
        exitHandler_();
    } else {
        log("Exit requested, but nothing handles it");
    }
}

}  // namespace platform
