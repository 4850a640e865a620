// Listening to strums: the corpus (ListenCorpus.h) read by the onset detector and the strum
// analyser, scored, and the cost of one strum's analysis.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "ListenCorpus.h"
#include "ukecode/theory/ChordNameReader.h"
#include "ukecode/theory/StrumAnalysis.h"
#include "ukecode/theory/StrumStream.h"

namespace {

using listen_corpus::Fault;

// The strums are made on the first call and kept in a static, so the benchmarks below share one
// corpus and the pointers playAlongScore takes into it stay valid. An error is printed but does
// not stop the run; callers test for an empty corpus before using it.
const std::vector<listen_corpus::Strum>& corpus() {
    static const std::vector<listen_corpus::Strum> made = [] {
        std::string error;
        std::vector<listen_corpus::Strum> strums = listen_corpus::makeCorpus(STRUMORA_SYNTH_SETTINGS, error);
        if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
        return strums;
    }();
    return made;
}

// Precondition: strum.chord is a name readChordName can read, because its result is dereferenced
// directly. The octave passed to midiOf drops out in the remainder by 12: MIDI 60 and 72 both give
// 0.
ukecode::ExpectedChord expectedOf(const listen_corpus::Strum& strum) {
    const ukecode::ReadChordName chord = *ukecode::readChordName(strum.chord);
    ukecode::ExpectedChord expected{ukecode::midiOf(chord.root, 4) % 12, chord.type, strum.expectedMidi};
    return expected;
}

// Takes its values by copy, so sorting leaves the caller's order alone. The index is the share of
// the count rounded down: for 10 values, 0.5 picks index 5 and 0.95 picks index 9, the largest.
// The clamp matters at a share of 1, which would index one past the end. No values give 0, so a 0
// in a report can also mean nothing was measured.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

// Every strum of the corpus: its onsets found and the first one read against the chord expected.
void corpusScore(benchmark::State& state) {
    const auto& strums = corpus();
    // Leaving here also keeps n, the divisor of the percentages at the end, from being 0.
    if (strums.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    const ukecode::StrumAnalysisOptions options{.sampleRate = listen_corpus::RATE};
    ukecode::StrumAnalyser analyser(options);
    int verdictRight = 0, faults = 0, named = 0, correct = 0, falseAlarms = 0, missedOnsets = 0,
        extraOnsets = 0;
    int wrongOthers = 0;
    std::vector<double> onsetErrors;
    // Unlike the tallies cleared at the start of each pass, this sum runs on through all passes,
    // which is why ms_per_strum divides by the iteration count too.
    double seconds = 0;
    std::map<std::string, int> wrongByKind;
    for (auto _ : state) {
        verdictRight = faults = named = correct = falseAlarms = missedOnsets = extraOnsets = wrongOthers = 0;
        onsetErrors.clear();
        wrongByKind.clear();
        for (const listen_corpus::Strum& strum : strums) {
            const std::clock_t start = std::clock();
            const std::vector<std::size_t> onsets = ukecode::detectOnsets(strum.samples, options);
            // A strum without an onset still counts in n and so lowers verdict_right_pct, but it
            // skips the tallies below: fault_named_pct and false_alarm_pct cover just the strums
            // that were analysed.
            if (onsets.empty()) {
                ++missedOnsets;
                if (state.range(0)) std::fprintf(stderr, "no onset: %s\n", strum.name.c_str());
                seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
                continue;
            }
            const ukecode::StrumReading reading =
                analyser.analyse(strum.samples, onsets.front(), expectedOf(strum));
            // The clock is read before any scoring, so ms_per_strum holds the processor time of
            // detection and analysis, not of the bookkeeping that follows.
            seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            // The list is not empty here, so this adds 0 or more: three onsets add two extras.
            extraOnsets += static_cast<int>(onsets.size()) - 1;
            // Both positions become double before the subtraction, since an onset found early
            // would wrap around in unsigned arithmetic. At 48000 samples a second, 480 samples
            // either way would give 10 ms.
            onsetErrors.push_back(
                std::abs(static_cast<double>(onsets.front()) - static_cast<double>(strum.onset)) * 1000 /
                listen_corpus::RATE);
            const bool shouldMatch = strum.fault == Fault::None;
            if (reading.match == shouldMatch) {
                ++verdictRight;
            } else {
                // Indexed by the numeric value of Fault, so the names must stay in the order of
                // that enum, and a new fault needs a name here. The name ends up in the counter: a
                // correct strum that was rejected is counted as wrong_none.
                const char* kinds[] = {"none", "muted", "high", "low", "other"};
                ++wrongByKind[kinds[static_cast<int>(strum.fault)]];
                if (state.range(0)) std::fprintf(stderr, "verdict wrong: %s\n", strum.name.c_str());
            }
            // Worked out from the strings, apart from reading.match: a correct strum whose overall
            // verdict is right is still a false alarm if one of its strings is flagged.
            bool anyFlagged = false;
            for (const ukecode::StringReading& s : reading.strings)
                if (s.verdict != ukecode::StringVerdict::Ok) anyFlagged = true;
            if (shouldMatch) {
                ++correct;
                if (anyFlagged) ++falseAlarms;
                if (anyFlagged && state.range(0)) {
                    std::fprintf(stderr, "false alarm: %s:", strum.name.c_str());
                    for (const ukecode::StringReading& s : reading.strings)
                        std::fprintf(stderr, " %d:%s>%s", s.string, ukecode::midiName(s.expectedMidi).c_str(),
                                     s.verdict == ukecode::StringVerdict::Ok
                                         ? "ok"
                                         : ukecode::midiName(s.heardMidi).c_str());
                    std::fprintf(stderr, "\n");
                }
            }
            // faultString counts from 1, hence the - 1 in the lookups below; 0 means that no
            // single string is at fault.
            if (strum.faultString > 0) {
                ++faults;
                const ukecode::StringReading& s =
                    reading.strings[static_cast<std::size_t>(strum.faultString - 1)];
                const int played = strum.playedMidi[static_cast<std::size_t>(strum.faultString - 1)];
                // A muted string has to be reported missing. For any other fault the string must
                // be called wrong and the note heard must be the one played: with 60 expected and
                // 62 played, hearing 61 does not count as named.
                const bool right = strum.fault == Fault::Muted
                                       ? s.verdict == ukecode::StringVerdict::Missing
                                       : s.verdict == ukecode::StringVerdict::Wrong && s.heardMidi == played;
                if (right)
                    ++named;
                else if (state.range(0))
                    std::fprintf(stderr, "fault not named: %s\n", strum.name.c_str());
                // Stops at the first other string flagged, so a strum adds at most 1 and the
                // percentage cannot pass 100.
                for (const ukecode::StringReading& other : reading.strings)
                    if (other.string != strum.faultString && other.verdict != ukecode::StringVerdict::Ok) {
                        ++wrongOthers;
                        break;
                    }
            }
        }
    }
    const double n = static_cast<double>(strums.size());
    state.counters["strums"] = n;
    state.counters["verdict_right_pct"] = 100 * verdictRight / n;
    // The max keeps a corpus without faults from dividing by zero; the result is then 0. The same
    // goes for the correct strums below.
    state.counters["fault_named_pct"] = 100.0 * named / std::max(1, faults);
    state.counters["fault_other_flagged_pct"] = 100.0 * wrongOthers / std::max(1, faults);
    state.counters["false_alarm_pct"] = 100.0 * falseAlarms / std::max(1, correct);
    state.counters["onset_median_ms"] = percentile(onsetErrors, 0.5);
    state.counters["onset_p95_ms"] = percentile(onsetErrors, 0.95);
    state.counters["missed_onsets"] = missedOnsets;
    state.counters["extra_onsets"] = extraOnsets;
    state.counters["ms_per_strum"] = seconds * 1000 / (n * static_cast<double>(state.iterations()));
    for (const auto& [kind, count] : wrongByKind) state.counters["wrong_" + kind] = count;
}
// Arg(1) lists the strums read wrongly.
BENCHMARK(corpusScore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Play-along takes: in each tuning, the correct down strums of the corpus one a beat at 90 bpm
// after a two-beat count-in, each on its beat or 40 ms early or late. Every onset is placed on the
// beat nearest it and read against the chord due there: the offset's error against the strum's
// true shift, and whether each strum was found and heard as its chord.
void playAlongScore(benchmark::State& state) {
    const auto& strums = corpus();
    if (strums.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    const double rate = listen_corpus::RATE, beatMs = 60000.0 / 90;
    constexpr int COUNT_IN = 2;
    const ukecode::StrumAnalysisOptions options{.sampleRate = rate};
    ukecode::StrumAnalyser analyser(options);
    std::vector<double> errors;
    int beats = 0, found = 0, matched = 0, extra = 0;
    for (auto _ : state) {
        errors.clear();
        beats = found = matched = extra = 0;
        for (const char* tuning : {"standard", "low-g", "d-tuning", "baritone"}) {
            std::vector<const listen_corpus::Strum*> take;
            for (const listen_corpus::Strum& strum : strums)
                if (strum.tuning == tuning && strum.fault == Fault::None && !strum.up) take.push_back(&strum);
            // One beat more than the count-in and the strums, to let the last one ring: 10 strums
            // make 13 beats, about 8667 ms.
            std::vector<float> recording(
                static_cast<std::size_t>((COUNT_IN + take.size() + 1) * beatMs / 1000 * rate), 0);
            std::vector<double> shifts;
            for (std::size_t i = 0; i < take.size(); ++i) {
                // The shifts cycle through 0, +40 and -40 ms.
                const double shift = i % 3 == 1 ? 40 : i % 3 == 2 ? -40 : 0;
                shifts.push_back(shift);
                // Strum 1 starts at 3 beats plus 40 ms, which is 2040 ms. The count-in keeps the
                // position positive; the earliest is strum 0 at about 1333 ms.
                const auto at = static_cast<std::size_t>(
                    ((COUNT_IN + static_cast<double>(i)) * beatMs + shift) / 1000 * rate);
                const std::vector<float>& samples = take[i]->samples;
                // Copying begins at the strum's own onset, so what precedes it is dropped and the
                // true onset falls exactly on the planned sample. Samples are added, not assigned,
                // because a strum still ringing overlaps the next one. What would run past the end
                // of the recording is cut off.
                for (std::size_t k = take[i]->onset;
                     k < samples.size() && at + k - take[i]->onset < recording.size(); ++k)
                    recording[at + k - take[i]->onset] += samples[k];
            }
            std::vector<bool> heard(take.size(), false);
            for (std::size_t onset : ukecode::detectOnsets(recording, options)) {
                const double ms = static_cast<double>(onset) * 1000 / rate;
                // An onset at 2040 ms is 3.06 beats, rounds to 3 and becomes beat 1 after the
                // count-in. A shift of 40 ms is far below half a beat (333 ms), so it cannot move
                // a strum to its neighbour. The type is signed because an onset during the
                // count-in gives a negative beat.
                const long beat = std::lround(ms / beatMs) - COUNT_IN;
                // A second onset on a beat already heard is an extra too, so found never exceeds
                // the number of strums.
                if (beat < 0 || beat >= static_cast<long>(take.size()) ||
                    heard[static_cast<std::size_t>(beat)]) {
                    ++extra;
                    continue;
                }
                const auto i = static_cast<std::size_t>(beat);
                heard[i] = true;
                ++found;
                // The planted shift is taken off the measured offset: for strum 1, an onset found
                // at 2045 ms is 45 ms after its beat, 40 of them intended, so the error is 5 ms.
                errors.push_back(std::abs(ms - (static_cast<double>(beat + COUNT_IN) * beatMs) - shifts[i]));
                matched += analyser.analyse(recording, onset, expectedOf(*take[i])).match;
            }
            beats += static_cast<int>(take.size());
        }
    }
    state.counters["beats"] = beats;
    state.counters["found_pct"] = 100.0 * found / std::max(1, beats);
    state.counters["extra_onsets"] = extra;
    // Divided by the strums found, not by all beats, so a missed strum lowers found_pct alone.
    state.counters["chord_right_pct"] = 100.0 * matched / std::max(1, found);
    state.counters["offset_error_median_ms"] = percentile(errors, 0.5);
    state.counters["offset_error_p95_ms"] = percentile(errors, 0.95);
}
BENCHMARK(playAlongScore)->Unit(benchmark::kMillisecond)->Iterations(1);

// One second around one strum: its onset found and the strum read.
void analyseOneStrum(benchmark::State& state) {
    const auto& strums = corpus();
    if (strums.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    const listen_corpus::Strum& strum = strums.front();
    const ukecode::StrumAnalysisOptions options{.sampleRate = listen_corpus::RATE};
    ukecode::StrumAnalyser analyser(options);
    // Built before the loop to keep the reading of the chord name out of the time.
    const ukecode::ExpectedChord expected = expectedOf(strum);
    for (auto _ : state) {
        // If no onset is found, the analysis runs from sample 0, so an iteration still includes
        // one analysis.
        const std::vector<std::size_t> onsets = ukecode::detectOnsets(strum.samples, options);
        benchmark::DoNotOptimize(
            analyser.analyse(strum.samples, onsets.empty() ? 0 : onsets.front(), expected));
    }
}
BENCHMARK(analyseOneStrum)->Unit(benchmark::kMillisecond);

// The strum heard as a microphone gives it, 512 samples at a time (a frame's worth): the time per
// block, which the main loop spends on listening; most blocks only store, one in about four
// searches the last second for onsets, and one reads the strum.
void streamOneStrum(benchmark::State& state) {
    const auto& strums = corpus();
    if (strums.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    const listen_corpus::Strum& strum = strums.front();
    constexpr std::size_t BLOCK = 512;
    int read = 0;
    std::int64_t blocks = 0;
    for (auto _ : state) {
        // A new stream for each pass, so nothing heard in the last pass carries over; making it is
        // part of the measured time.
        ukecode::StrumStream stream({.sampleRate = listen_corpus::RATE});
        stream.setExpected(expectedOf(strum));
        const std::span<const float> all(strum.samples);
        // The last block may be short: 1200 samples are fed as 512, 512 and 176. Both blocks and
        // read add up over all passes, and the counters below do the averaging.
        for (std::size_t at = 0; at < all.size(); at += BLOCK, ++blocks)
            read += static_cast<int>(stream.add(all.subspan(at, std::min(BLOCK, all.size() - at))).size());
    }
    state.SetItemsProcessed(blocks);
    state.counters["strums_read"] = benchmark::Counter(read, benchmark::Counter::kAvgIterations);
    // Seconds per block, shown in the benchmark's own units.
    state.counters["per_block"] = benchmark::Counter(
        static_cast<double>(blocks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(streamOneStrum)->Unit(benchmark::kMillisecond);

}  // namespace
