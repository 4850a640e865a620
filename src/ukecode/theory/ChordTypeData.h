#pragma once

// Numeric forms of the music tables, derived at compile time, for the search and the naming.
// Internal to the theory library.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "ukecode/theory/MusicTables.h"

namespace ukecode::detail {

using namespace music_tables;

// Position of a name in NOTES (0-based), or -1. Read from the letter and the sharp, since the
// search and the naming look names up on every call.
constexpr int noteIndex(std::string_view name) {
    if (name.empty() || name.size() > 2 || name[0] < 'A' || name[0] > 'G') return -1;
    constexpr std::array<int, 7> NATURAL = {0, 2, 3, 5, 7, 8, 10};  // A B C D E F G
    const int natural = NATURAL[static_cast<std::size_t>(name[0] - 'A')];
    if (name.size() == 1) return natural;
    const bool hasSharp = name[1] == '#' && name[0] != 'B' && name[0] != 'E';
    return hasSharp ? natural + 1 : -1;
}
static_assert([] {
    for (std::size_t i = 0; i < NOTES.size(); ++i)
        if (noteIndex(NOTES[i]) != static_cast<int>(i)) return false;
    return noteIndex("B#") < 0 && noteIndex("Db") < 0 && noteIndex("H") < 0 && noteIndex("") < 0;
}());

constexpr int chordTypeIndex(std::string_view code) {
    for (std::size_t i = 0; i < CHORD_TYPES.size(); ++i)
        if (CHORD_TYPES[i].code == code) return static_cast<int>(i);
    return -1;
}

constexpr int scaleIndex(std::string_view name) {
    for (std::size_t i = 0; i < SCALES.size(); ++i)
        if (SCALES[i].name == name) return static_cast<int>(i);
    return -1;
}

// Semitones from one note index up to another, 0 to 11.
constexpr int semitonesUp(int from, int to) {
    return ((to - from) % OCTAVE + OCTAVE) % OCTAVE;
}

inline constexpr std::size_t MAX_CHORD_TONES = 5;

// A formula variant that four strings can voice, as positions of its codes in the full formula.
struct VoicedVariant {
    std::array<int, NUM_STRINGS> tones{};
    int size = 0;
};

// One chord type in numbers. Its tones are the codes of its full formula; every variant uses a
// subset of them, so a note has the same role in every variant.
struct ChordTypeData {
    std::array<int, MAX_CHORD_TONES> toneSemitones{};
    std::array<std::string_view, MAX_CHORD_TONES> toneRoles{};  // "R" for the root, else the code
    std::array<VoicedVariant, 3> voiced{};
    int voicedCount = 0;
    // Role of the note that many semitones above the root, or "" when the type has none there.
    std::array<std::string_view, OCTAVE> roleBySemitone{};
};

// Construction fails to compile if a formula breaks the invariants the search relies on.
inline constexpr std::array<ChordTypeData, CHORD_TYPES.size()> CHORD_TYPE_DATA = [] {
    std::array<ChordTypeData, CHORD_TYPES.size()> table{};
    for (std::size_t t = 0; t < CHORD_TYPES.size(); ++t) {
        const Formula& full = CHORD_TYPES[t].variants[0];
        ChordTypeData& data = table[t];
        for (std::size_t i = 0; i < full.size(); ++i) {
            const int semitones = semitonesOfCode(full[i]);
            if (semitones < 0 || !data.roleBySemitone[semitones].empty())
                throw std::logic_error("a full formula needs known codes with distinct semitone counts");
            data.toneSemitones[i] = semitones;
            data.toneRoles[i] = full[i] == "1" ? "R" : full[i];
            data.roleBySemitone[semitones] = data.toneRoles[i];
        }
        for (const Formula& variant : CHORD_TYPES[t].variants) {
            if (variant.size() > static_cast<std::size_t>(NUM_STRINGS)) continue;
            VoicedVariant& voiced = data.voiced[data.voicedCount++];
            for (std::string_view code : variant) {
                std::size_t tone = 0;
                while (tone < full.size() && full[tone] != code) ++tone;
                if (tone == full.size())
                    throw std::logic_error("a reduced variant must use codes of the full formula");
                voiced.tones[voiced.size++] = static_cast<int>(tone);
            }
        }
    }
    return table;
}();

// The chord type (0-based) with a variant of exactly this set of semitones (bit s = s semitones
// above the root), or -1. Construction fails to compile if two variants share a set.
inline constexpr std::array<std::int8_t, 1 << OCTAVE> TYPE_BY_SEMITONE_SET = [] {
    std::array<std::int8_t, 1 << OCTAVE> table{};
    for (std::int8_t& entry : table) entry = -1;
    for (std::size_t t = 0; t < CHORD_TYPES.size(); ++t) {
        for (const Formula& variant : CHORD_TYPES[t].variants) {
            unsigned set = 0;
            for (std::string_view code : variant) set |= 1u << semitonesOfCode(code);
            if (table[set] != -1) throw std::logic_error("two chord formula variants share a semitone set");
            table[set] = static_cast<std::int8_t>(t);
        }
    }
    return table;
}();

}  // namespace ukecode::detail
