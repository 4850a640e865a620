#include "modules/shell/initialisation.h"
#include "modules/shell/practiceSessions.h"
#include "modules/shell/songStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "classes/catalogue/ChordProgressionLibrary.h"
#include "data/appData.h"
#include "data/appState.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/communityData.h"
#include "modules/shell/dataFiles.h"
#include "modules/shell/deploymentSettings.h"
#include "modules/shell/externalMessages.h"
#include "modules/shell/instrumentPreferences.h"
#include "modules/shell/latencyPreferences.h"
#include "modules/shell/launchScreen.h"
#include "modules/shell/nativeControls.h"
#include "modules/shell/preferences.h"
#include "modules/shell/push.h"
#include "modules/shell/voicingPreferences.h"
#include "modules/shell/volumeKeys.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/SystemControls.h"
#include "ukecode/fretboard/PixeloUke.h"
#include "ukecode/theory/Uke.h"
#include "utils/chrome/globals_helpOverlay.h"
#include "utils/helpers/utils.h"

namespace {

constexpr double TITLE_FADE_MS = 250;  // the first screen fades in instead of the standard transition

struct BackKeyState {
    bool exitAlertOpen = false;  // the "Exit App?" question is showing
};

// The start-up budget in real time, the time the web requests run on.
using SteadyClock = std::chrono::steady_clock;
struct StartupBudget {
    SteadyClock::time_point endsAt{};
    bool usedUpLogged = false;
};

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string yesNo(bool value) {
    return value ? "true" : "false";
}

void handleBackKey() {
    if (closeHelpOverlayForBackKey()) return;
    platform::SceneManager& scenes = platform::engine().scenes();
    if (scenes.currentSceneName() == TITLE_SCENE) {
        // A second back press while the question is open does not stack another one behind it.
        bool& exitAlertOpen = appPart<BackKeyState>().exitAlertOpen;
        if (exitAlertOpen) return;
        exitAlertOpen = true;
        showNativeAlert(build::TITLE, "Exit App?", {"Yes", "No"}, [](int button) {
            appPart<BackKeyState>().exitAlertOpen = false;
            if (button == 1) requestAppExit();
        });
        return;
    }
    platform::Scene* scene = scenes.currentScene();
    if (scene == nullptr || scene->backKey()) return;
    if (scene->returnTo.empty()) {
        platform::log("Missing returnTo from " + scene->name());
        GOTO_SCENE(TITLE_SCENE);
        return;
    }
    GOTO_SCENE("scenes." + scene->returnTo);
}

void finishAppData(const ChainRecordPtr& record, const platform::HttpResponse& response) {
    DataFileLoad file = loadDownloadedDataFile(response, APP_DATA_FILE, isAppDataFile);
    const platform::Json none = platform::Json::array();
    auto list = [&](const char* key) -> const platform::Json& {
        auto it = file.value.find(key);
        return it != file.value.end() ? *it : none;
    };
    INIT_DOWNLOADED_PREFERENCES(list("Preferences"));
    EXTRACT_EXTERNAL_MESSAGE_ALERTS(list("Messages"));
    CHORD_PROGRESSIONS = std::make_unique<ChordProgressionLibrary>(
        list("Progressions"),
        ChordProgressionLibraryOptions{.log = [](std::string_view line) { platform::log(line); }});
    CHAIN(record);
}

void setRequestDeadline(platform::Engine& engine, int deadlineMs) {
    if (auto* http = engine.service<platform::Http>()) {
        platform::HttpSettings settings = http->settings();
        settings.deadlineMs = deadlineMs;
        http->setSettings(settings);
    }
}

// The step's requests end by the start-up deadline of a request or at the end of the start-up
// budget, whichever comes first; once the budget is used up they end at once, so the chain goes
// on with the stored copies and the title is never later than the budget.
ChainStep withinStartupBudget(ChainStep step) {
    return [step = std::move(step)](const ChainRecordPtr& record) {
        StartupBudget& budget = appPart<StartupBudget>();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(budget.endsAt - SteadyClock::now()).count();
        const int perRequest = DEPLOYMENT_SETTINGS().startupRequestDeadlineMs;
        if (left <= 0 && !budget.usedUpLogged) {
            budget.usedUpLogged = true;
            platform::log("Start-up time of " + std::to_string(DEPLOYMENT_SETTINGS().startupBudgetMs) +
                          " ms used up; the remaining downloads end at once");
        }
        setRequestDeadline(platform::engine(),
                           static_cast<int>(std::clamp<long long>(left, 1, std::max(perRequest, 1))));
        step(record);
    };
}

void loadSamples(platform::Audio& audio, const std::vector<data::SampleEntry>& entries, SampleTable& into) {
    for (const data::SampleEntry& entry : entries) {
        if (const platform::Sound* sound = audio.load(entry.file, entry.key)) into[entry.key] = sound;
    }
}

// The samples were only checked when loaded. Once the title has been drawn they are decoded one a
// frame, so that a first play seldom waits for its decoding and the title does not wait for any.
void decodeSamplesOnceTitleShown(platform::Engine& engine, platform::Audio& audio) {
    auto listener = std::make_shared<platform::Engine::ListenerId>(0);
    auto titleFrames = std::make_shared<int>(0);
    *listener = engine.addFrameListener([&engine, &audio, listener, titleFrames](double) {
        if (*titleFrames == 0 &&
            (engine.scenes().currentSceneName() != TITLE_SCENE || engine.scenes().isTransitioning()))
            return;
        if (++*titleFrames == 1) return;  // the title's first whole frame is drawn undisturbed
        if (!audio.decodePending()) engine.removeFrameListener(*listener);
    });
}

}  // namespace

void CHAIN(const ChainRecordPtr& record) {
    record->index += 1;
    const int index = record->index;
    // The next step runs as soon as this one returns, not at the next frame: a step that waits
    // for nothing (a request that failed at once, a copy on disk) costs the start no frame.
    platform::engine().timers().soon([record, index] {
        if (index < 1 || index > static_cast<int>(record->functions.size())) {
            platform::log("CHAIN past the last step (" + std::to_string(index) + ")");
            return;
        }
        record->functions[static_cast<std::size_t>(index - 1)](record);
    });
}

void GOTO_SCENE(const std::string& sceneName, std::any params) {
    platform::SceneOptions options;
    options.effect =
        platform::parseSceneEffect(layout::TRANSITION_EFFECT).value_or(platform::SceneEffect::CrossFade);
    options.time = layout::TRANSITION_TIME;
    options.params = std::move(params);
    platform::engine().scenes().gotoScene(sceneName, std::move(options));
}

bool GOTO(const platform::TouchEvent& event, const std::any& params) {
    if (event.phase != platform::TouchPhase::Ended) return true;
    const wtf_02::WidgetSpec* spec = wtf_02::widgetOf(event.target);
    if (spec != nullptr && !spec->goTo.empty()) GOTO_SCENE("scenes." + spec->goTo, params);
    return true;
}

void INIT_APP_DATA(const ChainRecordPtr& record) {
    // The language, the background and the activity indicator are already up: startApplication
    // shows them before the chain starts, so the first frame is the launch screen.
    READ_PREFERENCES();

    platform::Http* http = platform::engine().service<platform::Http>();
    if (http == nullptr) {
        platform::log("No web requests on this platform");
        finishAppData(record, {.networkError = true, .errorText = "no web requests"});
        return;
    }
    http->get(data::SMR_allAppDatatUrl(), {},
              [record](const platform::HttpResponse& response) { finishAppData(record, response); });
}

void START_APP(const ChainRecordPtr&) {
    platform::Engine& engine = platform::engine();
    platform::log("### START_APP - LAST ONE!");
    setRequestDeadline(engine, DEPLOYMENT_SETTINGS().requestDeadlineMs);
    platform::Audio* audio = engine.service<platform::Audio>();
    if (audio != nullptr) {
        for (int channel = 1; channel <= platform::Audio::CHANNELS; ++channel) audio->setVolume(channel, 1);
    }
    applyStoredLatency();

    if (platform_flags::IS_IOS) {
        if (auto* controls = engine.service<platform::SystemControls>()) controls->deferSystemGestures();
    } else {
        engine.addKeyListener(ON_KEY_EVENT);
    }
    ANALYTIC_INIT();
    HELP_ANALYTICS_EVENT = [](std::string_view action) { ANALYTIC_EVENT("HELP", action); };
    initialiseHelpOverlayWidgets();
    data::buildFontTable();

    if (audio != nullptr) {
        const data::SampleTable& samples = data::SMR_audio();
        loadSamples(*audio, samples.notes, NOTE_SAMPLES);
        loadSamples(*audio, samples.chords, CHORD_SAMPLES);
        loadSamples(*audio, samples.misc, MISC_SAMPLES);
        decodeSamplesOnceTitleShown(engine, *audio);
    }

    MY_UKE = std::make_unique<ukecode::Uke>(ukecode::UkeOptions{
        .appTitle = build::TITLE,
        .log = [](std::string_view line) { platform::log(line); },
        .showAlert = [](const std::string& title,
                        const std::string& message) { showNativeAlert(title, message, {"Ok"}); },
    });
    MY_UKE->setLeftHandMode(APP_PREFERENCES.optionLeftHandMode);
    MY_UKE->setPlayerView(APP_PREFERENCES.optionPlayerView);
    APPLY_INSTRUMENT_PREFERENCES();
    APPLY_VOICING_PREFERENCES();
    // The instrument's view factory plays through the app's audio and its loaded note samples.
    ukecode::attachPixeloUke(*MY_UKE,
                             {.audio = audio,
                              .findNoteSample = [](std::string_view key) -> const platform::Sound* {
                                  auto it = NOTE_SAMPLES.find(key);
                                  return it != NOTE_SAMPLES.end() ? it->second : nullptr;
                              },
                              .chordOpenStrings = [] { return APP_PREFERENCES.optionChordOpenStrings; }});

    hideLaunchScreen(TITLE_FADE_MS);
    engine.scenes().gotoScene(TITLE_SCENE, {.effect = platform::SceneEffect::Fade, .time = TITLE_FADE_MS});
}

bool ON_KEY_EVENT(const platform::KeyEvent& event) {
    // Backspace stands for the back key too, except while it edits a text field.
    const bool isBack =
        event.keyName == "back" || (event.keyName == "deleteBack" && !platform::engine().isTextInputActive());
    if (isBack && event.phase == platform::KeyPhase::Up) handleBackKey();
    handleVolumeKeyEvent(event);
    return true;
}

std::vector<std::string> startupBanner(const platform::Engine& engine) {
    using namespace platform_flags;
    const platform::Device& device = engine.device();
    const platform::SafeAreaInsets& insets = device.preset.insets;
    std::vector<std::string> lines = {
        "-- ---- LOG OUTPUT FOR " + build::TITLE + " STARTS HERE!!!",
        "_AMAZON_BUILD: " + yesNo(build::AMAZON_BUILD),
        "Platform: " + device.preset.platformName,
        "Environment: " + device.preset.environment,
        "Model: " + device.preset.model,
        "Content scale: " + number(device.content.contentScale),
        "Content size: " + number(device.content.width) + " x " + number(device.content.height),
        "Pixel size: " + std::to_string(device.preset.pixelWidth) + " x " +
            std::to_string(device.preset.pixelHeight),
    };
    const std::pair<const char*, bool> flags[] = {
        {"_IS_SIMULATOR", IS_SIMULATOR}, {"_IS_OSX", IS_OSX},
        {"_IS_WINDOWS", IS_WINDOWS},     {"_IS_IOS", IS_IOS},
        {"_IS_ANDROID", IS_ANDROID},     {"_IS_IPAD", IS_IPAD},
        {"_IS_TABLET", IS_TABLET},       {"_IS_WINPHONE", IS_WINPHONE},
        {"_IS_IPHONE4", IS_IPHONE4},     {"_IS_IPHONEX", IS_IPHONEX},
    };
    for (const auto& [name, value] : flags) lines.push_back(std::string(name) + ": " + yesNo(value));
    const double safeWidth = device.content.width - insets.left - insets.right;
    const double safeHeight = device.content.height - insets.top - insets.bottom;
    lines.push_back("Safe area origin: " + number(insets.left) + ", " + number(insets.top));
    lines.push_back("Safe area size: " + number(safeWidth) + " x " + number(safeHeight));
    lines.push_back("Safe area insets: top " + number(insets.top) + ", left " + number(insets.left) +
                    ", bottom " + number(insets.bottom) + ", right " + number(insets.right));
    return lines;
}

void startApplication(platform::Engine& engine, const StartOptions& options) {
    const SteadyClock::time_point started = SteadyClock::now();
    // A song file dropped on the window is imported.
    engine.setFileDropListener(song_store::importDroppedFile);
    const platform::Device& device = engine.device();
    settings_globals::computePlatformFlags({
        .platformName = device.preset.platformName,
        .environment = device.preset.environment,
        .model = device.preset.model,
        .pixelWidth = device.preset.pixelWidth,
        .pixelHeight = device.preset.pixelHeight,
        .contentWidth = device.content.width,
        .contentHeight = device.content.height,
    });
    settings_globals::computeLayout(device.content.width, device.content.height);
    // The release build keeps quiet, unless the user asked for a log file with --log.
    if (build::QUORLE_PRINT_OUTPUT && !platform::hasLogFile()) platform::setLogDiscarded(true);

    for (const std::string& line : startupBanner(engine)) platform::log(line);

    // Leftovers of writes that a crash or a full disk interrupted in an earlier run.
    const std::filesystem::path settingsFile = options.settingsFile.value_or(settingsFilePath());
    for (const std::filesystem::path& folder :
         {platform::folderPath(platform::Folder::Documents), platform::folderPath(platform::Folder::Caches),
          platform::preferencesFilePath().parent_path(), settingsFile.parent_path()}) {
        platform::removeStaleTemporaryFiles(folder);
    }

    const SettingsLoad settings = loadDeploymentSettings(settingsFile);
    DEPLOYMENT_SETTINGS() = settings.settings;
    for (const std::string& line : settings.problems) platform::log(line);
    if (options.serverOverride && hasControlCharacters(*options.serverOverride)) {
        platform::log("The server given with --server holds control characters; not used");
    } else if (options.serverOverride) {
        DEPLOYMENT_SETTINGS().serverHost = *options.serverOverride;
    }
    applyDeploymentSettings(DEPLOYMENT_SETTINGS());
    // Every request of the start-up chain (whichever step makes it) gets the short start-up
    // deadline, cut to what is left of the start-up budget; START_APP sets the deadline of the
    // rest of the run.
    appPart<StartupBudget>() = {.endsAt = started +
                                          std::chrono::milliseconds(DEPLOYMENT_SETTINGS().startupBudgetMs)};
    setRequestDeadline(engine, DEPLOYMENT_SETTINGS().startupRequestDeadlineMs);
    for (const std::string& line : describeDeploymentSettings(DEPLOYMENT_SETTINGS())) platform::log(line);

    if (auto* controls = engine.service<platform::SystemControls>()) {
        controls->hideStatusBar();
        if (!platform_flags::IS_SIMULATOR) controls->setKeepScreenAwake(true);
    }
    registerPushNotifications();
    prepareVolumeKeys();
    practice_sessions::startRecording(engine);

    layout::DISPLAY_SCALE = data::loadLanguage("default", layout::W);
    showLaunchScreen();

    auto chain = std::make_shared<ChainRecord>();
    chain->functions = {withinStartupBudget(INIT_APP_DATA), withinStartupBudget(DOWNLOAD_TWITTER_FEED),
                        withinStartupBudget(DOWNLOAD_VIDEO_LIST),
                        withinStartupBudget(DOWNLOAD_COMMUNITY_DATA), START_APP};
    CHAIN(chain);
}

void resetApplication() {
    resetAppState();
    // The log's quiet mode belongs to the engine layer; start-up switched it on for the release build.
    platform::setLogDiscarded(false);
}
