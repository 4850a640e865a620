/*
 * Spells chords and notes as players write them, reorders candidate chord names, and derives
 * barres, finger numbers and text from four frets. Note spelling goes through a position in the
 * sharp-name table, which picks the entry in a parallel table. Ranking layers the player's
 * preferences over the order rankChordNames gives. For shapes, findBarre decides whether a barre
 * exists and naturalFingerNumbers assigns the remaining fingers around it. No state is kept
 * between calls.
 */
#include "ukecode/theory/PlayerView.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "ukecode/theory/ChordRanking.h"
#include "ukecode/theory/ChordTypeData.h"
#include "ukecode/theory/Uke.h"

namespace ukecode {

namespace {

// Indexed by keyIndex, so the order must stay that of KEY_NAMES.
constexpr std::array<std::string_view, uke_tables::KEY_COUNT> FLAT_NAMES = {
    "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
// Differs from FLAT_NAMES only at index 6, F# instead of Gb.
constexpr std::array<std::string_view, uke_tables::KEY_COUNT> LONE_ROOTS = {
    "C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

// Key numbers (1 = C) of the flat major keys and of the flat minor keys.
constexpr std::array<int, 6> FLAT_MAJORS = {6, 11, 4, 9, 2, 7};  // F Bb Eb Ab Db Gb
constexpr std::array<int, 6> FLAT_MINORS = {3, 8, 1, 6, 11, 4};  // D G C F Bb Eb

int keyIndex(std::string_view sharpName) {
    for (std::size_t i = 0; i < uke_tables::KEY_NAMES.size(); ++i)
        if (uke_tables::KEY_NAMES[i] == sharpName) return static_cast<int>(i);
    return -1;
}

bool isAddedTone(std::string_view code) {
    return code == "6" || code == "9" || code == "9b" || code == "9#" || code == "13";
}

}  // namespace

std::string chordSymbol(std::string_view root, std::string_view typeCode) {
    return std::string(root) + std::string(chordSymbolSuffix(typeCode));
}

Accidentals keyAccidentals(int key, bool minor) {
    const auto& flats = minor ? FLAT_MINORS : FLAT_MAJORS;
    return std::find(flats.begin(), flats.end(), key) != flats.end() ? Accidentals::Flats
                                                                     : Accidentals::Sharps;
}

// The result may be the caller's own view, so the text behind sharpName must outlive it.
std::string_view spellNote(std::string_view sharpName, Accidentals accidentals) {
    const int index = keyIndex(sharpName);
    if (index < 0 || accidentals == Accidentals::Sharps) return sharpName;
    return FLAT_NAMES[static_cast<std::size_t>(index)];
}

std::string_view loneChordRoot(std::string_view sharpName) {
    const int index = keyIndex(sharpName);
    return index < 0 ? sharpName : LONE_ROOTS[static_cast<std::size_t>(index)];
}

const std::array<std::string_view, uke_tables::KEY_COUNT>& loneChordRoots() {
    return LONE_ROOTS;
}

// An unknown type counts as 0 missing, so it ranks with the complete chords.
int missingNotes(const ChordName& name) {
    const int type = detail::chordTypeIndex(name.type);
    if (type < 0) return 0;
    const music_tables::Formula& full = music_tables::CHORD_TYPES[static_cast<std::size_t>(type)].variants[0];
    int missing = 0;
    for (std::string_view code : full) {
        // The formula writes the root as "1" while the roles write it as "R"; without this mapping
        // every rooted name would seem to lack its root.
        const std::string_view role = code == "1" ? std::string_view("R") : code;
        if (std::find(name.roles.begin(), name.roles.end(), role) == name.roles.end()) ++missing;
    }
    return missing;
}

int addedTones(std::string_view typeCode) {
    const int type = detail::chordTypeIndex(typeCode);
    if (type < 0 || typeCode == "dim7") return 0;
    const music_tables::Formula& full = music_tables::CHORD_TYPES[static_cast<std::size_t>(type)].variants[0];
    return static_cast<int>(std::count_if(full.begin(), full.end(), isAddedTone));
}

std::vector<ChordName> rankChordNamesAsPlayer(std::vector<ChordName> names,
                                              std::optional<std::size_t> bassEntry) {
    names = rankChordNames(std::move(names));
    // Tuples compare left to right and false sorts before true. One missing note and two rank
    // alike, and without a bassEntry the last field is the same for all names.
    auto rank = [bassEntry](const ChordName& name) {
        const bool rootInBass = bassEntry && *bassEntry < name.roles.size() && name.roles[*bassEntry] == "R";
        return std::tuple(missingNotes(name) > 0, addedTones(name.type), !rootInBass);
    };
    // Must be stable: names of equal rank keep the order rankChordNames gave them.
    std::stable_sort(names.begin(), names.end(),
                     [&rank](const ChordName& a, const ChordName& b) { return rank(a) < rank(b); });
    return names;
}

std::optional<Barre> findBarre(const FretsByColumn& frets) {
    const int low = MusicFunctions::smallestNonZero(frets);
    if (low > MusicFunctions::MAX_FRETS) return std::nullopt;
    // A bar lies across a run of fretted strings; an open string ends the run.
    for (int start = 0; start < NUM_STRINGS;) {
        int end = start;
        while (end < NUM_STRINGS && frets[end] > 0) ++end;
        // Both are 1-based, which leaves 0 to mean that no string on the lowest fret has been met
        // yet.
        int first = 0, last = 0;
        bool neighbours = false;
        for (int i = start; i < end; ++i) {
            if (frets[i] != low) continue;
            if (first == 0) first = i + 1;
            // Being 1-based, last equals i exactly when string index i - 1 was on the lowest fret.
            // In 3211 index 3 finds last at 3, giving a barre over strings 3 to 4; in 0232 index 3
            // finds last at 2, so there is none.
            neighbours = neighbours || (last != 0 && last == i);  // the string before is on the same fret
            last = i + 1;
        }
        if (neighbours) return Barre{low, first, last};
        start = end + 1;
    }
    return std::nullopt;
}

FretsByColumn naturalFingerNumbers(const FretsByColumn& frets) {
    const std::optional<Barre> barre = findBarre(frets);
    if (!barre) return computeFingerNumbers(frets);
    FretsByColumn fingers{};
    // A string on the barre's fret but beyond an open string is not held: in 1101 string 4 needs a
    // finger of its own.
    auto held = [&](int i) {
        return frets[i] == barre->fret && i + 1 >= barre->first && i + 1 <= barre->last;
    };
    for (int i = 0; i < NUM_STRINGS; ++i)
        if (held(i)) fingers[i] = 1;
    int others = 0;
    for (int i = 0; i < NUM_STRINGS; ++i) others += frets[i] > 0 && !held(i);
    // A finger a fret above the barre, leaving a finger for each string still to come.
    int next = 2;
    const int high = MusicFunctions::largest(frets);
    // Starts at the barre's own fret to catch such unheld strings, then goes up so that finger
    // numbers rise with the frets.
    for (int fret = barre->fret; fret <= high; ++fret)
        for (int i = 0; i < NUM_STRINGS; ++i) {
            if (frets[i] != fret || held(i)) continue;
            --others;
            // In 10-7-7-10 string 1 would take finger 4, three frets above the barre, but one
            // string is still to come, so the cap 4 - 1 gives it 3 and string 4 gets 4. The count
            // must drop before this line, or the string would reserve a finger against itself.
            fingers[i] = std::min(std::max(next, 1 + fret - barre->fret), 4 - others);
            next = fingers[i] + 1;
        }
    return fingers;
}

std::optional<int> shapeStartFret(const FretsByColumn& frets) {
    const int low = MusicFunctions::smallestNonZero(frets);
    if (low > MusicFunctions::MAX_FRETS || low <= FIRST_FRETS) return std::nullopt;
    return low;
}

std::string fretLabel(int fret) {
    return std::to_string(fret) + "fr";
}

std::string shapeText(const FretsByColumn& fretsByString) {
    // One two-digit fret puts dashes between all four, since digits run together could not be
    // split again.
    const bool wide = MusicFunctions::largest(fretsByString) >= 10;
    std::string text;
    for (int fret : fretsByString) text += (wide && !text.empty() ? "-" : "") + std::to_string(fret);
    return text;
}

}  // namespace ukecode
