/*
 * These tests follow a scale through three steps: its notes from a root and a name, every place of
 * each note on the fretboard, and the patterns that take one place per note. Each step feeds the
 * next, so the helpers here build the note table and run the first two with frets 0 to 12. The
 * expected positions can be checked by counting up from the open strings G C E A. A scale's
 * entries end with the root once more, and that closing entry decides how many patterns there are.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ukecode/MusicFunctions.h"

using ukecode::MusicFunctions;
using ukecode::NoteTable;
using ukecode::Position;
using ukecode::ScaleNoteEntry;
using ukecode::ScalePattern;
using ukecode::ScalePatternNote;

namespace {

NoteTable standardNoteTable() {
    const ukecode::Tuning tuning = {"G", "C", "E", "A"};
    NoteTable table;
    // Strings count from 1 and the tuning array from 0, hence the minus 1 below. Fret 17 is
    // included, because a search may ask for any fret of the table.
    for (int string = 1; string <= 4; ++string)
        for (int fret = 0; fret <= MusicFunctions::MAX_FRETS; ++fret)
            table.at(string, fret) = MusicFunctions::transposeNote(tuning[string - 1], fret);
    return table;
}

std::vector<ScaleNoteEntry> positionsOf(std::string_view root, std::string_view scale,
                                        bool leftHanded = false) {
    const std::vector<std::string_view> notes = MusicFunctions::getNotesFromScale(root, scale);
    // The window includes both ends, so a note on an open string is found again at fret 12 of the
    // same string.
    return MusicFunctions::findAllScaleNotes(notes, 0, 12, standardNoteTable(), {.leftHanded = leftHanded});
}

}  // namespace

TEST(ScaleNotes, RootThenOneNotePerInterval) {
    struct Case {
        const char* root;
        const char* scale;
        std::vector<std::string_view> notes;
    };
    // Names must match exactly: "major" in lower case gives an empty list, just like the unknown
    // root H, and no error is raised.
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

TEST(ScalePositions, EveryPlaceByFretThenStringAndAClosingRoot) {
    const std::vector<ScaleNoteEntry> entries = positionsOf("C", "Major");
    // The entries are indexed up to 7 below, so a wrong count has to end the test here.
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].note, "C");
    EXPECT_EQ(entries[0].positions, (std::vector<Position>{{2, 0}, {4, 3}, {1, 5}, {3, 8}, {2, 12}}));
    EXPECT_EQ(entries[7].note, "C");
    // The closing root leaves out the first place of the opening one, string 2 open, so that the
    // scale ends above the note it began on.
    EXPECT_EQ(entries[7].positions, (std::vector<Position>{{4, 3}, {1, 5}, {3, 8}, {2, 12}}));
    EXPECT_EQ(entries[1].positions, (std::vector<Position>{{2, 2}, {4, 5}, {1, 7}, {3, 10}}));
}

TEST(ScalePositions, LeftHandMirrorsColumnsAndKeepsTheOrder) {
    const std::vector<ScaleNoteEntry> entries = positionsOf("C", "Major", true);
    // String s becomes column 5 minus s, so 2 turns into 3 and 4 into 1. The frets are unchanged,
    // and so the order by fret stays as it was.
    EXPECT_EQ(entries[0].positions, (std::vector<Position>{{3, 0}, {1, 3}, {4, 5}, {2, 8}, {3, 12}}));
}

TEST(ScalePatterns, PatternIPicksTheIthPositionOfEveryEntry) {
    const std::vector<ScalePattern> patterns =
        MusicFunctions::findAllScalePatterns(positionsOf("C", "Major"));
    // The entry with the fewest places sets the count. The first C has five and the closing one
    // four, so the opening C at fret 12 is never used as a start.
    ASSERT_EQ(patterns.size(), 4u);
    // Pattern 0 takes the lowest place of each note, and the closing C takes its own first place,
    // string 4 at fret 3.
    EXPECT_EQ(patterns[0], (ScalePattern{{"C", 2, 0},
                                         {"D", 2, 2},
                                         {"E", 3, 0},
                                         {"F", 3, 1},
                                         {"G", 1, 0},
                                         {"A", 4, 0},
                                         {"B", 4, 2},
                                         {"C", 4, 3}}));
    // Pattern 3 takes each fourth place. Because every note moves to its own next place,
    // neighbours may change strings, as from string 3 for D to string 1 for E.
    EXPECT_EQ(patterns[3], (ScalePattern{{"C", 3, 8},
                                         {"D", 3, 10},
                                         {"E", 1, 9},
                                         {"F", 1, 10},
                                         {"G", 4, 10},
                                         {"A", 2, 9},
                                         {"B", 2, 11},
                                         {"C", 2, 12}}));
}

// A, C, E and G have five places in frets 0 to 12, every other note four; the closing root has one
// fewer, so it limits the count.
TEST(ScalePatterns, FourPatternsForRootsOnOpenStringsAndThreeOtherwise) {
    for (std::string_view root : MusicFunctions::NOTES) {
        // A root on an open string has that string twice in the window, at frets 0 and 12, so it
        // has five places and its closing entry four. Any other root has one place per string,
        // which leaves three after the drop.
        const bool onOpenString = root == "A" || root == "C" || root == "E" || root == "G";
        for (std::string_view scale : MusicFunctions::INTERVALSBYSCALE_SORTED) {
            const auto patterns = MusicFunctions::findAllScalePatterns(positionsOf(root, scale));
            EXPECT_EQ(patterns.size(), onOpenString ? 4u : 3u) << root << " " << scale;
        }
    }
}

TEST(ScalePositions, NarrowOrEmptyInputsGiveNoPatterns) {
    // With no notes there is no root to repeat, so not even a closing entry appears.
    EXPECT_TRUE(MusicFunctions::findAllScaleNotes({}, 0, 12, standardNoteTable()).empty());
    EXPECT_TRUE(MusicFunctions::findAllScalePatterns({}).empty());
    // Frets 1 to 2 hold no C at all: the closing entry is empty too and there is no pattern.
    const std::vector<std::string_view> notes = {"C", "D"};
    // Frets 1 to 2 hold a D on string 2 but no C, so one entry has a place and two have none.
    const auto entries = MusicFunctions::findAllScaleNotes(notes, 1, 2, standardNoteTable());
    // A note without places keeps its entry, so the list still lines up with the scale: C, D and
    // the closing C.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].positions.empty());
    EXPECT_TRUE(entries[2].positions.empty());
    // Each pattern needs a place from every entry, so a single empty entry is enough to leave no
    // pattern.
    EXPECT_TRUE(MusicFunctions::findAllScalePatterns(entries).empty());
    // A window beyond the table is cut to the frets that exist.
    EXPECT_EQ(MusicFunctions::findAllScaleNotes(notes, -3, 40, standardNoteTable())[0].positions.size(), 7u);
}
