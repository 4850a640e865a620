#include "ScreensApp.h"

#include "data/settings.h"
#include "modules/initialisation.h"
#include "platform/Audio.h"
#include "platform/Preferences.h"
#include "scenes/chordLibrary.h"
#include "scenes/scenes.h"
#include "utils/globals_pickerFooter.h"
#include "utils/utils.h"

ScreensApp::ScreensApp(ScreensAppOptions options) : options_(std::move(options)) {
    resetApplication();
    settings_globals::applyBuildVariant(settings_globals::BuildVariant::Debug);
    // A copy of the app-data file seeded in the documents folder is used (no server is set).
    build::USE_LOCAL_DOWNLOAD_LIST = false;
    // Every chance draw gives 99: only a message with CHANCE 100 shows, so the shipped messages
    // never cover a screen in the middle of a scenario.
    utils::setRandomSource([](int, int high) { return high; });
    harness_ = std::make_unique<platform::testing::Harness>(
        platform::testing::HarnessOptions{.device = options_.device});
    if (auto* audio = engine().service<platform::Audio>()) {
        audio->setPlayObserver([sounds = sounds_](const platform::AudioPlay& play) {
            sounds->push_back({play.timeMs, play.name});
        });
    }
}

ScreensApp::~ScreensApp() {
    harness_.reset();
    resetApplication();
    utils::setRandomSource({});
}

bool ScreensApp::startToTitle() {
    if (auto* store = engine().service<platform::Preferences>())
        (void)store->setBools("app", options_.preferences);
    registerScenes(engine().scenes());
    if (options_.beforeStart) options_.beforeStart();
    startApplication(engine());
    return waitForScene("scenes.title", 20'000);
}

std::string ScreensApp::settledScene() {
    const auto& scenes = engine().scenes();
    return scenes.isTransitioning() ? std::string() : scenes.currentSceneName();
}

bool ScreensApp::waitForScene(std::string_view name, double maxMs) {
    return harness_->advanceUntil([&] { return settledScene() == name; }, maxMs);
}

bool ScreensApp::tapTo(std::string_view id, std::string_view scene) {
    return harness_->tap(id) && waitForScene(scene);
}

void ScreensApp::scrollTitleToMenu() {
    for (int i = 0; i < 2; ++i) {
        harness_->drag(180, 560, 180, 60, 300, 12);
        advance(800);
    }
}

bool ScreensApp::openChordLibrary() {
    scrollTitleToMenu();
    return tapTo("tools_lt", "scenes.toolsMenu") && tapTo("chords_lt", "scenes.chordLibrary");
}

ChordLibraryScene& ScreensApp::chordLibrary() {
    return dynamic_cast<ChordLibraryScene&>(*engine().scenes().findScene("scenes.chordLibrary"));
}

void ScreensApp::swipe(double dy, double heldMs, double x, double y) {
    constexpr int STEPS = 4;
    harness_->touch(platform::TouchPhase::Began, x, y);
    for (int i = 1; i <= STEPS; ++i) {
        advance(heldMs / (STEPS + 1));
        harness_->touch(platform::TouchPhase::Moved, x, y + dy * i / STEPS);
    }
    advance(heldMs / (STEPS + 1));
    harness_->touch(platform::TouchPhase::Ended, x, y + dy);
}

void ScreensApp::pick(int key, int type) {
    PickerFooter& picker = chordLibrary().picker();
    harness_->tap("pickerOpen");
    advance(PickerFooter::SLIDE_MS + 50);
    picker.wheel->selectRow(1, key);
    picker.wheel->selectRow(2, type);
    harness_->tap("pickerClose");
    advance(PickerFooter::SLIDE_MS + 2 * ChordLibraryScene::BOARD_FADE_MS + 100);
}

std::vector<std::string> ScreensApp::soundNames() const {
    std::vector<std::string> names;
    for (const PlayedSound& sound : *sounds_) names.push_back(sound.name);
    return names;
}
