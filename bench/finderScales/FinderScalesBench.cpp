// The chord finder and the scales screen in one headless process with the app's real assets,
// samples and boards, at 1 pixel per content unit (360 x 640).
//
// ZoneDragEvent: one "moved" touch on a finger marker of the chord finder, dispatched through the
// engine as a finger would: the zone follows, the shape is named from all four zones and the header
// set. "newName" alternates between the rows of frets 3 and 5, so every event changes the title (a
// new fitted text); "sameFret" moves within one fret, where the header is left as it is.
//
// ScalePickerToBoardDrawn: the picker's close handler with a new scale (the scale's notes, places
// and patterns, the history, the subtitle), then the frame whose fade-out completion draws the
// scale, starts its framing and sets the title, then drawing that frame into pixels. The two
// 250 ms fades are left out of the time. Counters split the time into those three parts.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/settings.h"
#include "modules/initialisation.h"
#include "platform/Preferences.h"
#include "platform/headless/Harness.h"
#include "scenes/chordFinder.h"
#include "scenes/scales.h"
#include "scenes/scenes.h"
#include "utils/globals_pickerFooter.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class BenchApp {
public:
    explicit BenchApp(const char* scene) {
        resetApplication();
        settings_globals::applyBuildVariant(settings_globals::BuildVariant::Release);
        harness_ =
            std::make_unique<platform::testing::Harness>(platform::testing::HarnessOptions{.scale = 1});
        if (auto* store = engine().service<platform::Preferences>()) {
            (void)store->setBool("app", "optionAlwaysShowHelp", false);
        }
        registerScenes(engine().scenes());
        startApplication(engine());
        ok_ = waitFor("scenes.title", 20'000);
        GOTO_SCENE(scene);
        ok_ = ok_ && waitFor(scene, 3000);
        harness_->advance(1000);
    }
    ~BenchApp() {
        harness_.reset();
        resetApplication();
    }

    bool ok() const { return ok_; }
    platform::Engine& engine() { return harness_->engine(); }
    platform::testing::Harness& harness() { return *harness_; }
    template <class SceneType>
    SceneType& scene(const char* name) {
        return dynamic_cast<SceneType&>(*engine().scenes().findScene(name));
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

void ZoneDragEvent(benchmark::State& state) {
    BenchApp app("scenes.chordFinder");
    if (!app.ok()) {
        state.SkipWithError("the chord finder did not come up");
        return;
    }
    auto& finder = app.scene<ChordFinderScene>("scenes.chordFinder");
    const bool newName = state.range(0) == 1;
    const double x = finder.board().columnX(4);
    // Column 4 starts on fret 3 (C major); the finger moves to fret 5 and back, or within fret 3.
    const double from = finder.row(3);
    const double to = newName ? finder.row(5) : finder.row(3) + 4;
    app.harness().touch(platform::TouchPhase::Began, x, from);
    bool there = false;
    for (auto _ : state) {
        there = !there;
        app.harness().touch(platform::TouchPhase::Moved, x, there ? to : from);
    }
    // The zone followed the finger: the events reached it.
    const double followed = finder.board().touchZone(4)->y();
    app.harness().touch(platform::TouchPhase::Ended, x, from);
    if (followed != (there ? to : from)) state.SkipWithError("the zone did not follow the finger");
    state.SetLabel(newName ? "newName" : "sameFret");
}
BENCHMARK(ZoneDragEvent)->ArgName("newName")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ScalePickerToBoardDrawn(benchmark::State& state) {
    BenchApp app("scenes.scales");
    if (!app.ok()) {
        state.SkipWithError("the scales screen did not come up");
        return;
    }
    auto& scales = app.scene<ScalesScene>("scenes.scales");
    PickerFooter& picker = scales.picker();
    const double frame = app.engine().frameInterval();
    double handlerMs = 0, drawMs = 0, renderMs = 0;
    int pick = 1;
    for (auto _ : state) {
        // Every key in turn, walking through the scales, so that each close is a new scale.
        const int key = 1 + pick % 12;
        const int scale = 1 + (pick / 12) % 48;
        ++pick;
        const std::vector<platform::PickerValue> values = {{key, ""}, {scale, ""}};

        auto start = Clock::now();
        picker.options.handler(values);
        const double handler = msSince(start);

        app.harness().advance(ScalesScene::BOARD_FADE_MS - frame);
        const std::string before = scales.header().getState().title;
        start = Clock::now();
        for (int frames = 0; scales.header().getState().title == before && frames < 4; ++frames) {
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
        app.harness().advance(ScalesScene::BOARD_FADE_MS + ScalesScene::FRAMING_MS + 2 * frame);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["handler_ms"] = handlerMs / n;
    state.counters["drawFrame_ms"] = drawMs / n;
    state.counters["pixels_ms"] = renderMs / n;
}
BENCHMARK(ScalePickerToBoardDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
