// The player's own strum patterns: their short text, their file, and the clipboard they are
// shared through.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../services/TempFolder.h"
#include "modules/shell/strumPatternStore.h"
#include "platform/Clipboard.h"

using ukecode::readStrumText;
using ukecode::Stroke;
using ukecode::StrumSlot;
using ukecode::strumText;

namespace {

// Binary mode keeps line ends as they are, so tests can compare files byte for byte. A file that
// cannot be opened reads as an empty string, which fails a comparison with real contents instead
// of throwing.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on to load or lock it. Existing contents are replaced.
void writeAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Drops the error and passes on the slots alone. Refused text gives an empty vector, so callers
// that expect a pattern must pass text of a valid length.
std::vector<StrumSlot> slots(const char* text) {
    return readStrumText(text).slots;
}

}  // namespace

TEST(StrumText, ReadsAndWritesTheShortText) {
    struct Case {
        const char* text;
        const char* written;  // "" when refused
    };
    // The lengths accepted here are 8 and 16 slots, counted in slots and not in characters: a >
    // belongs to the stroke before it, so "D>-XU-UD>U" is ten characters but eight slots. Lower
    // case and white space are tolerated on reading and vanish on writing.
    const Case cases[] = {
        {"D-DU-UDU", "D-DU-UDU"},
        {"d-du-udu", "D-DU-UDU"},
        {"D  -  D  U  -  U  D  U", "D-DU-UDU"},  // a picker label
        {" D>-XU-UD>U\n", "D>-XU-UD>U"},
        {"DUDUDUDUDUDUDUDU", "DUDUDUDUDUDUDUDU"},
        {"X>X>--X>X>--DUDUDUDU", "X>X>--X>X>--DUDUDUDU"},
        {"D-DU-UD", ""},            // seven slots
        {"D-DU-UDUD", ""},          // nine
        {"DUDUDUDUDUDUDUDUD", ""},  // seventeen
        {"", ""},
        {"D-DQ-UDU", ""},
        {"->DU-UDUD", ""},  // an accented rest
        {">D-DU-UDU", ""},
        {"D>>-DU-UDU", ""},
    };
    for (const Case& c : cases) {
        const ukecode::StrumTextRead read = readStrumText(c.text);
        // A refused text must leave no partial slots behind, because any slot would show up in the
        // written text and differ from "".
        EXPECT_EQ(strumText(read.slots), c.written) << c.text;
        // Success and the error text must agree: the error is empty exactly when a written form is
        // expected.
        EXPECT_EQ(read.error.empty(), *c.written != '\0') << c.text;
    }
    const std::vector<StrumSlot> read = slots("D>-XU");
    ASSERT_TRUE(read.empty());  // five slots
    // Nine characters make eight slots, as the > accents the D before it. Checking single slots
    // shows that the accent stays on that stroke and does not spill onto the rest that follows.
    const std::vector<StrumSlot> eight = slots("D>-XU---U");
    ASSERT_EQ(eight.size(), 8u);
    EXPECT_EQ(eight[0], (StrumSlot{Stroke::Down, true}));
    EXPECT_EQ(eight[1], (StrumSlot{Stroke::Rest, false}));
    EXPECT_EQ(eight[2], (StrumSlot{Stroke::Chuck, false}));
    EXPECT_EQ(eight[3], (StrumSlot{Stroke::Up, false}));
}

// There are seven kinds: three strokes, the same three accented, and the rest, which has no
// accented form. A new kind changes both the loop count and the expected string.
TEST(StrumText, TheEditorsCycleVisitsEverySlotKindOnce) {
    StrumSlot slot;
    std::string seen;
    for (int i = 0; i < 7; ++i) {
        slot = ukecode::nextStrumSlot(slot);
        // Writing a single slot works because strumText does not apply the length rule that
        // reading applies.
        seen += strumText({slot}) + " ";
    }
    EXPECT_EQ(seen, "D U X D> U> X> - ");
}

TEST(StrumPatternStore, AddsRenamesAndDeletesThroughTheFile) {
    TempFolder folder;
    const std::filesystem::path file = folder / STRUM_PATTERN_FILE;
    StrumPatternStore store(file);
    store.load();
    EXPECT_TRUE(store.patterns().empty());
    EXPECT_TRUE(store.problem().empty());
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing is written until something changes

    ASSERT_TRUE(store.add("  Island  ", slots("D-DU-UDU")));
    ASSERT_TRUE(store.add(store.freshName(), slots("D>XD>XD>XD>XDUDUDUDU")));
    EXPECT_EQ(store.freshName(), "My pattern 2");
    // Indexes start at 0, so 1 is the second pattern and, two lines down, 2 is already past the
    // end of the list.
    ASSERT_TRUE(store.rename(1, "Chucks"));
    EXPECT_FALSE(store.rename(1, "   "));  // an empty name is refused
    EXPECT_FALSE(store.rename(2, "Nothing there"));
    // Reading refuses "DU" for its length, so add is handed an empty list here and must refuse
    // that.
    EXPECT_FALSE(store.add("Short", slots("DU")));
    EXPECT_FALSE(store.remove(5));

    // Another run reads what this one wrote.
    StrumPatternStore again(file);
    again.load();
    // Only the two accepted patterns may be in the file. The refused calls above must have left no
    // trace, and "Island" comes back without the spaces it was added with.
    ASSERT_EQ(again.patterns().size(), 2u);
    EXPECT_EQ(again.patterns()[0].name, "Island");
    EXPECT_EQ(strumText(again.patterns()[0].slots), "D-DU-UDU");
    EXPECT_EQ(again.patterns()[1].name, "Chucks");
    EXPECT_EQ(strumText(again.patterns()[1].slots), "D>XD>XD>XD>XDUDUDUDU");

    // Removing index 0 moves "Chucks" from index 1 to index 0, which the third store then sees.
    ASSERT_TRUE(again.remove(0));
    StrumPatternStore third(file);
    third.load();
    ASSERT_EQ(third.patterns().size(), 1u);
    EXPECT_EQ(third.patterns()[0].name, "Chucks");
    EXPECT_TRUE(third.problem().empty());

    // A name is cut to its limit, never in the middle of a character.
    const std::string longName = std::string(STRUM_PATTERN_NAME_MAX - 1, 'a') + "\xC3\xA9tude";
    // The limit counts bytes. The letters fill all but one byte of it and the next character takes
    // two (C3 A9), so only half of it would fit. It is dropped whole, along with everything after
    // it.
    ASSERT_TRUE(third.rename(0, longName));
    EXPECT_EQ(third.patterns()[0].name, std::string(STRUM_PATTERN_NAME_MAX - 1, 'a'));
}

TEST(StrumPatternStore, AFailedWriteChangesNothing) {
    TempFolder folder;
    // The file's folder does not exist: the atomic write fails, and the list stays as it was.
    StrumPatternStore store(folder / "gone" / STRUM_PATTERN_FILE);
    store.load();
    EXPECT_FALSE(store.add("Island", slots("D-DU-UDU")));
    EXPECT_TRUE(store.patterns().empty());
}

TEST(StrumPatternStore, ADamagedFileIsSetAsideReportedAndNeverWrittenOver) {
    struct Case {
        const char* name;
        std::string contents;
        std::size_t kept;  // good patterns still listed
    };
    // The first case is cut off in mid-string, and the next two are valid JSON without the
    // expected list. In the last, one record is good, and the others fail on their slots, on a
    // number as name and on not being an object, so one pattern is kept.
    const Case cases[] = {
        {"not JSON", "{\"patterns\": [{\"name\": \"Isl", 0},
        {"no list", "{\"pattern\": []}", 0},
        {"a list alone", "[]", 0},
        {"one bad record",
         R"({"patterns": [{"name": "Good", "slots": "D-DU-UDU"}, {"name": "Bad", "slots": "DUQ"},
                          {"name": 7, "slots": "DUDUDUDU"}, "loose"]})",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path file = folder / STRUM_PATTERN_FILE;
        writeAll(file, c.contents);
        // Takes the first set-aside name, so the store has to move on to "-2" instead of replacing
        // the older file.
        writeAll(folder / (std::string(STRUM_PATTERN_FILE) + ".unreadable"), "an earlier one");
        StrumPatternStore store(file);
        store.load();
        EXPECT_EQ(store.patterns().size(), c.kept);
        EXPECT_NE(store.problem().find("strumPatterns.json.unreadable-2"), std::string::npos)
            << store.problem();
        // The damaged file is kept byte for byte, and the earlier one set aside is untouched.
        EXPECT_EQ(readAll(folder / (std::string(STRUM_PATTERN_FILE) + ".unreadable-2")), c.contents);
        EXPECT_EQ(readAll(folder / (std::string(STRUM_PATTERN_FILE) + ".unreadable")), "an earlier one");
        // A new pattern makes a new file beside them.
        ASSERT_TRUE(store.add("New", slots("DUDUDUDU")));
        StrumPatternStore again(file);
        again.load();
        // The new file must hold the rescued patterns as well as the new one: 1 + 1 for the bad
        // record case, 0 + 1 for the others. It holds no bad records, so this load reports no
        // problem.
        EXPECT_EQ(again.patterns().size(), c.kept + 1);
        EXPECT_TRUE(again.problem().empty());
    }
}

TEST(StrumPatternStore, AFileThatCannotBeSetAsideIsNeverWritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may rename in a read-only folder";
    TempFolder folder;
    const std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directory(locked);
    const std::filesystem::path file = locked / STRUM_PATTERN_FILE;
    writeAll(file, "damaged");
    // Read and execute rights still let the store open the file, but a rename needs write
    // permission on the folder, so setting the file aside fails.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    StrumPatternStore store(file);
    store.load();
    EXPECT_FALSE(store.writable());
    EXPECT_NE(store.problem().find("could not be set aside"), std::string::npos);
    // Full rights come back before add is called, so that the refusal below can only come from
    // what the store remembers of its load, not from the folder.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    // Even with the folder writable again, this run does not write over the damaged file.
    EXPECT_FALSE(store.add("New", slots("DUDUDUDU")));
    EXPECT_EQ(readAll(file), "damaged");
}

TEST(Clipboard, HeadlessKeepsItsOwnTextBothWays) {
    platform::setClipboardText(strumText(slots("D>-DU-UDU")));
    EXPECT_EQ(platform::clipboardText(), "D>-DU-UDU");
    platform::setClipboardText("  d - d u - u d u  ");
    EXPECT_EQ(strumText(readStrumText(platform::clipboardText()).slots), "D-DU-UDU");
    // Text copied from elsewhere must give an error to show, not an odd pattern.
    platform::setClipboardText("hello");
    EXPECT_FALSE(readStrumText(platform::clipboardText()).error.empty());
}
