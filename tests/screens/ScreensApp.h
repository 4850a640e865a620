#pragma once

// A whole app for one scenario: fresh app-wide values, a headless engine with its own data folder,
// every screen registered, options seeded in the preference store, and every sound recorded.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/Harness.h"

class ChordLibraryScene;

struct ScreensAppOptions {
    // Stored in the preference store before start-up; the welcome page is off unless asked for.
    std::vector<std::pair<std::string, bool>> preferences{{"optionAlwaysShowHelp", false}};
    std::string device;                 // "" = the default preset (360 x 640 units)
    std::function<void()> beforeStart;  // seeded files, registered test scenes
};

struct PlayedSound {
    double timeMs = 0;
    std::string name;
};

class ScreensApp {
public:
    explicit ScreensApp(ScreensAppOptions options = {});
    ~ScreensApp();
    ScreensApp(const ScreensApp&) = delete;
    ScreensApp& operator=(const ScreensApp&) = delete;

    platform::testing::Harness& harness() { return *harness_; }
    platform::Engine& engine() { return harness_->engine(); }
    void advance(double ms) { harness_->advance(ms); }

    // Boots the app and waits until the title screen is fully shown.
    [[nodiscard]] bool startToTitle();
    // The scene on show once no transition runs ("" while one runs).
    std::string settledScene();
    // Advances until the scene is fully shown; false after maxMs.
    [[nodiscard]] bool waitForScene(std::string_view name, double maxMs = 3000);
    // Taps the shown object with the id and waits for the scene it leads to.
    [[nodiscard]] bool tapTo(std::string_view id, std::string_view scene);

    // Drags the title page up until its last entry is on screen.
    void scrollTitleToMenu();
    // From the title screen through the tools menu into the chord library, by taps.
    [[nodiscard]] bool openChordLibrary();
    ChordLibraryScene& chordLibrary();

    // A finger on the chord library's touch surface: pressed at (x, y), moved by dy in steps, and
    // released after heldMs in all.
    void swipe(double dy, double heldMs = 120, double x = 180, double y = 360);
    // Opens the picker, turns its wheel to the key and chord type, and closes it (fades included).
    void pick(int key, int type);

    // Sounds played since the last clear.
    const std::vector<PlayedSound>& sounds() const { return *sounds_; }
    std::vector<std::string> soundNames() const;
    void clearSounds() { sounds_->clear(); }

private:
    std::unique_ptr<platform::testing::Harness> harness_;
    ScreensAppOptions options_;
    std::shared_ptr<std::vector<PlayedSound>> sounds_ = std::make_shared<std::vector<PlayedSound>>();
};
