#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "ukecode/theory/MusicFunctions.h"
#include "ukecode/theory/MusicTables.h"

using ukecode::FingeringRecord;
using ukecode::MusicFunctions;
using ukecode::Tuning;
namespace tables = ukecode::music_tables;

namespace {

const Tuning STANDARD = {"G", "C", "E", "A"};
using Frets = std::array<int, 4>;
using Roles = std::array<std::string_view, 4>;

std::vector<Frets> fretsOf(const std::vector<FingeringRecord>& records, std::size_t count) {
    std::vector<Frets> frets;
    for (std::size_t i = 0; i < count && i < records.size(); ++i) frets.push_back(records[i].frets);
    return frets;
}

// What every result must satisfy, whatever the chord: sorted by fret sum, each fret combination
// once, inside the window and the span limit, notes sounded by the frets, roles matching the
// notes, and all notes of one voiced variant sounded with nothing else.
void expectWellFormed(const std::vector<FingeringRecord>& records, std::string_view root, int typeIndex,
                      int low, int high) {
    const tables::ChordType& type = tables::CHORD_TYPES[typeIndex];
    std::set<Frets> seen;
    int previousSum = -1;
    for (const FingeringRecord& record : records) {
        const int fretSum = MusicFunctions::sum(record.frets);
        ASSERT_GE(fretSum, previousSum) << root << type.code;
        previousSum = fretSum;
        ASSERT_TRUE(seen.insert(record.frets).second) << root << type.code << ": repeated fingering";
        ASSERT_GE(MusicFunctions::smallest(record.frets), low);
        ASSERT_LE(MusicFunctions::largest(record.frets), high);
        ASSERT_LT(MusicFunctions::largest(record.frets) - MusicFunctions::smallestNonZero(record.frets),
                  MusicFunctions::FRET_SPAN_LIMIT);

        std::set<int> sounded;
        for (int s = 0; s < 4; ++s) {
            ASSERT_EQ(record.notes[s], MusicFunctions::transposeNote(STANDARD[s], record.frets[s]));
            const int above = *MusicFunctions::noteDistance(root, record.notes[s]);
            sounded.insert(above);
            if (above == 0) {
                ASSERT_EQ(record.roles[s], "R");
            } else {
                ASSERT_EQ(tables::semitonesOfCode(record.roles[s]), above) << root << type.code;
            }
        }
        bool fitsAVariant = false;
        for (const tables::Formula& variant : type.variants) {
            std::set<int> wanted;
            for (std::string_view code : variant) wanted.insert(tables::semitonesOfCode(code));
            fitsAVariant = fitsAVariant || (variant.size() <= 4 && wanted == sounded);
        }
        ASSERT_TRUE(fitsAVariant) << root << type.code;
    }
}

}  // namespace

TEST(ChordSearch, CountsAndCheapestFingeringsInOrder) {
    struct Case {
        const char* root;
        const char* type;
        int low;
        int high;
        std::size_t count;
        std::vector<Frets> first;  // the cheapest records, in order
        Roles firstRoles;          // roles of the first record, when given
    };
    const Case cases[] = {
        {"C", "M", 0, 12, 32, {{0, 0, 0, 3}, {0, 4, 0, 3}, {0, 0, 0, 7}}, {"5", "R", "3", "R"}},
        {"A", "m", 0, 12, 32, {{2, 0, 0, 0}}, {}},
        {"F", "M", 0, 12, 20, {{2, 0, 1, 0}}, {}},
        {"G", "M", 0, 12, 12, {{0, 2, 3, 2}}, {}},
        {"D", "m", 0, 12, 12, {{2, 2, 1, 0}}, {}},
        {"C", "7", 0, 12, 44, {{0, 0, 0, 1}}, {}},
        // A voicing without the root, from the variant 3 5 7m.
        {"D", "7", 0, 12, 43, {{2, 0, 2, 0}}, {"5", "7m", "3", "5"}},
        // Two-note formula filled to four strings.
        {"C", "5", 0, 12, 9, {{0, 0, 3, 3}}, {}},
        // 10,0,8,8 and 5,5,8,8 tie: the order of the fill sequences (R 5 R R before R 5 5 R) decides.
        {"F",
         "5",
         0,
         12,
         6,
         {{5, 0, 1, 3}, {5, 5, 1, 3}, {5, 0, 8, 8}, {10, 0, 8, 8}, {5, 5, 8, 8}, {10, 12, 8, 8}},
         {}},
        // Three fingerings of equal sum: generation order decides.
        {"C", "dim7", 0, 12, 11, {{2, 3, 2, 3}, {2, 0, 2, 6}, {5, 3, 2, 0}}, {}},
        {"C", "6", 0, 12, 84, {{0, 0, 0, 0}}, {"5", "R", "3", "6"}},
        // Five-note full formula never voiced.
        {"C", "9", 0, 12, 17, {{0, 2, 0, 1}}, {}},
        // A window above the nut admits no open string.
        {"C", "M", 3, 12, 9, {{5, 4, 3, 3}}, {}},
        {"C", "M", 0, 17, 47, {{0, 0, 0, 3}}, {}},
        {"C", "M", 13, 12, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " " + c.type + " " + std::to_string(c.low) + "-" +
                     std::to_string(c.high));
        const std::vector<FingeringRecord> records =
            MusicFunctions::getAllPositionsFromChord(STANDARD, c.root, c.type, c.low, c.high);
        EXPECT_EQ(records.size(), c.count);
        EXPECT_EQ(fretsOf(records, c.first.size()), c.first);
        if (!c.firstRoles[0].empty()) {
            EXPECT_EQ(records.at(0).roles, c.firstRoles);
        }
        expectWellFormed(records, c.root,
                         MusicFunctions::inArray(c.type, MusicFunctions::INTERVALSBYTYPE_SORTED) - 1, c.low,
                         c.high);
    }
}

TEST(ChordSearch, FirstRecordHoldsTheNotesOfEachString) {
    const std::vector<FingeringRecord> records =
        MusicFunctions::getAllPositionsFromChord(STANDARD, "C", "M", 0, 12);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].notes, (Roles{"G", "C", "E", "C"}));
}

TEST(ChordSearch, EveryRootAndTypeHasFingeringsAndTheBookHas5901) {
    std::size_t total = 0;
    for (std::string_view root : MusicFunctions::NOTES) {
        for (std::size_t t = 0; t < tables::CHORD_TYPES.size(); ++t) {
            const std::vector<FingeringRecord> records =
                MusicFunctions::getAllPositionsFromChord(STANDARD, root, tables::CHORD_TYPES[t].code, 0, 12);
            EXPECT_FALSE(records.empty()) << root << " " << tables::CHORD_TYPES[t].code;
            expectWellFormed(records, root, static_cast<int>(t), 0, 12);
            total += records.size();
        }
    }
    EXPECT_EQ(total, 5901u);
}

TEST(ChordSearch, UnknownNamesGiveNoFingerings) {
    EXPECT_TRUE(MusicFunctions::getAllPositionsFromChord(STANDARD, "H", "M", 0, 12).empty());
    EXPECT_TRUE(MusicFunctions::getAllPositionsFromChord(STANDARD, "C", "maj", 0, 12).empty());
    EXPECT_TRUE(MusicFunctions::getAllPositionsFromChord({"G", "C", "E", "Bb"}, "C", "M", 0, 12).empty());
}

TEST(ChordSearch, OtherTuningsAreSearchedByTheirOpenNotes) {
    // In D tuning (A D F# B) the open strings sound D 6, as G C E A sound C 6.
    const std::vector<FingeringRecord> records =
        MusicFunctions::getAllPositionsFromChord({"A", "D", "F#", "B"}, "D", "6", 0, 12);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].frets, (Frets{0, 0, 0, 0}));
    EXPECT_EQ(records[0].roles, (Roles{"5", "R", "3", "6"}));
}
