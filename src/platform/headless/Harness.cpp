/*
 * Runs an engine without a window for tests, on folders of its own and on time that passes only
 * when a test advances it. The constructor settles logging, the data folder and both roots before
 * it builds the engine, then installs the services; the destructor undoes this from the engine
 * outwards. Input helpers all end in the engine's inject calls, and the compound ones, such as a
 * double tap or a drag, advance time between their touches, so timers and frames run in the middle
 * of a gesture.
 */
#include "platform/headless/Harness.h"

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <system_error>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/ObjectFinder.h"
#include "platform/Services.h"

namespace platform::testing {

namespace {

std::filesystem::path freshTemporaryFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The process id keeps parallel test runs apart, and the counter separates two calls that read
    // the same clock value.
    auto dir =
        std::filesystem::temp_directory_path() / ("strumora-test-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

Harness::Harness(HarnessOptions options) {
    setLogQuiet(options.quietLog);
    if (options.dataDir.empty()) {
        dataDir_ = freshTemporaryFolder();
        ownsDataDir_ = true;
    } else {
        dataDir_ = options.dataDir;
        std::filesystem::create_directories(dataDir_);
    }
    setDataRoot(dataDir_);
    setResourceRoot(options.resourceDir.empty() ? std::filesystem::path(STRUMORA_RESOURCE_DIR)
                                                : options.resourceDir);
    EngineOptions eo;
    eo.backend = BackendKind::Headless;
    eo.device = options.device;
    eo.headlessScale = options.scale;
    eo.headlessWidth = options.outputWidth;
    eo.headlessHeight = options.outputHeight;
    engine_ = std::make_unique<Engine>(eo);
    installServices(*engine_, {});
}

Harness::~Harness() {
    // The engine goes first, while the data root still points at the folder it ran on; only then
    // is that folder deleted.
    engine_.reset();
    resetDataRootToDefault();
    if (ownsDataDir_) {
        // With an error code, remove_all reports a failure there instead of throwing, which would
        // end the program from inside a destructor. A folder the caller passed in is kept.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Harness::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_->advanceFrame();
}

bool Harness::advanceUntil(const std::function<bool()>& done, double maxMs) {
    // The condition is tested before the time, so one that already holds costs no frame, and one
    // that comes true on the last frame still counts. With maxMs 0 it is tested once.
    const double end = now() + maxMs;
    while (!done()) {
        if (now() >= end) return false;
        engine_->advanceFrame();
    }
    return true;
}

std::shared_ptr<DisplayObject> Harness::find(std::string_view id) {
    return findShownObject(*engine_, id);
}

bool Harness::tap(std::string_view id) {
    auto obj = find(id);
    if (!obj) {
        log("harness: no object with id " + std::string(id) + " is shown");
        return false;
    }
    // The result tells only that the object was found; what the touches return is dropped.
    const Point p = obj->contentBounds().center();
    tapAt(p.x, p.y);
    return true;
}

void Harness::tapAt(double x, double y, int numTaps) {
    for (int i = 0; i < numTaps; ++i) {
        // The pause falls between taps only: three taps take 100 ms.
        if (i > 0) advance(50);
        touch(TouchPhase::Began, x, y);
        touch(TouchPhase::Ended, x, y);
    }
}

bool Harness::touch(TouchPhase phase, double x, double y, std::int64_t id) {
    return engine_->injectTouch(phase, x, y, id);
}

void Harness::drag(double x0, double y0, double x1, double y1, double durationMs, int steps,
                   std::int64_t id) {
    // Zero or negative steps become one, which keeps the divisions below valid. With 200 ms and 10
    // steps a move comes every 20 ms, the third at 0.3 of the way; the last is at the end point,
    // and the release follows with no time between.
    steps = std::max(1, steps);
    touch(TouchPhase::Began, x0, y0, id);
    for (int i = 1; i <= steps; ++i) {
        advance(durationMs / steps);
        const double f = static_cast<double>(i) / steps;
        touch(TouchPhase::Moved, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, id);
    }
    touch(TouchPhase::Ended, x1, y1, id);
}

bool Harness::key(std::string_view keyName, KeyPhase phase) {
    return engine_->injectKey(keyName, phase);
}

void Harness::pressKey(std::string_view keyName) {
    key(keyName, KeyPhase::Down);
    key(keyName, KeyPhase::Up);
}

bool Harness::typeText(std::string_view text) {
    return engine_->injectText(text);
}

bool Harness::screenshot(const std::filesystem::path& file) {
    return engine_->saveScreenshot(file);
}

std::optional<Color> Harness::pixelAt(double x, double y) {
    // Drawing first makes the pixel show changes made since the last frame, without advancing
    // time.
    engine_->renderFrame();
    return engine_->pixelAt(x, y);
}

}  // namespace platform::testing
