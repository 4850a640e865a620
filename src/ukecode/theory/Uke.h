#pragma once

// The instrument model: tuning and note tables, left-hand mode, the current chord's fingerings and
// finger numbers, the current scale's positions and patterns, and Roman-numeral progressions.
//
// Tables are indexed by physical string (1 = G, 2 = C, 3 = E, 4 = A in the default tuning);
// everything exchanged with screens is by column of the on-screen board, 1 to 4 from the left.
// In left-hand mode column c is string 5 - c.
//
// With a capo every fret is counted from the capo, which then acts as the nut: fret 0 is the
// string stopped by the capo, the note tables hold what each place sounds, and the fret window
// ends where the board does or where the neck does (its 17th fret, MAX_FRETS), whichever comes
// first, so the search and the scale positions use only frets that exist. The places of the tables
// beyond the neck's end are empty. Names are of what sounds.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ukecode/theory/MusicFunctions.h"
#include "ukecode/theory/Tunings.h"
#include "ukecode/theory/UkeTables.h"
#include "ukecode/theory/VoicingFilter.h"

namespace ukecode {

// The fretboard view factory; made and attached by the view layer.
class PixeloUke;

// A key, chord type or scale given either by its 1-based list number or by its name (sharp note
// name, chord type code or scale name).
class NumberOrName {
public:
    NumberOrName(int number) : value(number) {}
    NumberOrName(std::string_view name) : value(name) {}
    NumberOrName(const char* name) : value(std::string_view(name)) {}
    NumberOrName(const std::string& name) : value(std::string_view(name)) {}

    const int* number() const { return std::get_if<int>(&value); }
    const std::string_view* name() const { return std::get_if<std::string_view>(&value); }

private:
    std::variant<int, std::string_view> value;
};

struct UkeOptions {
    std::optional<int> numFrets{};      // default 12
    std::optional<int> firstFret{};     // default 0
    std::optional<int> lastFret{};      // default numFrets; counted from the capo
    std::string appTitle = "Strumora";  // title of the alerts the model raises
    // Plain diagnostic lines; dropped when not set.
    std::function<void(std::string_view line)> log{};
    // Shows a native alert with one "Ok" button; dropped when not set.
    std::function<void(const std::string& title, const std::string& message)> showAlert{};
};

struct NoteWithOctave {
    std::string_view name;
    int octave = 0;

    friend bool operator==(const NoteWithOctave&, const NoteWithOctave&) = default;
};

// Flat list handed to the fretboard view: (column, fret) pairs or (column, fret, label) triples.
using DisplayPattern = std::vector<int>;

using FretsByColumn = std::array<int, NUM_STRINGS>;

struct ChordFingering {
    FretsByColumn frets{};
    FretsByColumn fingers{};  // 0 = no finger
};

struct ChordPatternOptions {
    bool withFingers = false;  // triples labelled with finger numbers instead of pairs
};

struct ScalePatternOptions {
    bool withOthers = false;  // also fill the second pattern with every other scale pattern
};

struct ScaleDisplayPatterns {
    DisplayPattern main;
    DisplayPattern others;
};

struct ProgressionChord {
    std::string_view root;  // sharp note name
    std::string_view type;  // chord type code
    std::string name;       // root, a space and the numeral's display word ("G 7", "E minor")

    friend bool operator==(const ProgressionChord&, const ProgressionChord&) = default;
};

// Finger numbers of four frets by column (0 for open strings): handed out from the lowest fret
// up and, on one fret, from column 1 to 4; a lone finger on column 3 or 4 becomes that column minus
// one; equal neighbouring frets share the first one's finger.
FretsByColumn computeFingerNumbers(const FretsByColumn& frets);

// The numerals of one progression element: the element itself, or the first two parts of an
// element written with "-" ("ii-V7"). Nothing is trimmed.
std::vector<std::string_view> progressionNumerals(std::string_view element);

class Uke {
public:
    explicit Uke(UkeOptions options = {});

    std::shared_ptr<PixeloUke> getSoftwareDevice() const { return pixeloUke; }

    // Only sets the flag; chord and scale data computed before keep their columns.
    void setLeftHandMode(bool active) { leftHandModeActive = active; }

    // The player view (PlayerView.h): names as chord symbols with lone-chord roots ("Bbm7"), the
    // key wheels' Db Eb F# Ab Bb, progression chords spelled by their key, fingerings that sound
    // the root listed first, and finger numbers as a player uses them (the barre as finger 1,
    // counted on the physical strings in left-hand mode too). Takes effect from the next
    // setChord, name or progression.
    void setPlayerView(bool active) { playerViewActive = active; }
    bool playerView() const { return playerViewActive; }

    // Builds the per-string tables from each string's open note, key number and start octave.
    // Returns false, leaving the tables as they were, for a name that is not a note or a key number
    // outside 1 to 12. The capo stays where it is.
    [[nodiscard]] bool setTuning(const Tuning& openNotes, const std::array<int, NUM_STRINGS>& keyNumbers,
                                 const std::array<int, NUM_STRINGS>& startOctaves);
    // Sets one of the named tunings (TUNINGS); false, changing nothing, for an unknown name.
    [[nodiscard]] bool applyTuning(std::string_view name);
    // The name of the tuning in use, or "" for open notes that are none of the named tunings.
    std::string_view getTuningName() const;

    // Puts the capo on fret 0 (none) to MAX_CAPO and rebuilds the tables; false, changing nothing,
    // outside that range. Chord and scale data computed before stay as they were until the next
    // setChord or setScale.
    [[nodiscard]] bool setCapo(int fret);
    int getCapo() const { return capo; }
    // The open string of a column as the instrument is tuned, without the capo (what a tuner
    // plays): the alt name and the octave.
    NoteWithOctave getOpenAltNoteName(int column) const;
    // The same by physical string, with the sharp name ("G", 3 for low G's first string).
    NoteWithOctave getOpenNote(int string) const;

    // By physical string; an empty name for a place off the board.
    NoteWithOctave getNote(int string, int fret) const;
    // By column.
    NoteWithOctave getAltNoteName(int column, int fret) const;
    std::string_view getDisplayName(int column, int fret) const;

    // The key wheels' names: "C# / Db" ..., or the lone-chord roots in the player view.
    const std::array<std::string_view, uke_tables::KEY_COUNT>& getDisplayNameList() const;
    // The sharp name of key 1 to 12; "" outside.
    std::string_view getKeyFromNumber(int key) const;
    // 1 to 12 for a sharp name, 0 otherwise.
    int keyToNumber(std::string_view name) const;

    // The type wheel's names: display names, or the symbols' suffixes in the player view.
    const std::array<std::string_view, music_tables::CHORD_TYPES.size()>& getChordDisplayList() const;
    std::string_view getChordDisplayName(int type) const;
    // 1 to 29 for a chord type code, 0 otherwise.
    int intervalTypeToNumber(std::string_view code) const;
    // "C# / Db minor 7"; in the player view the chord symbol ("Dbm7").
    std::string makeChordDisplayName(int key, int type) const;
    // The short chord symbol: the sharp name, then the type code, nothing for major ("C", "C#m7");
    // in the player view the lone-chord root and the symbol's suffix ("Dbm7", "Cmaj7").
    std::string makeChordSymbol(int key, int type) const;
    // The key whose shape, played above the capo, sounds the given key (the key itself without a
    // capo).
    int shapeKey(int soundingKey) const;
    // What sounds and the shape that plays it: "D (C shape, capo 2)" for D major with the capo at
    // fret 2; without a capo the display name ("C major").
    std::string makeCapoChordName(int key, int type) const;

    const auto& getScaleNames() const { return MusicFunctions::INTERVALSBYSCALE_SORTED; }
    std::string_view getScaleName(int scale) const;
    std::string makeScaleDisplayName(int key, int scale) const;

    // Searches every fingering of the chord in the fret range (and the voicing filter, when one
    // is set) and makes it the current list. Returns the number of fingerings (0 for an unknown
    // root or type).
    int setChord(NumberOrName root, NumberOrName type);
    // The list setChord would make, leaving the current chord alone.
    std::vector<FingeringRecord> fingeringsOf(NumberOrName root, NumberOrName type) const;
    // The frets by column of the fingering shown on its own (shownVariation) of a chord, leaving
    // the current chord alone; none when the chord has no fingering.
    std::optional<FretsByColumn> shownFingering(NumberOrName root, NumberOrName type) const;
    // Frets by column as frets by physical string (the same outside left-hand mode).
    FretsByColumn fretsByString(FretsByColumn frets) const;

    // The player's choice of voicings (VoicingFilter.h); none keeps every fingering.
    void setVoicingFilter(std::optional<VoicingFilter> filter) { voicingFilter = filter; }
    const std::optional<VoicingFilter>& getVoicingFilter() const { return voicingFilter; }
    // Makes fingering number variation (clamped to the list) current; returns its pair pattern,
    // empty when there are no fingerings.
    DisplayPattern getChordDataPattern(int variation);
    DisplayPattern getCurrentChordDisplayPattern(int variation, ChordPatternOptions options = {});
    // The variation (1-based) a screen shows when it shows one fingering of the current chord on
    // its own: the first in which the root sounds, or the first when none has it (rootVoicingIndex).
    int shownVariation() const;
    ChordFingering getChordFingeringPattern() const { return {lastChordFret, lastChordFingering}; }
    void forceLastChordFretAndFingerPatterns(const FretsByColumn& frets, const FretsByColumn& fingers);
    void clearChord();
    // Names the chord under four frets by column; a fret outside 0 to MAX_FRETS (such as -1) marks
    // a string that is not played.
    std::optional<std::vector<ChordName>> findChord(const FretsByColumn& frets) const;

    // The chord symbol of a progression's chord as its key spells it ("Bb7" in F, "A#7" in B).
    std::string progressionChordSymbol(NumberOrName key, const ProgressionChord& chord) const;
    // The key's name as it spells itself: Db, Eb, Gb, Ab and Bb for the flat keys.
    std::string_view spelledKeyName(int key) const;

    // One chord record per numeral; a numeral without a mapping raises an alert and is left out.
    // In the player view the name is the chord symbol as the key spells it.
    std::vector<ProgressionChord> generateChordProgression(NumberOrName key,
                                                           const std::vector<std::string>& sequence);

    // Clears the current fingering and computes the scale's notes, positions and patterns.
    // Returns the number of patterns.
    int setScale(NumberOrName root, NumberOrName scale);
    int getScaleLength() const { return static_cast<int>(scaleNotes.size()); }
    const std::vector<std::string_view>& getScaleNotes() const { return scaleNotes; }
    // Variation 0: the scale note entries; variation n: pattern n, each element as an entry with
    // its single position. Empty for a pattern that does not exist.
    std::vector<ScaleNoteEntry> getScaleData(int variation) const;
    ScaleDisplayPatterns getScaleDataPattern(int variation, ScalePatternOptions options = {}) const;
    // One octave (4 or 5) per scale note entry, the closing root included.
    std::vector<int> getScaleOctaves() const;

    int columnToString(int column) const { return leftHandModeActive ? NUM_STRINGS + 1 - column : column; }

    // State, read by the screens and the view; changed only through the operations above.
    // The notes of fret 0, the capo's when there is one.
    Tuning tuning{};
    NoteTable notes;
    PerStringTable<int> octaves;
    PerStringTable<std::string_view> altNotes;
    PerStringTable<std::string_view> displayNotes;
    int fromCase = 0;
    int toCase = 12;
    bool leftHandModeActive = false;
    bool playerViewActive = false;
    std::optional<VoicingFilter> voicingFilter;
    std::vector<FingeringRecord> allChordData;
    FretsByColumn lastChordFret{};
    FretsByColumn lastChordFingering{};
    std::vector<std::string_view> scaleNotes;
    std::vector<ScaleNoteEntry> scaleNotePositions;
    std::vector<ScalePattern> scalePatterns;
    std::shared_ptr<PixeloUke> pixeloUke;

private:
    void log(const std::string& line) const;
    // Fills the note tables from the open strings and the capo, and ends the window at the board.
    void buildTables();

    UkeOptions options;
    // The instrument's open strings without the capo.
    Tuning openNotes{};
    std::array<int, NUM_STRINGS> openKeys{};
    std::array<int, NUM_STRINGS> openOctaves{};
    int capo = 0;
    int lastBoardFret = 12;
};

}  // namespace ukecode
