/*
 * Checks the instrument model through its public calls, on the default G C E A tuning unless a
 * test retunes it. Strings, columns, keys, chord types and variations are numbered from 1, and a
 * lookup that fails answers with 0, false or something empty rather than throwing. The order of
 * calls matters: setChord fills the list of fingerings, getChordDataPattern picks one as current,
 * and getChordFingeringPattern reads that one back. Left-hand mode is switched on before a chord
 * or scale is chosen. No test shares an instance with another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ukecode/theory/Uke.h"

using ukecode::ChordName;
using ukecode::DisplayPattern;
using ukecode::FretsByColumn;
using ukecode::NoteWithOctave;
using ukecode::ProgressionChord;
using ukecode::Uke;

// The octave number steps up at C, not at the open note: string 1 starts on G4, and five frets up
// it reads C5. Fret 17 is the last with a note; beyond it, or on a fifth string, the result is a
// default NoteWithOctave.
TEST(UkeTuning, StringTablesCarryNamesAndOctavesUpTheNeck) {
    const Uke uke;
    struct Case {
        int string;
        int fret;
        NoteWithOctave note;
    };
    const Case cases[] = {
        {1, 0, {"G", 4}}, {1, 5, {"C", 5}},  {1, 12, {"G", 5}}, {1, 17, {"C", 6}}, {2, 0, {"C", 4}},
        {2, 5, {"F", 4}}, {2, 12, {"C", 5}}, {3, 0, {"E", 4}},  {3, 5, {"A", 4}},  {3, 12, {"E", 5}},
        {4, 0, {"A", 4}}, {4, 2, {"B", 4}},  {4, 3, {"C", 5}},  {4, 12, {"A", 5}}, {4, 17, {"D", 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(uke.getNote(c.string, c.fret), c.note) << c.string << "/" << c.fret;
    EXPECT_EQ(uke.getNote(5, 0), NoteWithOctave{});
    EXPECT_EQ(uke.getNote(1, 18), NoteWithOctave{});
}

// These two lookups take a column, not a string. The alternative name writes a sharp as "s", so G#
// becomes "Gs", while the display name gives both spellings.
TEST(UkeTuning, AltAndDisplayNamesFollowTheColumns) {
    Uke uke;
    EXPECT_EQ(uke.getAltNoteName(4, 12), (NoteWithOctave{"A", 5}));
    EXPECT_EQ(uke.getAltNoteName(1, 1), (NoteWithOctave{"Gs", 4}));
    EXPECT_EQ(uke.getDisplayName(1, 3), "A# / Bb");
    // Column c now means string 5 - c, so column 1 reads the A string and column 4 the G string.
    // The switch takes effect without setting the tuning again.
    uke.setLeftHandMode(true);
    EXPECT_EQ(uke.getDisplayName(1, 0), "A");
    EXPECT_EQ(uke.getDisplayName(4, 0), "G");
    EXPECT_EQ(uke.getAltNoteName(4, 1), (NoteWithOctave{"Gs", 4}));
}

// The arguments are names, note numbers counted from C = 1, and octaves. "H" is no note name and
// 13 is past B = 12; either one refuses the whole tuning, and string 4 still reads A4.
TEST(UkeTuning, BadTuningIsRefusedAndKeepsTheTables) {
    Uke uke;
    EXPECT_FALSE(uke.setTuning({"G", "C", "E", "H"}, {8, 1, 5, 10}, {4, 4, 4, 4}));
    EXPECT_FALSE(uke.setTuning({"G", "C", "E", "A"}, {8, 1, 5, 13}, {4, 4, 4, 4}));
    EXPECT_EQ(uke.getNote(4, 0), (NoteWithOctave{"A", 4}));
    // With string 4 tuned to B4, one fret up must give C5, which shows that the octaves are worked
    // out anew from the open notes.
    ASSERT_TRUE(uke.setTuning({"A", "D", "F#", "B"}, {10, 3, 7, 12}, {4, 4, 4, 4}));
    EXPECT_EQ(uke.getNote(4, 1), (NoteWithOctave{"C", 5}));
    EXPECT_EQ(uke.getDisplayName(3, 0), "F# / Gb");
}

TEST(UkeNames, KeysTypesAndScalesByNumberAndName) {
    const Uke uke;
    EXPECT_EQ(uke.keyToNumber("C#"), 2);
    // Keys are looked up by their sharp spelling alone. "Db" gives 0 even though the display name
    // of key 2 shows it.
    EXPECT_EQ(uke.keyToNumber("Db"), 0);
    EXPECT_EQ(uke.getKeyFromNumber(12), "B");
    EXPECT_EQ(uke.getKeyFromNumber(13), "");
    EXPECT_EQ(uke.intervalTypeToNumber("9"), 23);
    EXPECT_EQ(uke.intervalTypeToNumber("maj"), 0);
    EXPECT_EQ(uke.getChordDisplayName(23), "9th");
    EXPECT_EQ(uke.makeChordDisplayName(2, 4), "C# / Db minor 7");
    EXPECT_EQ(uke.makeChordDisplayName(1, 1), "C major");
    EXPECT_EQ(uke.makeScaleDisplayName(10, 8), "A Minor Pentatonic");
    EXPECT_EQ(uke.makeScaleDisplayName(7, 1), "F# / Gb Major");
    EXPECT_EQ(uke.getDisplayNameList().size(), 12u);
    EXPECT_EQ(uke.getChordDisplayList().size(), 29u);
    EXPECT_EQ(uke.getScaleNames().size(), 48u);
}

// Fingers are handed out by rising fret, and from left to right among equal frets; then equal
// neighbours share the first one's finger. For {5, 4, 3, 3} the first step gives {4, 3, 1, 2} and
// sharing turns it into {4, 3, 1, 1}. In {0, 2, 3, 2} the equal frets are not neighbours, so they
// keep fingers 1 and 2.
TEST(UkeFingers, NumbersFromTheLowestFretUpAndSharedAcrossNeighbours) {
    struct Case {
        FretsByColumn frets;
        FretsByColumn fingers;
    };
    const Case cases[] = {
        {{0, 0, 0, 3}, {0, 0, 0, 3}},  // a lone finger on column 4 is finger 3
        {{0, 0, 2, 0}, {0, 0, 2, 0}},  // ... on column 3 finger 2
        {{2, 0, 0, 0}, {1, 0, 0, 0}},  // ... on columns 1 and 2 finger 1
        {{3, 0, 0, 0}, {1, 0, 0, 0}},
        {{0, 2, 3, 2}, {0, 1, 3, 2}},
        {{2, 0, 1, 0}, {2, 0, 1, 0}},
        {{2, 2, 1, 0}, {2, 2, 1, 0}},
        {{2, 2, 2, 5}, {1, 1, 1, 4}},  // three equal neighbours take the first
                                       // one's finger
        {{5, 4, 3, 3}, {4, 3, 1, 1}},  // not renumbered after sharing
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ukecode::computeFingerNumbers(c.frets), c.fingers)
            << c.frets[0] << c.frets[1] << c.frets[2] << c.frets[3];
}

TEST(UkeChords, SetChordAndDisplayPatterns) {
    Uke uke;
    EXPECT_EQ(uke.setChord(1, 1), 32);
    EXPECT_EQ(uke.getCurrentChordDisplayPattern(1), (DisplayPattern{1, 0, 2, 0, 3, 0, 4, 3}));
    // With fingers, the flat list holds triples of column, fret and finger instead of pairs: the
    // last one is column 4, fret 3, finger 3.
    EXPECT_EQ(uke.getCurrentChordDisplayPattern(1, {.withFingers = true}),
              (DisplayPattern{1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 3, 3}));

    EXPECT_EQ(uke.setChord("G", "M"), 12);
    // Besides returning the pairs, this call makes variation 1 the current fingering, which the
    // next two checks read.
    EXPECT_EQ(uke.getChordDataPattern(1), (DisplayPattern{1, 0, 2, 2, 3, 3, 4, 2}));
    EXPECT_EQ(uke.getChordFingeringPattern().frets, (FretsByColumn{0, 2, 3, 2}));
    EXPECT_EQ(uke.getChordFingeringPattern().fingers, (FretsByColumn{0, 1, 3, 2}));

    // Mixed forms: key by name, type by number and the reverse.
    EXPECT_EQ(uke.setChord("C", 4), uke.setChord(1, "m7"));
}

TEST(UkeChords, LeftHandMirrorsFretsButNotNotesOrRoles) {
    Uke uke;
    uke.setLeftHandMode(true);
    ASSERT_EQ(uke.setChord(1, 1), 32);
    EXPECT_EQ(uke.getChordDataPattern(1), (DisplayPattern{1, 3, 2, 0, 3, 0, 4, 0}));
    // Fingers are numbered from the mirrored frets: the lone finger now sits on column 1 and is
    // finger 1, where the right-hand shape has finger 3 on column 4.
    EXPECT_EQ(uke.lastChordFingering, (FretsByColumn{1, 0, 0, 0}));
    EXPECT_EQ(uke.allChordData[0].notes, (std::array<std::string_view, 4>{"G", "C", "E", "C"}));
    EXPECT_EQ(uke.allChordData[0].roles, (std::array<std::string_view, 4>{"5", "R", "3", "R"}));
}

// Before any chord is set, patterns are empty and the current fingering is all zeros. An unknown
// key gives a count of 0 and leaves it so.
TEST(UkeChords, CurrentFingeringIsForcedClearedAndSafeBeforeAnyChord) {
    Uke uke;
    EXPECT_TRUE(uke.getChordDataPattern(1).empty());
    EXPECT_EQ(uke.getChordFingeringPattern().frets, (FretsByColumn{0, 0, 0, 0}));
    EXPECT_EQ(uke.setChord(0, 1), 0);
    EXPECT_EQ(uke.setChord("Db", "M"), 0);
    EXPECT_TRUE(uke.getCurrentChordDisplayPattern(1, {.withFingers = true}).empty());

    // The fingering can be written directly, with no chord list behind it.
    uke.forceLastChordFretAndFingerPatterns({1, 2, 3, 4}, {0, 0, 0, 0});
    EXPECT_EQ(uke.getChordFingeringPattern().frets, (FretsByColumn{1, 2, 3, 4}));
    ASSERT_EQ(uke.setChord(1, 1), 32);
    // Variations outside the list are clamped to it.
    EXPECT_EQ(uke.getChordDataPattern(99), uke.getChordDataPattern(32));
    // The lookups above left variation 32 as the current fingering, so the zeros below come from
    // the clearing.
    uke.clearChord();
    EXPECT_EQ(uke.getChordFingeringPattern().frets, (FretsByColumn{0, 0, 0, 0}));
    EXPECT_EQ(uke.getChordFingeringPattern().fingers, (FretsByColumn{0, 0, 0, 0}));
}

TEST(UkeChords, FindChordReadsFretsByColumn) {
    Uke uke;
    auto names = uke.findChord({0, 0, 0, 3});
    ASSERT_TRUE(names.has_value());
    ASSERT_EQ(names->size(), 2u);
    // The list is not ranked: A m7 comes first although no string sounds an A. Ranking is a
    // separate step, done by rankChordNames.
    EXPECT_EQ((*names)[0].root, "A");
    EXPECT_EQ((*names)[0].type, "m7");
    EXPECT_EQ((*names)[1], (ChordName{"C", "M", {"5", "R", "3", "R"}}));
    EXPECT_FALSE(uke.findChord({5, 0, 8, 3}).has_value());  // C on every string
    // A fret of -1 marks a string that is not played.
    EXPECT_FALSE(uke.findChord({0, -1, -1, -1}).has_value());
    // Two different notes are enough for a search, so the result is an empty list. The shapes
    // above sound a single note name and give no value at all; an optional without a value would
    // not compare equal to this empty vector.
    EXPECT_EQ(uke.findChord({0, -1, 0, -1}), std::vector<ChordName>{});  // G and E fit no formula
}

TEST(UkeChords, FindChordInLeftHandModeUsesTheMirroredStrings) {
    Uke uke;
    uke.setLeftHandMode(true);
    // Column 4 is the G string: A E C A#.
    EXPECT_EQ(uke.findChord({0, 0, 0, 3}), (std::vector<ChordName>{{"C", "13", {"13", "3", "R", "7m"}}}));
    // The mirror of {0, 0, 0, 3}: the columns sound C E C G. The roles come back in column order
    // here, whereas the records of setChord keep string order.
    const auto mirrored = uke.findChord({3, 0, 0, 0});
    ASSERT_TRUE(mirrored.has_value());
    ASSERT_EQ(mirrored->size(), 2u);
    EXPECT_EQ((*mirrored)[0].type, "m7");
    EXPECT_EQ((*mirrored)[1], (ChordName{"C", "M", {"R", "3", "R", "5"}}));
}

namespace {

// Keeps copies, because the callback receives references and the test reads the texts after the
// call has returned.
struct RecordedAlert {
    std::string title;
    std::string message;
};

}  // namespace

TEST(UkeProgressions, NumeralsBecomeChordsOfTheKey) {
    std::vector<std::string> log;
    Uke uke({.log = [&](std::string_view line) { log.emplace_back(line); }});
    // Four elements give five chords, since a dashed element stands for two. Upper or lower case
    // sets the quality: in G, "vi" is E minor and "IV" is C major.
    EXPECT_EQ(uke.generateChordProgression(8, {"I", "vi", "IV", "ii-V7"}),
              (std::vector<ProgressionChord>{{"G", "M", "G major"},
                                             {"E", "m", "E minor"},
                                             {"C", "M", "C major"},
                                             {"A", "m", "A minor"},
                                             {"D", "7", "D 7"}}));
    EXPECT_EQ(log, (std::vector<std::string>{"Progression for G I,vi,IV,ii-V7"}));
    // A leading "b" does not lower the root here: in C, "bVII" stays on B and "bVI7" on A, and
    // only the chord type differs. "VIII" is the root again.
    EXPECT_EQ(uke.generateChordProgression("C", {"VIII", "bVII", "bVI7", "VIIdim", "iii7"}),
              (std::vector<ProgressionChord>{{"C", "M", "C major"},
                                             {"B", "m7b5", "B m7b5"},
                                             {"A", "7b5", "A 7b5"},
                                             {"B", "dim", "B dim"},
                                             {"E", "m7", "E minor 7"}}));
    // Only the first two parts of a dashed element count.
    EXPECT_EQ(uke.generateChordProgression(1, {"I-IV-V"}).size(), 2u);
}

TEST(UkeProgressions, UnknownNumeralRaisesAnAlertAndIsLeftOut) {
    std::vector<RecordedAlert> alerts;
    std::vector<std::string> log;
    Uke uke({.appTitle = "Strumora",
             .log = [&](std::string_view line) { log.emplace_back(line); },
             .showAlert =
                 [&](const std::string& title, const std::string& message) {
                     alerts.push_back({title, message});
                 }});
    // Lookup is by exact text, and a miss does not stop the run: "ii" still yields D minor after
    // two misses.
    const auto chords = uke.generateChordProgression(1, {"I", "ix", "V ", "ii-"});
    EXPECT_EQ(chords, (std::vector<ProgressionChord>{{"C", "M", "C major"}, {"D", "m", "D minor"}}));
    ASSERT_EQ(alerts.size(), 3u);  // numerals are not trimmed; "ii-" leaves an empty second numeral
    EXPECT_EQ(alerts[0].title, "Strumora");
    EXPECT_EQ(alerts[0].message, "Chord progression mapping ix not found");
    EXPECT_EQ(alerts[1].message, "Chord progression mapping V  not found");
    EXPECT_EQ(alerts[2].message, "Chord progression mapping  not found");
    // Entry 0 is the line announcing the progression, so the first miss is entry 1.
    EXPECT_EQ(log.at(1), "ERROR ix");

    Uke silent;  // no alert callback: the numeral is still left out
    EXPECT_TRUE(silent.generateChordProgression(1, {"ix"}).empty());
    EXPECT_TRUE(silent.generateChordProgression(13, {"I"}).empty());
}

TEST(UkeScales, SetScaleGivesPatternsPositionsAndOctaves) {
    Uke uke;
    // The return value is the number of positions, not of notes. The octave list has one entry
    // more than the scale has notes, for the closing root.
    ASSERT_EQ(uke.setScale(1, 1), 5);
    EXPECT_EQ(uke.getScaleLength(), 7);
    EXPECT_EQ(uke.getScaleNotes(), (std::vector<std::string_view>{"C", "D", "E", "F", "G", "A", "B"}));
    EXPECT_EQ(uke.getScaleOctaves(), (std::vector<int>{4, 4, 4, 4, 4, 4, 4, 5}));

    // All positions of C D E F G A B in frets 0 to 12, without the closing root's repeat.
    const auto all = uke.getScaleDataPattern(0, {.withOthers = true});
    EXPECT_TRUE(all.others.empty());
    // Two numbers for each place, and one term for each note from C to B. C, E, G and A have five
    // places because they are also open strings and so occur at both fret 0 and fret 12.
    ASSERT_EQ(all.main.size(), 2u * (5 + 4 + 5 + 4 + 5 + 5 + 4));
    // Grouped by note and ordered by fret within a note: the five places of C, then the first D.
    EXPECT_EQ(DisplayPattern(all.main.begin(), all.main.begin() + 12),
              (DisplayPattern{2, 0, 4, 3, 1, 5, 3, 8, 2, 12, 2, 2}));

    const auto first = uke.getScaleDataPattern(1);
    // The run follows pitch, not string order: after F on string 3 it goes to the open G of string
    // 1, then on to string 4.
    EXPECT_EQ(first.main, (DisplayPattern{2, 0, 2, 2, 3, 0, 3, 1, 1, 0, 4, 0, 4, 2, 4, 3}));
    EXPECT_TRUE(first.others.empty());
    const auto withOthers = uke.getScaleDataPattern(2, {.withOthers = true});
    EXPECT_EQ(withOthers.main.size(), 16u);
    // The four positions not chosen, in order, so the first 16 numbers are position 1.
    EXPECT_EQ(withOthers.others.size(), 4u * 16u);
    EXPECT_EQ(DisplayPattern(withOthers.others.begin(), withOthers.others.begin() + 16), first.main);
    // A position past the last gives nothing; it is not clamped as chord variations are.
    EXPECT_TRUE(uke.getScaleDataPattern(6).main.empty());

    EXPECT_EQ(uke.getScaleData(0).size(), 8u);
    // The fifth position, A4 to A5 by the twelfth fret: one element per place of its run.
    const auto steps = uke.getScaleData(5);
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[2].note, "C");
    EXPECT_EQ(steps[2].positions, (std::vector<ukecode::Position>{{2, 12}}));
    EXPECT_TRUE(uke.getScaleData(6).empty());
}

// The step comes at C, wherever the root lies: G Blues runs G4 A#4 C5. One instance serves all the
// cases, so a shorter or longer list must fully replace the one before.
TEST(UkeScales, OctavesStepUpOnceTheScalePassesB) {
    struct Case {
        const char* root;
        const char* scale;
        std::vector<int> octaves;
    };
    const Case cases[] = {
        {"A", "Minor Pentatonic", {4, 5, 5, 5, 5, 5}},
        {"G", "Blues", {4, 4, 5, 5, 5, 5, 5}},
        {"B", "Major", {4, 5, 5, 5, 5, 5, 5, 5}},
    };
    Uke uke;
    for (const Case& c : cases) {
        uke.setScale(c.root, c.scale);
        EXPECT_EQ(uke.getScaleOctaves(), c.octaves) << c.root << " " << c.scale;
    }
}

TEST(UkeScales, ChordAndScaleSelectionsLeaveEachOtherAlone) {
    Uke uke;
    ASSERT_EQ(uke.setChord(1, 1), 32);
    (void)uke.getChordDataPattern(1);
    // Choosing a scale resets the current fingering, {0, 0, 0, 3} until here, but keeps the list
    // of 32. In the other direction, a new chord leaves the five-note scale in place.
    ASSERT_GT(uke.setScale("A", "Minor Pentatonic"), 0);
    EXPECT_EQ(uke.getChordFingeringPattern().frets, (FretsByColumn{0, 0, 0, 0}));
    EXPECT_EQ(uke.allChordData.size(), 32u);
    ASSERT_EQ(uke.setChord("G", "M"), 12);
    EXPECT_EQ(uke.getScaleLength(), 5);

    uke.setLeftHandMode(true);
    ASSERT_EQ(uke.setScale(1, 1), 5);
    // Scale places are mirrored as well: the open C of string 2 is reported on column 3.
    EXPECT_EQ(uke.scaleNotePositions[0].positions.front(), (ukecode::Position{3, 0}));
    EXPECT_EQ(uke.setScale(1, 49), 0);
}

// The fret window decides how many fingerings are found: C major has 32 by default, 9 from fret 3
// up and 47 on 17 frets. A lastFret of 12 limits the longer board, and the count is 32 again.
TEST(UkeOptions, FretRangeComesFromTheOptions) {
    EXPECT_EQ(Uke({.firstFret = 3}).setChord(1, 1), 9);
    EXPECT_EQ(Uke({.numFrets = 17}).setChord(1, 1), 47);
    Uke narrow({.numFrets = 17, .lastFret = 12});
    EXPECT_EQ(narrow.toCase, 12);
    EXPECT_EQ(narrow.setChord(1, 1), 32);
}
