// The player's own progressions: their file, read back as written, a damaged one set aside, and the
// chords they give.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../services/TempFolder.h"
#include "modules/shell/progressionStore.h"

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

UserProgression chords(std::string name, std::vector<std::string> steps, int beats = 4, int bars = 1) {
    return {.name = std::move(name),
            .numerals = false,
            .steps = std::move(steps),
            .beats = beats,
            .barsIndex = bars};
}

}  // namespace

TEST(ProgressionStore, AddsRenamesAndDeletesThroughTheFile) {
    TempFolder folder;
    const std::filesystem::path file = folder / PROGRESSION_FILE;
    ProgressionStore store(file);
    store.load();
    EXPECT_TRUE(store.progressions().empty());
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing is written until something changes

    ASSERT_TRUE(store.add(chords("  Doo-wop  ", {"C", "Am", "F", "G7"}, 2, 0)));
    UserProgression blues{.name = store.freshName(),
                          .numerals = true,
                          .steps = {"I7", "IV7", "I7", "V7"},
                          .beats = 1,
                          .barsIndex = 3};
    ASSERT_TRUE(store.add(blues));
    EXPECT_EQ(store.freshName(), "My progression 2");
    ASSERT_TRUE(store.rename(1, "Blues"));
    EXPECT_FALSE(store.rename(1, "  "));
    EXPECT_FALSE(store.rename(2, "Nothing there"));
    EXPECT_FALSE(store.remove(2));

    // What cannot be played is refused and leaves the file as it was.
    const std::string before = readAll(file);
    for (const UserProgression& bad : {
             chords("Empty", {}),
             chords("Unknown chord", {"C", "Hm"}),
             chords("Numeral as chord", {"IV"}),
             UserProgression{.name = "Chord as numeral", .numerals = true, .steps = {"C"}},
             chords("Too many", std::vector<std::string>(PROGRESSION_STEPS_MAX + 1, "C")),
             chords("No beats", {"C"}, 0),
             chords("Five beats", {"C"}, 5),
             chords("Bars", {"C"}, 4, 4),
             chords("", {"C"}),
         }) {
        EXPECT_FALSE(store.add(bad)) << bad.name;
    }
    EXPECT_EQ(readAll(file), before);

    ProgressionStore again(file);
    again.load();
    EXPECT_TRUE(again.problem().empty()) << again.problem();
    ASSERT_EQ(again.progressions().size(), 2u);
    EXPECT_EQ(again.progressions()[0], chords("Doo-wop", {"C", "Am", "F", "G7"}, 2, 0));
    blues.name = "Blues";
    EXPECT_EQ(again.progressions()[1], blues);
    EXPECT_NE(before.find(R"("bars": "1/2")"), std::string::npos) << before;

    ASSERT_TRUE(again.remove(0));
    ProgressionStore third(file);
    third.load();
    ASSERT_EQ(third.progressions().size(), 1u);
    EXPECT_EQ(third.progressions()[0].name, "Blues");
}

TEST(ProgressionStore, ChordsAreNamedAsTheCataloguesAndNumeralsFollowTheKey) {
    ukecode::Uke uke;
    const auto names = [&](int key, const UserProgression& p) {
        std::string text;
        for (const ukecode::ProgressionChord& c : userProgressionChords(uke, key, p))
            text += std::string(c.root) + "/" + std::string(c.type) + " " + c.name + "; ";
        return text;
    };
    const UserProgression absolute = chords("a", {"Bb", "Gm7", "C#dim", "F7sus4"});
    EXPECT_EQ(names(1, absolute), "A#/M A# major; G/m7 G minor 7; C#/dim C# dim; F/7sus4 F 7sus4; ");
    EXPECT_EQ(names(8, absolute), names(1, absolute));  // the key does not move absolute chords
    const UserProgression numerals{.name = "n", .numerals = true, .steps = {"I", "vi7", "V7"}};
    EXPECT_EQ(names(8, numerals), "G/M G major; E/m7 E minor 7; D/7 D 7; ");
}

TEST(ProgressionStore, ADamagedFileIsSetAsideReportedAndNeverWrittenOver) {
    struct Case {
        const char* name;
        std::string contents;
        std::size_t kept;  // good progressions still listed
    };
    const Case cases[] = {
        {"not JSON", "{\"progressions\": [{\"name\": \"Do", 0},
        {"no list", "{\"progression\": []}", 0},
        {"a list alone", "[]", 0},
        {"bad records",
         R"({"progressions": [{"name": "Good", "chords": ["C", "G"], "beats": 2, "bars": "2"},
             {"name": "Unknown chord", "chords": ["C", "Q7"], "beats": 2, "bars": "2"},
             {"name": "Both", "chords": ["C"], "numerals": ["I"], "beats": 2, "bars": "2"},
             {"name": "Bars", "numerals": ["I"], "beats": 2, "bars": "3"},
             {"name": "Beats as text", "numerals": ["I"], "beats": "2", "bars": "1"},
             {"name": "Step not text", "chords": ["C", 7], "beats": 2, "bars": "1"},
             {"name": 7, "chords": ["C"], "beats": 2, "bars": "1"}, "loose"]})",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path file = folder / PROGRESSION_FILE;
        writeAll(file, c.contents);
        writeAll(folder / (std::string(PROGRESSION_FILE) + ".unreadable"), "an earlier one");
        ProgressionStore store(file);
        store.load();
        EXPECT_EQ(store.progressions().size(), c.kept);
        EXPECT_NE(store.problem().find("progressions.json.unreadable-2"), std::string::npos)
            << store.problem();
        // The damaged file is kept byte for byte, and the earlier one set aside is untouched.
        EXPECT_EQ(readAll(folder / (std::string(PROGRESSION_FILE) + ".unreadable-2")), c.contents);
        EXPECT_EQ(readAll(folder / (std::string(PROGRESSION_FILE) + ".unreadable")), "an earlier one");
        ASSERT_TRUE(store.add(chords("New", {"D"})));
        ProgressionStore again(file);
        again.load();
        EXPECT_EQ(again.progressions().size(), c.kept + 1);
        EXPECT_TRUE(again.problem().empty());
    }
}

TEST(ProgressionStore, AFileThatCannotBeSetAsideIsNeverWritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may rename in a read-only folder";
    TempFolder folder;
    const std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directory(locked);
    const std::filesystem::path file = locked / PROGRESSION_FILE;
    writeAll(file, "damaged");
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ProgressionStore store(file);
    store.load();
    EXPECT_FALSE(store.writable());
    EXPECT_NE(store.problem().find("could not be set aside"), std::string::npos);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_FALSE(store.add(chords("New", {"C"})));
    EXPECT_EQ(readAll(file), "damaged");
}
