// The tuning and the capo: read from the preference store at start, applied to the instrument, and
// stored when they change.

#include <gtest/gtest.h>

#include "../services/TempFolder.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/instrumentPreferences.h"
#include "platform/Preferences.h"
#include "support/TestApp.h"
#include "ukecode/theory/Uke.h"

namespace {

const platform::Preferences& storeOf(TestApp& app) {
    return *app.engine().service<platform::Preferences>();
}

}  // namespace

TEST(InstrumentPreferences, KeysFollowTheTuningNames) {
    EXPECT_EQ(tuningPreferenceKey("standard"), "optionTuningStandard");
    // Hyphens are dropped and the letter after each is raised, so "low-g" ends in LowG and
    // "d-tuning" in DTuning.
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

// A tuning of the player's own: made, refused when the search cannot serve it, stored, applied
// after a restart (the chord library's first C major is fingered in it), renamed, and deleted.
TEST(InstrumentPreferences, APlayersOwnTuningIsStoredSurvivesARestartAndDrivesTheChords) {
    TempFolder data;
    {
        TestApp first({.dataDir = data.path()});
        ASSERT_TRUE(first.startToTitle());
        struct Refused {
            const char* name;
            const char* strings;
            const char* reason;  // a part of the message
        };
        const Refused refused[] = {
            {"", "A3 D4 F#4 B4", "name"},
            {"Low G", "A3 D4 F#4 B4", "already"},
            {"Unison", "C4 C4 C4 C4", "cannot serve"},
            {"Too low", "C3 D4 F#4 B4", "between D3 and B4"},
            {"Too high", "A3 D4 F#4 C5", "between D3 and B4"},
            {"Garbled", "A3 D4 H4 B4", "four strings"},
        };
        for (const Refused& r : refused) {
            const std::string why = saveCustomTuning("", r.name, r.strings);
            EXPECT_NE(why.find(r.reason), std::string::npos) << r.name << ": " << why;
        }
        EXPECT_TRUE(INSTRUMENT_PREFERENCES.customTunings.empty());

        EXPECT_EQ(saveCustomTuning("", "Open A", "A3 D4 F#4 Bb4"), "");
        EXPECT_EQ(saveCustomTuning("", "Open A", "A3 D4 F#4 B4"), "There is a tuning called Open A already");
        ASSERT_TRUE(applyTuning("Open A"));
        EXPECT_EQ(MY_UKE->getOpenNote(1), (ukecode::NoteWithOctave{"A", 3}));
        // Edited in use: applied at once.
        EXPECT_EQ(saveCustomTuning("Open A", "Open A", "A3 D4 F#4 B4"), "");
        EXPECT_EQ(MY_UKE->getOpenNote(4), (ukecode::NoteWithOctave{"B", 4}));
    }
    {
        TestApp second({.dataDir = data.path()});
        ASSERT_TRUE(second.startToTitle());
        EXPECT_EQ(INSTRUMENT_PREFERENCES.tuning, "Open A");
        ASSERT_EQ(INSTRUMENT_PREFERENCES.customTunings.size(), 1u);
        ASSERT_GT(MY_UKE->setChord("C", "M"), 0);
        (void)MY_UKE->getChordDataPattern(1);
        // C major's first fingering in A3 D4 F#4 B4 sounds C, E and G on every string it plays.
        const ukecode::FretsByColumn frets = MY_UKE->getChordFingeringPattern().frets;
        for (int column = 1; column <= 4; ++column) {
            const std::string_view note =
                MY_UKE->getNote(column, frets[static_cast<std::size_t>(column - 1)]).name;
            EXPECT_TRUE(note == "C" || note == "E" || note == "G") << column << ": " << note;
        }
        ukecode::Uke standard;
        ASSERT_GT(standard.setChord("C", "M"), 0);
        (void)standard.getChordDataPattern(1);
        EXPECT_NE(frets, standard.getChordFingeringPattern().frets) << "not the standard tuning's fingering";

        // Renamed in use, then deleted: the standard tuning is in use again.
        EXPECT_EQ(saveCustomTuning("Open A", "My A", "A3 D4 F#4 B4"), "");
        EXPECT_EQ(INSTRUMENT_PREFERENCES.tuning, "My A");
        EXPECT_EQ(storeOf(second).getString("app", "tuning"), "My A");
        EXPECT_TRUE(deleteCustomTuning("My A"));
        EXPECT_FALSE(deleteCustomTuning("My A"));
        EXPECT_EQ(INSTRUMENT_PREFERENCES.tuning, "standard");
        EXPECT_EQ(MY_UKE->getTuningName(), "standard");
        EXPECT_TRUE(storeOf(second).get("app", "customTunings")->empty());
    }
}
