/*
 * Pins down the note arithmetic and list helpers of MusicFunctions with small worked examples,
 * then checks the chord and scale tables entry by entry. The helper tests fix conventions that
 * callers depend on: positions count from 1, and a missing item, an unknown note or an empty list
 * has its own return value. The table tests walk the real data, so an edit to a chord or scale is
 * checked without a new case. They convert codes to semitones through the same functions the
 * earlier tests cover, so a fault there can show up in both places.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ukecode/theory/MusicFunctions.h"
#include "ukecode/theory/MusicTables.h"

using ukecode::listAllProducts;
using ukecode::MusicFunctions;
namespace tables = ukecode::music_tables;

// The distance is counted upwards and wraps at the octave, giving 0 to 11: B to C is 1, but A to
// G# is 11, not 1.
TEST(NoteOperations, DistanceWalksUpToTheSecondNote) {
    struct Case {
        const char* from;
        const char* to;
        int semitones;
    };
    const Case cases[] = {
        {"C", "B", 11}, {"A", "A", 0}, {"G#", "A", 1}, {"B", "C", 1}, {"A", "G#", 11}, {"E", "A#", 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MusicFunctions::noteDistance(c.from, c.to), c.semitones) << c.from << c.to;
    // No value rather than 0, which already means the same note. Flats are not known by name, so
    // Db is refused like H.
    EXPECT_FALSE(MusicFunctions::noteDistance("C", "H").has_value());
    EXPECT_FALSE(MusicFunctions::noteDistance("Db", "C").has_value());
}

TEST(NoteOperations, TransposeCoversTheWholeRun) {
    struct Case {
        const char* note;
        int count;
        const char* expected;
    };
    // ALLNOTES runs from A through three octaves. G# is at position 12, and 24 more reaches 36,
    // the last entry; B at 3 plus 13 gives 16, again a C.
    const Case cases[] = {
        {"G#", 24, "G#"}, {"C", 9, "A"}, {"A", 0, "A"}, {"B", 13, "C"}, {"G", 17, "C"}, {"A", 11, "G#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MusicFunctions::transposeNote(c.note, c.count), c.expected) << c.note;
    // An unknown note gives an empty string, unlike noteDistance, which gives no value.
    EXPECT_EQ(MusicFunctions::transposeNote("H", 1), "");
}

// Subtract 1 before using the result as an index: "9" is found at 23 and stored at [22]. Of equal
// items the first one counts.
TEST(NoteOperations, InArrayIsOneBasedWithMinusOneForAbsent) {
    EXPECT_EQ(MusicFunctions::inArray("X", MusicFunctions::NOTES), -1);
    EXPECT_EQ(MusicFunctions::inArray("A", MusicFunctions::ALLNOTES), 1);
    EXPECT_EQ(MusicFunctions::inArray("G#", MusicFunctions::ALLNOTES), 12);
    EXPECT_EQ(MusicFunctions::inArray("9", MusicFunctions::INTERVALSBYTYPE_SORTED), 23);
    EXPECT_EQ(MusicFunctions::inArray(3, std::vector<int>{1, 3, 3}), 2);
    EXPECT_EQ(MusicFunctions::inArray(4, std::vector<int>{}), -1);
}

// Codes past the octave lose 12: 9b is 13 semitones and becomes 1, 13 is 21 and becomes 9. Results
// keep the order of the codes.
TEST(NoteOperations, IntervalCodesFoldIntoTheFirstOctave) {
    const std::vector<std::string_view> codes = {"1", "3m", "5b", "7", "9b", "9", "9#", "13"};
    EXPECT_EQ(MusicFunctions::intervalsToSemitones(codes), (std::vector<int>{0, 3, 6, 11, 1, 2, 3, 9}));
}

TEST(ListUtilities, ExtremesSumsAndEmptiness) {
    // 99999 is the answer when there is nothing but zeros, so callers must not take it for a real
    // minimum.
    EXPECT_EQ(MusicFunctions::smallestNonZero(std::vector<int>{0, 0, 0, 0}), 99999);
    EXPECT_EQ(MusicFunctions::smallestNonZero(std::vector<int>{0, 5, 2, 7}), 2);
    EXPECT_EQ(MusicFunctions::smallest(std::vector<int>{4, 0, 2}), 0);
    // -1 marks an empty list, which keeps it apart from a list whose largest item is 0.
    EXPECT_EQ(MusicFunctions::largest(std::vector<int>{}), -1);
    EXPECT_EQ(MusicFunctions::largest(std::vector<int>{0, 12, 3}), 12);
    EXPECT_EQ(MusicFunctions::sum(std::vector<int>{2, 3, 2, 3}), 10);
    EXPECT_TRUE(MusicFunctions::anyListEmpty(std::vector<std::vector<int>>{{1}, {}, {2}}));
    EXPECT_FALSE(MusicFunctions::anyListEmpty(std::vector<std::vector<int>>{{1}, {2}}));
    EXPECT_EQ(MusicFunctions::concatenate(std::vector<int>{1}, std::vector<int>{2, 3}),
              (std::vector<int>{1, 2, 3}));
}

TEST(ListUtilities, ProductsVaryTheLastListFastest) {
    EXPECT_EQ(listAllProducts<int>({{1, 2}, {3, 4}}),
              (std::vector<std::vector<int>>{{1, 3}, {1, 4}, {2, 3}, {2, 4}}));
    EXPECT_EQ(listAllProducts<int>({{5, 6}}), (std::vector<std::vector<int>>{{5}, {6}}));
    EXPECT_EQ(listAllProducts<int>({{0}, {2, 14}, {3}}),
              (std::vector<std::vector<int>>{{0, 2, 3}, {0, 14, 3}}));
    // One empty list leaves nothing to combine, so there are no products at all; no lists also
    // gives none, not a single empty product.
    EXPECT_TRUE(listAllProducts<int>({{1, 2}, {}}).empty());
    EXPECT_TRUE(listAllProducts<int>({}).empty());
}

TEST(Tables, ListsHaveTheirSizesAndNamesInOrder) {
    EXPECT_EQ(MusicFunctions::NOTES.size(), 12u);
    EXPECT_EQ(MusicFunctions::ALLNOTES.size(), 36u);
    EXPECT_EQ(MusicFunctions::ALLNOTES[35], "G#");
    EXPECT_EQ(MusicFunctions::MAX_FRETS, 17);
    EXPECT_EQ(MusicFunctions::INTERVALSBYTYPE_SORTED.size(), 29u);
    EXPECT_EQ(MusicFunctions::INTERVALSBYTYPE_SORTED_FOR_DISPLAY.size(), 29u);
    EXPECT_EQ(tables::CHORD_TYPES.size(), 29u);
    // The sorted names and their display names are parallel lists: one index must mean the same
    // chord type in both, as "9" and "9th" do at 22.
    EXPECT_EQ(MusicFunctions::INTERVALSBYTYPE_SORTED[22], "9");
    EXPECT_EQ(MusicFunctions::INTERVALSBYTYPE_SORTED_FOR_DISPLAY[22], "9th");
    EXPECT_EQ(MusicFunctions::INTERVALSBYTYPE_SORTED_FOR_DISPLAY[3], "minor 7");
    EXPECT_EQ(MusicFunctions::INTERVALSBYSCALE_SORTED.size(), 48u);
    EXPECT_EQ(MusicFunctions::INTERVALSBYSCALE_SORTED[38], "Mohammeean");
    EXPECT_EQ(MusicFunctions::INTERVALSBYSCALE_SORTED[30], "Spanish8");
}

// The search and the naming rely on these: a note's role is the same in every variant of a type,
// and a set of notes above a root fits at most one variant anywhere in the table.
TEST(Tables, ChordFormulaVariantsAreDistinctSubsetsOfTheirFullFormula) {
    // Shared by all chord types, so a clash between two different types is caught as well as one
    // within a type.
    std::set<std::vector<int>> semitoneSets;
    int variantCount = 0;
    for (const tables::ChordType& type : tables::CHORD_TYPES) {
        // The first variant is the full formula; the others may leave notes out but not add any.
        const tables::Formula& full = type.variants[0];
        std::set<int> fullSemitones;
        for (std::string_view code : full) {
            ASSERT_GE(tables::semitonesOfCode(code), 0) << type.code << " " << code;
            EXPECT_TRUE(fullSemitones.insert(tables::semitonesOfCode(code)).second)
                << type.code << ": two codes with one semitone count";
        }
        for (const tables::Formula& variant : type.variants) {
            ++variantCount;
            for (std::string_view code : variant)
                EXPECT_NE(std::find(full.begin(), full.end(), code), full.end()) << type.code << " " << code;
            std::vector<std::string_view> codes(variant.begin(), variant.end());
            std::vector<int> semitones = MusicFunctions::intervalsToSemitones(codes);
            // Sorted so that two variants listing the same notes in a different order count as the
            // same set.
            std::sort(semitones.begin(), semitones.end());
            EXPECT_TRUE(semitoneSets.insert(semitones).second) << type.code << ": semitone set used twice";
        }
    }
    // Adding or removing a variant means changing both numbers.
    EXPECT_EQ(variantCount, 57);
    EXPECT_EQ(semitoneSets.size(), 57u);
}

TEST(Tables, ScaleIntervalsAscendWithinOneOctave) {
    for (const tables::Scale& scale : tables::SCALES) {
        // Starting at 0 with a strict comparison rejects a listed root as well as repeated or
        // falling intervals.
        int previous = 0;  // the root, never listed
        for (std::string_view code : scale.intervals) {
            const int semitones = tables::semitonesOfCode(code);
            EXPECT_GT(semitones, previous) << scale.name << " " << code;
            previous = semitones;
        }
    }
}
