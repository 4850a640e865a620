#pragma once

// The music theory core: note operations, the chord fingering search, chord naming and scale
// positions. All arithmetic is on the twelve sharp note names; tunings are passed in by the caller.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "ukecode/theory/MusicTables.h"
#include "ukecode/theory/StringNumbers.h"

namespace ukecode {

using music_tables::NUM_STRINGS;

// Open-string note names, string 1 first.
using Tuning = std::array<std::string_view, NUM_STRINGS>;

// One way to finger a chord, one entry per string, string 1 first. Note names and roles point into
// the static tables, so a record is a plain value that is cheap to copy.
struct FingeringRecord {
    std::array<std::string_view, NUM_STRINGS> notes;
    std::array<int, NUM_STRINGS> frets{};
    // "R" for the root, otherwise the note's interval code in the chord type ("3", "5b", "7m", ...).
    std::array<std::string_view, NUM_STRINGS> roles;

    friend bool operator==(const FingeringRecord&, const FingeringRecord&) = default;
};

// What each string sounds, string 1 first: a note name, or "X" (or "") for a string not played.
using PlayedStrings = std::array<std::string_view, NUM_STRINGS>;

// One name for a set of played notes.
struct ChordName {
    std::string_view root;  // may be a note that is not played
    std::string_view type;  // chord type code
    // Per played-strings entry: "R", an interval code of the type's full formula, or "" when not played.
    std::array<std::string_view, NUM_STRINGS> roles;

    friend bool operator==(const ChordName&, const ChordName&) = default;
};

// A place on the fretboard: column 1 to 4 of the on-screen board and a fret.
struct Position {
    int column = 0;
    int fret = 0;

    friend bool operator==(const Position&, const Position&) = default;
};

// A scale note and every place it can be played, ordered by fret, then by physical string.
struct ScaleNoteEntry {
    std::string_view note;
    std::vector<Position> positions;
};

struct ScalePatternNote {
    std::string_view note;
    int column = 0;
    int fret = 0;

    friend bool operator==(const ScalePatternNote&, const ScalePatternNote&) = default;
};

// One place per note of a scale position, in the order they are played (ukecode/theory/ScalePositions.h).
using ScalePattern = std::vector<ScalePatternNote>;

// A value per physical string (1 to 4) and fret (0 to MAX_FRETS).
template <typename T>
class PerStringTable {
public:
    T& at(int string, int fret) { return ofString(cells, string)[fret]; }
    const T& at(int string, int fret) const { return ofString(cells, string)[fret]; }
    static constexpr bool contains(int string, int fret) {
        return string >= 1 && string <= NUM_STRINGS && fret >= 0 && fret <= music_tables::MAX_FRETS;
    }

private:
    std::array<std::array<T, music_tables::MAX_FRETS + 1>, NUM_STRINGS> cells{};
};

// The note name sounded at each string and fret.
using NoteTable = PerStringTable<std::string_view>;

struct ScalePositionOptions {
    bool leftHanded = false;  // column c shows string 5 - c
};

class MusicFunctions {
public:
    static constexpr int MAX_FRETS = music_tables::MAX_FRETS;
    static constexpr int FRET_SPAN_LIMIT = music_tables::FRET_SPAN_LIMIT;
    static constexpr const auto& NOTES = music_tables::NOTES;
    static constexpr const auto& ALLNOTES = music_tables::ALLNOTES;
    static constexpr const auto& INTERVALSBYTYPE_SORTED = music_tables::INTERVALSBYTYPE_SORTED;
    static constexpr const auto& INTERVALSBYTYPE_SORTED_FOR_DISPLAY =
        music_tables::INTERVALSBYTYPE_SORTED_FOR_DISPLAY;
    static constexpr const auto& INTERVALSBYSCALE_SORTED = music_tables::INTERVALSBYSCALE_SORTED;

    // 1-based position of the first element equal to value, or -1.
    template <typename Value, typename List>
    static int inArray(const Value& value, const List& list) {
        int position = 1;
        for (const auto& element : list) {
            if (element == value) return position;
            ++position;
        }
        return -1;
    }

    // Semitones from the first note up to the second (0 to 11); none when either is not a note name.
    static std::optional<int> noteDistance(std::string_view from, std::string_view to);

    // The name count semitones above the note; "" for a name that is not a note. Counts outside
    // 0 to 24 wrap around the octave.
    static std::string_view transposeNote(std::string_view note, int count);

    // Each interval code replaced by its semitone count (-1 for an unknown code).
    static std::vector<int> intervalsToSemitones(std::span<const std::string_view> codes);

    template <typename T>
    static std::vector<T> shallowCopy(const std::vector<T>& list) {
        return list;
    }

    template <typename T>
    static std::vector<T> concatenate(const std::vector<T>& first, const std::vector<T>& second) {
        std::vector<T> joined = first;
        joined.insert(joined.end(), second.begin(), second.end());
        return joined;
    }

    // The smallest non-zero element; 99999 when every element is 0 (or the list is empty).
    template <typename List>
    static int smallestNonZero(const List& list) {
        int smallest = 99999;
        for (int value : list)
            if (value != 0 && value < smallest) smallest = value;
        return smallest;
    }

    // The smallest element; 99999 for an empty list.
    template <typename List>
    static int smallest(const List& list) {
        int result = 99999;
        for (int value : list) result = std::min(result, value);
        return result;
    }

    // The largest element; -1 for an empty list.
    template <typename List>
    static int largest(const List& list) {
        int result = -1;
        for (int value : list) result = std::max(result, value);
        return result;
    }

    template <typename List>
    static int sum(const List& list) {
        int total = 0;
        for (int value : list) total += value;
        return total;
    }

    template <typename Lists>
    static bool anyListEmpty(const Lists& lists) {
        return std::any_of(std::begin(lists), std::end(lists), [](const auto& list) { return list.empty(); });
    }

    // Every playable fingering of the chord within the fret window, sorted by fret sum (ties keep
    // the generation order). Empty for an unknown root, chord type or tuning note.
    static std::vector<FingeringRecord> getAllPositionsFromChord(const Tuning& tuning, std::string_view root,
                                                                 std::string_view chordType, int lowestFret,
                                                                 int highestFret);

    // Every root for which the distinct played notes form one of the chord types, in the order of
    // NOTES; none when fewer than two distinct notes are played.
    static std::optional<std::vector<ChordName>> getChordFromNotes(const PlayedStrings& played);

    // The root followed by one note per interval of the scale; empty for an unknown root or name.
    static std::vector<std::string_view> getNotesFromScale(std::string_view root, std::string_view scaleName);

    // Every position of each scale note within the window, then a closing entry: the root again
    // without its lowest position.
    static std::vector<ScaleNoteEntry> findAllScaleNotes(std::span<const std::string_view> scaleNotes,
                                                         int lowestFret, int highestFret,
                                                         const NoteTable& noteTable,
                                                         ScalePositionOptions options = {});
};

// The Cartesian product of the lists, in input order: the first list's element varies slowest.
// No lists, or any empty list, give no products.
template <typename T>
std::vector<std::vector<T>> listAllProducts(const std::vector<std::vector<T>>& lists) {
    std::vector<std::vector<T>> products;
    if (lists.empty() || MusicFunctions::anyListEmpty(lists)) return products;
    std::vector<std::size_t> index(lists.size(), 0);
    while (true) {
        std::vector<T> product;
        product.reserve(lists.size());
        for (std::size_t i = 0; i < lists.size(); ++i) product.push_back(lists[i][index[i]]);
        products.push_back(std::move(product));
        std::size_t digit = lists.size();
        while (digit > 0) {
            --digit;
            if (++index[digit] < lists[digit].size()) break;
            index[digit] = 0;
            if (digit == 0) return products;
        }
    }
}

}  // namespace ukecode
