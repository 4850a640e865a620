#pragma once

// How a player writes and reads chords: chord symbols, note names spelled by key, finder names
// ranked as a player names a shape, finger numbers after a barre, the barre itself and the fret
// number beside a shape up the neck. Pure functions over values; the screens and strumora-cli use
// them when the player view is on.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ukecode/theory/MusicFunctions.h"
#include "ukecode/theory/MusicTables.h"
#include "ukecode/theory/Uke.h"
#include "ukecode/theory/UkeTables.h"

namespace ukecode {

struct SymbolOfType {
    std::string_view code;
    std::string_view suffix;
};

// One symbol suffix per chord type, in type order, as lead sheets and chord books write them.
inline constexpr std::array<SymbolOfType, 29> CHORD_SYMBOLS = {{
    {"M", ""},          {"m", "m"},       {"7", "7"},         {"m7", "m7"},         {"sus4", "sus4"},
    {"7sus4", "7sus4"}, {"dim", "dim"},   {"dim7", "dim7"},   {"7M", "maj7"},       {"m7M", "m(maj7)"},
    {"7b5", "7b5"},     {"m7b5", "m7b5"}, {"aug", "aug"},     {"aug7", "7#5"},      {"add9", "add9"},
    {"madd9", "madd9"}, {"sus2", "sus2"}, {"7sus2", "7sus2"}, {"7Maug5", "maj7#5"}, {"5", "5"},
    {"6", "6"},         {"m6", "m6"},     {"9", "9"},         {"M9", "maj9"},       {"m9", "m9"},
    {"69", "6/9"},      {"7b9", "7b9"},   {"7aug9", "7#9"},   {"13", "13"},
}};
static_assert([] {
    for (std::size_t i = 0; i < CHORD_SYMBOLS.size(); ++i)
        if (CHORD_SYMBOLS[i].code != music_tables::CHORD_TYPES[i].code) return false;
    return true;
}());

// What follows the root in the chord symbol of a chord type code: "" for major, "m", "7", "maj7",
// "m7b5" (the half-diminished chord written out, not as an ø), "dim7", "aug", "6/9", ... The code
// itself for a code that is not a chord type.
constexpr std::string_view chordSymbolSuffix(std::string_view typeCode) {
    for (const SymbolOfType& symbol : CHORD_SYMBOLS)
        if (symbol.code == typeCode) return symbol.suffix;
    return typeCode;
}

// The type wheel of the player view: each type's suffix in type order, "major" for major's empty one.
inline constexpr std::array<std::string_view, CHORD_SYMBOLS.size()> SYMBOL_WHEEL = [] {
    std::array<std::string_view, CHORD_SYMBOLS.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = CHORD_SYMBOLS[i].code == "M" ? "major" : CHORD_SYMBOLS[i].suffix;
    return names;
}();

// The root followed by the suffix: "Cmaj7", "Bbm7b5", "F#".
std::string chordSymbol(std::string_view root, std::string_view typeCode);

enum class Accidentals { Sharps, Flats };

// The accidentals a key writes: flats in F, Bb, Eb, Ab, Db and Gb major and in their relative
// minors (D, G, C, F, Bb and Eb minor), sharps otherwise. Key 1 to 12 (1 = C); sharps outside.
Accidentals keyAccidentals(int key, bool minor = false);

// A sharp note name as a key with those accidentals writes it ("A#" is "Bb" with flats). A note
// that the twelve names lack in that key, such as Cb in Gb major, keeps its common name (B).
// Anything that is not a sharp note name comes back as it is.
std::string_view spellNote(std::string_view sharpName, Accidentals accidentals);

// The root of a chord shown on its own, outside any key: Db, Eb, F#, Ab and Bb for the black keys.
std::string_view loneChordRoot(std::string_view sharpName);

// The twelve lone-chord roots in key order (C first), as the key wheels list them.
const std::array<std::string_view, uke_tables::KEY_COUNT>& loneChordRoots();

// The number of notes of the type's full formula that the name's roles lack.
int missingNotes(const ChordName& name);
// The added tones of the type (sixths, ninths, thirteenths; the diminished seventh is no added
// sixth): a seventh chord is named before a sixth chord of the same notes.
int addedTones(std::string_view typeCode);

// The names ranked as a player names the shape: every note of the chord present before notes
// missing, then fewer added tones, then the root in the bass (the roles' entry bassEntry, when
// known); rankChordNames' order within equal ranks. 0432 is Em before G6, 2213 Dm7 before F6,
// 3333 Cm7 before D#6.
std::vector<ChordName> rankChordNamesAsPlayer(std::vector<ChordName> names,
                                              std::optional<std::size_t> bassEntry);

// A barre: one finger across the strings first to last (1-based positions of the frets given)
// at fret.
struct Barre {
    int fret = 0;
    int first = 0;
    int last = 0;

    friend bool operator==(const Barre&, const Barre&) = default;
};

// The barre of four frets, string by string: two neighbouring strings on the lowest fretted fret
// make one, reaching over every string on that fret with no open string in between. None
// otherwise (0232, a G chord, is three fingers).
std::optional<Barre> findBarre(const FretsByColumn& frets);

// Finger numbers of four frets string by string as a player fingers them: with a barre the barre
// is finger 1 and the other fingers follow from 2, one finger a fret while the fingers last
// (3211 is 3,2,1,1; 1104 is 1,1,0,4; 10-7-7-10 is 3,1,1,4); without a barre those of
// computeFingerNumbers.
FretsByColumn naturalFingerNumbers(const FretsByColumn& frets);

// The lowest fretted fret of a shape that starts above the first frets (above fret
// FIRST_FRETS), or none: a diagram there says "5fr" beside it.
inline constexpr int FIRST_FRETS = 3;
std::optional<int> shapeStartFret(const FretsByColumn& frets);
// "5fr" for fret 5.
std::string fretLabel(int fret);

// Four frets as a chord book writes a shape, string 1 first: "2213", or "10-10-10-12" when a
// fret has two digits.
std::string shapeText(const FretsByColumn& fretsByString);

}  // namespace ukecode
