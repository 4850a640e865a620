#pragma once

// Name tables of the instrument model, indexed by key number (1 = C ... 12 = B), and the mapping
// of Roman numerals to chords of a key.

#include <array>
#include <string_view>

namespace ukecode::uke_tables {

inline constexpr int KEY_COUNT = 12;

// Sharp note names in C-first order.
inline constexpr std::array<std::string_view, KEY_COUNT> KEY_NAMES = {"C",  "C#", "D",  "D#", "E",  "F",
                                                                      "F#", "G",  "G#", "A",  "A#", "B"};

// Names used in sound-sample keys and dot images ("Cs4" is a sample key).
inline constexpr std::array<std::string_view, KEY_COUNT> ALT_NOTE_NAMES = {"C",  "Cs", "D",  "Ds", "E",  "F",
                                                                           "Fs", "G",  "Gs", "A",  "As", "B"};

// Names shown in key pickers, titles and the tuner.
inline constexpr std::array<std::string_view, KEY_COUNT> DISPLAY_NOTE_NAMES = {
    "C", "C# / Db", "D", "D# / Eb", "E", "F", "F# / Gb", "G", "G# / Ab", "A", "A# / Bb", "B"};

struct ProgressionMapping {
    std::string_view numeral;      // matched exactly, case included
    int degree;                    // 1 to 7: note of the key's major scale; 8: the key note again
    std::string_view type;         // chord type code
    std::string_view displayWord;  // shown after the root
};

inline constexpr std::array<ProgressionMapping, 35> CHORD_PROGRESSION_MAPPING = {{
    {"I", 1, "M", "major"},       {"i", 1, "m", "minor"},        {"I7", 1, "7", "7"},
    {"i7", 1, "m7", "minor 7"},   {"II", 2, "M", "major"},       {"ii", 2, "m", "minor"},
    {"II7", 2, "7", "7"},         {"ii7", 2, "m7", "minor 7"},   {"III", 3, "M", "major"},
    {"iii", 3, "m", "minor"},     {"III7", 3, "7", "7"},         {"iii7", 3, "m7", "minor 7"},
    {"IV", 4, "M", "major"},      {"iv", 4, "m", "minor"},       {"IV7", 4, "7", "7"},
    {"iv7", 4, "m7", "minor 7"},  {"V", 5, "M", "major"},        {"v", 5, "m", "minor"},
    {"V7", 5, "7", "7"},          {"v7", 5, "m7", "minor 7"},    {"VI", 6, "M", "major"},
    {"vi", 6, "m", "minor"},      {"VI7", 6, "7", "7"},          {"vi7", 6, "m7", "minor 7"},
    {"VII", 7, "M", "major"},     {"vii", 7, "m", "minor"},      {"VII7", 7, "7", "7"},
    {"vii7", 7, "m7", "minor 7"}, {"VIII", 8, "M", "major"},     {"viii", 8, "m", "minor"},
    {"VIII7", 8, "7", "7"},       {"viii7", 8, "m7", "minor 7"}, {"bVI7", 6, "7b5", "7b5"},
    {"VIIdim", 7, "dim", "dim"},  {"bVII", 7, "m7b5", "m7b5"},
}};

// The mapping of a numeral, or nullptr.
constexpr const ProgressionMapping* findProgressionMapping(std::string_view numeral) {
    for (const ProgressionMapping& mapping : CHORD_PROGRESSION_MAPPING)
        if (mapping.numeral == numeral) return &mapping;
    return nullptr;
}

}  // namespace ukecode::uke_tables
