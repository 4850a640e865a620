// The app in a browser page. The page's event loop drives the engine: one pass of the engine's loop
// per animation frame (emscripten_set_main_loop at fps 0), never blocking. The data root lives in
// the browser's IndexedDB (IDBFS): it is loaded before the app starts and stored again after every
// file the app replaces, so that preferences and documents survive a reload.
//
// For the page and tests that drive it, the host publishes on window:
//   strumoraFrames        frames drawn and shown so far
//   strumoraScreensLoaded true once the fonts and images of the screens after the first have
//                         arrived (strumoraScreensFailed: their fetch failed)
//   strumoraAskedEarly    the resource files the app asked for before they had arrived, other than
//                         sounds and @4x images (none when the first screen is all in the first
//                         download)
//   strumoraWaitingFor    the screen waiting for the screens' files ("" when none)
//   strumoraLaterLoaded   true once the sounds (fetched after the screens' files) have arrived
//   strumoraSharpLoaded   true once the @4x images (fetched last, by a sharp screen) have arrived
//   strumoraSharperImages how many images have switched to their @4x file since
//   strumoraFirstFrameAt  performance.now() when the first frame was shown
//   strumoraScene         the current scene's name (also document.body.dataset.scene)
//   strumoraSoundNotice   the last line shown because a sound could not play (not there yet, or
//                         its fetch failed)
//   strumoraHistory       the back gesture's state: {entry, titleSeen, ignoredPops}
//   strumoraStores        how many stores of the data root to IndexedDB have finished
//   strumoraPersisted     the browser's answer to our request to keep the stored data (true or
//                         false), once asked
//   strumoraBounds(id)    the box of the shown object with that id in CSS pixels of the page
//                         ({x, y, width, height}), or null
//   strumoraText(id)      the words of the shown text with that id ("" when none is shown)
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/ContentArea.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/ObjectFinder.h"
#include "platform/Text.h"

namespace platform {

namespace {

constexpr const char* DATA_ROOT = "/data";
constexpr const char* TITLE_SCENE_NAME = "scenes.title";

// Lives for the whole page: the main loop outlives every stack frame of the start.
struct WebHost {
    HostLaunch launch;
    HostFinish finish;
    Engine* engine = nullptr;
    bool launched = false;
    std::uint64_t shownFrames = 0;
    std::string scene;
};

WebHost* host = nullptr;

bool storageReady() {
    return EM_ASM_INT({ return Module.strumoraStorageReady ? 1 : 0; }) != 0;
}

void publish(Engine& engine) {
    const std::uint64_t frames = engine.presentedFrames();
    if (frames != host->shownFrames) {
        if (host->shownFrames == 0) {
            // The resources left out of the first download (the sounds) are fetched now.
            EM_ASM({
                window.strumoraFirstFrameAt = performance.now();
                var loading = document.getElementById("loading");
                if (loading) loading.style.display = "none";
                var progress = document.getElementById("progress");
                if (progress) progress.style.display = "none";
                Module.strumoraFirstFrameShown = true;
                if (Module.strumoraLoadLater) Module.strumoraLoadLater();
            });
        }
        host->shownFrames = frames;
        // The pages shown over objects follow their boxes (a scroll, a turn, a transition).
        EM_ASM({ Module.strumoraPlacePages(); });
        EM_ASM({ window.strumoraFrames = $0; }, static_cast<double>(frames));
        EM_ASM({ window.strumoraSharperImages = $0; }, imagesSwitchedToArrivedFiles());
    }
    const std::string& scene = engine.scenes().currentSceneName();
    if (scene != host->scene) {
        host->scene = scene;
        // The back gesture: while a screen other than the title is shown, one history entry of ours
        // lies above the page's own, so that the browser's back comes to the app as a popstate
        // (see hostApp) instead of leaving it. On the title there is none: back leaves the app, as
        // on a phone. The entry is put back after each app back that lands on another screen, and
        // taken away when the app itself returns to the title.
        EM_ASM(
            {
                var scene = UTF8ToString($0);
                window.strumoraScene = scene;
                document.body.dataset.scene = scene;
                var history = Module.strumoraHistory;
                if (!history) return;
                if (scene == UTF8ToString($1)) {
                    history.titleSeen = true;
                    if (history.entry) {
                        history.entry = false;
                        history.ignoredPops++;
                        window.history.back();
                    }
                } else if (history.titleSeen && !history.entry) {
                    history.entry = true;
                    window.history.pushState({strumora : scene}, "");
                }
            },
            scene.c_str(), TITLE_SCENE_NAME);
    }
}

void showMessage(const char* text) {
    EM_ASM(
        {
            var loading = document.getElementById("loading");
            if (!loading) return;
            loading.textContent = UTF8ToString($0);
            loading.style.display = "block";
        },
        text);
}

void loopStep() {
    if (!host->launched) {
        if (!storageReady()) return;
        host->launched = true;
        host->engine = host->launch();
        if (host->engine == nullptr) {
            emscripten_cancel_main_loop();
            showMessage("Strumora could not start in this browser.");
            host->finish(1);
        }
        return;
    }
    if (host->engine == nullptr) return;
    if (!host->engine->step()) {
        const int code = host->engine->exitCode();
        emscripten_cancel_main_loop();
        host->engine = nullptr;
        host->finish(code);
        // A page cannot close itself; it says what happened instead of keeping a frozen frame.
        EM_ASM({ Module.canvas.style.visibility = "hidden"; });
        showMessage("Strumora has closed. You can close this tab, or reload the page to start again.");
        return;
    }
    publish(*host->engine);
}

}  // namespace

std::optional<std::filesystem::path> hostDataRoot() {
    return std::filesystem::path(DATA_ROOT);
}

std::string hostDevicePreset() {
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    // The device is the viewport held upright, so the content area fills the page in portrait. No
    // screen has a layout for a wide screen: a page opened sideways gets the upright layout, centred
    // between bars, and the picture follows every later turn or resize of the viewport (the output
    // takes the canvas's new size and the content is fitted into it again), with no reload.
    return browserDevice(std::min(width, height), std::max(width, height),
                         emscripten_get_device_pixel_ratio())
        .name;
}

HostWindowSize hostWindowSize() {
    // The page's style sizes the canvas to the viewport and SDL follows it; this is the size it
    // starts from.
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

int hostApp(HostLaunch launch, HostFinish finish) {
    host = new WebHost;
    host->launch = std::move(launch);
    host->finish = std::move(finish);
    // The folder holding the preference store is the data root: it is kept in IndexedDB. The app
    // starts on the first animation frame after the stored files are loaded (or failed to load:
    // it then starts with none, as on a first visit).
    const std::string root = preferencesFilePath().parent_path().string();
    EM_ASM(
        {
            var root = UTF8ToString($0);
            try {
                FS.mkdirTree(root);
            } catch (e) {
            }
            FS.mount(IDBFS, {}, root);
            // One store at a time; changes made while one runs are stored by one more right after
            // it.
            Module.strumoraStore = function() {
                if (!Module.strumoraStorageReady) return;
                if (Module.strumoraStoring) {
                    Module.strumoraStoreAgain = true;
                    return;
                }
                Module.strumoraStoring = true;
                Module.strumoraStoreAgain = false;
                FS.syncfs(
                    false, function(error) {
                        if (error) console.log("Cannot store the changed files: " + error);
                        Module.strumoraStoring = false;
                        window.strumoraStores = (window.strumoraStores | 0) + 1;
                        if (Module.strumoraStoreAgain) Module.strumoraStore();
                    });
            };
            // A page being hidden may be discarded without another chance: what is written is
            // stored now (a store already running is followed by one more).
            var storeBeforeHiding = function() {
                if (Module.strumoraStorageReady) Module.strumoraStore();
            };
            document.addEventListener(
                "visibilitychange", function() {
                    if (document.visibilityState == "hidden") storeBeforeHiding();
                });
            window.addEventListener("pagehide", storeBeforeHiding);
            // The browser's back while our history entry is on top: the app's own back (the back
            // key), unless the entry was taken away by the app itself.
            // (Built by assignments: a comma outside parentheses would split the macro's argument.)
            Module.strumoraHistory = {};
            Module.strumoraHistory.entry = false;
            Module.strumoraHistory.titleSeen = false;
            Module.strumoraHistory.ignoredPops = 0;
            window.addEventListener(
                "popstate", function() {
                    var history = Module.strumoraHistory;
                    if (history.ignoredPops > 0) {
                        history.ignoredPops--;
                        return;
                    }
                    if (!history.entry) return;
                    history.entry = false;
                    Module.ccall("strumora_web_back", null, [], []);
                });
            FS.syncfs(
                true, function(error) {
                    if (error) console.log("Cannot load the stored files: " + error);
                    Module.strumoraStorageReady = true;
                });
        },
        root.c_str());
    // Never returns: the browser's event loop calls loopStep from here on.
    emscripten_set_main_loop(loopStep, 0, 1);
    return 0;
}

bool hostResourceArriving(const std::filesystem::path& file) {
    // Only what lies in the resource folder is ever fetched later.
    if (!isInResourceFolder(file)) return false;
    // The @4x images come in their own package, which only a sharp screen fetches.
    if (file.filename().string().find("@4x.") != std::string::npos) {
        return EM_ASM_INT({ return Module.strumoraSharpWanted && !Module.strumoraSharpLoaded ? 1 : 0; }) != 0;
    }
    // A base image with an @2x file beside it is never staged: the @2x one stands for it.
    const std::string name = file.filename().string();
    if (name.find("@2x.") == std::string::npos && file.extension() == ".png") {
        std::error_code ec;
        if (std::filesystem::exists(withImageSuffix(file.string(), "@2x"), ec)) return false;
    }
    if (file.parent_path().filename() == "audio")
        return EM_ASM_INT({ return Module.strumoraLaterLoaded ? 0 : 1; }) != 0;
    // Every other image and every font the first screen does not draw comes in the screens' package.
    // Asking for one before it is in is recorded: a test holds the first screen to its own files.
    return EM_ASM_INT(
               {
                   if (Module.strumoraScreensLoaded) return 0;
                   window.strumoraAskedEarly = window.strumoraAskedEarly || [];
                   var file = UTF8ToString($0);
                   if (window.strumoraAskedEarly.indexOf(file) < 0) window.strumoraAskedEarly.push(file);
                   return 1;
               },
               file.string().c_str()) != 0;
}

bool hostScreensArriving() {
    // A failed fetch never brings them: a screen that waits goes on waiting and says why.
    return EM_ASM_INT({ return Module.strumoraScreensLoaded && !Module.strumoraScreensFailed ? 0 : 1; }) != 0;
}

void hostScreenWaiting(const std::string& name) {
    // The page's notice over the shown screen, for as long as another screen waits for its files.
    EM_ASM(
        {
            var name = UTF8ToString($0);
            window.strumoraWaitingFor = name;
            var notice = document.getElementById("notice");
            if (!notice) return;
            clearTimeout(Module.strumoraNoticeTimer);
            notice.textContent = Module.strumoraScreensFailed
                                     ? "This screen could not be loaded \u2014 reload to try again"
                                     : "Still loading\u2026";
            notice.style.display = name ? "block" : "none";
        },
        name.c_str());
}

void hostSoundNotThere(bool arriving) {
    // A line over the page for a few seconds, renewed by each sound that cannot play.
    EM_ASM(
        {
            var text =
                $0 ? "Sounds are still loading" : "Sounds could not be loaded \u2014 reload to try again";
            window.strumoraSoundNotice = text;
            var notice = document.getElementById("notice");
            if (!notice) return;
            notice.textContent = text;
            notice.style.display = "block";
            clearTimeout(Module.strumoraNoticeTimer);
            Module.strumoraNoticeTimer = setTimeout(
                function() { notice.style.display = "none"; }, 3000);
        },
        arriving ? 1 : 0);
}

bool hostShowPageOver(const std::string& objectId, const std::filesystem::path& file) {
    const std::optional<std::string> page = readFile(file);
    if (!page) return false;
    EM_ASM({ Module.strumoraShowPage(UTF8ToString($0), UTF8ToString($1, $2)); }, objectId.c_str(),
           page->data(), page->size());
    return true;
}

void hostHidePageOver(const std::string& objectId) {
    EM_ASM({ Module.strumoraHidePage(UTF8ToString($0)); }, objectId.c_str());
}

void hostFilesChanged() {
    EM_ASM({
        if (Module.strumoraStore) Module.strumoraStore();
    });
}

void hostKeepStoredData() {
    static bool asked = false;
    if (asked) return;
    asked = true;
    // A browser may evict a site's IndexedDB under storage pressure unless it is kept persistent;
    // one that prompts asks the player once, when there is practice to keep.
    EM_ASM({
        if (!navigator.storage || !navigator.storage.persist) return;
        navigator.storage.persisted()
            .then(function(persisted) { return persisted || navigator.storage.persist(); })
            .then(function(granted) { window.strumoraPersisted = granted; })
            .catch(function(error) { console.log("Cannot ask to keep the stored data: " + error); });
    });
}

}  // namespace platform

// The back key, for the browser's back gesture.
extern "C" EMSCRIPTEN_KEEPALIVE void strumora_web_back() {
    platform::Engine* engine = platform::Engine::current();
    if (engine == nullptr) return;
    engine->injectKey("back", platform::KeyPhase::Down);
    engine->injectKey("back", platform::KeyPhase::Up);
    // A back that a screen handled itself (closing an overlay of its own) leaves the same screen
    // shown, so no change of screen puts our entry back: it goes back here, or the next back
    // would leave the page. A back on its way to the title has the entry taken away again there.
    if (engine->scenes().currentSceneName() == platform::TITLE_SCENE_NAME) return;
    EM_ASM(
        {
            var history = Module.strumoraHistory;
            if (!history || history.entry || !history.titleSeen) return;
            history.entry = true;
            window.history.pushState({strumora : UTF8ToString($0)}, "");
        },
        engine->scenes().currentSceneName().c_str());
}

// The box of the shown object with that id as JSON in CSS pixels of the page, or "" when none is
// shown. The string stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* strumora_web_bounds(const char* id) {
    static std::string json;
    json.clear();
    platform::Engine* engine = platform::Engine::current();
    if (engine == nullptr || id == nullptr) return json.c_str();
    const std::shared_ptr<platform::DisplayObject> object = platform::findShownObject(*engine, id);
    if (!object) return json.c_str();
    const platform::Bounds b = object->contentBounds();
    const platform::Letterbox lb =
        platform::computeLetterbox(engine->content(), engine->outputWidth(), engine->outputHeight());
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    // Output pixels per CSS pixel.
    const double ratio = cssWidth > 0 ? engine->outputWidth() / cssWidth : 1;
    char text[160];
    std::snprintf(text, sizeof text, "{\"x\":%.2f,\"y\":%.2f,\"width\":%.2f,\"height\":%.2f}",
                  (b.xMin * lb.scale + lb.offsetX) / ratio, (b.yMin * lb.scale + lb.offsetY) / ratio,
                  b.width() * lb.scale / ratio, b.height() * lb.scale / ratio);
    json = text;
    return json.c_str();
}

// The words of the shown text with that id, or null when no text of that id is shown (the page's
// strumoraText gives ""). The string stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* strumora_web_text(const char* id) {
    static std::string words;
    platform::Engine* engine = platform::Engine::current();
    if (engine == nullptr || id == nullptr) return nullptr;
    const auto text = std::dynamic_pointer_cast<platform::Text>(platform::findShownObject(*engine, id));
    if (!text) return nullptr;
    words = text->text();
    return words.c_str();
}
