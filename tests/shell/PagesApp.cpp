/*
 * Turns the options of a page test into those of the general test app and reads back what a run
 * has left behind. The conversion packs the settings and the test's own hook into one start-up
 * hook, which writes the settings file first, so the test's hook can still change it. The readers
 * give the state at the moment of the call.
 */
#include "PagesApp.h"

#include <fstream>

#include "modules/shell/analytics.h"
#include "modules/shell/deploymentSettings.h"
#include "platform/Browser.h"
#include "platform/Files.h"

namespace {

TestAppOptions testAppOptions(PagesAppOptions options) {
    return {.preferences = std::move(options.preferences),
            .device = std::move(options.device),
            .server = std::move(options.server),
            .dataDir = std::move(options.dataDir),
            .beforeStart =
                [settings = std::move(options.settings), beforeStart = std::move(options.beforeStart)] {
                    // Without settings nothing is written, which leaves the file to the app's
                    // first start.
                    if (!settings.empty()) {
                        nlohmann::json file = nlohmann::json::object();
                        for (const auto& [key, value] : settings) file[key] = value;
                        (void)platform::writeFileAtomic(settingsFilePath(), file.dump());
                    }
                    if (beforeStart) beforeStart();
                },
            .highestDraws = true};
}

}  // namespace

PagesApp::PagesApp(PagesAppOptions options) : TestApp(testAppOptions(std::move(options))) {}

std::vector<nlohmann::json> PagesApp::analytics() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(analyticsFilePath());
    // A missing file gives an empty list, but a line that is not valid JSON throws.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<std::string> PagesApp::opened() {
    const auto* browser = engine().service<platform::Browser>();
    return browser != nullptr ? browser->opened() : std::vector<std::string>{};
}
