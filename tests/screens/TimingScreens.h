#pragma once

// Helpers for the scenario tests of the timed practice screens (tuner, progressions, strumming):
// the screen object itself, the recorded sounds split into metronome clicks and note samples, and
// board points on the screen.

#include <string>
#include <string_view>
#include <vector>

#include "ScreensApp.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "ukecode/fretboard/FretboardView.h"

namespace timing_test {

inline constexpr const char* CLICK = "progressionBeat";
inline constexpr const char* ACCENT_CLICK = "metronomeAccent";
inline bool isClick(const std::string& name) {
    return name == CLICK || name == ACCENT_CLICK;
}

template <class T>
T& sceneOf(ScreensApp& app, std::string_view scene) {
    return dynamic_cast<T&>(*app.engine().scenes().findScene(std::string(scene)));
}

// Sounds since the last clear, relative to start (ms), with or without the clicks.
struct Heard {
    double timeMs;
    std::string name;
};
inline std::vector<Heard> heard(const ScreensApp& app, double start, bool clicks) {
    std::vector<Heard> result;
    for (const PlayedSound& s : app.sounds()) {
        if (isClick(s.name) == clicks) result.push_back({s.timeMs - start, s.name});
    }
    return result;
}

// The screen point of a point in the board's display group.
inline platform::Point onScreen(const ukecode::FretboardView& board, double x, double y) {
    return board.getDisplayGroup()->localToContent({x, y});
}

}  // namespace timing_test
