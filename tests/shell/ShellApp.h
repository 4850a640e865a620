#pragma once

// A whole app for one scenario: fresh app-wide values, a headless engine with its own data folder,
// the screens registered, and the log captured. Debug build values with downloads used, so that the
// log can be read and a download is taken when it is good.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/initialisation.h"
#include "platform/Engine.h"
#include "platform/headless/Harness.h"

struct ShellAppOptions {
    std::string device;                 // "" = the default preset
    std::optional<std::string> server;  // as --server; none = no server (a new user's default)
    std::filesystem::path dataDir;      // "" = a fresh folder; give one to run the app twice on it
    std::function<void()> beforeStart;  // flags, seeded files, fixed dates and draws
};

class ShellApp {
public:
    explicit ShellApp(ShellAppOptions options = {});
    ~ShellApp();
    ShellApp(const ShellApp&) = delete;
    ShellApp& operator=(const ShellApp&) = delete;

    platform::testing::Harness& harness() { return *harness_; }
    platform::Engine& engine() { return harness_->engine(); }
    std::filesystem::path documents(std::string_view name) const;

    // Registers the screens and runs the start-up order; the chain then runs as time advances.
    void start();
    // start(), then advances until the title screen is fully shown; false when it did not come.
    bool startToTitle(double maxMs = 20'000);
    bool titleShown();
    void advance(double ms) { harness_->advance(ms); }

    std::vector<std::string> log() const;
    bool logged(std::string_view text) const;  // some line contains text

private:
    ShellAppOptions options_;
    std::filesystem::path logFile_;
    std::unique_ptr<platform::testing::Harness> harness_;
};

// Reads a JSON file of the documents folder as text ("" when missing).
std::string readText(const std::filesystem::path& file);
