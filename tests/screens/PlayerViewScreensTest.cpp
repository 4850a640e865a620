// The player view on the screens: symbols in titles and wheels, the barre drawn as a bar with its
// finger numbers, the fret number of a shape up the neck, and the progression details in flats.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "ScreensApp.h"
#include "TimingScreens.h"
#include "classes/catalogue/ChordProgressionLibrary.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Text.h"
#include "scenes/chordLibrary.h"
#include "scenes/chordProgressions.h"
#include "scenes/scales.h"
#include "scenes/smoothChanges.h"
#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/VoiceLeading.h"
#include "utils/chrome/globals_helpOverlay.h"
#include "utils/chrome/globals_pickerFooter.h"

using namespace timing_test;

namespace {

// The view's setting goes in as a stored preference, so the app starts up with it and no test has
// to pass through the options screen first.
ScreensAppOptions withPlayerView(bool on) {
    return {.preferences = {{"optionAlwaysShowHelp", false}, {"optionPlayerView", on}}};
}

// Walks the display tree depth first, in child order, and puts a space after each text. A phrase
// can therefore be searched for even when the page splits it over several text objects at word
// breaks.
std::string pageText(const platform::DisplayObject& object) {
    std::string all;
    if (const auto* text = dynamic_cast<const platform::Text*>(&object)) all += text->text() + " ";
    if (const auto* group = dynamic_cast<const platform::Group*>(&object))
        for (const auto& child : group->children()) all += pageText(*child);
    return all;
}

}  // namespace

TEST(PlayerViewScreens, TheLibraryDrawsBbWithABarreAndNaturalFingers) {
    // Both settings run the same steps on a fresh app, so each difference expected below comes
    // from the preference alone.
    for (bool on : {false, true}) {
        ScreensApp app(withPlayerView(on));
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openChordLibrary());
        // Wheel rows count semitones from C as row 1, so row 11 is A# / Bb; row 1 of the second
        // column is major.
        app.pick(11, 1);
        ChordLibraryScene& library = app.chordLibrary();
        EXPECT_EQ(library.header().getState().titleObject->text(), on ? "Bb" : "A# / Bb major");
        EXPECT_EQ(library.picker().wheel->value(1).value, on ? "Bb" : "A# / Bb");
        const ukecode::FretboardView& board = library.board();
        // 3211: fingers 3 2 1 1 with the bar across the two strings on the first fret.
        EXPECT_EQ(board.dotImageName(3, 1), on ? "dot_3" : "dot_4");
        // The arguments are fret, then string column: fret 1 on column 4. This finger is 1 in both
        // views; the views differ on the third fret, where finger 3 replaces 4.
        EXPECT_EQ(board.dotImageName(1, 4), "dot_1");
        EXPECT_EQ(board.barreBar()->isVisible(), on);
        if (on) {
            EXPECT_NEAR(board.barreBar()->y(), board.rowY(1), 0.01);
            // A bar wider than the gap between columns 3 and 4 must cover both strings, not sit on
            // one dot.
            EXPECT_GT(board.barreBar()->width(), board.columnX(4) - board.columnX(3));
        }
        EXPECT_FALSE(board.fretNumber()->isVisible()) << "a shape on the first frets has no fret number";

        // Up the neck the shape carries its fret number.
        int high = 0;
        // Variations count from 1, so 0 can mean none found. The search stops at the first shape
        // that has a start fret and leaves that variation on the board for the checks below.
        for (int variation = 1; variation <= library.variationCount() && high == 0; ++variation) {
            library.requestVariation(variation);
            // Time must pass after the request before the fingering is read and the board is
            // checked.
            app.advance(600);
            if (ukecode::shapeStartFret(MY_UKE->getChordFingeringPattern().frets)) high = variation;
        }
        ASSERT_GT(high, 0);
        // The dereference relies on the assertion above: a nonzero high means this same fingering
        // gave a start fret.
        const int start = *ukecode::shapeStartFret(MY_UKE->getChordFingeringPattern().frets);
        EXPECT_EQ(board.fretNumber()->isVisible(), on);
        if (on) {
            EXPECT_EQ(board.fretNumber()->text(), std::to_string(start) + "fr");
            // The label is centred between two rows: for a shape starting at fret 5, halfway
            // between rows 4 and 5.
            EXPECT_NEAR(board.fretNumber()->y(), (board.rowY(start - 1) + board.rowY(start)) / 2, 0.01);
        }
    }
}

TEST(PlayerViewScreens, ProgressionsNameChordsBySymbolInTheKeysSpellingWithTheirShapes) {
    ScreensApp app(withPlayerView(true));
    ASSERT_TRUE(app.startToTitle());
    CHORD_PROGRESSIONS = std::make_unique<ChordProgressionLibrary>(
        nlohmann::json::parse(R"([{"Name": "Jazz", "Prog": "ii7,V7,I", "Desc": "Two five one."}])"));
    ASSERT_TRUE(app.openTool("progressions_lt", "scenes.chordProgressions"));
    auto& screen = sceneOf<ChordProgressionsScene>(app, "scenes.chordProgressions");
    EXPECT_EQ(screen.chordNameBox().text(), "Dm7");
    // Frets 2 0 1 5 on G C E A sound A, C, F and D, so the root is on the last string.
    EXPECT_EQ(screen.currentFrets(), (ukecode::FretsByColumn{2, 0, 1, 5})) << "the shape sounds the root D";

    // Calls the picker's closing handler directly instead of turning the wheel. In E flat the same
    // numerals give Fm7, Bb7 and Eb.
    screen.pickerClosed(4, 1);  // E flat
    app.advance(1000);
    EXPECT_EQ(screen.chordNameBox().text(), "Fm7");
    ASSERT_TRUE(app.harness().tap("info"));
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr);
    const std::string page = pageText(*HELP_OVERLAY_REFERENCE);
    // The opening bracket after a name pins where it ends, and the comma in the next two searches
    // keeps "key of Eb" from passing for the chord Eb.
    EXPECT_NE(page.find("in the key of Eb is Fm7 ("), std::string::npos) << page;
    EXPECT_NE(page.find(", Bb7 ("), std::string::npos) << page;
    EXPECT_NE(page.find(", Eb ("), std::string::npos) << page;

    // Note dots as the key writes them: A string, fret 1 is Bb in E flat and A# in E; a chord on its
    // own (the library's board) takes Bb.
    EXPECT_EQ(screen.board().noteDotLabel(4, 1), "Bb");
    screen.pickerClosed(5, 1);
    app.advance(1000);
    // Note labels write a sharp as "s", so As is A#. Here the arguments are string column, then
    // fret, the reverse of dotImageName.
    EXPECT_EQ(screen.board().noteDotLabel(4, 1), "As");
    EXPECT_EQ(screen.board().noteDotLabel(1, 6), "Cs");
}

// With the chord notes option on, the dots carry note names in place of finger numbers, so the
// image name shows which spelling was used.
TEST(PlayerViewScreens, TheLibrarysNoteDotsNameBlackKeysAsALoneChord) {
    for (bool on : {false, true}) {
        ScreensApp app(
            {.preferences = {
                 {"optionAlwaysShowHelp", false}, {"optionPlayerView", on}, {"optionChordNotes", true}}});
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openChordLibrary());
        app.pick(11, 1);
        const ukecode::FretboardView& board = app.chordLibrary().board();
        EXPECT_EQ(board.dotImageName(3, 1), on ? "dot_Bb" : "dot_As");  // 3211: Bb on the G string
        EXPECT_EQ(board.dotImageName(2, 2), "dot_D");
        // Six semitones above G is C# / Db. The shape 3211 has no dot there, so the label is
        // worked out for a position and not read from a drawn dot.
        EXPECT_EQ(board.noteDotLabel(1, 6), on ? "Db" : "Cs");
    }
}

// The voice-led shapes are reached three ways, by progressionShapes, by leadVoices on the raw
// fingerings and by the screen itself, and all must agree.
TEST(PlayerViewScreens, SmoothChangesShowTheVoiceLedShapesAndAreRemembered) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    CHORD_PROGRESSIONS = std::make_unique<ChordProgressionLibrary>(
        nlohmann::json::parse(R"([{"Name": "Pop", "Prog": "I,V,vi,IV", "Desc": "Four chords."}])"));
    ASSERT_TRUE(app.openTool("progressions_lt", "scenes.chordProgressions"));
    auto& screen = sceneOf<ChordProgressionsScene>(app, "scenes.chordProgressions");
    EXPECT_EQ(screen.smoothChanges().button().label(), "Smooth: off");
    // Both sets are taken while the button is still off; the flag, not the screen's state, selects
    // plain or voice-led shapes.
    const auto shown = progressionShapes(*MY_UKE, screen.chords(), false);
    const auto led = progressionShapes(*MY_UKE, screen.chords(), true);
    ASSERT_EQ(led.size(), 4u);

    // One list per chord, in the instrument's own order, because the loop's choices are indexes
    // into these lists.
    std::vector<std::vector<ukecode::FretsByColumn>> lists;
    for (const auto& chord : screen.chords()) {
        lists.emplace_back();
        for (const auto& record : MY_UKE->fingeringsOf(chord.root, chord.type))
            lists.back().push_back(record.frets);
    }
    const std::optional<ukecode::LedLoop> loop = ukecode::leadVoices(lists);
    ASSERT_TRUE(loop);

    ASSERT_TRUE(app.harness().tap(SmoothChangesControl::BUTTON_ID));
    EXPECT_EQ(screen.smoothChanges().button().label(), "Smooth: on");
    EXPECT_EQ(platform::engine().service<platform::Preferences>()->getBool("app", SMOOTH_CHANGES_KEY), true);
    int moved = 0;
    for (int chord = 1; chord <= 4; ++chord) {
        screen.goToChord(chord);
        const auto& expected =
            lists[static_cast<std::size_t>(chord - 1)][loop->choices[static_cast<std::size_t>(chord - 1)]];
        EXPECT_EQ(screen.currentFrets(), expected) << "chord " << chord;
        EXPECT_EQ(led[static_cast<std::size_t>(chord - 1)]->frets, expected);
        // Chords count from 1, so chord - 1 is this one's index and chord % 4 the next one's. At
        // chord 4 that gives 0, which adds the change from the last chord back to the first.
        moved += ukecode::shapeMovement(
            expected,
            lists[static_cast<std::size_t>(chord % 4)][loop->choices[static_cast<std::size_t>(chord % 4)]]);
    }
    EXPECT_EQ(moved, loop->movement);
    int plainMovement = 0;
    for (std::size_t i = 0; i < 4; ++i)
        plainMovement += ukecode::shapeMovement(shown[i]->frets, shown[(i + 1) % 4]->frets);
    // Equal is allowed, since the plain shapes may already move as little as the chosen ones.
    EXPECT_LE(loop->movement, plainMovement);

    ASSERT_TRUE(app.harness().tap(SmoothChangesControl::BUTTON_ID));
    screen.goToChord(2);
    EXPECT_EQ(screen.currentFrets(), shown[1]->frets) << "off again: the rooted first fingering";
}

// The check box on the options screen switches the library's title, wheels and fingers at once.
TEST(PlayerViewScreens, TheOptionsCheckBoxSwitchesTheLibrary) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openChordLibrary());
    app.pick(11, 1);
    // Nothing is stored beforehand, so this also fixes the starting state: the player view is off
    // by default.
    EXPECT_EQ(app.chordLibrary().picker().wheel->value(1).value, "A# / Bb");
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));

    ASSERT_TRUE(app.openFromTitle("options_lt", "scenes.options"));
    // The row lies below the tuning row: the page is scrolled up to it first.
    app.harness().drag(180, 560, 180, 160, 600, 20);
    // The scroll has to settle before the tap, or the check box may not be where the tap lands.
    app.advance(1500);
    ASSERT_TRUE(app.harness().tap("optionPlayerView"));
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));
    // The live setting and the stored one are checked apart, as one could change without the
    // other.
    EXPECT_TRUE(APP_PREFERENCES.optionPlayerView);
    EXPECT_EQ(platform::engine().service<platform::Preferences>()->getBool("app", "optionPlayerView"), true);

    ASSERT_TRUE(app.openChordLibrary());
    ChordLibraryScene& library = app.chordLibrary();
    // No chord is picked again: the library must come back on A# / Bb major and show it under its
    // new name.
    EXPECT_EQ(library.header().getState().titleObject->text(), "Bb");
    EXPECT_EQ(library.picker().wheel->value(1).value, "Bb");
    EXPECT_EQ(library.picker().wheel->value(2).value, "major");
    EXPECT_EQ(library.board().dotImageName(3, 1), "dot_3");
    EXPECT_TRUE(library.board().barreBar()->isVisible());
}

// The scales wheels were built once: switched on the options screen, the player view's flats must
// reach them on the next visit, on the same scale.
TEST(PlayerViewScreens, TheOptionsCheckBoxSwitchesTheScalesWheels) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    // The key is set before the screen opens, which then starts on it without the wheel being
    // turned.
    selection::CURRENT_SCALE_KEY = 11;  // A# / Bb
    ASSERT_TRUE(app.openTool("scales_lt", "scenes.scales"));
    EXPECT_NE(
        sceneOf<ScalesScene>(app, "scenes.scales").header().getState().titleObject->text().find("A# / Bb"),
        std::string::npos);
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));

    ASSERT_TRUE(app.openFromTitle("options_lt", "scenes.options"));
    app.harness().drag(180, 560, 180, 160, 600, 20);
    app.advance(1500);
    ASSERT_TRUE(app.harness().tap("optionPlayerView"));
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));

    ASSERT_TRUE(app.openTool("scales_lt", "scenes.scales"));
    const ScalesScene& scales = sceneOf<ScalesScene>(app, "scenes.scales");
    // Checks two things at once: the wheel has the flat names, and it still stands on row 11. New
    // names with the key lost would fail here.
    EXPECT_EQ(scales.picker().wheel->value(1).value, "Bb");
    EXPECT_EQ(scales.picker().wheel->value(2).value, "Major");
}
