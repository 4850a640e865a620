// The chord library in one headless process with the app's real assets, samples and board.
//
// PickerCloseToBoardDrawn: the picker's close handler with a new chord (the search of every
// fingering, the pattern, counter and history), then the frame whose fade-out completion draws the
// pattern, centres the board and sets the title, then drawing that frame into pixels. The two
// 250 ms fades are left out of the time. Counters split the time into those three parts.
//
// Frame: one frame pass (timers, tweens, listeners) and one frame drawn into pixels, at rest and
// while a chord plays (flashes and plucks animating). A window draws a frame only when something
// changed, so a frame at rest costs the pass alone there.
//
// Pixels come from the headless software renderer, at 1 pixel per content unit (360 x 640) and at
// the default device's 3 (1080 x 1920): an upper bound for a window that draws with the GPU.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/settings.h"
#include "modules/initialisation.h"
#include "platform/Preferences.h"
#include "platform/headless/Harness.h"
#include "scenes/chordLibrary.h"
#include "scenes/scenes.h"
#include "utils/globals_pickerFooter.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class BenchApp {
public:
    explicit BenchApp(double pixelsPerUnit) {
        resetApplication();
        settings_globals::applyBuildVariant(settings_globals::BuildVariant::Release);
        harness_ = std::make_unique<platform::testing::Harness>(
            platform::testing::HarnessOptions{.scale = pixelsPerUnit});
        if (auto* store = engine().service<platform::Preferences>()) {
            (void)store->setBool("app", "optionAlwaysShowHelp", false);
        }
        registerScenes(engine().scenes());
        startApplication(engine());
        ok_ = waitFor("scenes.title", 20'000);
        GOTO_SCENE("scenes.chordLibrary");
        ok_ = ok_ && waitFor("scenes.chordLibrary", 3000);
    }
    ~BenchApp() {
        harness_.reset();
        resetApplication();
    }

    bool ok() const { return ok_; }
    platform::Engine& engine() { return harness_->engine(); }
    platform::testing::Harness& harness() { return *harness_; }
    ChordLibraryScene& library() {
        return dynamic_cast<ChordLibraryScene&>(*engine().scenes().findScene("scenes.chordLibrary"));
    }

private:
    bool waitFor(const char* scene, double maxMs) {
        return harness_->advanceUntil(
            [&] {
                return !engine().scenes().isTransitioning() && engine().scenes().currentSceneName() == scene;
            },
            maxMs);
    }
    std::unique_ptr<platform::testing::Harness> harness_;
    bool ok_ = false;
};

void PickerCloseToBoardDrawn(benchmark::State& state) {
    BenchApp app(static_cast<double>(state.range(0)));
    if (!app.ok()) {
        state.SkipWithError("the chord library did not come up");
        return;
    }
    ChordLibraryScene& library = app.library();
    PickerFooter& picker = library.picker();
    const double frame = app.engine().frameInterval();
    double handlerMs = 0, drawMs = 0, renderMs = 0;
    int pick = 0;
    for (auto _ : state) {
        // Every key in turn, walking through the chord types, so that each close is a new chord.
        const int key = 1 + pick % 12;
        const int type = 1 + (pick / 12) % 29;
        ++pick;
        const std::vector<platform::PickerValue> values = {{key, ""}, {type, ""}};

        auto start = Clock::now();
        picker.options.handler(values);
        const double handler = msSince(start);

        app.harness().advance(ChordLibraryScene::BOARD_FADE_MS - frame);
        const std::string before = library.header().getState().title;
        start = Clock::now();
        for (int frames = 0; library.header().getState().title == before && frames < 4; ++frames) {
            app.engine().advanceFrame();
        }
        const double draw = msSince(start);
        start = Clock::now();
        app.engine().renderFrame();
        const double render = msSince(start);

        state.SetIterationTime((handler + draw + render) / 1000);
        handlerMs += handler;
        drawMs += draw;
        renderMs += render;
        app.harness().advance(ChordLibraryScene::BOARD_FADE_MS + 2 * frame);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["handler_ms"] = handlerMs / n;
    state.counters["drawFrame_ms"] = drawMs / n;
    state.counters["pixels_ms"] = renderMs / n;
}
BENCHMARK(PickerCloseToBoardDrawn)
    ->ArgName("pixelsPerUnit")
    ->Arg(1)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

void Frame(benchmark::State& state) {
    BenchApp app(static_cast<double>(state.range(0)));
    if (!app.ok()) {
        state.SkipWithError("the chord library did not come up");
        return;
    }
    const bool playing = state.range(1) == 1;
    ChordLibraryScene& library = app.library();
    double passMs = 0, renderMs = 0;
    for (auto _ : state) {
        if (playing && !library.board().isPlayingAChord()) library.play();
        auto start = Clock::now();
        app.engine().advanceFrame();
        const double pass = msSince(start);
        start = Clock::now();
        app.engine().renderFrame();
        const double render = msSince(start);
        state.SetIterationTime((pass + render) / 1000);
        passMs += pass;
        renderMs += render;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pass_ms"] = passMs / n;
    state.counters["pixels_ms"] = renderMs / n;
    state.SetLabel(playing ? "while a chord plays" : "at rest");
}
BENCHMARK(Frame)
    ->ArgNames({"pixelsPerUnit", "playing"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({3, 0})
    ->Args({3, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
