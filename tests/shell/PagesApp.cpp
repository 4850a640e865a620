#include "PagesApp.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "modules/analytics.h"
#include "modules/deploymentSettings.h"
#include "platform/Browser.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "utils/utils.h"

ShellAppOptions PagesApp::shellOptions(PagesAppOptions& options) {
    return {.server = options.server, .dataDir = options.dataDir, .beforeStart = [&options] {
                // Every chance draw gives its highest value: only a certain message shows.
                utils::setRandomSource([](int, int high) { return high; });
                if (auto* store = platform::engine().service<platform::Preferences>())
                    (void)store->setBools("app", options.preferences);
                if (!options.settings.empty()) {
                    nlohmann::json file = nlohmann::json::object();
                    for (const auto& [key, value] : options.settings) file[key] = value;
                    (void)platform::writeFileAtomic(settingsFilePath(), file.dump());
                }
                if (options.beforeStart) options.beforeStart();
            }};
}

PagesApp::PagesApp(PagesAppOptions options) : options_(std::move(options)), shell_(shellOptions(options_)) {}

std::string PagesApp::settledScene() {
    const auto& scenes = engine().scenes();
    return scenes.isTransitioning() ? std::string() : scenes.currentSceneName();
}

bool PagesApp::waitForScene(std::string_view name, double maxMs) {
    return harness().advanceUntil([&] { return settledScene() == name; }, maxMs);
}

bool PagesApp::tapTo(std::string_view id, std::string_view scene) {
    return harness().tap(id) && waitForScene(scene);
}

bool PagesApp::openFromTitle(std::string_view label, std::string_view scene) {
    if (!waitForScene("scenes.title")) return false;
    for (int i = 0; i < 2; ++i) {
        harness().drag(180, 560, 180, 60, 300, 12);
        advance(800);
    }
    return tapTo(label, scene);
}

std::vector<nlohmann::json> PagesApp::analytics() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(analyticsFilePath());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<std::string> PagesApp::opened() {
    const auto* browser = engine().service<platform::Browser>();
    return browser != nullptr ? browser->opened() : std::vector<std::string>{};
}
