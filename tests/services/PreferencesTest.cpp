#include "platform/Preferences.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

using namespace platform;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogQuiet(true);
        setDataRoot(temp.path());
    }
    void TearDown() override {
        resetDataRootToDefault();
        setLogQuiet(false);
    }

    TempFolder temp;
};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveToTheNextStart) {
    {
        Preferences store;
        EXPECT_EQ(store.getBool("app", "optionLeftHandMode"), std::nullopt);
        ASSERT_TRUE(store.setBool("app", "optionLeftHandMode", true));
        ASSERT_TRUE(store.setBools("app", {{"optionAlwaysShowHelp", false}, {"optionChordNotes", true}}));
        ASSERT_TRUE(store.setBool("other", "optionLeftHandMode", false));
    }
    Preferences nextStart;
    EXPECT_EQ(nextStart.file(), temp / "preferences.json");
    EXPECT_EQ(nextStart.getBool("app", "optionLeftHandMode"), true);
    EXPECT_EQ(nextStart.getBool("app", "optionAlwaysShowHelp"), false);
    EXPECT_EQ(nextStart.getBool("app", "optionChordNotes"), true);
    EXPECT_EQ(nextStart.getBool("other", "optionLeftHandMode"), false);
    EXPECT_EQ(nextStart.getBool("app", "optionLargeStrum"), std::nullopt);
    EXPECT_EQ(nextStart.getBool("missing", "optionLargeStrum"), std::nullopt);
}

TEST_F(PreferencesTest, ValuesOfEveryKindAndUnknownCategoriesSurvive) {
    const char* stored = R"({"app": {"optionLeftHandMode": true, "referencePitch": 432, "tuning": "low-g",
        "tunings": [{"name": "mine", "notes": ["A3", "D4", "F#4", "B4"]}]}, "later": {"x": [1, 2]}, "odd": 7})";
    ASSERT_TRUE(writeFileAtomic(preferencesFilePath(), stored));
    {
        Preferences store;
        EXPECT_EQ(store.getBool("app", "optionLeftHandMode"), true);
        EXPECT_EQ(store.getNumber("app", "referencePitch"), 432);
        EXPECT_EQ(store.getString("app", "tuning"), "low-g");
        EXPECT_EQ(store.getBool("app", "tuning"), std::nullopt) << "a typed read of another type";
        EXPECT_EQ(store.getNumber("odd", "x"), std::nullopt);
        ASSERT_TRUE(store.set("app", "capo", 3));
        ASSERT_TRUE(store.remove("app", {"optionLeftHandMode", "missing"}));
    }
    Preferences next;
    EXPECT_EQ(next.getNumber("app", "capo"), 3);
    EXPECT_EQ(next.getBool("app", "optionLeftHandMode"), std::nullopt);
    ASSERT_NE(next.get("app", "tunings"), nullptr);
    EXPECT_EQ((*next.get("app", "tunings"))[0]["notes"][2], "F#4");
    EXPECT_EQ(*next.get("later", "x"), Json::parse("[1, 2]")) << "a category the app does not know is kept";
    const Json whole = decodeJson(*readFile(preferencesFilePath())).value;
    EXPECT_EQ(whole["odd"], 7);
}

TEST_F(PreferencesTest, UnreadableStoreIsSetAsideAndNeverWrittenOver) {
    const char* cases[] = {"<html>", R"({"app": {"optionLeftHandMode": tr)", "[true]", ""};
    for (const char* contents : cases) {
        for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
            std::filesystem::remove(entry);
        ASSERT_TRUE(writeFileAtomic(preferencesFilePath(), contents));
        Preferences store;
        EXPECT_FALSE(store.keptOff()) << contents;
        EXPECT_EQ(store.getBool("app", "optionLeftHandMode"), std::nullopt) << contents;
        ASSERT_TRUE(store.setBool("app", "optionLargeStrum", true)) << contents;
        int asideFiles = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
            if (entry.path().filename().string().starts_with("preferences.json.unreadable-")) {
                ++asideFiles;
                EXPECT_EQ(readFile(entry.path()), contents) << "the original is kept as it was";
            }
        }
        EXPECT_EQ(asideFiles, 1) << contents;
        EXPECT_EQ(Preferences().getBool("app", "optionLargeStrum"), true) << contents;
    }
}

TEST_F(PreferencesTest, StoreThatCannotBeReadNorMovedAsideIsNeverWritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads and moves every file";
    ASSERT_TRUE(writeFileAtomic(preferencesFilePath(), R"({"app": {"optionLeftHandMode": true}})"));
    std::filesystem::permissions(preferencesFilePath(), std::filesystem::perms::none);
    std::filesystem::permissions(temp.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Preferences store;
    EXPECT_TRUE(store.keptOff());
    EXPECT_FALSE(store.setBool("app", "optionLargeStrum", true));
    EXPECT_EQ(store.getBool("app", "optionLargeStrum"), true) << "held for this run";
    std::filesystem::permissions(temp.path(), std::filesystem::perms::owner_all);
    std::filesystem::permissions(preferencesFilePath(), std::filesystem::perms::owner_read);
    EXPECT_EQ(Preferences().getBool("app", "optionLeftHandMode"), true);
}

TEST_F(PreferencesTest, FailedStoreIsReportedButTheValueHoldsForThisRun) {
    std::filesystem::create_directories(temp / "in the way");
    Preferences store(temp / "in the way");
    EXPECT_FALSE(store.setBool("app", "optionChordFingering", false));
    EXPECT_EQ(store.getBool("app", "optionChordFingering"), false);
}
