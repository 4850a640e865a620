/*
 * Runs the app headless for one scenario test. The constructor resets app-wide state and builds
 * the harness, start() seeds preferences and launches the app, and the navigation helpers then
 * advance the harness until a named scene has settled. Log lines and played sounds collect along
 * the way for the test to inspect. The destructor checks the log, then undoes the app-wide
 * settings so that the next test starts afresh.
 */
#include "support/TestApp.h"

#include <fstream>

#include <gtest/gtest.h>

#include "data/settings.h"
#include "modules/shell/initialisation.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SystemInfo.h"
#include "scenes/scenes.h"
#include "utils/helpers/utils.h"

TestApp::TestApp(TestAppOptions options) : options_(std::move(options)) {
    resetApplication();
    settings_globals::applyBuildVariant(settings_globals::BuildVariant::Debug);
    build::USE_LOCAL_DOWNLOAD_LIST = false;
    if (options_.highestDraws) utils::setRandomSource([](int, int high) { return high; });
    harness_ = std::make_unique<platform::testing::Harness>(
        platform::testing::HarnessOptions{.device = options_.device, .dataDir = options_.dataDir});
    logFile_ = harness_->dataDir() / "test.log";
    // With no log file set, the path is emptied, so log() returns no lines.
    if (!platform::setLogFile(logFile_.string())) logFile_.clear();
    if (auto* audio = engine().service<platform::Audio>()) {
        // The observer holds its own shared pointer to the list, so it stays valid however long
        // the audio service keeps it, and clearSounds() empties that same list.
        audio->setPlayObserver([sounds = sounds_](const platform::AudioPlay& play) {
            sounds->push_back(
                {play.timeMs, play.name, play.pitchRatio, play.volume, play.frame, play.queued});
        });
    }
}

TestApp::~TestApp() {
    // Read before the harness goes, as its data folder (and the log in it) goes with it.
    for (const std::string& line : log()) {
        // Only the start of the line counts. ADD_FAILURE does not return, so each unexpected line
        // is reported and the teardown below still runs.
        if (!line.starts_with("ERROR")) continue;
        bool expected = false;
        for (const std::string& text : options_.expectedErrors)
            expected = expected || line.find(text) != std::string::npos;
        if (!expected) ADD_FAILURE() << "Unexpected error in the log: " << line;
    }
    harness_.reset();
    (void)platform::setLogFile("");
    resetApplication();
    utils::setRandomSource({});
    platform::overrideLocalDate(std::nullopt);
}

std::filesystem::path TestApp::documents(std::string_view name) const {
    return platform::pathFor(name, platform::Folder::Documents);
}

void TestApp::start() {
    if (!options_.preferences.empty()) {
        if (auto* store = engine().service<platform::Preferences>())
            (void)store->setValues("app", options_.preferences);
    }
    registerScenes(engine().scenes());
    // Runs once the harness exists and the scenes are registered, but before start-up, so the hook
    // can use the engine and replace seeded preferences.
    if (options_.beforeStart) options_.beforeStart();
    startApplication(engine(), {.serverOverride = options_.server});
}

bool TestApp::titleShown() {
    return settledScene() == TITLE_SCENE;
}

bool TestApp::startToTitle(double maxMs) {
    start();
    return harness_->advanceUntil([this] { return titleShown(); }, maxMs);
}

std::string TestApp::settledScene() {
    const auto& scenes = engine().scenes();
    // The empty name matches no real scene, so waits built on this keep going until the transition
    // ends.
    return scenes.isTransitioning() ? std::string() : scenes.currentSceneName();
}

bool TestApp::waitForScene(std::string_view name, double maxMs) {
    return harness_->advanceUntil([&] { return settledScene() == name; }, maxMs);
}

bool TestApp::tapTo(std::string_view id, std::string_view scene) {
    // A failed tap returns false at once, without spending the wait.
    return harness_->tap(id) && waitForScene(scene);
}

void TestApp::scrollTitleToMenu() {
    // Each drag moves up 500 units (560 to 60), so two cover 1000, more than the default screen's
    // height of 640.
    for (int i = 0; i < 2; ++i) {
        harness_->drag(180, 560, 180, 60, 300, 12);
        advance(800);
    }
}

bool TestApp::openFromTitle(std::string_view entry, std::string_view scene) {
    scrollTitleToMenu();
    return tapTo(entry, scene);
}

bool TestApp::openTool(std::string_view entry, std::string_view scene) {
    return openFromTitle("tools_lt", "scenes.toolsMenu") && tapTo(entry, scene);
}

std::vector<std::string> TestApp::log() const {
    std::vector<std::string> lines;
    std::ifstream in(logFile_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool TestApp::logged(std::string_view text) const {
    for (const std::string& line : log()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> TestApp::soundNames() const {
    std::vector<std::string> names;
    for (const PlayedSound& sound : *sounds_) names.push_back(sound.name);
    return names;
}

std::string readText(const std::filesystem::path& file) {
    return platform::readFile(file).value_or("");
}
