// The options screen as a user meets it: each check box stored as it is touched and read back in the
// next run (also when the screen was never left), the tuning stored as it is chosen, a box
// switched on and off again, leaving by the back key, left-hand mode on the chord library at once,
// the welcome page brought back by "Show Initial Help", the version lines, and labels that fit.

#include <gtest/gtest.h>

#include <string>

#include "../services/TempFolder.h"
#include "PagesApp.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/instrumentPreferences.h"
#include "modules/shell/preferences.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "platform/Preferences.h"
#include "platform/Text.h"
#include "platform/widgets/ActivityIndicator.h"
#include "scenes/chordLibrary.h"
#include "ukecode/fretboard/FretboardView.h"
#include "ukecode/theory/Uke.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

// The key serves both as the id of the check box and as the name in the preference store. The
// member pointer reads the same option from any AppPreferences, be it the expected values or the
// running app's.
struct Row {
    const char* key;
    bool AppPreferences::*field;
};

// The screen's rows, top to bottom.
const Row ROWS[] = {
    {"optionAlwaysShowHelp", &AppPreferences::optionAlwaysShowHelp},
    {"optionLeftHandMode", &AppPreferences::optionLeftHandMode},
    {"optionChordOpenStrings", &AppPreferences::optionChordOpenStrings},
    {"optionChordFingering", &AppPreferences::optionChordFingering},
    {"optionChordNotes", &AppPreferences::optionChordNotes},
    {"optionScaleNotes", &AppPreferences::optionScaleNotes},
    {"optionAltDotColour", &AppPreferences::optionAltDotColour},
    {"optionLargeStrum", &AppPreferences::optionLargeStrum},
};

// A box that can't be found reads as switched off, so only an expected true notices that it is
// missing.
bool checked(PagesApp& app, const char* key) {
    auto box = app.harness().findAs<wtf_02::ImageButton>(key);
    return box != nullptr && box->isPressed();
}

// The optional keeps "not stored" apart from false: comparing an empty one with either value
// fails.
std::optional<bool> stored(PagesApp& app, const char* key) {
    return app.engine().service<platform::Preferences>()->getBool("app", key);
}

}  // namespace

TEST(Options, EachBoxIsStoredAtOnceAndReadBackInTheNextRun) {
    // Eight rows, each with and without leaving the screen, make sixteen pairs of runs. Every pair
    // has its own data folder, so one switched box can't affect the next pair.
    for (const bool leave : {true, false}) {
        for (const Row& row : ROWS) {
            TempFolder data;
            // The defaults of the options, apart from the help option, which PagesApp stores as
            // false unless told otherwise.
            const AppPreferences before = {.optionAlwaysShowHelp = false};
            {
                // The inner block ends the first app before the second one opens the same folder.
                // When leave is false, it ends with the options screen still showing.
                PagesApp app({.dataDir = data.path()});
                ASSERT_TRUE(app.startToTitle());
                ASSERT_TRUE(app.openFromTitle("options_lt", "scenes.options"));
                for (const Row& r : ROWS)
                    EXPECT_EQ(checked(app, r.key), before.*r.field) << r.key << " shown";
                ASSERT_TRUE(app.harness().tap(row.key));
                // Read before the screen is left, so the value can only have been stored by the
                // tap.
                EXPECT_EQ(stored(app, row.key), !(before.*row.field)) << row.key << " is stored on the touch";
                if (leave) {
                    ASSERT_TRUE(app.tapTo("back", "scenes.title"));
                }
            }
            // The empty list matters: the default would store optionAlwaysShowHelp as false again
            // and cover up what the first run had stored.
            PagesApp next({.dataDir = data.path(), .preferences = {}});
            ASSERT_TRUE(next.startToTitle());
            for (const Row& r : ROWS) {
                // This compares pointers, not text, which works because both rows come from the
                // same ROWS array. Only the switched option may differ from before.
                const bool expected = r.key == row.key ? !(before.*r.field) : before.*r.field;
                EXPECT_EQ(APP_PREFERENCES.*r.field, expected)
                    << "after switching " << row.key << ": " << r.key;
            }
            ASSERT_TRUE(next.openFromTitle("options_lt", "scenes.options"));
            // The box is checked as well as the option, since the screen could show something
            // other than the loaded value.
            EXPECT_EQ(checked(next, row.key), !(before.*row.field)) << row.key;
        }
    }
}

TEST(Options, TheTuningIsStoredAsItIsChosen) {
    TempFolder data;
    {
        PagesApp app({.dataDir = data.path()});
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openFromTitle("options_lt", "scenes.options"));
        ASSERT_TRUE(app.harness().tap("tuning"));
        // One tap chooses low-g, and the value is read while the options screen is still open,
        // before any way of leaving could store it.
        EXPECT_EQ(app.engine().service<platform::Preferences>()->getString("app", "tuning"), "low-g");
    }
    // No preferences are written before this start, so the tuning can come only from the first
    // run.
    PagesApp next({.dataDir = data.path(), .preferences = {}});
    ASSERT_TRUE(next.startToTitle());
    EXPECT_EQ(INSTRUMENT_PREFERENCES.tuning, "low-g");
}

TEST(Options, EveryWayOfLeavingStoresWhatTheBoxesShow) {
    for (const bool byKey : {false, true}) {
        PagesApp app;
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openFromTitle("options_lt", "scenes.options"));
        // The indicator counts its showings over time, so the check below is for one more than
        // here.
        const int indicatorShowings = platform::activityIndicator().timesShown();
        ASSERT_TRUE(app.harness().tap("optionLeftHandMode"));
        // The second tap takes back the first, so left-hand mode must end up stored as off, while
        // the chord notes are switched once and end up on.
        ASSERT_TRUE(app.harness().tap("optionLeftHandMode"));
        ASSERT_TRUE(app.harness().tap("optionChordNotes"));
        if (byKey) {
            app.harness().pressKey("back");
        } else {
            ASSERT_TRUE(app.harness().tap("back"));
        }
        // Just one frame is advanced, because the indicator is visible only while the options are
        // being stored and a longer step could miss it.
        app.harness().advanceFrames(1);
        EXPECT_TRUE(platform::activityIndicator().isShown()) << "while the options are stored";
        ASSERT_TRUE(app.waitForScene("scenes.title")) << "by key " << byKey;
        EXPECT_FALSE(platform::activityIndicator().isShown());
        EXPECT_EQ(platform::activityIndicator().timesShown(), indicatorShowings + 1);

        EXPECT_EQ(stored(app, "optionLeftHandMode"), false) << "on and off again keeps the old value";
        EXPECT_EQ(stored(app, "optionChordNotes"), true) << "by key " << byKey;
        // This box was not touched in the test, so its stored value shows that leaving writes the
        // full set and not only the changes.
        EXPECT_EQ(stored(app, "optionChordFingering"), true) << "unchanged boxes are stored too";
        EXPECT_FALSE(MY_UKE->leftHandModeActive);
    }
}

TEST(Options, LeftHandModeShowsOnTheChordLibraryAtOnce) {
    PagesApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openFromTitle("options_lt", "scenes.options"));
    ASSERT_TRUE(app.harness().tap("optionLeftHandMode"));
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));
    EXPECT_TRUE(MY_UKE->leftHandModeActive);

    ASSERT_TRUE(app.tapTo("tools_lt", "scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("chords_lt", "scenes.chordLibrary"));
    // A cast to a reference throws if the scene is of another type, so the test stops here and
    // does not go on with a wrong object.
    auto& library = dynamic_cast<ChordLibraryScene&>(*app.engine().scenes().findScene("scenes.chordLibrary"));
    // C major is 0 0 0 3: the third fret of the A string, which is the first column left-handed.
    EXPECT_TRUE(library.board().fingerDot(3, 1)->isVisible());
    // The fourth column is where the dot would stand for the right hand, so this rules out a board
    // that shows both or ignores the mode.
    EXPECT_FALSE(library.board().fingerDot(3, 4)->isVisible());
}

TEST(Options, ShowInitialHelpBringsTheWelcomePageBackOnce) {
    PagesApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openFromTitle("tools_lt", "scenes.toolsMenu"));
    // PagesApp stores the help option as off, which gives the test a first visit without the
    // overlay to compare with.
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr) << "switched off at the start";
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));

    ASSERT_TRUE(app.openFromTitle("options_lt", "scenes.options"));
    ASSERT_TRUE(app.harness().tap("optionAlwaysShowHelp"));
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));
    // By the time the title is back, the switched option has also set the flag that the screens
    // look at in this run; no restart is needed.
    EXPECT_TRUE(SHOW_FIRST_RUN_HELP);

    ASSERT_TRUE(app.tapTo("tools_lt", "scenes.toolsMenu"));
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr) << "the next screen with first-run help shows it";
    ASSERT_TRUE(app.harness().tap("help"));
    // Some time has to pass after the tap before the overlay is gone.
    app.advance(100);
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
    ASSERT_TRUE(app.tapTo("chords_lt", "scenes.chordLibrary"));
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr) << "only once";
}

TEST(Options, HeaderShowsVersionBuildNumberAndBuildDate) {
    PagesApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openFromTitle("options_lt", "scenes.options"));
    auto version = app.harness().findAs<platform::Text>("versionLine");
    auto date = app.harness().findAs<platform::Text>("buildDateLine");
    ASSERT_NE(version, nullptr);
    ASSERT_NE(date, nullptr);
    // The version is written out here and has to be changed along with the app's, while the date
    // is compared with the build constant.
    EXPECT_EQ(version->text(), "v 1.45.2");
    EXPECT_EQ(date->text(), build::BUILD_DATE);
    // Values of y grow downwards, so the lower edge of the version must be less than the upper
    // edge of the date.
    EXPECT_LT(version->contentBounds().yMax, date->contentBounds().yMin) << "the date stands below";
    EXPECT_EQ(app.analytics().back().value("label", ""), build::ANALYTIC_VERSION + " options");
}

TEST(Options, EveryLabelEndsBeforeItsBoxOnNarrowScreens) {
    for (const char* device : {"", "iphone4"}) {
        PagesApp app({.device = device});
        ASSERT_TRUE(app.startToTitle()) << device;
        // Goes straight to the scene without the title's button, so the check does not depend on
        // how the title page is laid out on each device.
        GOTO_SCENE("scenes.options");
        ASSERT_TRUE(app.waitForScene("scenes.options")) << device;
        for (const Row& row : ROWS) {
            // A label's id is the key of its row followed by "Label", for example
            // "optionLeftHandModeLabel".
            auto label = app.harness().findAs<platform::Text>(std::string(row.key) + "Label");
            auto box = app.harness().findAs<wtf_02::ImageButton>(row.key);
            ASSERT_TRUE(label && box) << row.key;
            // The label is measured against the frame shown for the box when it is not pressed.
            // Touching edges fail too, since the comparison is strict.
            EXPECT_LT(label->contentBounds().xMax, box->normalFrame().contentBounds().xMin)
                << device << " " << row.key;
        }
    }
}
