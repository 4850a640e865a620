// The tuner's needle on a held note in background noise: E4 at a steady level with white noise
// 10 dB below it, read window by window as the listener does. Reported as counters (cents): how
// far the raw readings and the needle stray from their median (p95), and how far the needle moves
// from one reading to the next (p95), with the needle's filter and with the plain smoothing the
// listener used before (a 0.35 share, no hold). The loop itself times the whole recording.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "ukecode/theory/PitchDetector.h"
#include "ukecode/theory/TunerReading.h"

namespace {

constexpr double RATE = 48000;
constexpr double E4 = 329.63;

std::vector<float> heldNoteInNoise(double seconds) {
    std::mt19937 random(11);
    const double toneRms = std::sqrt((1 + 0.25 + 1.0 / 9) / 2);
    std::normal_distribution<double> noise(0, toneRms * std::pow(10, -10.0 / 20));
    std::vector<float> samples(static_cast<std::size_t>(seconds * RATE));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        double v = 0;
        for (int h = 1; h <= 3; ++h) v += std::sin(2 * std::numbers::pi * E4 * h * t) / h;
        samples[i] = static_cast<float>(0.2 * (v + noise(random)));
    }
    return samples;
}

double p95(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(0.95 * static_cast<double>(values.size() - 1))];
}

std::vector<double> strayFromMedian(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    std::vector<double> stray;
    for (double v : values) stray.push_back(std::abs(v - median));
    return stray;
}

std::vector<double> steps(const std::vector<double>& values) {
    std::vector<double> moves;
    for (std::size_t i = 1; i < values.size(); ++i) moves.push_back(std::abs(values[i] - values[i - 1]));
    return moves;
}

void needleOnAHeldNoteInNoise(benchmark::State& state) {
    const std::vector<float> recording = heldNoteInNoise(4);
    std::vector<double> raw, needle, plain;
    for (auto _ : state) {
        raw.clear();
        needle.clear();
        plain.clear();
        const auto readings = ukecode::trackPitch(recording, {.sampleRate = RATE}, 512);
        ukecode::NeedleFilter filter;
        double smoothed = 0;
        bool first = true;
        for (const auto& hz : readings) {
            if (!hz) continue;
            const double cents = ukecode::centsBetween(*hz, E4);
            raw.push_back(cents);
            needle.push_back(filter.update(cents));
            smoothed = first ? cents : smoothed + 0.35 * (cents - smoothed);
            first = false;
            plain.push_back(smoothed);
        }
    }
    state.counters["readings"] = static_cast<double>(raw.size());
    state.counters["raw_p95_cents"] = p95(strayFromMedian(raw));
    state.counters["needle_p95_cents"] = p95(strayFromMedian(needle));
    state.counters["needle_step_p95_cents"] = p95(steps(needle));
    state.counters["before_p95_cents"] = p95(strayFromMedian(plain));
    state.counters["before_step_p95_cents"] = p95(steps(plain));
}
BENCHMARK(needleOnAHeldNoteInNoise)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
