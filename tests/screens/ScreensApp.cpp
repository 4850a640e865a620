/*
 * Starts the shared test app with a scenario's options and adds gestures made of touches and
 * waits. The options are moved into the base class, so preferences and device are set before any
 * gesture runs. Picking needs the chord library open, while a swipe acts on whichever screen is
 * showing.
 */
#include "ScreensApp.h"

#include "scenes/chordLibrary.h"
#include "utils/chrome/globals_pickerFooter.h"

ScreensApp::ScreensApp(ScreensAppOptions options)
    : TestApp({.preferences = std::move(options.preferences),
               .device = std::move(options.device),
               .beforeStart = std::move(options.beforeStart),
               .highestDraws = true}) {}

bool ScreensApp::openChordLibrary() {
    return openTool("chords_lt", "scenes.chordLibrary");
}

ChordLibraryScene& ScreensApp::chordLibrary() {
    return dynamic_cast<ChordLibraryScene&>(*engine().scenes().findScene("scenes.chordLibrary"));
}

void ScreensApp::swipe(double dy, double heldMs, double x, double y) {
    // Four moves leave five equal waits: a swipe of -40 held for 120 ms moves by -10 every 24 ms
    // and lifts 24 ms after the last move.
    constexpr int STEPS = 4;
    harness().touch(platform::TouchPhase::Began, x, y);
    for (int i = 1; i <= STEPS; ++i) {
        advance(heldMs / (STEPS + 1));
        harness().touch(platform::TouchPhase::Moved, x, y + dy * i / STEPS);
    }
    advance(heldMs / (STEPS + 1));
    harness().touch(platform::TouchPhase::Ended, x, y + dy);
}

void ScreensApp::pick(int key, int type) {
    PickerFooter& picker = chordLibrary().picker();
    harness().tap("pickerOpen");
    advance(PickerFooter::SLIDE_MS + 50);
    picker.wheel->selectRow(1, key);
    picker.wheel->selectRow(2, type);
    harness().tap("pickerClose");
    advance(PickerFooter::SLIDE_MS + 2 * ChordLibraryScene::BOARD_FADE_MS + 100);
}
