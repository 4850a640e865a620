// Voice-led loops against a brute-force search, and the chord-symbol reader that feeds them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ukecode/theory/ChordNameReader.h"
#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/Uke.h"
#include "ukecode/theory/VoiceLeading.h"

namespace {

using ukecode::FretsByColumn;
using ukecode::Uke;

// The four-chord loops of the shipped progression catalogue.
const std::vector<std::vector<std::string>> CATALOGUE_LOOPS = {
    {"I", "IV", "V7", "I"},    {"I", "IV", "V", "IV"},     {"I", "I7", "IV", "V7"},
    {"I", "II7", "V7", "I"},   {"i", "iv", "v", "i"},      {"i", "iv", "V7", "i"},
    {"I", "V", "vi", "IV"},    {"vi", "IV", "I", "V"},     {"I", "vi", "IV", "V"},
    {"I", "IV", "vi", "V"},    {"I", "iii", "IV", "V"},    {"IV", "V", "iii", "vi"},
    {"vi", "V", "IV", "III"},  {"I", "III", "IV", "iv"},   {"I", "I7", "IV", "iv"},
    {"II7", "V7", "I", "I"},   {"I", "VI7", "II7", "V7"},  {"ii7", "V7", "I", "I"},
    {"I", "vi7", "ii7", "V7"}, {"I", "bVI7", "ii7", "V7"}, {"bVII", "III7", "vi", "vi"},
};

// Every choice in library order, first chord slowest: the first least total found.
ukecode::LedLoop bruteForce(const std::vector<std::vector<FretsByColumn>>& lists) {
    // A movement of -1 means that nothing has been found yet, so the first total is taken whatever
    // its size.
    ukecode::LedLoop best{{}, -1};
    // One index per list, together a counter that steps through the combinations. The caller must
    // pass at least one list and no empty one: index 0 of each list is read before any bound is
    // checked, and the only way out is digit 0 running over.
    std::vector<std::size_t> at(lists.size(), 0);
    while (true) {
        int total = 0;
        // The modulo closes the loop. With four chords the pairs are 0-1, 1-2, 2-3 and 3-0, so the
        // step back to the first chord is paid for as well.
        for (std::size_t i = 0; i < lists.size(); ++i)
            total += ukecode::shapeMovement(lists[i][at[i]],
                                            lists[(i + 1) % lists.size()][at[(i + 1) % lists.size()]]);
        // Strictly less keeps the combination met first when totals are equal, which is the tie
        // rule that leadVoices is held to.
        if (best.movement < 0 || total < best.movement) best = {at, total};
        // Counts up like an odometer, last list fastest. With lists of 2 and 3 fingerings the
        // order is 00, 01, 02, 10, 11, 12; after 12 both digits wrap and the search ends.
        std::size_t digit = lists.size();
        while (digit > 0) {
            --digit;
            // A digit still in range gives the next combination. One that ran over goes back to 0
            // and carries into the list before it.
            if (++at[digit] < lists[digit].size()) break;
            at[digit] = 0;
            if (digit == 0) return best;
        }
    }
}

}  // namespace

TEST(VoiceLeading, MovementCountsFretChangesAndOpenStringsCostNothing) {
    // The first string goes from open to fret 2 and the last from fret 3 to open. Each change has
    // an open string at one end, so neither counts.
    EXPECT_EQ(ukecode::shapeMovement({0, 0, 0, 3}, {2, 0, 0, 0}), 0);
    // Lifting the first string from 2 to open is free, and only the last string's step from 3 to 2
    // costs 1.
    EXPECT_EQ(ukecode::shapeMovement({2, 2, 1, 3}, {0, 2, 1, 2}), 1);
    EXPECT_EQ(ukecode::shapeMovement({3, 2, 1, 1}, {5, 5, 5, 7}), 2 + 3 + 4 + 6);
    EXPECT_EQ(ukecode::shapeMovement({7, 5, 6, 5}, {7, 5, 6, 5}), 0);
}

TEST(VoiceLeading, TheExactMinimumOfEveryCatalogueLoopInThreeKeysWithTiesInLibraryOrder) {
    {
        Uke uke;
        for (const char* key : {"C", "F", "A"}) {
            for (const std::vector<std::string>& numerals : CATALOGUE_LOOPS) {
                std::vector<std::vector<FretsByColumn>> lists;
                for (const ukecode::ProgressionChord& chord : uke.generateChordProgression(key, numerals)) {
                    std::vector<FretsByColumn> frets;
                    // Library order must be kept here: the choices are indexes into these lists,
                    // and ties are settled by which index comes first.
                    for (const ukecode::FingeringRecord& record : uke.fingeringsOf(chord.root, chord.type))
                        frets.push_back(record.frets);
                    lists.push_back(std::move(frets));
                }
                // Each numeral has to yield a chord. A dropped one would make a shorter loop, on
                // which both searches could still agree.
                ASSERT_EQ(lists.size(), 4u);
                const std::optional<ukecode::LedLoop> led = ukecode::leadVoices(lists);
                // leadVoices gives no result when a list is empty, so stopping here also keeps
                // such a list away from bruteForce, which cannot handle one.
                ASSERT_TRUE(led.has_value());
                const ukecode::LedLoop expected = bruteForce(lists);
                EXPECT_EQ(led->movement, expected.movement) << key << " " << numerals[0] << numerals[1];
                // Equal cost alone would let a different loop of the same total pass. Comparing
                // the indexes checks the tie order too.
                EXPECT_EQ(led->choices, expected.choices) << key << " " << numerals[0] << numerals[1];
            }
        }
    }
}

TEST(VoiceLeading, SmallLoopsAndEmptyLists) {
    // On four strings a to b costs 8, while a to c and c to b cost 4 each.
    const FretsByColumn a{1, 1, 1, 1}, b{3, 3, 3, 3}, c{2, 2, 2, 2};
    // Ties go to the earlier fingering: b and c cost the same around a loop of one chord.
    EXPECT_EQ(ukecode::leadVoices({{b, c}})->choices, std::vector<std::size_t>{0});
    const std::optional<ukecode::LedLoop> two = ukecode::leadVoices({{a, b}, {b, c}});
    ASSERT_TRUE(two);
    // Shape b stands in both lists, at index 1 and at index 0, so staying on it costs nothing in
    // either direction.
    EXPECT_EQ(two->movement, 0);
    EXPECT_EQ(two->choices, (std::vector<std::size_t>{1, 0}));
    // a to c and back costs 8; b to c and back also 8: the earlier first fingering keeps the tie.
    const std::optional<ukecode::LedLoop> tie = ukecode::leadVoices({{a, b}, {c}});
    EXPECT_EQ(tie->movement, 8);
    EXPECT_EQ(tie->choices, (std::vector<std::size_t>{0, 0}));
    // Having no lists at all and having one list without fingerings both mean that no loop exists,
    // which is reported as an empty result and not as a movement of 0.
    EXPECT_FALSE(ukecode::leadVoices({}));
    EXPECT_FALSE(ukecode::leadVoices({{a}, {}}));
}

TEST(ChordNameReader, SymbolsAsPlayersWriteThem) {
    // The type is the library's own code, such as 7M for a major seventh, and a null bass stands
    // for a symbol without a slash note.
    struct Case {
        const char* symbol;
        const char* root;
        const char* type;
        const char* bass;
    };
    // Roots come back as naturals or sharps: Bb reads as A#, Cb as B and E# as F. The slash has
    // two uses: in C6/9 it belongs to the type, in G/B it names the bass, and C6/9/E holds both.
    const Case cases[] = {
        {"C", "C", "M", nullptr},           {"Am", "A", "m", nullptr},      {"Bbmaj7", "A#", "7M", nullptr},
        {"F#m7b5", "F#", "m7b5", nullptr},  {"G/B", "G", "M", "B"},         {"C6/9", "C", "69", nullptr},
        {"C6/9/E", "C", "69", "E"},         {"Dbm7", "C#", "m7", nullptr},  {"E\u266D7", "D#", "7", nullptr},
        {"Cb", "B", "M", nullptr},          {"E#m", "F", "m", nullptr},     {"B\u00F8", "B", "m7b5", nullptr},
        {"C\u00B07", "C", "dim7", nullptr}, {"C-7", "C", "m7", nullptr},    {"C+", "C", "aug", nullptr},
        {"C7#5", "C", "aug7", nullptr},     {"Csus", "C", "sus4", nullptr}, {"CM7", "C", "7M", nullptr},
        {"Cm(maj7)", "C", "m7M", nullptr},  {"Am/G", "A", "m", "G"},        {"C7M", "C", "7M", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<ukecode::ReadChordName> read = ukecode::readChordName(c.symbol);
        // Stops at an unread symbol, since the lines below look inside the result.
        ASSERT_TRUE(read) << c.symbol;
        EXPECT_EQ(read->root, c.root) << c.symbol;
        EXPECT_EQ(read->type, c.type) << c.symbol;
        // The null pointer is turned into an empty optional first, because a string_view must not
        // be built from null.
        EXPECT_EQ(read->bass, c.bass ? std::optional<std::string_view>(c.bass) : std::nullopt) << c.symbol;
    }
    // Every type reads back from its player-view symbol and from its own code.
    for (const auto& [code, suffix] : ukecode::CHORD_SYMBOLS) {
        // Comparing with the code, and not just checking that something was read, catches a suffix
        // that is taken for another type's.
        EXPECT_EQ(ukecode::readChordName("D" + std::string(suffix))->type, code) << suffix;
        EXPECT_EQ(ukecode::readChordName("D" + std::string(code))->type, code) << code;
    }
    // Case and spacing are strict: a small c and a space at either end are refused. So are a slash
    // without a valid note after it and a double sharp. Am7/9 fails although C6/9 reads, so a 9
    // after the slash is not accepted behind every type.
    for (const char* bad : {"", "H", "c", "Cx", "C/H", "C/", "Cmaj7 ", " C", "C##", "Am7/9"})
        EXPECT_FALSE(ukecode::readChordName(bad)) << bad;
}
