#pragma once

// The fixed music vocabulary: note names, interval codes, chord types and scales. Every table is
// written once here; the lists that pickers show are derived from these tables at compile time.

#include <array>
#include <cstddef>
#include <string_view>

#include "ukecode/theory/FixedList.h"

namespace ukecode::music_tables {

inline constexpr int NUM_STRINGS = 4;
// Highest fret looked at on any string (fret 0 is the open string).
inline constexpr int MAX_FRETS = 17;
// A fingering is playable when its highest fret minus its lowest non-zero fret is below this.
inline constexpr int FRET_SPAN_LIMIT = 5;
// Semitones in an octave.
inline constexpr int OCTAVE = 12;

// Sharp names only, no octave, A first.
inline constexpr std::array<std::string_view, OCTAVE> NOTES = {"A",  "A#", "B", "C",  "C#", "D",
                                                               "D#", "E",  "F", "F#", "G",  "G#"};

// NOTES three times in a row, so that moving up to 24 semitones from a first occurrence stays inside.
inline constexpr std::array<std::string_view, 3 * OCTAVE> ALLNOTES = [] {
    std::array<std::string_view, 3 * OCTAVE> run{};
    for (std::size_t i = 0; i < run.size(); ++i) run[i] = NOTES[i % OCTAVE];
    return run;
}();

struct IntervalCode {
    std::string_view code;
    int semitones;  // above the root, folded into the first octave
};

inline constexpr std::array<IntervalCode, 16> INTERVAL_SEMITONES = {{
    {"1", 0},
    {"2m", 1},
    {"2", 2},
    {"3m", 3},
    {"3", 4},
    {"4", 5},
    {"5b", 6},
    {"5", 7},
    {"5#", 8},
    {"6", 9},
    {"7m", 10},
    {"7", 11},
    {"9b", 1},
    {"9", 2},
    {"9#", 3},
    {"13", 9},
}};

// Interval codes of one formula, in the order the formula lists them.
using Formula = FixedList<std::string_view, 5>;

struct ChordType {
    std::string_view code;
    std::string_view displayName;
    // The full formula first, then reduced forms without the root or the fifth.
    FixedList<Formula, 3> variants;
};

// List order gives the chord type number (1 to 29).
inline constexpr std::array<ChordType, 29> CHORD_TYPES = {{
    {"M", "major", {{"1", "3", "5"}}},
    {"m", "minor", {{"1", "3m", "5"}}},
    {"7", "7", {{"1", "3", "5", "7m"}, {"1", "3", "7m"}, {"3", "5", "7m"}}},
    {"m7", "minor 7", {{"1", "3m", "5", "7m"}, {"1", "3m", "7m"}, {"3m", "5", "7m"}}},
    {"sus4", "sus4", {{"1", "4", "5"}}},
    {"7sus4", "7sus4", {{"1", "4", "5", "7m"}, {"1", "4", "7m"}}},
    {"dim", "dim", {{"1", "3m", "5b"}}},
    {"dim7", "dim7", {{"1", "3m", "5b", "6"}}},
    {"7M", "7M", {{"1", "3", "5", "7"}, {"1", "3", "7"}, {"3", "5", "7"}}},
    {"m7M", "m7M", {{"1", "3m", "5", "7"}, {"1", "3m", "7"}, {"3m", "5", "7"}}},
    {"7b5", "7b5", {{"1", "3", "5b", "7m"}}},
    {"m7b5", "m7b5", {{"1", "3m", "5b", "7m"}, {"3m", "5b", "7m"}}},
    {"aug", "aug", {{"1", "3", "5#"}}},
    {"aug7", "aug7", {{"1", "3", "5#", "7m"}}},
    {"add9", "add9", {{"1", "3", "5", "9"}}},
    {"madd9", "madd9", {{"1", "3m", "5", "9"}}},
    {"sus2", "sus2", {{"1", "2", "5"}}},
    {"7sus2", "7sus2", {{"1", "2", "5", "7m"}, {"1", "2", "7m"}}},
    {"7Maug5", "7Maug5", {{"1", "3", "5#", "7"}}},
    {"5", "5", {{"1", "5"}}},
    {"6", "6", {{"1", "3", "5", "6"}, {"1", "3", "6"}, {"3", "5", "6"}}},
    {"m6", "minor 6", {{"1", "3m", "5", "6"}, {"1", "3m", "6"}, {"3m", "5", "6"}}},
    {"9", "9th", {{"1", "3", "5", "7m", "9"}, {"1", "3", "7m", "9"}, {"3", "5", "7m", "9"}}},
    {"M9", "major 9", {{"1", "3", "5", "7", "9"}, {"1", "3", "7", "9"}, {"3", "5", "7", "9"}}},
    {"m9", "minor 9", {{"1", "3m", "5", "7m", "9"}, {"1", "3m", "7m", "9"}, {"3m", "5", "7m", "9"}}},
    {"69", "69", {{"1", "3", "6", "9"}, {"3", "6", "9"}}},
    {"7b9", "7b9", {{"1", "3", "5", "7m", "9b"}, {"1", "3", "7m", "9b"}, {"3", "5", "7m", "9b"}}},
    {"7aug9", "7aug9", {{"1", "3", "5", "7m", "9#"}, {"1", "3", "7m", "9#"}, {"3", "5", "7m", "9#"}}},
    {"13", "13", {{"1", "3", "5", "7m", "13"}, {"1", "3", "7m", "13"}, {"3", "5", "7m", "13"}}},
}};

struct Scale {
    std::string_view name;
    // Codes of the notes above the root, in ascending semitone order; the root is not listed.
    FixedList<std::string_view, 11> intervals;
};

// List order gives the scale number (1 to 48). Names are shown to the user exactly as written.
inline constexpr std::array<Scale, 48> SCALES = {{
    {"Major", {"2", "3", "4", "5", "6", "7"}},
    {"Natural Minor", {"2", "3m", "4", "5", "5#", "7m"}},
    {"Melodic Minor", {"2", "3m", "4", "5", "6", "7"}},
    {"Harmonic Minor", {"2", "3m", "4", "5", "5#", "7"}},
    {"Chromatic", {"2m", "2", "3m", "3", "4", "5b", "5", "5#", "6", "7m", "7"}},
    {"Blues", {"3m", "4", "5b", "5", "7m"}},
    {"Major Pentatonic", {"2", "3", "5", "6"}},
    {"Minor Pentatonic", {"3m", "4", "5", "7m"}},
    {"Altered", {"2m", "3m", "3", "5b", "5#", "7m"}},
    {"Augmented", {"3m", "3", "5", "5#", "7"}},
    {"Bebop Dominant", {"2", "3", "4", "5", "6", "7m", "7"}},
    {"Bebop Minor", {"2", "3m", "3", "4", "5", "6", "7m"}},
    {"Bebop Half Diminished", {"2m", "3m", "4", "5b", "5", "5#", "7m"}},
    {"Enigmatic", {"2m", "3", "5b", "5#", "7m", "7"}},
    {"Dorian", {"2", "3m", "4", "5", "6", "7m"}},
    {"Phrygian", {"2m", "3m", "4", "5", "5#", "7m"}},
    {"Lydian", {"2", "3", "5b", "5", "6", "7"}},
    {"Mixolydian", {"2", "3", "4", "5", "6", "7m"}},
    {"Locrian", {"2m", "3m", "4", "5b", "5#", "7m"}},
    {"Algerian", {"2", "3m", "5b", "5", "5#", "7"}},
    {"Flamenco", {"2m", "3", "4", "5", "5#", "7"}},
    {"Gypsy", {"2", "3m", "5b", "5", "5#", "7m"}},
    {"Gypsy2", {"2m", "3", "4", "5", "5#", "7"}},
    {"Hungarian Gypsy", {"2", "3m", "5b", "5", "5#", "7"}},
    {"Hungarian Minor", {"2", "3m", "5b", "5", "5#", "7"}},
    {"Hungarian Major", {"3m", "3", "5b", "5", "6", "7m"}},
    {"Neapolitan Minor", {"2m", "3m", "4", "5", "5#", "7"}},
    {"Neapolitan Major", {"2m", "3m", "4", "5", "6", "7"}},
    {"Persian", {"2m", "3", "4", "5b", "5#", "7"}},
    {"Spanish", {"2m", "3", "4", "5", "5#", "7m"}},
    {"Spanish8", {"2m", "3m", "3", "4", "5b", "5#", "7m"}},
    {"Eastern", {"2m", "3", "4", "5b", "6", "7m"}},
    {"Pelog", {"2m", "3m", "5", "5#"}},
    {"Pelog2", {"2m", "3m", "5", "7m"}},
    {"Hirajoshi", {"2", "3m", "5", "5#"}},
    {"Hindu", {"2", "3", "4", "5", "5#", "7m"}},
    {"Arabic", {"2", "3", "4", "5b", "5#", "7m"}},
    {"Balinese", {"2m", "3m", "5", "5#"}},
    {"Mohammeean", {"2", "3m", "4", "5", "5#", "7"}},
    {"Byzantine", {"2m", "3", "4", "5", "5#", "7"}},
    {"Hawaiian", {"2", "3m", "4", "5", "6", "7"}},
    {"Mongol", {"2", "3", "5", "6"}},
    {"Egyptian", {"2", "4", "5", "7m"}},
    {"Japanese", {"2m", "4", "5", "5#"}},
    {"Iwato", {"2m", "4", "5b", "7m"}},
    {"Jewish", {"2m", "3", "4", "5", "5#", "7m"}},
    {"Ethiopian", {"2", "3m", "4", "5", "5#", "7m"}},
    {"Chinese", {"3", "5b", "5", "7"}},
}};

// The 29 chord type codes, in list order.
inline constexpr std::array<std::string_view, CHORD_TYPES.size()> INTERVALSBYTYPE_SORTED = [] {
    std::array<std::string_view, CHORD_TYPES.size()> codes{};
    for (std::size_t i = 0; i < CHORD_TYPES.size(); ++i) codes[i] = CHORD_TYPES[i].code;
    return codes;
}();

// The 29 chord display names, in the same order as the codes.
inline constexpr std::array<std::string_view, CHORD_TYPES.size()> INTERVALSBYTYPE_SORTED_FOR_DISPLAY = [] {
    std::array<std::string_view, CHORD_TYPES.size()> names{};
    for (std::size_t i = 0; i < CHORD_TYPES.size(); ++i) names[i] = CHORD_TYPES[i].displayName;
    return names;
}();

// The 48 scale names, in list order.
inline constexpr std::array<std::string_view, SCALES.size()> INTERVALSBYSCALE_SORTED = [] {
    std::array<std::string_view, SCALES.size()> names{};
    for (std::size_t i = 0; i < SCALES.size(); ++i) names[i] = SCALES[i].name;
    return names;
}();

// Semitones of an interval code, or -1 for a code that is not in the table.
constexpr int semitonesOfCode(std::string_view code) {
    for (const IntervalCode& entry : INTERVAL_SEMITONES)
        if (entry.code == code) return entry.semitones;
    return -1;
}

}  // namespace ukecode::music_tables
