#pragma once

#include <vector>

#include "data/appState.h"

// What the practice screens report to the practice log without knowing it: the tempos a metronome
// ran at. The log's recorder takes them when a session ends.
namespace practice_activity {

struct Tempos {
    std::vector<int> used;  // in the order they were first used
};

inline void noteTempo(int bpm) {
    auto& used = appPart<Tempos>().used;
    if (bpm > 0 && (used.empty() || used.back() != bpm)) used.push_back(bpm);
}

}  // namespace practice_activity
