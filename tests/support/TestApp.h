#pragma once

// The whole app for one scenario test: fresh app-wide values, a headless engine with its own data
// folder, every screen registered, options seeded in the preference store, the log captured and
// every sound recorded. Debug build values, with a copy of the app data seeded in the documents
// folder used instead of a download unless a server is given.
//
//   TestApp app;                                   // as a returning user with the welcome page off
//   ASSERT_TRUE(app.startToTitle());
//   ASSERT_TRUE(app.openTool("tuner_lt", "scenes.tuner"));
//   app.harness().tap("play");  app.advance(500);  EXPECT_EQ(app.soundNames(), ...);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/headless/Harness.h"

struct TestAppOptions {
    // Stored under "app" in the preference store before start-up; none = the defaults of a new user.
    std::vector<std::pair<std::string, platform::Json>> preferences{};
    std::string device;                 // "" = the default preset (360 x 640 units)
    std::optional<std::string> server;  // as --server; none = no server (a new user's default)
    std::filesystem::path dataDir;      // "" = a fresh folder; give one to run the app twice on it
    std::function<void()> beforeStart;  // flags, seeded files, fixed dates and draws, test scenes
    // Every chance draw gives its highest value, so that only a message with CHANCE 100 shows and the
    // shipped messages never cover a screen in the middle of a scenario.
    bool highestDraws = false;
    // A log line that begins with "ERROR" fails the test unless it contains one of these: a miss of
    // a widget, style, asset or scene must not pass silently.
    std::vector<std::string> expectedErrors{};
};

struct PlayedSound {
    double timeMs = 0;
    std::string name;
    double pitchRatio = 1;  // how much higher than its file it was made to sound
    double volume = 1;
    std::int64_t frame = 0;  // the output frame it began at
    bool queued = false;     // placed by frame rather than started at once
};

class TestApp {
public:
    explicit TestApp(TestAppOptions options = {});
    virtual ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    platform::testing::Harness& harness() { return *harness_; }
    platform::Engine& engine() { return harness_->engine(); }
    void advance(double ms) { harness_->advance(ms); }
    std::filesystem::path documents(std::string_view name) const;

    // Seeds the preferences, registers the screens and runs the start-up order; the chain then runs
    // as time advances.
    void start();
    // start(), then advances until the title screen is fully shown; false when it did not come.
    [[nodiscard]] bool startToTitle(double maxMs = 20'000);
    bool titleShown();

    // The scene on show once no transition runs ("" while one runs).
    std::string settledScene();
    // Advances until the scene is fully shown; false after maxMs.
    [[nodiscard]] bool waitForScene(std::string_view name, double maxMs = 3000);
    // Taps the shown object with the id and waits for the scene it leads to.
    [[nodiscard]] bool tapTo(std::string_view id, std::string_view scene);
    // Drags the title page up until its last entry is on screen.
    void scrollTitleToMenu();
    // From the title screen by the entry of its menu ("news_lt") to the scene it leads to.
    [[nodiscard]] bool openFromTitle(std::string_view entry, std::string_view scene);
    // From the title screen through the tools menu by the tool's entry ("chords_lt") to its scene.
    [[nodiscard]] bool openTool(std::string_view entry, std::string_view scene);

    // The log written since the app was made, line by line.
    std::vector<std::string> log() const;
    bool logged(std::string_view text) const;  // some line contains text
    // Lets "ERROR" lines that contain text pass (a test that provokes one on purpose).
    void expectError(std::string text) { options_.expectedErrors.push_back(std::move(text)); }

    // Sounds played since the last clear.
    const std::vector<PlayedSound>& sounds() const { return *sounds_; }
    std::vector<std::string> soundNames() const;
    void clearSounds() { sounds_->clear(); }

private:
    TestAppOptions options_;
    std::filesystem::path logFile_;
    std::unique_ptr<platform::testing::Harness> harness_;
    std::shared_ptr<std::vector<PlayedSound>> sounds_ = std::make_shared<std::vector<PlayedSound>>();
};

// Reads a file as text ("" when missing).
std::string readText(const std::filesystem::path& file);
