// The tuner's pitch detector: the cost of one analysis window, how long after a note starts in
// the input the tuner first shows it, and its readings of the corpus (PitchCorpus.h) scored beside
// the peers' readings of the same corpus when run_peers.sh has made them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <random>
#include <vector>

#include "NoteSynth.h"
#include "PitchCorpus.h"
#include "SynthSettings.h"
#include "ukecode/theory/PitchDetector.h"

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

const std::vector<pitch_corpus::Recording>& corpus() {
    static const std::vector<pitch_corpus::Recording> made = pitch_corpus::makeCorpus();
    return made;
}

void report(benchmark::State& state, const pitch_corpus::Score& s, double usPerWindow) {
    state.counters["worst_pluck_cents"] = s.worstPluckCents;
    state.counters["worst_sine_cents"] = s.worstSineCents;
    state.counters["settled_pluck_cents"] = s.settledPluckCents;
    state.counters["settled_sine_cents"] = s.settledSineCents;
    state.counters["stable_mean_ms"] = s.meanStableMs;
    state.counters["stable_worst_ms"] = s.worstStableMs;
    state.counters["never_stable"] = s.neverStable;
    state.counters["before_note"] = s.beforeNote;
    state.counters["gross"] = s.gross;
    state.counters["us_per_window"] = usPerWindow;
}

// Our detector's raw readings (no tracker) of every window of the corpus; the loop times them all
// in processor time, as the peers' scripts do, so that a loaded machine counts only our share.
void corpusOurs(benchmark::State& state) {
    const auto& recordings = corpus();
    std::vector<pitch_corpus::Readings> readings(recordings.size());
    ukecode::PitchDetector detector({.sampleRate = pitch_corpus::RATE, .windowSize = pitch_corpus::WINDOW});
    std::size_t windows = 0;
    double seconds = 0;
    for (auto _ : state) {
        windows = 0;
        const std::clock_t start = std::clock();
        for (std::size_t r = 0; r < recordings.size(); ++r) {
            const std::span<const float> samples(recordings[r].samples);
            readings[r].clear();
            for (std::size_t at = 0; at + pitch_corpus::WINDOW <= samples.size(); at += pitch_corpus::HOP) {
                const auto reading = detector.analyse(samples.subspan(at, pitch_corpus::WINDOW));
                readings[r].push_back(reading ? std::optional<double>(reading->hz) : std::nullopt);
                ++windows;
            }
        }
        seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    report(state, pitch_corpus::score(recordings, readings),
           seconds * 1e6 / static_cast<double>(windows * state.iterations()));
}
BENCHMARK(corpusOurs)->Unit(benchmark::kMillisecond)->Iterations(3);

// A peer's readings from run_peers.sh: {"peer", "us_per_window", "readings": {name: [hz or null]}}.
void corpusPeer(benchmark::State& state, const std::filesystem::path& file) {
    std::ifstream in(file);
    const nlohmann::json peer = nlohmann::json::parse(in, nullptr, false);
    if (peer.is_discarded() || !peer.contains("readings")) {
        state.SkipWithError(("cannot read " + file.string()).c_str());
        return;
    }
    const auto& recordings = corpus();
    std::vector<pitch_corpus::Readings> readings(recordings.size());
    for (std::size_t r = 0; r < recordings.size(); ++r) {
        const auto found = peer["readings"].find(recordings[r].name);
        if (found == peer["readings"].end()) {
            state.SkipWithError(("no readings of " + recordings[r].name + " in " + file.string()).c_str());
            return;
        }
        for (const auto& value : *found)
            readings[r].push_back(value.is_number() ? std::optional<double>(value.get<double>())
                                                    : std::nullopt);
    }
    pitch_corpus::Score s;
    for (auto _ : state) s = pitch_corpus::score(recordings, readings);
    report(state, s, peer.value("us_per_window", 0.0));
}

// One benchmark for each peer's readings in $STRUMORA_PITCH_PEERS, registered before main runs.
[[maybe_unused]] const bool peersRegistered = [] {
    const char* dir = std::getenv("STRUMORA_PITCH_PEERS");
    if (dir == nullptr) return false;
    std::error_code error;
    std::map<std::string, std::filesystem::path> files;  // in name order
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.path().extension() == ".json") files[entry.path().stem().string()] = entry.path();
    for (const auto& [name, path] : files)
        benchmark::RegisterBenchmark(("corpusPeer/" + name).c_str(), corpusPeer, path)->Iterations(1);
    return true;
}();

}  // namespace
