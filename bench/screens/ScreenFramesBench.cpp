// One frame of every screen in one headless process with the app's real assets, at the default
// phone's size (1080 x 1920) and the tablet's (1536 x 2048), at rest and, on the screens that play,
// while they play (the play button pressed again whenever it shows).
//
// Each iteration is one frame pass (timers, tweens, listeners) and the frame drawn into pixels by
// SDL's software renderer. The frame is drawn even when nothing changed (a window skips it then),
// so the figure at rest is the cost of a full redraw. Counters: the median and 95th percentile of
// the whole frame, and the median of the drawing alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreenBench.h"
#include "ScreenList.h"

namespace {

using screen_bench::BenchApp;
using screen_bench::Clock;
using screen_bench::msSince;

using screen_bench::SCREENS;

constexpr int SCREEN_COUNT = static_cast<int>(SCREENS.size());

constexpr const char* DEVICES[] = {"android", "ipad"};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void ScreenFrame(benchmark::State& state) {
    const screen_bench::Screen& screen = SCREENS[static_cast<std::size_t>(state.range(0))];
    const bool playing = state.range(2) == 1;
    if (playing && !screen.plays) {
        state.SkipWithError("the screen does not play");
        return;
    }
    const std::string device = DEVICES[state.range(1)];
    // Two seconds on the screen first, so that its entrance and first-run animations are over.
    BenchApp app(screen.scene, device, 2000);
    if (!app.ok()) {
        state.SkipWithError("the screen did not come up");
        return;
    }
    std::vector<double> frames, pixels;
    for (auto _ : state) {
        if (playing && app.harness().find("play")) app.harness().tap("play");
        auto start = Clock::now();
        app.engine().advanceFrame();
        const double pass = msSince(start);
        start = Clock::now();
        app.engine().renderFrame();
        const double render = msSince(start);
        state.SetIterationTime((pass + render) / 1000);
        frames.push_back(pass + render);
        pixels.push_back(render);
    }
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.counters["pixels_median_ms"] = percentile(pixels, 0.5);
    state.SetLabel(std::string(screen.scene + 7) + " " + device + (playing ? " playing" : " at rest"));
}

void screenArgs(benchmark::internal::Benchmark* b) {
    for (int device = 0; device < 2; ++device) {
        for (int i = 0; i < SCREEN_COUNT; ++i) {
            b->Args({i, device, 0});
            if (SCREENS[static_cast<std::size_t>(i)].plays) b->Args({i, device, 1});
        }
    }
}
BENCHMARK(ScreenFrame)
    ->ArgNames({"screen", "device", "playing"})
    ->Apply(screenArgs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace
