#pragma once

// The app's spine: the start-up order from launch to the first screen, the start-up chain, scene
// navigation and the global key listener with the back key.

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Engine;
struct KeyEvent;
struct TouchEvent;
}  // namespace platform

// The chain record: steps run one after another, each on the frame after the previous one called
// CHAIN. index counts the steps started so far.
struct ChainRecord;
using ChainRecordPtr = std::shared_ptr<ChainRecord>;
using ChainStep = std::function<void(const ChainRecordPtr&)>;
struct ChainRecord {
    int index = 0;
    std::vector<ChainStep> functions;
};

// Adds 1 to the index at once and, on the next frame, runs the step at that position (counted from
// 1). A step calls CHAIN exactly once when its work is done; the last step does not.
void CHAIN(const ChainRecordPtr& record);

// The parameters of a scene switch that screens understand (others, such as a feed request, are
// passed as they are).
struct NavigationParams {
    bool resetScreen = false;  // the target screen goes back to its top or resets its state
    bool ignoreHelp = false;   // the target screen does not show its first-run help
};

// Switches to the scene (a full name, "scenes.title") with the standard transition.
void GOTO_SCENE(const std::string& sceneName, std::any params = {});

// A touch handler for widgets made from widget specs: on "ended", a widget whose spec has a goTo key
// goes to "scenes." followed by it. Always reports the touch as handled.
bool GOTO(const platform::TouchEvent& event, const std::any& params = {});

// The steps of the start-up chain, in order.
void INIT_APP_DATA(const ChainRecordPtr& record);
void DOWNLOAD_TWITTER_FEED(const ChainRecordPtr& record);
void DOWNLOAD_VIDEO_LIST(const ChainRecordPtr& record);
void START_APP(const ChainRecordPtr& record);

// The global key listener: the back key on release, then the volume keys. Returns true for every
// key, so nothing else acts on it.
bool ON_KEY_EVENT(const platform::KeyEvent& event);

inline constexpr const char* TITLE_SCENE = "scenes.title";
inline constexpr const char* APP_DATA_FILE = "SMR_APP_DATA.json";

struct StartOptions {
    std::optional<std::string> serverOverride;          // --server: our server for this run
    std::optional<std::filesystem::path> settingsFile;  // "" = settingsFilePath()
};

// From launch to the chain: flags, layout, settings, the banner, the system controls, push
// registration and the volume keys; then the start-up chain runs on the engine's loop.
void startApplication(platform::Engine& engine, const StartOptions& options = {});

// The start-up banner's lines.
std::vector<std::string> startupBanner(const platform::Engine& engine);

// Returns every app-wide value to its start (a fresh app in tests).
void resetApplication();
