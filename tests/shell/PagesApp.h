#pragma once

// The test app for the news, options and about scenarios: the welcome page off, no chance message
// over the title page, deployment settings written to the settings file before start-up, and what
// the analytics file and the browser recorded.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/TestApp.h"

struct PagesAppOptions {
    std::string device;                 // "" = the default preset (360 x 640 units)
    std::optional<std::string> server;  // as --server
    std::filesystem::path dataDir;      // "" = a fresh folder; give one to run the app twice on it
    // Stored in the preference store before start-up.
    std::vector<std::pair<std::string, platform::Json>> preferences{{"optionAlwaysShowHelp", false}};
    // Keys of settings.json written before start-up (none = the file the first start writes).
    std::map<std::string, std::string> settings;
    std::function<void()> beforeStart;
};

class PagesApp : public TestApp {
public:
    explicit PagesApp(PagesAppOptions options = {});

    // The analytics file's lines, decoded.
    std::vector<nlohmann::json> analytics() const;
    // What the recorded browser was asked to open.
    std::vector<std::string> opened();
};
