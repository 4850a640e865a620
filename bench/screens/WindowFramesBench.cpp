// Frames of the screens that play, while they play, in a real window: the app as the binary runs it
// (SDL's accelerated renderer, real clock, sound through SDL), at the phone's (1080 x 1920) and the
// tablet's (1536 x 2048) size in window pixels. Needs a display (Xvfb) and an audio driver (for
// example SDL_AUDIODRIVER=dummy); skipped without a display. SDL_RENDER_DRIVER picks the renderer
// (opengl, opengles2, software); bench/screens/window_frames.sh runs it under Xvfb with Mesa's
// software GL driver, on a quiet machine and with a busy loop on every core.
//
// Each iteration is one frame shown: the loop's steps until the next present, of which the step that
// drew and presented it is timed (the frame pass, the drawing and the present, which under a
// software GL driver is where the pixels are made). The play button is pressed again whenever it
// shows. Counters: the median and 95th percentile of the frame, and the frames drawn per second of
// wall time (at most 60).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ScreenList.h"
#include "data/settings.h"
#include "modules/shell/initialisation.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/ObjectFinder.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"
#include "platform/Services.h"
#include "scenes/scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

struct Size {
    const char* device;
    int width, height;
};
constexpr Size SIZES[] = {{"android", 1080, 1920}, {"ipad", 1536, 2048}};

// The app in a window of its own data folder, brought to one screen.
class WindowApp {
public:
    WindowApp(const char* scene, const Size& size) {
        data_ =
            std::filesystem::temp_directory_path() / ("strumora-window-frames-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        platform::setLogQuiet(true);
        platform::setDataRoot(data_);
        platform::setResourceRoot(STRUMORA_RESOURCE_DIR);
        resetApplication();
        settings_globals::applyBuildVariant(settings_globals::BuildVariant::Release);
        engine_ = std::make_unique<platform::Engine>(
            platform::EngineOptions{.backend = platform::BackendKind::Window,
                                    .device = size.device,
                                    .windowWidth = size.width,
                                    .windowHeight = size.height});
        platform::installServices(*engine_, {});
        if (auto* store = engine_->service<platform::Preferences>())
            (void)store->setBool("app", "optionAlwaysShowHelp", false);
        registerScenes(engine_->scenes());
        startApplication(*engine_);
        ok_ = runUntil([&] { return shown("scenes.title"); }, 20'000);
        GOTO_SCENE(scene);
        ok_ = ok_ && runUntil([&] { return shown(scene); }, 5'000);
        // Its entrance and first-run animations are over.
        (void)runUntil([] { return false; }, 2'000);
    }
    ~WindowApp() {
        engine_.reset();
        resetApplication();
        platform::resetDataRootToDefault();
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    bool ok() const { return ok_; }
    platform::Engine& engine() { return *engine_; }

    void tapIfShown(std::string_view id) {
        if (auto object = platform::findShownObject(*engine_, id)) {
            const platform::Point p = object->contentBounds().center();
            engine_->injectTouch(platform::TouchPhase::Began, p.x, p.y);
            engine_->injectTouch(platform::TouchPhase::Ended, p.x, p.y);
        }
    }

    // Steps the loop until the next frame is presented; the time of the step that presented it, or
    // a negative number when none was within maxMs.
    double nextFrame(double maxMs) {
        const std::uint64_t before = engine_->presentedFrames();
        const auto end = Clock::now() + std::chrono::duration<double, std::milli>(maxMs);
        while (Clock::now() < end) {
            const auto start = Clock::now();
            engine_->step();
            const double ms = msSince(start);
            if (engine_->presentedFrames() != before) return ms;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return -1;
    }

private:
    bool shown(const char* scene) {
        return !engine_->scenes().isTransitioning() && engine_->scenes().currentSceneName() == scene;
    }
    template <class Done>
    bool runUntil(Done done, double maxMs) {
        const auto end = Clock::now() + std::chrono::duration<double, std::milli>(maxMs);
        while (!done()) {
            if (Clock::now() >= end) return false;
            engine_->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::filesystem::path data_;
    std::unique_ptr<platform::Engine> engine_;
    bool ok_ = false;
};

std::vector<const screen_bench::Screen*> playingScreens() {
    std::vector<const screen_bench::Screen*> out;
    for (const screen_bench::Screen& s : screen_bench::SCREENS) {
        if (s.plays) out.push_back(&s);
    }
    return out;
}

void WindowFramePlaying(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display for a window (run under Xvfb)");
        return;
    }
    const screen_bench::Screen& screen = *playingScreens()[static_cast<std::size_t>(state.range(0))];
    WindowApp app(screen.scene, SIZES[state.range(1)]);
    if (!app.ok()) {
        state.SkipWithError("the screen did not come up");
        return;
    }
    std::vector<double> frames;
    const auto start = Clock::now();
    for (auto _ : state) {
        app.tapIfShown("play");
        const double ms = app.nextFrame(3'000);
        if (ms < 0) {
            state.SkipWithError("no frame was drawn while playing");
            return;
        }
        state.SetIterationTime(ms / 1000);
        frames.push_back(ms);
    }
    state.SetLabel(std::string(screen.scene) + " " + SIZES[state.range(1)].device);
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.counters["fps"] = static_cast<double>(frames.size()) / (msSince(start) / 1000);
}
BENCHMARK(WindowFramePlaying)
    ->ArgNames({"screen", "size"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(playingScreens().size()) - 1, 1), {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace
