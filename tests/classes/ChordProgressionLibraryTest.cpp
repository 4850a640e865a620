/*
 * Builds a ChordProgressionLibrary from small JSON lists and checks what its lookups return. The
 * constructor does the filtering: it keeps records with a non-empty text in Prog, splits that text
 * at commas and numbers the records kept from 1 in list order. The lookups take that number, and 0
 * or one past the end gives an empty text or list instead of an error.
 */
#include "classes/catalogue/ChordProgressionLibrary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;
using Strings = std::vector<std::string>;

TEST(ChordProgressionLibrary, SplitsSequencesAndSkipsEmptyOnes) {
    const json list = json::parse(R"([
        {"Name": "Three chords", "Prog": "I,IV,V", "Desc": "the basics", "Notes": "a#b"},
        {"Name": "Empty", "Prog": "", "Desc": "", "Notes": ""},
        {"Name": "Gaps", "Prog": "I,,V,", "Desc": "d", "Notes": "n"},
        {"Name": "Spaced", "Prog": " ii , V", "Desc": "d", "Notes": "n"}
    ])");
    std::vector<std::string> logged;
    const ChordProgressionLibrary library(list,
                                          {.log = [&](std::string_view line) { logged.emplace_back(line); }});

    // The log counts the four records given, before the empty one is dropped; size() counts the
    // three kept.
    EXPECT_EQ(logged, Strings{"ChordProgressionLibrary:init 4"});
    ASSERT_EQ(library.size(), 3);
    EXPECT_EQ(library.getDisplayNameList(), (Strings{"Three chords", "Gaps", "Spaced"}));
    EXPECT_EQ(library.getSequence(1), (Strings{"I", "IV", "V"}));
    EXPECT_EQ(library.getSequenceLength(1), 3);
    EXPECT_EQ(library.getDescription(1), "the basics");
    EXPECT_EQ(library.getNotes(1), "a#b");
    // The record after the empty one moved up to number 2; empty pieces count and nothing is trimmed.
    EXPECT_EQ(library.getName(2), "Gaps");
    // "I,,V," has three commas and so four pieces, the last of them empty.
    EXPECT_EQ(library.getSequence(2), (Strings{"I", "", "V", ""}));
    EXPECT_EQ(library.getSequence(3), (Strings{" ii ", " V"}));
}

TEST(ChordProgressionLibrary, UnexpectedJsonGivesAnEmptyOrPartialCatalogue) {
    struct Case {
        const char* name;
        const char* list;
        int size;
    };
    const Case cases[] = {
        {"empty list", "[]", 0},
        {"not a list", R"({"Prog": "I,V"})", 0},
        {"null", "null", 0},
        {"records of other types", R"([1, "I,V", null, {"Prog": "I,V"}])", 1},
        {"Prog not a text", R"([{"Name": "n", "Prog": ["I", "V"]}, {"Name": "m", "Prog": 5}])", 0},
    };
    for (const Case& c : cases) {
        // Records without a text in Prog are passed over one by one, so a bad neighbour does not
        // cost the good record: of the four mixed ones the last is kept, though it has no Name.
        const ChordProgressionLibrary library(json::parse(c.list));
        EXPECT_EQ(library.size(), c.size) << c.name;
        // Asking past the end, as a screen does for its first row of an empty catalogue, is safe.
        for (const int i : {0, c.size + 1}) {
            EXPECT_EQ(library.getName(i), "") << c.name << " " << i;
            EXPECT_EQ(library.getSequenceLength(i), 0) << c.name << " " << i;
            EXPECT_TRUE(library.getSequence(i).empty()) << c.name << " " << i;
            EXPECT_EQ(library.getDescription(i), "") << c.name << " " << i;
        }
    }
    // A record whose other fields have the wrong type still lists its sequence, with empty texts.
    const ChordProgressionLibrary library(json::parse(R"([{"Name": 3, "Prog": "I", "Notes": {}}])"));
    ASSERT_EQ(library.size(), 1);
    // The number 3 is not turned into a text.
    EXPECT_EQ(library.getName(1), "");
    EXPECT_EQ(library.getNotes(1), "");
}
