#pragma once

// The screens' scenarios run on the shared test app as a returning user: the welcome page off unless
// asked for, and the shipped messages never showing. Adds the chord library's own gestures.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/TestApp.h"

class ChordLibraryScene;

struct ScreensAppOptions {
    // Stored in the preference store before start-up; the welcome page is off unless asked for.
    std::vector<std::pair<std::string, platform::Json>> preferences{{"optionAlwaysShowHelp", false}};
    std::string device;                 // "" = the default preset (360 x 640 units)
    std::function<void()> beforeStart;  // seeded files, registered test scenes
};

class ScreensApp : public TestApp {
public:
    explicit ScreensApp(ScreensAppOptions options = {});

    // From the title screen through the tools menu into the chord library, by taps.
    [[nodiscard]] bool openChordLibrary();
    ChordLibraryScene& chordLibrary();

    // A finger on the chord library's touch surface: pressed at (x, y), moved by dy in steps, and
    // released after heldMs in all.
    void swipe(double dy, double heldMs = 120, double x = 180, double y = 360);
    // Opens the picker, turns its wheel to the key and chord type, and closes it (fades included).
    void pick(int key, int type);
};
