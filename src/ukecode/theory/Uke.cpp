/*
 * Keeps the state of a four-string instrument and answers questions about its notes, chords,
 * scales and progressions. Tuning and capo changes store the open strings and then run
 * buildTables, which refills the per-string tables and the fret window fromCase to toCase. Chord
 * and scale searches read that state, so after a change of tuning, capo or hand their stored
 * results stay old until setChord or setScale runs again. setChord only fills the list of
 * fingerings; getChordDataPattern then picks one and stores its frets and fingers, which the later
 * getters return. Bad numbers and names mostly end in empty or zero results.
 */
#include "ukecode/theory/Uke.h"

#include <algorithm>

#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/ScalePositions.h"
#include "ukecode/theory/StringNumbers.h"
#include "ukecode/theory/Voicings.h"

namespace ukecode {

namespace {

using uke_tables::ALT_NOTE_NAMES;
using uke_tables::DISPLAY_NOTE_NAMES;
using uke_tables::KEY_COUNT;
using uke_tables::KEY_NAMES;

constexpr int DEFAULT_NUM_FRETS = 12;
constexpr int NO_FRET = 999;  // lowest fretted fret of a fingering with every string open

bool isKeyNumber(int key) {
    return key >= 1 && key <= KEY_COUNT;
}

// Reads a list by a position counted from 1. A position of 0, a negative one or one past the end
// gives an empty view, which callers use as "unknown". The size is cast to int so that a negative
// position compares as negative.
template <typename List>
std::string_view oneBased(const List& list, int position) {
    if (position < 1 || position > static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(position - 1)];
}

// The sharp name of a key given by number or name; "" when it is neither.
std::string_view resolveKey(const NumberOrName& key) {
    if (const int* number = key.number()) return oneBased(KEY_NAMES, *number);
    // A name is handed back as the caller's own view, so it is valid only as long as the caller's
    // text.
    const std::string_view name = *key.name();
    return MusicFunctions::inArray(name, KEY_NAMES) > 0 ? name : std::string_view{};
}

// Unlike resolveKey, this passes a name through without looking it up in the list, so an unknown
// name reaches the search as it is.
std::string_view resolveListed(const NumberOrName& choice, const auto& list) {
    if (const int* number = choice.number()) return oneBased(list, *number);
    return *choice.name();
}

void appendPair(DisplayPattern& pattern, const Position& position) {
    pattern.push_back(position.column);
    pattern.push_back(position.fret);
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

}  // namespace

// Works in three passes whose order matters: number the fretted columns by rising fret, adjust a
// lone finger, then copy fingers across equal neighbours. Frets 2 2 2 5 first get 1 2 3 4 and end
// as 1 1 1 4; numbers freed by sharing are not handed out again. With every string open the range
// is empty and all fingers stay 0.
FretsByColumn computeFingerNumbers(const FretsByColumn& frets) {
    FretsByColumn fingers{};
    const int low = std::min(MusicFunctions::smallestNonZero(frets), NO_FRET);
    const int high = MusicFunctions::largest(frets);
    int counter = 1;
    int lastFretted = 0;  // 1-based column of the last finger handed out
    for (int value = low; value <= high; ++value)
        for (int column = 1; column <= NUM_STRINGS; ++column)
            if (ofColumn(frets, column) == value) {
                ofColumn(fingers, column) = counter++;
                lastFretted = column;
            }
    // A counter of 2 means exactly one finger was handed out. Frets 0 0 0 3 therefore give finger
    // 3 on column 4 instead of finger 1.
    if (counter == 2 && lastFretted >= 3) ofColumn(fingers, lastFretted) = lastFretted - 1;
    // Goes from left to right so that a shared finger carries on through a whole run of equal
    // frets. Open strings are left out, and equal frets with another fret between them keep
    // separate fingers: 0 2 3 2 gives 0 1 3 2.
    for (int column = 1; column < NUM_STRINGS; ++column)
        if (ofColumn(frets, column) != 0 && ofColumn(frets, column) == ofColumn(frets, column + 1))
            ofColumn(fingers, column + 1) = ofColumn(fingers, column);
    return fingers;
}

// The views returned point into element, so its text must outlive them.
std::vector<std::string_view> progressionNumerals(std::string_view element) {
    const std::size_t dash = element.find('-');
    if (dash == std::string_view::npos) return {element};
    const std::size_t nextDash = element.find('-', dash + 1);
    // When there is no second dash, npos as the length takes the rest of the text. For "ii-V7-I"
    // the dashes are at 2 and 5, so the length is 5 - 2 - 1 = 2 and the second part is "V7"; the
    // third is dropped.
    const std::size_t secondLength = nextDash == std::string_view::npos ? nextDash : nextDash - dash - 1;
    return {element.substr(0, dash), element.substr(dash + 1, secondLength)};
}

Uke::Uke(UkeOptions uke_options) : options(std::move(uke_options)) {
    fromCase = options.firstFret.value_or(0);
    // An explicit last fret wins over the number of frets, which wins over the default. The value
    // is kept apart from toCase because buildTables works toCase out again from it at each capo
    // change.
    lastBoardFret = options.lastFret.value_or(options.numFrets.value_or(DEFAULT_NUM_FRETS));
    toCase = lastBoardFret;
    const bool tuned = applyTuning(STANDARD_TUNING.name);
    (void)tuned;  // the re-entrant G4 C4 E4 A4 tuning is always valid
}

bool Uke::setTuning(const Tuning& openNoteNames, const std::array<int, NUM_STRINGS>& keyNumbers,
                    const std::array<int, NUM_STRINGS>& startOctaves) {
    // Checks all strings before anything is written, so a refusal leaves the old tuning whole. The
    // key range also protects the name lookups in buildTables, which index with key - 1. Names and
    // key numbers must describe the same notes: the sharp names come from the former, the alt and
    // display names from the latter.
    for (int s = 0; s < NUM_STRINGS; ++s)
        if (MusicFunctions::inArray(openNoteNames[s], MusicFunctions::NOTES) < 0 ||
            !isKeyNumber(keyNumbers[s]))
            return false;
    for (int s = 0; s < NUM_STRINGS; ++s)
        openNotes[s] = MusicFunctions::transposeNote(openNoteNames[s], 0);  // points into the static table
    openKeys = keyNumbers;
    openOctaves = startOctaves;
    buildTables();
    return true;
}

bool Uke::applyTuning(std::string_view name) {
    const std::optional<TuningSpec> spec = findTuning(name);
    return spec && setTuning(spec->openNotes, spec->keyNumbers, spec->octaves);
}

// Compares the open strings without the capo, so a capo does not change the answer. The octaves
// are needed because "standard" and "low-g" differ in nothing else but the octave of string 1.
std::string_view Uke::getTuningName() const {
    for (const TuningSpec& spec : TUNINGS)
        if (spec.openNotes == openNotes && spec.keyNumbers == openKeys && spec.octaves == openOctaves)
            return spec.name;
    return {};
}

bool Uke::setCapo(int fret) {
    if (!isCapoFret(fret)) return false;
    capo = fret;
    buildTables();
    return true;
}

void Uke::buildTables() {
    for (int string = 1; string <= NUM_STRINGS; ++string) {
        const std::string_view open = ofString(openNotes, string);
        int key = ofString(openKeys, string);
        int octave = ofString(openOctaves, string);
        // Walk up from the open string to the neck's last fret; the tables start at the capo, and
        // the places beyond the neck's end stay empty.
        for (int place = 0; place <= MusicFunctions::MAX_FRETS; ++place) {
            // Clears every place first, because with a capo the walk below fills fewer places and
            // names from the previous setting would remain at the end.
            notes.at(string, place) = {};
            octaves.at(string, place) = 0;
            altNotes.at(string, place) = {};
            displayNotes.at(string, place) = {};
        }
        for (int fret = 0; fret <= MusicFunctions::MAX_FRETS; ++fret) {
            // Key and octave must also advance on the frets below the capo, so this step stands
            // before the skip. The octave changes between B and C: from A4 (key 10), fret 2 is key
            // 12, B4, and fret 3 wraps to key 1, C5.
            if (fret > 0 && ++key > KEY_COUNT) {
                key = 1;
                ++octave;
            }
            // With the capo at 2, fret 2 lands in place 0 and the last fret in place MAX_FRETS -
            // 2.
            const int place = fret - capo;
            if (place < 0) continue;
            notes.at(string, place) = MusicFunctions::transposeNote(open, fret);
            octaves.at(string, place) = octave;
            altNotes.at(string, place) = ALT_NOTE_NAMES[key - 1];
            displayNotes.at(string, place) = DISPLAY_NOTE_NAMES[key - 1];
        }
        // The chord search takes its open strings from here, so they have to be the notes at the
        // capo: standard tuning with the capo at 2 gives A D F# B.
        ofString(tuning, string) = notes.at(string, 0);
    }
    // With the default 12 frets, a capo at 7 leaves 17 - 7 = 10 and the window ends there, while a
    // capo at 5 still leaves 12. The outer max keeps the window from ending before it starts.
    toCase = std::max(fromCase, std::min(lastBoardFret, MusicFunctions::MAX_FRETS - capo));
}

NoteWithOctave Uke::getOpenNote(int string) const {
    if (string < 1 || string > NUM_STRINGS) return {};
    return {ofString(openNotes, string), ofString(openOctaves, string)};
}

NoteWithOctave Uke::getOpenAltNoteName(int column) const {
    if (column < 1 || column > NUM_STRINGS) return {};
    const int index = columnToString(column) - 1;
    return {ALT_NOTE_NAMES[openKeys[index] - 1], openOctaves[index]};
}

// A fret outside the table gives an empty name, which findChord relies on for strings that are not
// played.
NoteWithOctave Uke::getNote(int string, int fret) const {
    if (!NoteTable::contains(string, fret)) return {};
    return {notes.at(string, fret), octaves.at(string, fret)};
}

NoteWithOctave Uke::getAltNoteName(int column, int fret) const {
    const int string = columnToString(column);
    if (!NoteTable::contains(string, fret)) return {};
    return {altNotes.at(string, fret), octaves.at(string, fret)};
}

std::string_view Uke::getDisplayName(int column, int fret) const {
    const int string = columnToString(column);
    if (!NoteTable::contains(string, fret)) return {};
    return displayNotes.at(string, fret);
}

const std::array<std::string_view, KEY_COUNT>& Uke::getDisplayNameList() const {
    return playerViewActive ? loneChordRoots() : DISPLAY_NOTE_NAMES;
}

const std::array<std::string_view, music_tables::CHORD_TYPES.size()>& Uke::getChordDisplayList() const {
    return playerViewActive ? SYMBOL_WHEEL : MusicFunctions::INTERVALSBYTYPE_SORTED_FOR_DISPLAY;
}

std::string_view Uke::getKeyFromNumber(int key) const {
    return oneBased(KEY_NAMES, key);
}

int Uke::keyToNumber(std::string_view name) const {
    // inArray counts from 1 and is negative for a missing name; the max turns that into 0.
    return std::max(MusicFunctions::inArray(name, KEY_NAMES), 0);
}

std::string_view Uke::getChordDisplayName(int type) const {
    return oneBased(MusicFunctions::INTERVALSBYTYPE_SORTED_FOR_DISPLAY, type);
}

int Uke::intervalTypeToNumber(std::string_view code) const {
    return std::max(MusicFunctions::inArray(code, MusicFunctions::INTERVALSBYTYPE_SORTED), 0);
}

std::string Uke::makeChordDisplayName(int key, int type) const {
    if (playerViewActive) return makeChordSymbol(key, type);
    return std::string(oneBased(DISPLAY_NOTE_NAMES, key)) + " " + std::string(getChordDisplayName(type));
}

std::string Uke::makeChordSymbol(int key, int type) const {
    const std::string_view code = oneBased(MusicFunctions::INTERVALSBYTYPE_SORTED, type);
    if (playerViewActive) return chordSymbol(loneChordRoot(getKeyFromNumber(key)), code);
    return std::string(getKeyFromNumber(key)) + (code == "M" ? "" : std::string(code));
}

int Uke::shapeKey(int soundingKey) const {
    if (!isKeyNumber(soundingKey)) return 0;
    // Adding KEY_COUNT keeps the value from going negative before the remainder. With the capo at
    // 2, D (3) gives 12 % 12 + 1 = 1, C, and C (1) gives 10 % 12 + 1 = 11, A#.
    return (soundingKey - 1 - capo + KEY_COUNT) % KEY_COUNT + 1;
}

std::string Uke::makeCapoChordName(int key, int type) const {
    if (capo == 0) return makeChordDisplayName(key, type);
    return makeChordSymbol(key, type) + " (" + makeChordSymbol(shapeKey(key), type) + " shape, capo " +
           std::to_string(capo) + ")";
}

std::string_view Uke::getScaleName(int scale) const {
    return oneBased(MusicFunctions::INTERVALSBYSCALE_SORTED, scale);
}

std::string Uke::makeScaleDisplayName(int key, int scale) const {
    if (playerViewActive) {
        // A scale with a minor third reads as the minor key of its root.
        const std::vector<std::string_view> notes =
            MusicFunctions::getNotesFromScale(getKeyFromNumber(key), getScaleName(scale));
        // The size test comes first because an unknown key or scale may give too few notes to
        // compare; such a list counts as major.
        const bool minor = notes.size() > 2 && MusicFunctions::noteDistance(notes[0], notes[2]) == 3;
        return std::string(spellNote(getKeyFromNumber(key), keyAccidentals(key, minor))) + " " +
               std::string(getScaleName(scale));
    }
    return std::string(oneBased(DISPLAY_NOTE_NAMES, key)) + " " + std::string(getScaleName(scale));
}

std::vector<FingeringRecord> Uke::fingeringsOf(NumberOrName root, NumberOrName type) const {
    const std::string_view rootName = resolveKey(root);
    const std::string_view code = resolveListed(type, MusicFunctions::INTERVALSBYTYPE_SORTED);
    std::vector<FingeringRecord> records =
        MusicFunctions::getAllPositionsFromChord(tuning, rootName, code, fromCase, toCase);
    // The filter sees the records in string order, before left-hand mode turns them into columns.
    // Keep the steps in this order.
    if (voicingFilter) records = filterVoicings(std::move(records), *voicingFilter);
    if (leftHandModeActive)
        for (FingeringRecord& record : records) std::reverse(record.frets.begin(), record.frets.end());
    // A stable partition keeps the search order within both groups, so only fingerings without the
    // root move back.
    if (playerViewActive) std::stable_partition(records.begin(), records.end(), soundsRoot);
    return records;
}

std::optional<FretsByColumn> Uke::shownFingering(NumberOrName root, NumberOrName type) const {
    const std::vector<FingeringRecord> records = fingeringsOf(root, type);
    if (records.empty()) return std::nullopt;
    return records[rootVoicingIndex(records)].frets;
}

// Reversing is its own inverse, so the same step that made columns from strings leads back.
FretsByColumn Uke::fretsByString(FretsByColumn frets) const {
    if (leftHandModeActive) std::reverse(frets.begin(), frets.end());
    return frets;
}

// Replaces the list only; the frets and fingers of the current fingering stay until
// getChordDataPattern is called.
int Uke::setChord(NumberOrName root, NumberOrName type) {
    allChordData = fingeringsOf(root, type);
    return static_cast<int>(allChordData.size());
}

DisplayPattern Uke::getChordDataPattern(int variation) {
    // Must come before the clamp, whose upper bound may not be below 1. The current frets and
    // fingers are left unchanged here.
    if (allChordData.empty()) return {};
    const int count = static_cast<int>(allChordData.size());
    const FingeringRecord& record =
        allChordData[static_cast<std::size_t>(std::clamp(variation, 1, count) - 1)];
    lastChordFret = record.frets;
    if (playerViewActive) {
        // A player's fingers follow the strings, whichever side of the board they are drawn on.
        FretsByColumn byString = lastChordFret;
        if (leftHandModeActive) std::reverse(byString.begin(), byString.end());
        lastChordFingering = naturalFingerNumbers(byString);
        if (leftHandModeActive) std::reverse(lastChordFingering.begin(), lastChordFingering.end());
    } else {
        lastChordFingering = computeFingerNumbers(lastChordFret);
    }
    DisplayPattern pattern;
    pattern.reserve(2 * NUM_STRINGS);
    for (int column = 1; column <= NUM_STRINGS; ++column)
        appendPair(pattern, {column, ofColumn(lastChordFret, column)});
    return pattern;
}

DisplayPattern Uke::getCurrentChordDisplayPattern(int variation, ChordPatternOptions patternOptions) {
    // Called even when triples are wanted, because it sets the frets and fingers read below.
    DisplayPattern pairs = getChordDataPattern(variation);
    if (!patternOptions.withFingers || pairs.empty()) return pairs;
    DisplayPattern triples;
    triples.reserve(3 * NUM_STRINGS);
    for (int column = 1; column <= NUM_STRINGS; ++column) {
        triples.push_back(column);
        triples.push_back(ofColumn(lastChordFret, column));
        triples.push_back(ofColumn(lastChordFingering, column));
    }
    return triples;
}

// Adds 1 to the list index to match the numbering getChordDataPattern takes.
int Uke::shownVariation() const {
    return static_cast<int>(rootVoicingIndex(allChordData)) + 1;
}

void Uke::forceLastChordFretAndFingerPatterns(const FretsByColumn& frets, const FretsByColumn& fingers) {
    lastChordFret = frets;
    lastChordFingering = fingers;
}

void Uke::clearChord() {
    lastChordFret = {};
    lastChordFingering = {};
}

std::optional<std::vector<ChordName>> Uke::findChord(const FretsByColumn& frets) const {
    PlayedStrings played{};
    for (int column = 1; column <= NUM_STRINGS; ++column)
        ofColumn(played, column) = getNote(columnToString(column), ofColumn(frets, column)).name;
    return MusicFunctions::getChordFromNotes(played);
}

std::string Uke::progressionChordSymbol(NumberOrName key, const ProgressionChord& chord) const {
    return chordSymbol(spellNote(chord.root, keyAccidentals(keyToNumber(resolveKey(key)))), chord.type);
}

std::string_view Uke::spelledKeyName(int key) const {
    return spellNote(getKeyFromNumber(key), keyAccidentals(key));
}

std::vector<ProgressionChord> Uke::generateChordProgression(NumberOrName key,
                                                            const std::vector<std::string>& sequence) {
    const std::string_view keyName = resolveKey(key);
    log("Progression for " + std::string(keyName) + " " + joined(sequence, ","));

    std::vector<std::string_view> degrees = MusicFunctions::getNotesFromScale(keyName, "Major");
    std::vector<ProgressionChord> chords;
    // Must precede the push_back: with the key added the list would never be empty, and a degree
    // could index past its end.
    if (degrees.empty()) return chords;
    // Makes the degree after the scale's last note the root again.
    degrees.push_back(keyName);

    auto addNumeral = [&](const std::string& numeral) {
        const uke_tables::ProgressionMapping* mapping = uke_tables::findProgressionMapping(numeral);
        if (mapping == nullptr) {
            log("ERROR " + numeral);
            if (options.showAlert)
                options.showAlert(options.appTitle, "Chord progression mapping " + numeral + " not found");
            return;
        }
        // Degrees count from 1: in C, degree 5 reads entry 4, which is G.
        const std::string_view root = degrees[static_cast<std::size_t>(mapping->degree - 1)];
        ProgressionChord chord{root, mapping->type,
                               std::string(root) + " " + std::string(mapping->displayWord)};
        if (playerViewActive) chord.name = progressionChordSymbol(keyName, chord);
        chords.push_back(std::move(chord));
    };

    // An element with a dash can add two chords and an unmapped numeral adds none, so the result
    // need not line up with the sequence.
    for (const std::string& element : sequence)
        for (std::string_view numeral : progressionNumerals(element)) addNumeral(std::string(numeral));
    return chords;
}

int Uke::setScale(NumberOrName root, NumberOrName scale) {
    clearChord();
    const std::string_view rootName = resolveKey(root);
    const std::string_view scaleName = resolveListed(scale, MusicFunctions::INTERVALSBYSCALE_SORTED);
    // The notes come first because both searches below look for them, within the same fret window
    // and tables.
    scaleNotes = MusicFunctions::getNotesFromScale(rootName, scaleName);
    scaleNotePositions = MusicFunctions::findAllScaleNotes(scaleNotes, fromCase, toCase, notes,
                                                           {.leftHanded = leftHandModeActive});
    scalePatterns =
        findScalePositions(scaleNotes, fromCase, toCase, notes, octaves, {.leftHanded = leftHandModeActive});
    return static_cast<int>(scalePatterns.size());
}

std::vector<ScaleNoteEntry> Uke::getScaleData(int variation) const {
    if (variation == 0) return scaleNotePositions;
    if (variation < 1 || variation > static_cast<int>(scalePatterns.size())) return {};
    std::vector<ScaleNoteEntry> steps;
    for (const ScalePatternNote& element : scalePatterns[static_cast<std::size_t>(variation - 1)])
        steps.push_back({element.note, {{element.column, element.fret}}});
    return steps;
}

ScaleDisplayPatterns Uke::getScaleDataPattern(int variation, ScalePatternOptions patternOptions) const {
    ScaleDisplayPatterns patterns;
    // The loop bound is written as i + 1 < size because size - 1 would wrap round to a huge number
    // for an empty list.
    if (variation == 0) {
        // Every place of every scale note; the closing entry would only repeat the root's places.
        for (std::size_t i = 0; i + 1 < scaleNotePositions.size(); ++i)
            for (const Position& position : scaleNotePositions[i].positions)
                appendPair(patterns.main, position);
        return patterns;
    }
    if (variation < 1 || variation > static_cast<int>(scalePatterns.size())) return patterns;
    for (std::size_t p = 0; p < scalePatterns.size(); ++p) {
        const bool isMain = static_cast<int>(p) == variation - 1;
        // Patterns are not compared with each other, so a place that belongs to several is listed
        // once for each.
        if (!isMain && !patternOptions.withOthers) continue;
        for (const ScalePatternNote& element : scalePatterns[p])
            appendPair(isMain ? patterns.main : patterns.others, {element.column, element.fret});
    }
    return patterns;
}

// Derives octaves from the order of the notes, not from the board. For G A B C D E F# G the keys
// are 8 10 12 1 3 5 7 8; the drop from 12 to 1 gives 4 4 4 5 5 5 5 5. Starting previousKey at 0
// keeps the first entry in octave 4.
std::vector<int> Uke::getScaleOctaves() const {
    std::vector<int> octavesOfEntries;
    octavesOfEntries.reserve(scaleNotePositions.size());
    int octave = 4;
    int previousKey = 0;
    for (const ScaleNoteEntry& entry : scaleNotePositions) {
        const int key = keyToNumber(entry.note);
        // Once the walk wraps past B it stays in the upper octave.
        if (key < previousKey) octave = 5;
        octavesOfEntries.push_back(octave);
        previousKey = key;
    }
    return octavesOfEntries;
}

void Uke::log(const std::string& line) const {
    if (options.log) options.log(line);
}

}  // namespace ukecode
