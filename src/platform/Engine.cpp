/*
 * Drives the app's time, input and drawing. Work happens in frame passes, which fall on multiples
 * of the frame interval, and in timer passes for what is due between them. Headless, advance()
 * jumps a virtual clock from one due time to the next; in a window, step() pumps events and reads
 * the real clock, and run() repeats it with waits. Input enters through the inject methods, which
 * offer it to the stage or to listeners. One engine may exist at a time, since current() and
 * engine() share a single pointer.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/WindowBackend.h"

namespace platform {

namespace {

// Set as the constructor's last step and cleared as the destructor's last, so services shutting
// down can still reach the engine.
Engine* runningEngine = nullptr;

// A frame is drawn at most this late to let the timers due meanwhile run on time (ms).
constexpr double MAX_DRAW_WAIT_MS = 33;
// Each frame the draw estimate keeps this share of the slowest recent frame.
constexpr double DRAW_ESTIMATE_DECAY = 0.95;

// An empty name quietly takes the default preset; an unknown one is logged first, and the engine
// starts all the same.
Device deviceFor(const std::string& name) {
    std::optional<DevicePreset> preset = name.empty() ? std::nullopt : findDevice(name);
    if (!name.empty() && !preset)
        log("ERROR - unknown device " + name + ", using " + defaultDevicePreset().name);
    const DevicePreset p = preset ? std::move(*preset) : defaultDevicePreset();
    return Device{p, computeContentArea(p.pixelWidth, p.pixelHeight)};
}

std::unique_ptr<Clock> clockFor(BackendKind kind) {
    if (kind == BackendKind::Headless) return std::make_unique<VirtualClock>();
    return std::make_unique<RealClock>();
}

}  // namespace

Engine* Engine::current() {
    return runningEngine;
}

// Callers must know that an engine is running, as the assert vanishes in builds with NDEBUG;
// Engine::current() can be tested for null instead.
Engine& engine() {
    assert(runningEngine && "no engine is running");
    return *runningEngine;
}

// The clock must exist before the members that take it. Members are initialised in the order of
// their declaration, not of this list, so that order matters in the class.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      device_(deviceFor(options_.device)),
      clock_(clockFor(options_.backend)),
      virtualClock_(dynamic_cast<VirtualClock*>(clock_.get())),
      timers_(*clock_),
      tweens_(*clock_) {
    if (runningEngine) throw std::logic_error("an engine is already running");
    if (options_.framesPerSecond <= 0) options_.framesPerSecond = 60;
    // Published before the scenes and the backend are made, so that code they run finds this
    // engine's device in currentDevice().
    setCurrentDevice(device_.preset);
    scenes_ = std::make_unique<SceneManager>(stage_, tweens_, *clock_);
    if (isHeadless()) {
        // Without an explicit scale the output has the device's own density: 1125x2436 with a
        // content area of 375x812 gives 3.
        const double scale =
            options_.headlessScale > 0 ? options_.headlessScale : device_.content.contentScale;
        backend_ = makeHeadlessBackend(device_.content, scale, options_.headlessWidth,
                                       options_.headlessHeight, options_.missingImageBoxes);
    } else {
        backend_ = makeWindowBackend(device_, options_.windowWidth, options_.windowHeight,
                                     options_.windowTitle, options_.missingImageBoxes);
    }
    runningEngine = this;
}

Engine::~Engine() {
    // Services may call back into the engine while they shut down, so they go first, newest first.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    // Timers and tweens stop before the scenes and objects they may act on go away, and the
    // backend outlives the display objects.
    timers_.cancelAll();
    tweens_.cancelAll();
    scenes_.reset();
    stage_.root().removeAll();
    stage_.topLayer().removeAll();
    backend_.reset();
    runningEngine = nullptr;
}

void Engine::storeService(std::type_index type, std::shared_ptr<void> service) {
    // A replaced service counts as the newest: after A, B and A again the order is B, A, so A is
    // shut down first.
    if (services_.count(type)) std::erase(serviceOrder_, type);
    services_[type] = std::move(service);
    serviceOrder_.push_back(type);
}

// Ids come from one counter shared by all the listener lists, so no two registrations have the
// same id, whatever their kind.
Engine::ListenerId Engine::addFrameListener(FrameListener listener) {
    const ListenerId id = nextListenerId_++;
    frameListeners_.items.push_back({id, std::make_shared<FrameListener>(std::move(listener))});
    return id;
}
bool Engine::removeFrameListener(ListenerId id) {
    return frameListeners_.remove(id);
}

Engine::ListenerId Engine::addKeyListener(KeyListener listener) {
    const ListenerId id = nextListenerId_++;
    keyListeners_.items.push_back({id, std::make_shared<KeyListener>(std::move(listener))});
    return id;
}
bool Engine::removeKeyListener(ListenerId id) {
    return keyListeners_.remove(id);
}

Engine::ListenerId Engine::addTextListener(TextListener listener) {
    const ListenerId id = nextListenerId_++;
    textListeners_.items.push_back({id, std::make_shared<TextListener>(std::move(listener))});
    return id;
}
bool Engine::removeTextListener(ListenerId id) {
    return textListeners_.remove(id);
}

void Engine::setTextInputActive(bool active) {
    if (textInputActive_ == active) return;
    textInputActive_ = active;
    backend_->setTextInput(active);
}

Engine::ListenerId Engine::addPoller(Poller poller) {
    const ListenerId id = nextListenerId_++;
    pollers_.items.push_back({id, std::make_shared<Poller>(std::move(poller))});
    return id;
}
bool Engine::removePoller(ListenerId id) {
    return pollers_.remove(id);
}

bool Engine::injectTouch(TouchPhase phase, double x, double y, std::int64_t id) {
    lastTouch_ = now();
    return stage_.touch(phase, x, y, id, now());
}

bool Engine::injectKey(std::string_view keyName, KeyPhase phase) {
    KeyEvent event;
    event.phase = phase;
    event.keyName = std::string(keyName);
    return injectKeyEvent(event);
}

bool Engine::injectKeyEvent(const KeyEvent& event) {
    // Newest first; listeners added while this runs wait for the next key.
    auto& list = keyListeners_;
    // Marks the list as being walked. A listener may inject another key, so only the outermost
    // walk sweeps, and indices do not shift under an outer one.
    ++list.walking;
    bool handled = false;
    for (std::size_t i = list.items.size(); i-- > 0 && !handled;) {
        // The local shared pointer keeps the callable alive even if the listener removes itself
        // while it runs.
        if (std::shared_ptr<KeyListener> fn = list.items[i].fn) handled = (*fn)(event);
    }
    if (--list.walking == 0) list.sweep();
    return handled;
}

bool Engine::injectText(std::string_view text) {
    if (!textInputActive_) return false;
    auto& list = textListeners_;
    ++list.walking;
    bool handled = false;
    for (std::size_t i = list.items.size(); i-- > 0 && !handled;) {
        if (std::shared_ptr<TextListener> fn = list.items[i].fn) handled = (*fn)(text);
    }
    if (--list.walking == 0) list.sweep();
    return handled;
}

bool Engine::injectFileDrop(const std::string& path) {
    if (!fileDropListener_) return false;
    fileDropListener_(path);
    return true;
}

bool Engine::injectWheel(double x, double y, double dx, double dy) {
    return stage_.wheel(x, y, dx, dy);
}

bool Engine::runPollers() {
    auto& list = pollers_;
    if (list.items.empty()) return false;
    ++list.walking;
    bool busy = false;
    // The count is taken up front, so pollers added during the walk wait for the next one.
    for (std::size_t i = 0, n = list.items.size(); i < n; ++i) {
        // The call stands to the left of ||, so a busy poller does not keep the later ones from
        // running.
        if (std::shared_ptr<Poller> fn = list.items[i].fn) busy = (*fn)() || busy;
    }
    if (--list.walking == 0) list.sweep();
    return busy;
}

void Engine::waitForPollers() {
    // Virtual time stands still while work is in flight, within a real-time budget per advance().
    while (realWaitBudgetMs_ > 0 && runPollers()) {
        const auto before = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The measured time is charged because a sleep can last longer than asked. Once the budget
        // is spent, later calls within the same advance() return at once.
        realWaitBudgetMs_ -=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    }
}

// Derived from the index and not by adding up intervals, so rounding errors do not accumulate over
// a long run.
double Engine::frameTime(std::uint64_t index) const {
    // Multiplying before dividing keeps whole seconds exact (frame 60 at 1000 ms, not 1000.0000001).
    return static_cast<double>(index) * 1000.0 / options_.framesPerSecond;
}

double Engine::nextWake() const {
    double wake = nextFrame_;
    // On a tie the frame's time stands, and the frame pass runs the due timers itself.
    if (auto due = timers_.nextDue(); due && *due < wake) wake = *due;
    return wake;
}

void Engine::runTimersDueWhileDrawing() {
    // The limit is fixed on entry, so timers that re-arm themselves cannot keep pushing the draw
    // back. With an estimate of 10 ms and a timer due in 4, this sleeps 4 ms, runs it, and looks
    // again only up to the original 10.
    const double until = clock_->now() + std::min(drawEstimateMs_, MAX_DRAW_WAIT_MS);
    for (std::optional<double> due = timers_.nextDue(); due && *due <= until && !quit_;
         due = timers_.nextDue()) {
        const double wait = *due - clock_->now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
        runTimerPass(clock_->now());
    }
}

void Engine::runTimerPass(double now) {
    timers_.runDue(now, Timers::Pass::BetweenFrames);
    runPollers();
}

// Timers, tweens, waiting scenes, listeners and pollers all run before the drawing, so the frame
// shows what they changed in this pass.
void Engine::runFramePass(double now) {
    // Counts passes, drawn or not; presented_ counts the frames shown.
    ++frames_;
    timers_.runDue(now, Timers::Pass::AtFrame);
    tweens_.update(now);
    // A screen that waited for its files opens once they are there.
    scenes_->resumeWaiting();
    auto& list = frameListeners_;
    ++list.walking;
    for (std::size_t i = 0, n = list.items.size(); i < n; ++i) {
        if (std::shared_ptr<FrameListener> fn = list.items[i].fn) (*fn)(now);
    }
    if (--list.walking == 0) list.sweep();
    runPollers();
    if (isHeadless()) {
        if (options_.renderEveryFrame) renderFrame();
    } else if (displayGeneration() != drawnGeneration_ || backend_->needsRedraw()) {
        // Only a loop that may block waits for the timers due meanwhile; a loop stepped by a host
        // that must return at once draws straight away.
        if (blockingLoop_) runTimersDueWhileDrawing();
        // Taken after the timers have run, so time slept for them does not inflate the draw
        // estimate.
        const double start = clock_->now();
        renderFrame();
        backend_->present();
        ++presented_;
        // The longest recent frame, decaying, so that one slow frame is not forgotten at once.
        drawEstimateMs_ = std::max(clock_->now() - start, drawEstimateMs_ * DRAW_ESTIMATE_DECAY);
    }
    // Frames fall on whole multiples of the interval; a real loop that fell behind skips the missed ones.
    ++frameIndex_;
    nextFrame_ = frameTime(frameIndex_);
    // At 60 frames per second with frame 3 (50 ms) next and the clock at 90 ms, floor(5.4) + 1
    // makes frame 6 at 100 ms the next one. A virtual clock is left out, so headless runs skip no
    // frames.
    if (!virtualClock_ && nextFrame_ <= clock_->now()) {
        frameIndex_ = static_cast<std::uint64_t>(std::floor(clock_->now() / frameInterval())) + 1;
        nextFrame_ = frameTime(frameIndex_);
    }
}

// Runs everything due up to the target in order of time. From 35 ms, with a timer at 40 and a
// frame at 50, advance(20) runs a timer pass, then a frame pass, and ends at 55.
void Engine::advance(double ms) {
    if (!virtualClock_) {
        log("ERROR - advance() needs the virtual clock of a headless engine");
        return;
    }
    realWaitBudgetMs_ = options_.maxRealWaitPerAdvanceMs;
    // A negative ms counts as 0, which still runs what is due now.
    const double target = now() + std::max(0.0, ms);
    for (;;) {
        waitForPollers();
        const double next = nextWake();
        // Strictly greater, so work due exactly at the target is included.
        if (next > target) break;
        virtualClock_->set(next);
        if (next >= nextFrame_) {
            runFramePass(next);
        } else {
            runTimerPass(next);
        }
    }
    virtualClock_->set(target);
    runPollers();
}

void Engine::advanceFrame() {
    advance(std::max(0.0, nextFrame_ - now()));
}

int Engine::run() {
    if (isHeadless()) {
        while (!quit_) advanceFrame();
        return exitCode_;
    }
    // Allows runFramePass() to sleep for timers; a host that calls step() itself leaves this off.
    blockingLoop_ = true;
    while (step()) backend_->waitUntil(nextWake(), *clock_);
    blockingLoop_ = false;
    return exitCode_;
}

bool Engine::step() {
    if (quit_) return false;
    backend_->pumpEvents(*this);
    // Pumping events may have requested the quit, in which case no further pass runs.
    if (quit_) return false;
    const double t = now();
    if (t >= nextFrame_) {
        runFramePass(t);
    } else {
        runTimerPass(t);
    }
    return !quit_;
}

void Engine::requestQuit(int exitCode) {
    // The first request wins, so a later one cannot change the exit code.
    if (quit_) return;
    quit_ = true;
    exitCode_ = exitCode;
}

void Engine::renderFrame() {
    backend_->draw(stage_, device_.content);
    drawnGeneration_ = displayGeneration();
}

bool Engine::saveScreenshot(const std::filesystem::path& file) {
    // Draws first, because a headless engine may not have rendered its latest state.
    renderFrame();
    if (backend_->savePng(file)) return true;
    log("ERROR - cannot save the screenshot " + file.string());
    return false;
}

std::optional<Color> Engine::pixelAt(double contentX, double contentY) const {
    const Letterbox lb = computeLetterbox(device_.content, backend_->outputWidth(), backend_->outputHeight());
    // Floored before the cast, so a point just outside the left edge, at -0.4, becomes -1 and not
    // pixel 0. With scale 2 and offset 10, content x 5.3 falls in pixel 20.
    const double px = std::floor(contentX * lb.scale + lb.offsetX);
    const double py = std::floor(contentY * lb.scale + lb.offsetY);
    return backend_->pixel(static_cast<int>(px), static_cast<int>(py));
}

double Engine::renderScale() const {
    return computeLetterbox(device_.content, backend_->outputWidth(), backend_->outputHeight()).scale;
}

// Inverts the letterbox to give the output's edges in content units. Content of 320x480 in an
// 800x960 output has scale 2 and offsetX 80, so the screen runs from -40 to 360 across.
Engine::ScreenEdges Engine::screenEdges() const {
    const Letterbox lb = computeLetterbox(device_.content, backend_->outputWidth(), backend_->outputHeight());
    // A scale of 0 cannot be divided by, so the content area itself is returned.
    if (lb.scale <= 0) return {0, 0, device_.content.width, device_.content.height};
    return {-lb.offsetX / lb.scale, -lb.offsetY / lb.scale, (backend_->outputWidth() - lb.offsetX) / lb.scale,
            (backend_->outputHeight() - lb.offsetY) / lb.scale};
}

int Engine::outputWidth() const {
    return backend_->outputWidth();
}
int Engine::outputHeight() const {
    return backend_->outputHeight();
}

}  // namespace platform
