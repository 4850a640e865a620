/*
 * Checks how a scale becomes places on the fretboard, in two stages. The first tests call the
 * static functions directly: getNotesFromScale turns a root and a scale name into notes, and
 * findAllScaleNotes looks these up in a note table built here. The later tests go through a Uke,
 * where the tuning, the capo and the hand are set before setScale, which fills scalePatterns and
 * returns their count. Pitches are then read back from the instrument, so that the climb of a
 * position is judged by sound and not by note names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ukecode/theory/MusicFunctions.h"
#include "ukecode/theory/ScalePositions.h"
#include "ukecode/theory/Tunings.h"
#include "ukecode/theory/Uke.h"

using ukecode::MusicFunctions;
using ukecode::NoteTable;
using ukecode::Position;
using ukecode::ScaleNoteEntry;
using ukecode::ScalePattern;
using ukecode::ScalePatternNote;

namespace {

// Fills the whole fretboard, open strings and MAX_FRETS included. Strings count from 1 and the
// tuning array from 0, hence string - 1: string 4 is A, and its fret 3 holds C.
NoteTable standardNoteTable() {
    const ukecode::Tuning tuning = {"G", "C", "E", "A"};
    NoteTable table;
    for (int string = 1; string <= 4; ++string)
        for (int fret = 0; fret <= MusicFunctions::MAX_FRETS; ++fret)
            table.at(string, fret) = MusicFunctions::transposeNote(tuning[string - 1], fret);
    return table;
}

// Searches frets 0 to 12. The table stays right-handed in both cases, since findAllScaleNotes does
// the mirroring itself.
std::vector<ScaleNoteEntry> positionsOf(std::string_view root, std::string_view scale,
                                        bool leftHanded = false) {
    const std::vector<std::string_view> notes = MusicFunctions::getNotesFromScale(root, scale);
    return MusicFunctions::findAllScaleNotes(notes, 0, 12, standardNoteTable(), {.leftHanded = leftHanded});
}

}  // namespace

// Names must match exactly: "major" in lower case and the unknown root H both give an empty list.
// Notes come out with sharps; G# Blues climbs by 3, 2, 1, 1 and 3 semitones to G# B C# D D# F#.
TEST(ScaleNotes, RootThenOneNotePerInterval) {
    struct Case {
        const char* root;
        const char* scale;
        std::vector<std::string_view> notes;
    };
    const Case cases[] = {
        {"C", "Major", {"C", "D", "E", "F", "G", "A", "B"}},
        {"A", "Minor Pentatonic", {"A", "C", "D", "E", "G"}},
        {"C", "Chromatic", {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}},
        {"G#", "Blues", {"G#", "B", "C#", "D", "D#", "F#"}},
        {"C", "major", {}},
        {"H", "Major", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MusicFunctions::getNotesFromScale(c.root, c.scale), c.notes) << c.root << " " << c.scale;
}

// Seven notes give eight entries, as the root is added again at the end. That closing entry leaves
// out the first place of the root, the open C string, so that the scale ends above where it began.
// A position is a string and a fret, and the list runs by fret: C lies at 0, 3, 5, 8 and 12.
TEST(ScalePositions, EveryPlaceByFretThenStringAndAClosingRoot) {
    const std::vector<ScaleNoteEntry> entries = positionsOf("C", "Major");
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].note, "C");
    EXPECT_EQ(entries[0].positions, (std::vector<Position>{{2, 0}, {4, 3}, {1, 5}, {3, 8}, {2, 12}}));
    EXPECT_EQ(entries[7].note, "C");
    EXPECT_EQ(entries[7].positions, (std::vector<Position>{{4, 3}, {1, 5}, {3, 8}, {2, 12}}));
    EXPECT_EQ(entries[1].positions, (std::vector<Position>{{2, 2}, {4, 5}, {1, 7}, {3, 10}}));
}

// Column c becomes 5 - c, so string 2 turns into column 3 and string 4 into column 1, while the
// frets stay as they were.
TEST(ScalePositions, LeftHandMirrorsColumnsAndKeepsTheOrder) {
    const std::vector<ScaleNoteEntry> entries = positionsOf("C", "Major", true);
    EXPECT_EQ(entries[0].positions, (std::vector<Position>{{3, 0}, {1, 3}, {4, 5}, {2, 8}, {3, 12}}));
}

// A note without a place in the window keeps its entry, with no positions, so entries still match
// notes by index. The widest window finds C at frets 0, 3, 5, 8, 12, 15 and 17.
TEST(ScalePositions, NarrowOrEmptyInputsGiveNoPatterns) {
    EXPECT_TRUE(MusicFunctions::findAllScaleNotes({}, 0, 12, standardNoteTable()).empty());
    // Frets 1 to 2 hold no C at all: the closing entry is empty too.
    const std::vector<std::string_view> notes = {"C", "D"};
    const auto entries = MusicFunctions::findAllScaleNotes(notes, 1, 2, standardNoteTable());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].positions.empty());
    EXPECT_TRUE(entries[2].positions.empty());
    // A window beyond the table is cut to the frets that exist.
    EXPECT_EQ(MusicFunctions::findAllScaleNotes(notes, -3, 40, standardNoteTable())[0].positions.size(), 7u);
}

// The positions of a scale: each a box of four or five frets whose run climbs in pitch place by
// place, spans an octave and holds the root, in every tuning and above every capo.
TEST(ScalePositions, EveryPositionClimbsInPitchInEveryTuningAndCapo) {
    for (const ukecode::TuningSpec& tuning : ukecode::TUNINGS) {
        for (int capo : {0, 2, 5}) {
            for (const char* scale : {"Major", "Minor Pentatonic"}) {
                for (const char* root : {"C", "A", "G"}) {
                    // A new instrument for each combination, so that no capo or tuning is carried
                    // over from the one before.
                    ukecode::Uke uke;
                    ASSERT_TRUE(uke.applyTuning(tuning.name));
                    ASSERT_TRUE(uke.setCapo(capo));
                    const std::string what =
                        std::string(tuning.name) + " capo " + std::to_string(capo) + " " + root + " " + scale;
                    const int count = uke.setScale(root, scale);
                    EXPECT_GE(count, 2) << what;
                    for (const ScalePattern& pattern : uke.scalePatterns) {
                        std::vector<int> pitches;
                        int lowFret = 99, highFret = 0;
                        bool rootHeld = false;
                        for (const ScalePatternNote& e : pattern) {
                            // The pitch comes from the instrument's own string and fret and not
                            // from the entry's note name, which has no octave.
                            const ukecode::NoteWithOctave note =
                                uke.getNote(uke.columnToString(e.column), e.fret);
                            pitches.push_back(ukecode::notePitch(note.name, note.octave));
                            lowFret = std::min(lowFret, e.fret);
                            highFret = std::max(highFret, e.fret);
                            rootHeld = rootHeld || e.note == root;
                            EXPECT_LE(e.fret, uke.toCase) << what;
                        }
                        // is_sorted lets equal neighbours pass and adjacent_find catches them, so
                        // together they demand a strict climb. The A at fret 2 of the G string
                        // followed by the open A string would fail.
                        EXPECT_TRUE(std::is_sorted(pitches.begin(), pitches.end()) &&
                                    std::adjacent_find(pitches.begin(), pitches.end()) == pitches.end())
                            << what;
                        EXPECT_GE(pitches.back() - pitches.front(), 12) << what;
                        // A difference of 4 is a box of five frets, for example 2 to 6.
                        EXPECT_LE(highFret - lowFret, 4) << what;
                        EXPECT_TRUE(rootHeld) << what;
                    }
                }
            }
        }
    }
}

TEST(ScalePositions, TheFirstPositionOfCMajorIsTheOpenOneAndLeftHandMirrorsIt) {
    ukecode::Uke uke;
    ASSERT_EQ(uke.setScale("C", "Major"), 5);
    // Each entry is a note, a column and a fret. The run goes from string 3 to string 1 and then
    // to 4, because the standard G string sounds between E and A.
    EXPECT_EQ(uke.scalePatterns[0], (ScalePattern{{"C", 2, 0},
                                                  {"D", 2, 2},
                                                  {"E", 3, 0},
                                                  {"F", 3, 1},
                                                  {"G", 1, 0},
                                                  {"A", 4, 0},
                                                  {"B", 4, 2},
                                                  {"C", 4, 3}}));
    // Low G: the open box leaves out the low G string, whose B3 lies beyond fret 3; the box of
    // frets 2 to 5 starts on it, and runs on to D5.
    ASSERT_TRUE(uke.applyTuning("low-g"));
    uke.setScale("C", "Major");
    EXPECT_EQ(uke.scalePatterns[0].front(), (ScalePatternNote{"C", 2, 0}));
    // Fret 2 of the low G string is A3; from there up to D5 the scale of C has 11 notes.
    EXPECT_EQ(uke.scalePatterns[1].front(), (ScalePatternNote{"A", 1, 2}));
    EXPECT_EQ(uke.scalePatterns[1].size(), 11u);
    uke.setLeftHandMode(true);
    ASSERT_TRUE(uke.applyTuning("standard"));
    // The scale is set again after each change of tuning or hand, before its patterns are read.
    uke.setScale("C", "Major");
    EXPECT_EQ(uke.scalePatterns[0].front(), (ScalePatternNote{"C", 3, 0}));
    EXPECT_EQ(uke.scalePatterns[0].back(), (ScalePatternNote{"C", 1, 3}));
}
