// The metronome on the real clock: 1,000 ticks at 180 bpm in the window engine (SDL's dummy video
// driver when no display is set), flashing its badge as on a screen. Reports the mean interval
// and the largest distance of any tick from the ideal grid (first tick plus n intervals).
//
// A second run re-arms a plain timer one interval after each tick fired, as a metronome without
// correction would, to show what the engine's late wakes add up to. Each run takes about 5.5
// minutes; pick one with --benchmark_filter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "classes/tempo/TempoWidget.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

constexpr int BPM = 180;
constexpr int INTERVALS = 1000;
constexpr double INTERVAL_MS = 60000.0 / BPM;

using SteadyClock = std::chrono::steady_clock;

std::unique_ptr<platform::Engine> makeWindowEngine() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::setLogQuiet(true);
    platform::EngineOptions options;
    options.backend = platform::BackendKind::Window;
    options.device = "iphone";
    options.windowWidth = 375;
    options.windowHeight = 667;
    return std::make_unique<platform::Engine>(options);
}

void report(benchmark::State& state, const std::vector<SteadyClock::time_point>& ticks) {
    auto ms = [&](std::size_t i) {
        return std::chrono::duration<double, std::milli>(ticks[i] - ticks.front()).count();
    };
    double worst = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i)
        worst = std::max(worst, std::abs(ms(i) - static_cast<double>(i) * INTERVAL_MS));
    const double mean = ms(ticks.size() - 1) / static_cast<double>(ticks.size() - 1);
    state.counters["mean_interval_ms"] = mean;
    state.counters["mean_error_pct"] = 100 * (mean - INTERVAL_MS) / INTERVAL_MS;
    state.counters["max_accumulated_error_ms"] = worst;
    state.counters["ticks"] = static_cast<double>(ticks.size());
}

// Runs the engine until tick() has been called INTERVALS + 1 times; tick() returns the time stamps.
template <class Start>
void runTicks(benchmark::State& state, Start start) {
    std::unique_ptr<platform::Engine> engine;
    try {
        engine = makeWindowEngine();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::vector<SteadyClock::time_point> ticks;
    ticks.reserve(INTERVALS + 1);
    auto onTick = [&] {
        ticks.push_back(SteadyClock::now());
        if (ticks.size() == INTERVALS + 1) engine->requestQuit(0);
    };
    auto keepAlive = start(*engine, onTick);
    engine->run();
    if (ticks.size() < 2) {
        state.SkipWithError("the engine stopped before the ticks");
        return;
    }
    report(state, ticks);
}

void BM_TempoWidget180Bpm(benchmark::State& state) {
    for (auto _ : state) {
        runTicks(state, [](platform::Engine& engine, std::function<void()> onTick) {
            auto widget = std::make_shared<TempoWidget>(TempoWidgetOptions{
                .parent = &engine.stage().root(),
                .bpm = BPM,
                .delay = 1,
                .frameCallback = std::move(onTick),
            });
            widget->start();
            return widget;
        });
    }
}
BENCHMARK(BM_TempoWidget180Bpm)->Iterations(1)->Unit(benchmark::kSecond);

// A timer chain re-armed one interval after each tick ran.
struct PlainChain {
    platform::Engine* engine = nullptr;
    std::function<void()> onTick;
    void tick() {
        onTick();
        engine->timers().after(INTERVAL_MS, [this] { tick(); });
    }
};

void BM_UncorrectedChain180Bpm(benchmark::State& state) {
    for (auto _ : state) {
        runTicks(state, [](platform::Engine& engine, std::function<void()> onTick) {
            auto chain = std::make_shared<PlainChain>(PlainChain{&engine, std::move(onTick)});
            chain->tick();
            return chain;
        });
    }
}
BENCHMARK(BM_UncorrectedChain180Bpm)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
