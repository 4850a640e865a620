#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/Timers.h"
#include "platform/Tweens.h"

namespace platform {

class Backend;

enum class BackendKind {
    Window,    // a resizable SDL window, real clock, drawn at 60 frames per second when something changed
    Headless,  // no window: an off-screen surface, virtual clock
};

struct EngineOptions {
    BackendKind backend = BackendKind::Headless;
    std::string device;   // a preset name; "" or an unknown name gives the default preset
    int windowWidth = 0;  // window: initial size; 0 = the device's shape fitted to the screen
    int windowHeight = 0;
    double headlessScale = 0;  // headless: output pixels per content unit; 0 = the device's scale
    // Headless: the frame's size in pixels when it is not the content's shape (the content is then
    // letterboxed into it, as in a window of another shape); 0 by 0 = the content at headlessScale.
    int headlessWidth = 0;
    int headlessHeight = 0;
    bool renderEveryFrame = false;  // headless: draw every frame (else only when a frame is asked for)
    bool missingImageBoxes = true;  // draw a box where an image failed to load (off in release builds)
    std::string windowTitle = "Strumora";
    double framesPerSecond = 60;
    // Headless: while a poller reports work in flight (a web request), virtual time stands still and
    // waits in real time, up to this long per advance() call, so that replies from local servers
    // arrive "instantly"; past that, virtual time moves on regardless.
    double maxRealWaitPerAdvanceMs = 5000;
};

// The engine: one main loop that runs, per frame, input, then due timers, then tweens, then the
// frame listeners, then drawing; between frames it sleeps until the next frame or the next due timer,
// whichever comes first, and a timer runs at its due time. Pollers (web requests) run on every pass.
// There is at most one engine at a time; Engine::current() (or engine()) finds it.
class Engine {
public:
    using ListenerId = std::uint64_t;
    using FrameListener = std::function<void(double now)>;
    using KeyListener = std::function<bool(const KeyEvent&)>;
    using TextListener = std::function<bool(std::string_view text)>;
    // Returns true while it has work in flight.
    using Poller = std::function<bool()>;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, or null.
    static Engine* current();

    const EngineOptions& options() const { return options_; }
    bool isHeadless() const { return options_.backend == BackendKind::Headless; }
    const Device& device() const { return device_; }
    const ContentArea& content() const { return device_.content; }
    double frameInterval() const { return 1000.0 / options_.framesPerSecond; }

    const Clock& clock() const { return *clock_; }
    // Milliseconds since the engine started.
    double now() const { return clock_->now(); }
    Timers& timers() { return timers_; }
    Tweens& tweens() { return tweens_; }
    Stage& stage() { return stage_; }
    SceneManager& scenes() { return *scenes_; }

    // Listeners may be added and removed at any time, also from inside a listener; one added during
    // a frame first runs on the next.
    ListenerId addFrameListener(FrameListener listener);
    bool removeFrameListener(ListenerId id);
    // Key listeners are asked newest first until one returns true.
    ListenerId addKeyListener(KeyListener listener);
    bool removeKeyListener(ListenerId id);
    // Typed text (while text input is active); newest first until one returns true.
    ListenerId addTextListener(TextListener listener);
    bool removeTextListener(ListenerId id);
    void setTextInputActive(bool active);
    bool isTextInputActive() const { return textInputActive_; }
    ListenerId addPoller(Poller poller);
    bool removePoller(ListenerId id);

    // Services the app sets up (audio, web requests, preferences ...), one per type, owned by the
    // engine and destroyed before it in reverse order of setting.
    template <class T>
    T& setService(std::unique_ptr<T> service) {
        T& ref = *service;
        storeService(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(service)));
        return ref;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Input at content coordinates, dispatched at once (held while a scene transition runs).
    bool injectTouch(TouchPhase phase, double x, double y, std::int64_t id = 0);
    // The time of the last touch injected (any phase), or nothing before the first.
    std::optional<double> lastTouchTime() const { return lastTouch_; }
    bool injectKey(std::string_view keyName, KeyPhase phase);
    bool injectKeyEvent(const KeyEvent& event);
    bool injectText(std::string_view text);
    bool injectWheel(double x, double y, double dx, double dy);
    // A file dropped on the window (its path), handed to the listener; false when none is set.
    using FileDropListener = std::function<void(const std::string& path)>;
    void setFileDropListener(FileDropListener listener) { fileDropListener_ = std::move(listener); }
    bool injectFileDrop(const std::string& path);

    // Window: runs in real time until quit. Headless: runs on the virtual clock, as fast as it
    // can, until quit. Returns the exit code given to requestQuit.
    int run();
    // Window: one pass of the loop without waiting (input, then a frame when one is due, else the
    // due timers), for a host that calls it from its own loop (a browser's animation frames).
    // False once quit was requested.
    bool step();
    // Headless only: moves the virtual clock forward by ms, stopping at every due timer and frame.
    void advance(double ms);
    // Headless only: runs up to the next frame boundary and that frame.
    void advanceFrame();
    void requestQuit(int exitCode = 0);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }
    std::uint64_t frameCount() const { return frames_; }
    // Frames drawn and shown in the window so far.
    std::uint64_t presentedFrames() const { return presented_; }

    // Draws the tree into the backend's output now.
    void renderFrame();
    // Draws the tree and saves the frame as a PNG; false (logged) when it cannot be written.
    [[nodiscard]] bool saveScreenshot(const std::filesystem::path& file);
    // The colour of the last drawn frame at a content point (null outside the output).
    std::optional<Color> pixelAt(double contentX, double contentY) const;
    // Output pixels per content unit and where the content lies in the output.
    double renderScale() const;
    int outputWidth() const;
    int outputHeight() const;
    // The edges of the output (window, canvas or frame) in content coordinates: beyond the content
    // area on the sides where the letterbox leaves bars. What is hidden by moving it off the screen
    // must go beyond these, not only beyond the content area.
    struct ScreenEdges {
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    ScreenEdges screenEdges() const;

private:
    void runFramePass(double now);
    void runTimerPass(double now);
    // Window loop: runs, each at its due time, the timers due before a frame about to be drawn would
    // be finished, so that a slow frame delays the drawing rather than the sounds.
    void runTimersDueWhileDrawing();
    // The next frame boundary or due timer, whichever is first.
    double nextWake() const;

    // Listeners removed while their list is being walked are only marked, and swept afterwards.
    template <class F>
    struct Listeners {
        struct Item {
            ListenerId id;
            std::shared_ptr<F> fn;
        };
        std::vector<Item> items;
        int walking = 0;

        bool remove(ListenerId id) {
            for (auto& item : items) {
                if (item.id == id && item.fn) {
                    item.fn.reset();
                    if (walking == 0) sweep();
                    return true;
                }
            }
            return false;
        }
        void sweep() {
            std::erase_if(items, [](const Item& item) { return !item.fn; });
        }
    };
    bool runPollers();
    void waitForPollers();
    double frameTime(std::uint64_t index) const;
    bool dispatchKey(const KeyEvent& event);
    void storeService(std::type_index type, std::shared_ptr<void> service);

    EngineOptions options_;
    Device device_;
    std::optional<double> lastTouch_;
    std::unique_ptr<Clock> clock_;
    VirtualClock* virtualClock_ = nullptr;
    Timers timers_;
    Tweens tweens_;
    Stage stage_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Backend> backend_;
    ListenerId nextListenerId_ = 1;
    Listeners<FrameListener> frameListeners_;
    Listeners<KeyListener> keyListeners_;
    Listeners<TextListener> textListeners_;
    FileDropListener fileDropListener_;
    Listeners<Poller> pollers_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> serviceOrder_;
    bool textInputActive_ = false;
    bool quit_ = false;
    int exitCode_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t presented_ = 0;
    bool blockingLoop_ = false;  // run() drives the window loop and may sleep for due timers
    std::uint64_t frameIndex_ = 0;
    double nextFrame_ = 0;
    std::uint64_t drawnGeneration_ = 0;
    double realWaitBudgetMs_ = 0;
    double drawEstimateMs_ = 0;  // how long a frame takes to draw and present, from the last frames
};

// The running engine; it is a programming error to call this when there is none.
Engine& engine();

}  // namespace platform
