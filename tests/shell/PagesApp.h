#pragma once

// The whole app for the news, options and about scenarios: a ShellApp (its own data folder, the log
// captured, a server when given) with options seeded in the preference store, deployment settings
// written to the settings file before start-up, no chance message over the title page, and the
// navigation a user does to reach the title page's entries.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShellApp.h"

struct PagesAppOptions {
    std::optional<std::string> server;  // as --server
    std::filesystem::path dataDir;      // "" = a fresh folder; give one to run the app twice on it
    // Stored in the preference store before start-up; the welcome page is off unless asked for.
    std::vector<std::pair<std::string, bool>> preferences{{"optionAlwaysShowHelp", false}};
    // Keys of settings.json written before start-up (none = the file the first start writes).
    std::map<std::string, std::string> settings;
    std::function<void()> beforeStart;
};

class PagesApp {
public:
    explicit PagesApp(PagesAppOptions options = {});

    ShellApp& shell() { return shell_; }
    platform::testing::Harness& harness() { return shell_.harness(); }
    platform::Engine& engine() { return shell_.engine(); }
    void advance(double ms) { shell_.advance(ms); }

    [[nodiscard]] bool startToTitle() { return shell_.startToTitle(); }
    // The scene on show once no transition runs ("" while one runs).
    std::string settledScene();
    [[nodiscard]] bool waitForScene(std::string_view name, double maxMs = 3000);
    // Taps the shown object with the id and waits for the scene it leads to.
    [[nodiscard]] bool tapTo(std::string_view id, std::string_view scene);
    // From the title page, scrolled to its menu, into the entry's screen ("options_lt", ...).
    [[nodiscard]] bool openFromTitle(std::string_view label, std::string_view scene);

    // The analytics file's lines, decoded.
    std::vector<nlohmann::json> analytics() const;
    // What the recorded browser was asked to open.
    std::vector<std::string> opened();

private:
    static ShellAppOptions shellOptions(PagesAppOptions& options);
    PagesAppOptions options_;
    ShellApp shell_;
};
