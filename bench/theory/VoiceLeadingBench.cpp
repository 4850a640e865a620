#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ukecode/theory/Uke.h"
#include "ukecode/theory/VoiceLeading.h"

namespace {

// The fingering lists of a 16-bar blues with a turnaround in G, frets 0 to 12.
std::vector<std::vector<ukecode::FretsByColumn>> sixteenChords() {
    ukecode::Uke uke;
    const std::vector<std::string> numerals = {"I7",  "IV7", "I7", "I7",  "IV7", "IV7", "I7", "vi7",
                                               "ii7", "V7",  "I7", "vi7", "ii7", "V7",  "I7", "V7"};
    std::vector<std::vector<ukecode::FretsByColumn>> lists;
    for (const ukecode::ProgressionChord& chord : uke.generateChordProgression("G", numerals)) {
        std::vector<ukecode::FretsByColumn> frets;
        for (const ukecode::FingeringRecord& record : uke.fingeringsOf(chord.root, chord.type))
            frets.push_back(record.frets);
        lists.push_back(std::move(frets));
    }
    return lists;
}

// The exact least-movement loop of 16 chords, as the progressions screen computes it on a change.
void voiceLeadSixteenChords(benchmark::State& state) {
    const std::vector<std::vector<ukecode::FretsByColumn>> lists = sixteenChords();
    std::size_t fingerings = 0;
    for (const auto& list : lists) fingerings += list.size();
    for (auto _ : state) benchmark::DoNotOptimize(ukecode::leadVoices(lists));
    state.counters["fingerings"] = static_cast<double>(fingerings);
}
BENCHMARK(voiceLeadSixteenChords)->Unit(benchmark::kMicrosecond);

}  // namespace
