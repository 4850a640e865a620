// Laying out long texts with the real font at an alert's wrap width: prose of words and spaces,
// and one run of letters with no space to break at (the worst case for wrapping).
#include <benchmark/benchmark.h>

#include <string>

#include "Prose.h"
#include "platform/Log.h"
#include "platform/Text.h"

using namespace platform;

namespace {

constexpr double WRAP_WIDTH = 240;  // content units, the message width of an alert
constexpr double FONT_SIZE = 15;

void layOut(benchmark::State& state, const std::string& text) {
    setLogQuiet(true);
    for (auto _ : state) {
        Text t(TextOptions{.text = text, .fontSize = FONT_SIZE, .width = WRAP_WIDTH});
        benchmark::DoNotOptimize(t.lines().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_LayOutProse(benchmark::State& state) {
    layOut(state, prose(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_LayOutProse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_LayOutUnbrokenRun(benchmark::State& state) {
    layOut(state, std::string(static_cast<std::size_t>(state.range(0)), 'x'));
}
BENCHMARK(BM_LayOutUnbrokenRun)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
