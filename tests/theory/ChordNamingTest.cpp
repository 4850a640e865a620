/*
 * Checks how the notes of four strings become chord names and how those names are ordered.
 * getChordFromNotes takes one note per string and gives the fitting names in root order, each with
 * a role per string, or no value when there are too few distinct notes. roleScore reduces the
 * roles of a name to a number, and rankChordNames sorts by that number, lowest first. The ranking
 * tests feed the finder's result straight into the ranking, so they rely on its root order for the
 * ties.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ukecode/theory/ChordRanking.h"
#include "ukecode/theory/MusicFunctions.h"

using ukecode::ChordName;
using ukecode::MusicFunctions;
using ukecode::PlayedStrings;

// A root need not sound: G C E C is also an A m7, with C, E and G as its 3m, 5 and 7m. Names and
// roles are compared in full, so an extra name fails as well as a missing one.
TEST(ChordNaming, EveryFittingRootInNoteOrder) {
    struct Case {
        const char* shape;  // frets in the standard tuning, for the reader
        PlayedStrings played;
        std::vector<ChordName> names;
    };
    const Case cases[] = {
        {"0,0,0,3",
         {"G", "C", "E", "C"},
         {{"A", "m7", {"7m", "3m", "5", "3m"}}, {"C", "M", {"5", "R", "3", "R"}}}},
        {"0,0,0,0",
         {"G", "C", "E", "A"},
         {{"A", "m7", {"7m", "3m", "5", "R"}},
          {"C", "6", {"5", "R", "3", "6"}},
          {"F", "M9", {"9", "5", "7", "3"}}}},
        {"0,0,0,1", {"G", "C", "E", "A#"}, {{"C", "7", {"5", "R", "3", "7m"}}}},
        // Two distinct notes are enough for a fifth.
        {"0,0,3,3", {"G", "C", "G", "C"}, {{"C", "5", {"5", "R", "5", "R"}}}},
        // Symmetric chords: every minor third is a root.
        {"2,3,2,3",
         {"A", "D#", "F#", "C"},
         {{"A", "dim7", {"R", "5b", "6", "3m"}},
          {"B", "7b9", {"7m", "3", "5", "9b"}},
          {"C", "dim7", {"6", "3m", "5b", "R"}},
          {"D", "7b9", {"5", "9b", "3", "7m"}},
          {"D#", "dim7", {"5b", "R", "3m", "6"}},
          {"F", "7b9", {"3", "7m", "9b", "5"}},
          {"F#", "dim7", {"3m", "6", "R", "5b"}},
          {"G#", "7b9", {"9b", "5", "7m", "3"}}}},
        // Strings not played have no role.
        {"x", {"C", "X", "G", ""}, {{"C", "5", {"R", "", "5", ""}}}},
        // Two notes that are not root and fifth fit no formula.
        {"x", {"C", "E", "X", "X"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const auto names = MusicFunctions::getChordFromNotes(c.played);
        // A value is expected even for C and E alone, where the list is empty. No value at all is
        // kept for fewer than two distinct notes, as the next test checks.
        ASSERT_TRUE(names.has_value());
        EXPECT_EQ(*names, c.names);
    }
}

TEST(ChordNaming, FewerThanTwoDistinctNotesGiveNoAnswer) {
    EXPECT_FALSE(MusicFunctions::getChordFromNotes({"C", "C", "C", "C"}).has_value());
    EXPECT_FALSE(MusicFunctions::getChordFromNotes({"C", "X", "X", "X"}).has_value());
    EXPECT_FALSE(MusicFunctions::getChordFromNotes({"", "", "", ""}).has_value());
}

TEST(ChordRanking, RoleScoreAddsTheLeadingDigits) {
    struct Case {
        ChordName name;
        int score;
    };
    // R and a string without a role add 0, so 5 R 3 R gives 5 + 3 = 8. Just the first digit
    // counts: 13 adds 1, which makes 13 3 R 7m come to 1 + 3 + 0 + 7 = 11.
    const Case cases[] = {
        {{"C", "M", {"5", "R", "3", "R"}}, 8},
        {{"A", "m7", {"7m", "3m", "5", "3m"}}, 18},
        {{"C", "13", {"13", "3", "R", "7m"}}, 11},
        {{"C", "5", {"R", "", "5", ""}}, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(ukecode::roleScore(c.name), c.score) << c.name.root << c.name.type;
}

TEST(ChordRanking, LowerScoresFirstAndTiesKeepTheirOrder) {
    const auto open = MusicFunctions::getChordFromNotes({"G", "C", "E", "A"});
    ASSERT_TRUE(open.has_value());
    const std::vector<ChordName> ranked = ukecode::rankChordNames(*open);  // scores 15, 14, 24
    // Stops here on a wrong size, since the lines below index three elements.
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0].root, "C");
    EXPECT_EQ(ranked[1].root, "A");
    EXPECT_EQ(ranked[2].root, "F");

    const auto symmetric = MusicFunctions::getChordFromNotes({"A", "D#", "F#", "C"});
    ASSERT_TRUE(symmetric.has_value());
    // Every dim7 reading scores 14 and every 7b9 reading 24: each group keeps root order.
    const std::vector<ChordName> groups = ukecode::rankChordNames(*symmetric);
    // Joined into one list, so that a failure prints the whole order.
    std::vector<std::string> order;
    for (const ChordName& name : groups) order.push_back(std::string(name.root) + std::string(name.type));
    EXPECT_EQ(order, (std::vector<std::string>{"Adim7", "Cdim7", "D#dim7", "F#dim7", "B7b9", "D7b9", "F7b9",
                                               "G#7b9"}));
}
