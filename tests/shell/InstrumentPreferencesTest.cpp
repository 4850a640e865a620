// The tuning and the capo: read from the preference store at start, applied to the instrument, and
// stored when they change.

#include <gtest/gtest.h>

#include "../services/TempFolder.h"
#include "modules/appGlobals.h"
#include "modules/instrumentPreferences.h"
#include "platform/Preferences.h"
#include "support/TestApp.h"
#include "ukecode/Uke.h"

namespace {

const platform::Preferences& storeOf(TestApp& app) {
    return *app.engine().service<platform::Preferences>();
}

}  // namespace

TEST(InstrumentPreferences, KeysFollowTheTuningNames) {
    EXPECT_EQ(tuningPreferenceKey("standard"), "optionTuningStandard");
    EXPECT_EQ(tuningPreferenceKey("low-g"), "optionTuningLowG");
    EXPECT_EQ(tuningPreferenceKey("d-tuning"), "optionTuningDTuning");
    EXPECT_EQ(capoPreferenceKey(7), "optionCapo7");
}

TEST(InstrumentPreferences, ANewUserPlaysStandardWithoutACapo) {
    TestApp app;
    ASSERT_TRUE(app.startToTitle());
    EXPECT_EQ(MY_UKE->getTuningName(), "standard");
    EXPECT_EQ(MY_UKE->getCapo(), 0);
    EXPECT_EQ(storeOf(app).get("app", "tuning"), nullptr) << "nothing is stored until a change";
}

TEST(InstrumentPreferences, FlagsOfEarlierFilesAreReadAndReplacedByValues) {
    TestApp app({.preferences = {{"optionTuningLowG", true}, {"optionCapo2", true}, {"optionCapo4", false}}});
    ASSERT_TRUE(app.startToTitle());
    EXPECT_EQ(MY_UKE->getTuningName(), "low-g");
    EXPECT_EQ(MY_UKE->getCapo(), 2);
    ASSERT_TRUE(setCapo(3));
    EXPECT_EQ(storeOf(app).getString("app", "tuning"), "low-g");
    EXPECT_EQ(storeOf(app).getNumber("app", "capo"), 3);
    for (const char* flag : {"optionTuningLowG", "optionCapo2", "optionCapo4"})
        EXPECT_EQ(storeOf(app).get("app", flag), nullptr) << flag;
}

TEST(InstrumentPreferences, StoredValuesOfTheWrongKindOrRangeGiveTheDefaults) {
    TestApp app({.preferences = {{"tuning", "high-g"}, {"capo", 2.5}}});
    ASSERT_TRUE(app.startToTitle());
    EXPECT_EQ(MY_UKE->getTuningName(), "standard");
    EXPECT_EQ(MY_UKE->getCapo(), 0);
}

TEST(InstrumentPreferences, StoredChoicesApplyAtStartAndChangesAreStoredForTheNextRun) {
    TempFolder data;
    {
        TestApp first({.preferences = {{"tuning", "low-g"}, {"capo", 2}}, .dataDir = data.path()});
        ASSERT_TRUE(first.startToTitle());
        EXPECT_EQ(MY_UKE->getTuningName(), "low-g");
        EXPECT_EQ(MY_UKE->getCapo(), 2);
        EXPECT_EQ(MY_UKE->getNote(1, 0), (ukecode::NoteWithOctave{"A", 3}));

        ASSERT_TRUE(applyTuning("baritone"));
        ASSERT_TRUE(setCapo(5));
        EXPECT_EQ(MY_UKE->getTuningName(), "baritone") << "applied at once";
        EXPECT_EQ(MY_UKE->getCapo(), 5);
        EXPECT_EQ(storeOf(first).getString("app", "tuning"), "baritone");
        EXPECT_EQ(storeOf(first).getNumber("app", "capo"), 5);

        // Bad values change nothing, in the instrument or the store.
        EXPECT_FALSE(applyTuning("high-g"));
        EXPECT_FALSE(setCapo(8));
        EXPECT_FALSE(setCapo(-1));
        EXPECT_EQ(MY_UKE->getTuningName(), "baritone");
        EXPECT_EQ(INSTRUMENT_PREFERENCES.capo, 5);
    }
    TestApp second({.dataDir = data.path()});
    ASSERT_TRUE(second.startToTitle());
    EXPECT_EQ(MY_UKE->getTuningName(), "baritone");
    EXPECT_EQ(MY_UKE->getCapo(), 5);
    ASSERT_TRUE(setCapo(0));
    ASSERT_TRUE(applyTuning("standard"));
    EXPECT_EQ(MY_UKE->getNote(1, 0), (ukecode::NoteWithOctave{"G", 4}));
}
