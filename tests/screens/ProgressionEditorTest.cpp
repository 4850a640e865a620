// The progression editor as a player meets it: from the progressions screen, a progression of chords
// made with the picker, saved with its strums per chord, listed after the catalogue's and played; one
// of numerals following the key, renamed and deleted with confirmation; and a damaged file reported and
// set aside.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "TimingScreens.h"
#include "classes/catalogue/ChordProgressionLibrary.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/progressionStore.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/widgets/Alert.h"
#include "scenes/chordProgressions.h"
#include "scenes/progressionEditor.h"
#include "ukecode/theory/Uke.h"
#include "utils/chrome/globals_helpOverlay.h"
#include "utils/chrome/globals_pickerFooter.h"

using namespace timing_test;

namespace {

// Two progressions, so the player's first own one is number 3 on the screen and row 3 of its
// picker. The first is the one shown on opening, and so the one a new progression starts from.
const char* const CATALOGUE = R"([
    {"Name": "Three Chords", "Prog": "I,IV,V", "Desc": "The first three.", "Notes": ""},
    {"Name": "Turnaround", "Prog": "I-vi,IV,V7", "Desc": "Round.", "Notes": ""}
])";

constexpr double TICK_MS = 1000;  // 60 bpm

// The notes a strum of a chord's shown fingering sounds, string 1 (G) to string 4 (A).
std::vector<std::string> strumOf(ukecode::Uke& uke, const ukecode::ProgressionChord& chord) {
    // Leaves uke on this chord, which matters because the tests pass the app's own MY_UKE. The
    // display pattern is asked for between choosing the chord and reading the fingering, for its
    // effect on uke; its result is dropped.
    uke.setChord(chord.root, chord.type);
    (void)uke.getCurrentChordDisplayPattern(uke.shownVariation());
    const auto frets = uke.getChordFingeringPattern().frets;
    std::vector<std::string> notes;
    for (int string = 1; string <= 4; ++string) {
        // The notes are collected in string order, while the frets are kept by column. Columns
        // count from 1 and the array from 0, so column 1 reads frets[0].
        const int column = uke.columnToString(string);
        const auto note = uke.getAltNoteName(column, frets[static_cast<std::size_t>(column - 1)]);
        notes.push_back(std::string(note.name) + std::to_string(note.octave));
    }
    return notes;
}

// The overlay's texts, one after another.
std::string pageText(const platform::DisplayObject& object) {
    // Goes through the tree depth first, an object's own text before its children's. Each text is
    // followed by a space, so a phrase spread over neighbouring Text objects can still be found as
    // one string. Objects that are neither Text nor Group add nothing.
    std::string all;
    if (const auto* text = dynamic_cast<const platform::Text*>(&object)) all += text->text() + " ";
    if (const auto* group = dynamic_cast<const platform::Group*>(&object))
        for (const auto& child : group->children()) all += pageText(*child);
    return all;
}

class ProgressionEditor : public ::testing::Test {
protected:
    // The options let a derived fixture act before the app starts; plain tests use the defaults.
    explicit ProgressionEditor(ScreensAppOptions options = {}) : app(std::move(options)) {}
    // The order matters: the app starts first, then the tempo and the catalogue are replaced, and
    // only then is the tool opened, so that the screen is built on these settings and on
    // CATALOGUE's two progressions.
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        settings_globals::applyBuildVariant(settings_globals::BuildVariant::Release);  // 60 bpm
        CHORD_PROGRESSIONS = std::make_unique<ChordProgressionLibrary>(nlohmann::json::parse(CATALOGUE));
        ASSERT_TRUE(app.openTool("progressions_lt", "scenes.chordProgressions"));
    }
    ChordProgressionsScene& screen() {
        return sceneOf<ChordProgressionsScene>(app, "scenes.chordProgressions");
    }
    ProgressionEditorScene& editor() {
        return sceneOf<ProgressionEditorScene>(app, "scenes.progressionEditor");
    }
    // Opens a picker, turns its wheel to the rows and closes it.
    void pick(PickerFooter& picker, const std::vector<int>& rows, double settleMs) {
        ASSERT_TRUE(app.harness().tap("pickerOpen"));
        app.advance(PickerFooter::SLIDE_MS + 50);
        // Entry 0 of rows is the wheel's column 1, so {10, 2} turns column 1 to row 10 and column
        // 2 to row 2.
        for (std::size_t c = 0; c < rows.size(); ++c)
            picker.wheel->selectRow(static_cast<int>(c) + 1, rows[c]);
        ASSERT_TRUE(app.harness().tap("pickerClose"));
        app.advance(PickerFooter::SLIDE_MS + settleMs);
    }
    // Each name is followed by a comma and a space, the last one too, which is why the expected
    // texts end in ", ".
    std::string names() {
        std::string text;
        for (const ukecode::ProgressionChord& chord : screen().chords()) text += chord.name + ", ";
        return text;
    }
    // Which chord of the list each tick from tick 5 on strummed (0: none, -1: notes of no chord).
    std::vector<int> chordsByTick(double start, int ticks) {
        std::vector<std::vector<std::string>> strums;
        for (const auto& chord : screen().chords()) strums.push_back(strumOf(*MY_UKE, chord));
        const std::vector<Heard> notes = heard(app, start, false);
        std::vector<int> result;
        for (int tick = 5; tick < 5 + ticks; ++tick) {
            // Tick 1 falls at the start, so tick 5, the first after the four of the count-in, is
            // at 4 * 1000 = 4000 ms.
            const double at = (tick - 1) * TICK_MS;
            std::vector<std::string> sounded;
            // The window opens half a millisecond early to allow for rounding and stays open for
            // 100 ms to take in all the notes of one strum. That is far short of the next tick,
            // 1000 ms on.
            for (const Heard& note : notes)
                if (note.timeMs > at - 0.5 && note.timeMs < at + 100) sounded.push_back(note.name);
            // -1 also means "still looking" in the loop below, so a silent tick skips the search
            // and the first chord that matches ends it. The notes must agree in number and order
            // as well as in name.
            int which = sounded.empty() ? 0 : -1;
            for (std::size_t i = 0; i < strums.size() && which == -1; ++i)
                if (strums[i] == sounded) which = static_cast<int>(i) + 1;
            result.push_back(which);
        }
        return result;
    }

    ScreensApp app;
};

}  // namespace

TEST_F(ProgressionEditor, ChordsChosenInThePickerAreSavedListedAfterTheCataloguesAndPlayed) {
    ASSERT_TRUE(app.tapTo("editProgression", "scenes.progressionEditor"));
    // The catalogue's progression is the start of a new one.
    EXPECT_FALSE(editor().editing());
    EXPECT_EQ(editor().name(), "My progression 1");
    EXPECT_EQ(editor().progression().steps, (std::vector<std::string>{"I", "IV", "V"}));
    ASSERT_TRUE(app.harness().tap("kind"));
    // Switching the kind rewrites the steps as chords of the current key: I, IV and V become C, F
    // and G.
    EXPECT_EQ(editor().progression().steps, (std::vector<std::string>{"C", "F", "G"}));

    // Moves from the first step to the second, so the pick turns F into A minor. addStep then puts
    // a new step after the selected one and selects it, and the next pick makes that one G 7,
    // ahead of the old G.
    ASSERT_TRUE(app.harness().tap("nextStep"));
    pick(editor().picker(), {10, 2}, 50);  // A minor
    ASSERT_TRUE(app.harness().tap("addStep"));
    pick(editor().picker(), {8, 3}, 50);  // G 7
    EXPECT_EQ(editor().progression().steps, (std::vector<std::string>{"C", "Am", "G7", "G"}));
    ASSERT_TRUE(app.harness().tap("nextStep"));
    ASSERT_TRUE(app.harness().tap("removeStep"));
    EXPECT_EQ(editor().selected(), 3);           // the last, once the fourth is gone
    ASSERT_TRUE(app.harness().tap("nextStep"));  // wraps round to the first
    EXPECT_EQ(editor().selected(), 1);
    ASSERT_TRUE(app.harness().tap("beats"));  // 4 -> 1
    ASSERT_TRUE(app.harness().tap("beats"));  // -> 2
    ASSERT_TRUE(app.harness().tap("save"));
    EXPECT_EQ(editor().status(), "Saved \"My progression 1\".");
    // The file is read as text to see that the steps were stored as chords and not as numerals.
    EXPECT_NE(readText(app.documents(PROGRESSION_FILE)).find(R"("chords": [)"), std::string::npos);

    ASSERT_TRUE(app.tapTo("back", "scenes.chordProgressions"));
    // The screen comes back on the progression just saved, number 3 after the catalogue's two.
    EXPECT_EQ(screen().currentProgression(), 3);
    EXPECT_EQ(screen().header().getState().titleObject->text(), "My progression 1");
    screen().picker().wheel->selectRow(2, 3);
    // Only the picker's row adds "(mine)"; the header shows the bare name.
    EXPECT_EQ(screen().picker().wheel->value(2).value, "My progression 1 (mine)");
    EXPECT_EQ(names(), "C major, A minor, G 7, ");
    EXPECT_EQ(screen().strumsPerChord(), 2);

    app.clearSounds();
    const double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    // Four ticks of count-in, seven more and a half: 11500 ms. Tick 12, at 11000 ms, has then
    // sounded in full, and tick 13, at 12000 ms, has not.
    app.advance(4 * TICK_MS + 7 * TICK_MS + 500);
    // Two strums for each of three chords take six ticks, so ticks 11 and 12 are back on the first
    // chord.
    EXPECT_EQ(chordsByTick(start, 8), (std::vector<int>{1, 1, 2, 2, 3, 3, 1, 1}));
    ASSERT_TRUE(app.harness().tap("pause"));

    // Chords are absolute: another key leaves them where they are.
    pick(screen().picker(), {8, 3}, 2 * ChordProgressionsScene::BOARD_FADE_MS + 100);
    // In this picker the first column is the key and the second the progression, so the rows {8,
    // 3} chose G and kept the player's own.
    EXPECT_EQ(screen().currentKey(), 8);
    EXPECT_EQ(names(), "C major, A minor, G 7, ");
    // And the details say so, rather than calling them numerals of a key.
    ASSERT_TRUE(app.harness().tap("info"));
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr);
    const std::string page = pageText(*HELP_OVERLAY_REFERENCE);
    EXPECT_NE(page.find("made up of the chords C major, A minor, G 7."), std::string::npos) << page;
    EXPECT_NE(page.find("They are the same in every key."), std::string::npos) << page;
    EXPECT_EQ(page.find("major scale"), std::string::npos) << page;
}

TEST_F(ProgressionEditor, NumeralsFollowTheKeyAndARenamedOneIsDeletedOnlyWhenConfirmed) {
    ASSERT_TRUE(app.tapTo("editProgression", "scenes.progressionEditor"));
    // The kind is not tapped here, so the steps stay numerals and the picker needs only one row.
    // I, IV, V becomes vi, IV, V.
    pick(editor().picker(), {22}, 50);       // the first numeral becomes vi
    ASSERT_TRUE(app.harness().tap("bars"));  // 1 bar -> 2 bars
    ASSERT_TRUE(app.harness().tap("save"));
    ASSERT_TRUE(app.tapTo("back", "scenes.chordProgressions"));
    pick(screen().picker(), {8, 3}, 2 * ChordProgressionsScene::BOARD_FADE_MS + 100);  // G
    // The same numerals read in G: vi is E minor, IV is C and V is D.
    EXPECT_EQ(names(), "E minor, C major, D major, ");
    ASSERT_TRUE(app.harness().tap("strumMode"));
    EXPECT_EQ(screen().strumPattern().barsLabel(), "2 bars");

    // The player's own is edited, not copied.
    ASSERT_TRUE(app.tapTo("editProgression", "scenes.progressionEditor"));
    // Counted from 0 among the player's own progressions, whereas the screen counts from 1 with
    // the catalogue's first.
    ASSERT_EQ(editor().editing(), std::optional<std::size_t>{0});
    EXPECT_TRUE(editor().renameTo("Minor start"));
    // A name of spaces alone is refused, and the one given before it stays.
    EXPECT_FALSE(editor().renameTo("  "));
    EXPECT_EQ(editor().name(), "Minor start");
    ASSERT_TRUE(app.harness().tap("delete"));
    ASSERT_TRUE(platform::alerts().answer(1));  // Cancel
    // Cancel leaves the progression in the store; it goes only after the second tap is answered
    // with button 2.
    EXPECT_EQ(editor().store().progressions().size(), 1u);
    ASSERT_TRUE(app.harness().tap("delete"));
    ASSERT_TRUE(platform::alerts().answer(2));
    EXPECT_TRUE(editor().store().progressions().empty());
    EXPECT_EQ(editor().status(), "Deleted \"Minor start\".");
    // The file must lose it as well as the store in memory, or it would be back when the file is
    // next read.
    EXPECT_EQ(readText(app.documents(PROGRESSION_FILE)).find("Minor start"), std::string::npos);

    ASSERT_TRUE(app.tapTo("back", "scenes.chordProgressions"));
    // With its progression gone, the screen falls back to the first of the catalogue.
    EXPECT_EQ(screen().currentProgression(), 1);
    EXPECT_EQ(screen().header().getState().titleObject->text(), "Three Chords");
}

namespace {

// This is well-formed JSON; the damage is the bare number 3 standing in the list where a
// progression should be. The entry before it can still be used.
const char* const DAMAGED =
    R"({"progressions": [{"name": "Kept", "chords": ["D", "Bm"], "beats": 1, "bars": "1"}, 3]})";

// Writes the file before the app starts, so it is already there when the progressions are first
// read.
class DamagedProgressionFile : public ProgressionEditor {
protected:
    DamagedProgressionFile()
        : ProgressionEditor({.beforeStart = [] {
              ASSERT_TRUE(platform::writeFileAtomic(
                  platform::pathFor(PROGRESSION_FILE, platform::Folder::Documents), DAMAGED));
          }}) {}
};

}  // namespace

TEST_F(DamagedProgressionFile, IsReportedSetAsideAndItsGoodProgressionsListed) {
    // SetUp has already opened the screen, so the alert is up before the test does anything.
    ASSERT_NE(platform::alerts().current(), nullptr);
    EXPECT_NE(platform::alerts().current()->message.find("progressions.json.unreadable"), std::string::npos);
    ASSERT_TRUE(platform::alerts().answer(1));
    // The file set aside must hold the very text that was written, so nothing the player had in it
    // is lost.
    EXPECT_EQ(readText(app.documents("progressions.json.unreadable")), DAMAGED);
    // Row 3 is again the first place after the catalogue's two, taken here by the one entry that
    // could be read.
    screen().picker().wheel->selectRow(2, 3);
    EXPECT_EQ(screen().picker().wheel->value(2).value, "Kept (mine)");
}
