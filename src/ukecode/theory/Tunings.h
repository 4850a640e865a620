#pragma once

// The tunings the instrument can be set to, by name, and the range of the capo.

#include <array>
#include <optional>
#include <string_view>

#include "ukecode/theory/MusicFunctions.h"

namespace ukecode {

struct TuningSpec {
    std::string_view name;                    // the name used in settings and on the command line: "low-g"
    std::string_view displayName;             // shown to the user: "Low G (G3 C4 E4 A4)"
    Tuning openNotes;                         // sharp names, string 1 first
    std::array<int, NUM_STRINGS> keyNumbers;  // 1 = C ... 12 = B, of each open note
    std::array<int, NUM_STRINGS> octaves;     // of each open note

    friend bool operator==(const TuningSpec&, const TuningSpec&) = default;
};

// The standard re-entrant tuning comes first and is the default.
inline constexpr std::array<TuningSpec, 4> TUNINGS = {{
    {"standard", "Standard (G4 C4 E4 A4)", {"G", "C", "E", "A"}, {8, 1, 5, 10}, {4, 4, 4, 4}},
    {"low-g", "Low G (G3 C4 E4 A4)", {"G", "C", "E", "A"}, {8, 1, 5, 10}, {3, 4, 4, 4}},
    {"d-tuning", "D tuning (A4 D4 F#4 B4)", {"A", "D", "F#", "B"}, {10, 3, 7, 12}, {4, 4, 4, 4}},
    {"baritone", "Baritone (D3 G3 B3 E4)", {"D", "G", "B", "E"}, {3, 8, 12, 5}, {3, 3, 3, 4}},
}};

inline constexpr const TuningSpec& STANDARD_TUNING = TUNINGS[0];

// The tuning of that name, or none.
constexpr std::optional<TuningSpec> findTuning(std::string_view name) {
    for (const TuningSpec& spec : TUNINGS)
        if (spec.name == name) return spec;
    return std::nullopt;
}

// A capo sits on one of frets 1 to MAX_CAPO; 0 is no capo.
inline constexpr int MAX_CAPO = 7;

constexpr bool isCapoFret(int fret) {
    return fret >= 0 && fret <= MAX_CAPO;
}

}  // namespace ukecode
