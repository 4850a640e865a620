// The chord library's voicing filter: chosen in alerts, stored as numbers, applied at once; a filter
// that leaves no fingering says so and clears with one tap; bad stored values are ignored.

#include <gtest/gtest.h>

#include <string>

#include "ScreensApp.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/voicingPreferences.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/widgets/Alert.h"
#include "scenes/chordLibrary.h"
#include "ukecode/theory/Uke.h"
#include "ukecode/theory/VoicingFilter.h"

namespace {

// Reads the preferences of the running engine, so it needs a started ScreensApp.
const platform::Preferences& stored() {
    return *platform::engine().service<platform::Preferences>();
}

// Taps a filter button and answers its alert with the button of that label.
void choose(ScreensApp& app, const char* button, const std::string& label) {
    // Finds the button by its label, so a test does not depend on the order in the alert. Answers
    // count from 1: the label at i = 2 is answered with 3, and an index still at 0 means that no
    // button has it.
    ASSERT_TRUE(app.harness().tap(button));
    const platform::AlertRecord* alert = platform::alerts().current();
    ASSERT_NE(alert, nullptr);
    int index = 0;
    for (std::size_t i = 0; i < alert->buttons.size(); ++i)
        if (alert->buttons[i] == label) index = static_cast<int>(i) + 1;
    ASSERT_GT(index, 0) << label;
    ASSERT_TRUE(platform::alerts().answer(index));
    // Leaves time for the new filter to be applied and the scene redrawn before the test reads it.
    app.advance(800);
}

}  // namespace

TEST(VoicingFilterScreens, AChosenWindowAndStretchAreStoredAndKeptTo) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openChordLibrary());
    ChordLibraryScene& library = app.chordLibrary();
    // The unfiltered count, taken before any choice; it is the measure for both the narrowed list
    // and the restored one.
    const int all = library.variationCount();
    EXPECT_EQ(library.voicingFilter().windowButton().label(), "All frets");

    choose(app, VoicingFilterControl::WINDOW_ID, "Frets 5-10");
    choose(app, VoicingFilterControl::SPAN_ID, "At most 2");
    EXPECT_EQ(stored().getNumber("app", VOICING_LOWEST_KEY), 5);
    EXPECT_EQ(stored().getNumber("app", VOICING_HIGHEST_KEY), 10);
    EXPECT_EQ(stored().getNumber("app", VOICING_SPAN_KEY), 2);
    EXPECT_EQ(library.voicingFilter().windowButton().label(), "Frets 5-10");
    EXPECT_EQ(library.voicingFilter().spanButton().label(), "Stretch 2");
    ASSERT_GT(library.variationCount(), 0);
    EXPECT_LT(library.variationCount(), all);
    // Checks each remaining record against the same limits directly, so the result does not rest
    // on the count alone.
    for (const auto& record : MY_UKE->allChordData)
        EXPECT_TRUE(ukecode::passesFilter(record, {.lowestFret = 5, .highestFret = 10, .span = 2}));
    // The list has become shorter, so the selection starts again at its first entry.
    EXPECT_EQ(library.variation(), 1);

    // Choosing "every fret" and "any stretch" again removes the filter from the store.
    choose(app, VoicingFilterControl::WINDOW_ID, "All frets");
    choose(app, VoicingFilterControl::SPAN_ID, "Any stretch");
    // No filter is stored as absent keys, not as a special number.
    EXPECT_EQ(stored().get("app", VOICING_LOWEST_KEY), nullptr);
    EXPECT_EQ(stored().get("app", VOICING_SPAN_KEY), nullptr);
    EXPECT_EQ(library.variationCount(), all);
}

TEST(VoicingFilterScreens, AFilterThatLeavesNoFingeringSaysSoAndClears) {
    // The filter comes from the stored preferences here, so this also covers reading it at start.
    // A window of two high frets with no stretch leaves no C major fingering.
    ScreensApp app({.preferences = {{"optionAlwaysShowHelp", false},
                                    {VOICING_LOWEST_KEY, 16},
                                    {VOICING_HIGHEST_KEY, 17},
                                    {VOICING_SPAN_KEY, 0}}});
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openChordLibrary());
    ChordLibraryScene& library = app.chordLibrary();
    EXPECT_EQ(library.variationCount(), 0);
    const VoicingFilterControl& filter = library.voicingFilter();
    EXPECT_TRUE(filter.message().isVisible());
    EXPECT_EQ(filter.message().text(), "No fingering of C major in frets 16-17 with a stretch of at most 0");
    EXPECT_FALSE(filter.clearButton().isHidden());

    ASSERT_TRUE(app.harness().tap(VoicingFilterControl::CLEAR_ID));
    // One tap has to undo everything: the message and button go, the fingerings return, and both
    // the instrument and the store forget the filter.
    app.advance(800);
    EXPECT_GT(library.variationCount(), 0);
    EXPECT_FALSE(filter.message().isVisible());
    EXPECT_TRUE(filter.clearButton().isHidden());
    EXPECT_EQ(MY_UKE->getVoicingFilter(), std::nullopt);
    EXPECT_EQ(stored().get("app", VOICING_LOWEST_KEY), nullptr);
}

TEST(VoicingFilterScreens, StoredValuesThatAreNoWindowAreIgnored) {
    // In order: lowest above highest, a text, a fraction, a window reaching to 99, a negative
    // stretch and a missing lowest fret. The fifth has a usable window of 0-9, yet its bad stretch
    // discards the filter as a whole.
    const std::vector<std::vector<std::pair<std::string, platform::Json>>> bad = {
        {{VOICING_LOWEST_KEY, 9}, {VOICING_HIGHEST_KEY, 4}},
        {{VOICING_LOWEST_KEY, "five"}, {VOICING_HIGHEST_KEY, 9}},
        {{VOICING_LOWEST_KEY, 2.5}, {VOICING_HIGHEST_KEY, 9}},
        {{VOICING_LOWEST_KEY, 0}, {VOICING_HIGHEST_KEY, 99}},
        {{VOICING_LOWEST_KEY, 0}, {VOICING_HIGHEST_KEY, 9}, {VOICING_SPAN_KEY, -1}},
        {{VOICING_HIGHEST_KEY, 9}},
    };
    for (const auto& values : bad) {
        ScreensAppOptions options;
        // Added at the end, so preferences the options already hold are kept.
        options.preferences.insert(options.preferences.end(), values.begin(), values.end());
        // The filter is read at start, so each set of values needs a new app.
        ScreensApp app(options);
        ASSERT_TRUE(app.startToTitle());
        EXPECT_EQ(MY_UKE->getVoicingFilter(), std::nullopt) << values.front().second.dump();
    }
    // The counterpart: a window without a stretch key is valid, and the filter's span keeps its
    // default.
    ScreensApp good({.preferences = {{VOICING_LOWEST_KEY, 0}, {VOICING_HIGHEST_KEY, 4}}});
    ASSERT_TRUE(good.startToTitle());
    EXPECT_EQ(MY_UKE->getVoicingFilter(), (ukecode::VoicingFilter{.lowestFret = 0, .highestFret = 4}));
}
