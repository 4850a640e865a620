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

#include "ScreenBench.h"
#include "scenes/chordLibrary.h"

namespace {

using screen_bench::BenchApp;
using screen_bench::Clock;
using screen_bench::msSince;

constexpr const char* SCENE = "scenes.chordLibrary";

void PickerCloseToBoardDrawn(benchmark::State& state) {
    BenchApp app(SCENE, static_cast<double>(state.range(0)));
    if (!app.ok()) {
        state.SkipWithError("the chord library did not come up");
        return;
    }
    ChordLibraryScene& library = app.scene<ChordLibraryScene>(SCENE);
    screen_bench::pickerCloseToBoardDrawn(
        state, app, library.picker(), library.header(),
        {.firstPick = 0, .secondCount = 29, .fadeMs = ChordLibraryScene::BOARD_FADE_MS});
}
BENCHMARK(PickerCloseToBoardDrawn)
    ->ArgName("pixelsPerUnit")
    ->Arg(1)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

void Frame(benchmark::State& state) {
    BenchApp app(SCENE, static_cast<double>(state.range(0)));
    if (!app.ok()) {
        state.SkipWithError("the chord library did not come up");
        return;
    }
    const bool playing = state.range(1) == 1;
    ChordLibraryScene& library = app.scene<ChordLibraryScene>(SCENE);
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
