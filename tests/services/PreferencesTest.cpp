#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/Files.h"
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

TEST_F(PreferencesTest, DamagedStoreKeepsWhatCanBeReadAndIsRepairedByTheNextChange) {
    struct Case {
        const char* what;
        const char* contents;
        std::optional<bool> leftHand;
    };
    const Case cases[] = {
        {"not JSON", "<html>", std::nullopt},
        {"truncated", R"({"app": {"optionLeftHandMode": tr)", std::nullopt},
        {"not an object", "[true]", std::nullopt},
        {"wrong value types", R"({"app": {"optionLeftHandMode": "yes", "optionChordNotes": true}, "x": 1})",
         std::nullopt},
        {"one good value", R"({"app": {"optionLeftHandMode": false}})", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFileAtomic(preferencesFilePath(), c.contents));
        Preferences store;
        EXPECT_EQ(store.getBool("app", "optionLeftHandMode"), c.leftHand) << c.what;
        ASSERT_TRUE(store.setBool("app", "optionLargeStrum", true)) << c.what;
        Preferences repaired;
        EXPECT_EQ(repaired.getBool("app", "optionLargeStrum"), true) << c.what;
        EXPECT_EQ(repaired.getBool("app", "optionLeftHandMode"), c.leftHand) << c.what;
    }
}

TEST_F(PreferencesTest, FailedStoreIsReportedButTheValueHoldsForThisRun) {
    std::filesystem::create_directories(temp / "in the way");
    Preferences store(temp / "in the way");
    EXPECT_FALSE(store.setBool("app", "optionChordFingering", false));
    EXPECT_EQ(store.getBool("app", "optionChordFingering"), false);
}
