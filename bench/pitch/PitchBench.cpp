// The tuner's pitch detector: the cost of one analysis window, and how long after a note starts
// in the input the tuner first shows it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "NoteSynth.h"
#include "SynthSettings.h"
#include "ukecode/PitchDetector.h"

namespace {

// One 2,048-sample window of a string in noise at 48 kHz, the capture rate of most devices.
void analyseOneWindow(benchmark::State& state) {
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 0.01);
    std::vector<float> window(2048);
    for (std::size_t i = 0; i < window.size(); ++i)
        window[i] = static_cast<float>(
            0.4 * std::sin(2 * std::numbers::pi * 392 * static_cast<double>(i) / 48000) + noise(random));
    ukecode::PitchDetector detector({.sampleRate = 48000});
    for (auto _ : state) benchmark::DoNotOptimize(detector.analyse(window));
}
BENCHMARK(analyseOneWindow)->Unit(benchmark::kMicrosecond);

// Half a second of silence, then a plucked note: the time from the note's first sample to the end
// of the first window whose reading is shown, over the notes of the four open strings and a few
// fretted ones. Reported as counters (ms); the loop itself times a whole recording.
void onsetToStableReading(benchmark::State& state) {
    const synth::SettingsResult loaded = synth::loadSynthSettings(STRUMORA_SYNTH_SETTINGS);
    if (!loaded.settings) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    const double rate = synth::SAMPLE_RATE;
    const int hop = 512, window = 2048;
    const auto onset = static_cast<std::size_t>(rate / 2);
    std::vector<std::vector<float>> recordings;
    for (int midi : {67, 60, 64, 69, 62, 72, 76, 81}) {
        const std::vector<double> note = synth::renderNote(midi, *loaded.settings);
        std::vector<float> recording(onset, 0.0f);
        recording.insert(recording.end(), note.begin(), note.end());
        recordings.push_back(std::move(recording));
    }
    double worst = 0, total = 0;
    for (auto _ : state) {
        worst = total = 0;
        for (const std::vector<float>& recording : recordings) {
            const auto readings = ukecode::trackPitch(recording, {.sampleRate = rate}, hop);
            for (std::size_t i = 0; i < readings.size(); ++i) {
                if (!readings[i]) continue;
                const double ms =
                    (static_cast<double>(i * hop + window) - static_cast<double>(onset)) * 1000 / rate;
                worst = std::max(worst, ms);
                total += ms;
                break;
            }
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = total / static_cast<double>(recordings.size());
}
BENCHMARK(onsetToStableReading)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
