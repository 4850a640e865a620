#pragma once

// The hardware volume keys, handled by the app itself: each press moves the media volume by a tenth,
// shows the app's own volume bar and plays a reference note; a held key repeats every 250 ms.

#include <memory>

namespace platform {
struct KeyEvent;
class Group;
}  // namespace platform

inline constexpr double VOLUME_STEP = 0.1;
inline constexpr double VOLUME_REPEAT_MS = 250;
inline constexpr double VOLUME_FADE_DELAY_MS = 500;
inline constexpr double VOLUME_FADE_MS = 250;

struct VolumeKeyState {
    double step = 0;  // 0, +VOLUME_STEP or -VOLUME_STEP
    enum class Phase { None, Down, Up } lastPhase = Phase::None;
    bool repeating = false;
    bool fading = false;  // the indicator's fade-out is running
};

// At start-up: unless the app leaves the volume keys to the system, hide the system's own display.
void prepareVolumeKeys();
// Every key event, after the back key: a volume key's press adjusts and starts the repeat, any
// release stops it.
void handleVolumeKeyEvent(const platform::KeyEvent& event);

const VolumeKeyState& volumeKeyState();
// The indicator group ("volumeIndicator", its knob "volumeKnob"), or null before first use.
std::shared_ptr<platform::Group> volumeIndicator();
