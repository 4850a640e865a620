#include <benchmark/benchmark.h>

#include "ukecode/theory/MusicFunctions.h"
#include "ukecode/theory/Uke.h"

using ukecode::MusicFunctions;

namespace {

// The whole chord book: every root and type with frets 0 to 12 (348 searches per iteration).
void fullChordTable(benchmark::State& state) {
    const ukecode::Tuning tuning = {"G", "C", "E", "A"};
    for (auto _ : state) {
        std::size_t records = 0;
        for (std::string_view root : MusicFunctions::NOTES)
            for (std::string_view type : MusicFunctions::INTERVALSBYTYPE_SORTED)
                records += MusicFunctions::getAllPositionsFromChord(tuning, root, type, 0, 12).size();
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(fullChordTable)->Unit(benchmark::kMicrosecond);

// The same book through the instrument model, as the chord library screen asks for it.
void fullChordTableThroughUke(benchmark::State& state) {
    ukecode::Uke uke;
    for (auto _ : state) {
        int records = 0;
        for (int key = 1; key <= 12; ++key)
            for (int type = 1; type <= 29; ++type) records += uke.setChord(key, type);
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(fullChordTableThroughUke)->Unit(benchmark::kMicrosecond);

// Naming every shape of frets 0 to 12 on four strings (28,561 calls per iteration).
void nameEveryShape(benchmark::State& state) {
    const ukecode::Uke uke;
    for (auto _ : state) {
        std::size_t names = 0;
        for (int a = 0; a <= 12; ++a)
            for (int b = 0; b <= 12; ++b)
                for (int c = 0; c <= 12; ++c)
                    for (int d = 0; d <= 12; ++d) {
                        const auto found = uke.findChord({a, b, c, d});
                        names += found ? found->size() : 0;
                    }
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(nameEveryShape)->Unit(benchmark::kMillisecond);

// setScale for every key and scale (576 calls per iteration).
void setEveryScale(benchmark::State& state) {
    ukecode::Uke uke;
    for (auto _ : state) {
        int patterns = 0;
        for (int key = 1; key <= 12; ++key)
            for (int scale = 1; scale <= 48; ++scale) patterns += uke.setScale(key, scale);
        benchmark::DoNotOptimize(patterns);
    }
}
BENCHMARK(setEveryScale)->Unit(benchmark::kMicrosecond);

}  // namespace
