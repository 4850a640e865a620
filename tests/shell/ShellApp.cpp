/*
 * Runs the app inside a test harness, one run for each object. Construction resets the
 * application, picks the build variant, then creates the harness and its log file; start() runs
 * the test's hook, registers the scenes and starts the app. From there a test moves the harness
 * clock forward and reads the log. The globals outlive the object, so the destructor resets them
 * for the next run.
 */
#include "ShellApp.h"

#include <fstream>
#include <sstream>

#include "data/settings.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"
#include "scenes/scenes.h"
#include "utils/utils.h"

ShellApp::ShellApp(ShellAppOptions options) : options_(std::move(options)) {
    resetApplication();
    settings_globals::applyBuildVariant(settings_globals::BuildVariant::Debug);
    // Has to follow the Debug variant, which turns this switch on. With it on, the app would use
    // the shipped list even after a good download.
    build::USE_LOCAL_DOWNLOAD_LIST = false;
    harness_ = std::make_unique<platform::testing::Harness>(
        platform::testing::HarnessOptions{.device = options_.device, .dataDir = options_.dataDir});
    logFile_ = harness_->dataDir() / "test.log";
    if (!platform::setLogFile(logFile_.string())) logFile_.clear();
}

ShellApp::~ShellApp() {
    // The harness goes first, while the log file and the globals are still in place.
    harness_.reset();
    (void)platform::setLogFile("");
    resetApplication();
    platform::overrideLocalDate(std::nullopt);
}

std::filesystem::path ShellApp::documents(std::string_view name) const {
    return platform::pathFor(name, platform::Folder::Documents);
}

void ShellApp::start() {
    // Runs once the harness exists, so that file paths lead to the test's folder, and before the
    // app has read anything.
    if (options_.beforeStart) options_.beforeStart();
    registerScenes(engine().scenes());
    startApplication(engine(), {.serverOverride = options_.server});
}

bool ShellApp::titleShown() {
    return engine().scenes().currentSceneName() == TITLE_SCENE && !engine().scenes().isTransitioning();
}

bool ShellApp::startToTitle(double maxMs) {
    start();
    return harness_->advanceUntil([this] { return titleShown(); }, maxMs);
}

std::vector<std::string> ShellApp::log() const {
    std::vector<std::string> lines;
    std::ifstream in(logFile_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool ShellApp::logged(std::string_view text) const {
    for (const std::string& line : log()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string readText(const std::filesystem::path& file) {
    return platform::readFile(file).value_or("");
}
