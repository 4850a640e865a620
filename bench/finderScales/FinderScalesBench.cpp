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

#include "ScreenBench.h"
#include "scenes/chordFinder.h"
#include "scenes/scales.h"

namespace {

using screen_bench::BenchApp;

// Both screens are left a second to settle after they come up.
constexpr double SETTLE_MS = 1000;

void ZoneDragEvent(benchmark::State& state) {
    BenchApp app("scenes.chordFinder", 1, SETTLE_MS);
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
    BenchApp app("scenes.scales", 1, SETTLE_MS);
    if (!app.ok()) {
        state.SkipWithError("the scales screen did not come up");
        return;
    }
    auto& scales = app.scene<ScalesScene>("scenes.scales");
    screen_bench::pickerCloseToBoardDrawn(state, app, scales.picker(), scales.header(),
                                          {.firstPick = 1,
                                           .secondCount = 48,
                                           .fadeMs = ScalesScene::BOARD_FADE_MS,
                                           .afterFadeInMs = ScalesScene::FRAMING_MS});
}
BENCHMARK(ScalePickerToBoardDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
