#pragma once

// Small helpers shared by the scenario tests of the chord finder and the scales screen.

#include <string>
#include <string_view>
#include <vector>

#include "ScreensApp.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_pickerFooter.h"

namespace practice_screens {

inline std::string titleOf(const HeaderWithSubtitle& header) {
    return header.getState().titleObject->text();
}
inline std::string subtitleOf(const HeaderWithSubtitle& header) {
    return header.getState().subtitleObject->text();
}

// The names of the sounds recorded at or after a time. A sound placed by frame has its frame's time,
// which may lie a rounding error before the clock's time it was queued at.
inline std::vector<std::string> soundsSince(const ScreensApp& app, double startMs) {
    std::vector<std::string> names;
    for (const PlayedSound& sound : app.sounds())
        if (sound.timeMs >= startMs - 1e-6) names.push_back(sound.name);
    return names;
}

// Opens the picker footer, turns its wheel to the rows of both columns, and closes it; then lets
// afterMs pass (a board's fades).
inline void pickRows(ScreensApp& app, PickerFooter& picker, int first, int second, double afterMs) {
    app.harness().tap("pickerOpen");
    app.advance(PickerFooter::SLIDE_MS + 50);
    picker.wheel->selectRow(1, first);
    picker.wheel->selectRow(2, second);
    app.harness().tap("pickerClose");
    app.advance(PickerFooter::SLIDE_MS + afterMs);
}

}  // namespace practice_screens
