// The chord progressions screen driven as a user would, with the metronome on the virtual clock and
// the sounds it makes recorded: count-in, strums on every tick, chord changes on the beat, swipes,
// the tempo slider, the picker and the progression details.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "TimingScreens.h"
#include "classes/catalogue/ChordProgressionLibrary.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "platform/Text.h"
#include "platform/widgets/Alert.h"
#include "scenes/chordProgressions.h"
#include "scenes/chordProgressionsDetails.h"
#include "ukecode/theory/Uke.h"
#include "utils/chrome/globals_helpOverlay.h"
#include "utils/chrome/globals_pickerFooter.h"

using namespace timing_test;

namespace {

// A small catalogue: three chords without notes, one chord, and one with a "-" item and notes.
const char* const CATALOGUE = R"([
    {"Name": "Three Chords", "Prog": "I,IV,V", "Desc": "The first three.", "Notes": ""},
    {"Name": "One Chord", "Prog": "I", "Desc": "Just one."},
    {"Name": "Turnaround", "Prog": "I-vi,IV,V7", "Desc": "Round.", "Notes": "First note#Second note"}
])";

// 60000 ms / 60 beats. The tick times in chordsByTick are multiples of this, so that helper only
// fits runs at 60 bpm.
constexpr double TICK_MS = 1000;  // 60 bpm

// The notes a strum of a chord's shown fingering sounds, string 1 (G) to string 4 (A).
std::vector<std::string> strumOf(ukecode::Uke& uke, const ukecode::ProgressionChord& chord) {
    // This changes the chord held by the uke passed in, and nothing here puts the earlier one
    // back. Callers pass MY_UKE, which therefore ends on the last chord they asked about.
    uke.setChord(chord.root, chord.type);
    (void)uke.getCurrentChordDisplayPattern(uke.shownVariation());
    const auto frets = uke.getChordFingeringPattern().frets;
    std::vector<std::string> notes;
    for (int string = 1; string <= 4; ++string) {
        // The frets are stored by board column, not by string, so each string is first turned into
        // its column. Columns count from 1 and the array from 0, hence the - 1 below.
        const int column = uke.columnToString(string);
        const auto note = uke.getAltNoteName(column, frets[static_cast<std::size_t>(column - 1)]);
        notes.push_back(std::string(note.name) + std::to_string(note.octave));
    }
    return notes;
}

// Opens the progressions screen on the small catalogue at 60 bpm for each test. Playing tests note
// the harness time in start, tap play, advance the virtual clock and then read back what was
// recorded since start. GoogleTest builds a new fixture per test, so each has its own app.
class ChordProgressions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        // The release build starts at 60 bpm (the scenarios run the debug build otherwise).
        settings_globals::applyBuildVariant(settings_globals::BuildVariant::Release);
        // Replaced before the tool is opened, so that the screen comes up with the test's
        // progressions.
        CHORD_PROGRESSIONS = std::make_unique<ChordProgressionLibrary>(nlohmann::json::parse(CATALOGUE));
        ASSERT_TRUE(app.openTool("progressions_lt", "scenes.chordProgressions"));
        // Drops whatever sounded on the way here, so that a test hears only its own playing.
        app.clearSounds();
    }
    ChordProgressionsScene& screen() {
        return sceneOf<ChordProgressionsScene>(app, "scenes.chordProgressions");
    }
    bool shown(std::string_view id) { return app.harness().find(id) != nullptr; }

    // Which chord of the list each tick from tick 5 on strummed (0: none, -1: notes of no chord),
    // checked against the notes and their 16 ms spacing.
    std::vector<int> chordsByTick(double start, int ticks) {
        // The notes expected for each chord, in list order. The position in this list plus 1 is
        // the number reported for a tick.
        std::vector<std::vector<std::string>> strums;
        for (const auto& chord : screen().chords()) strums.push_back(strumOf(*MY_UKE, chord));
        // Times come back relative to start, so start has to be taken right before play is tapped.
        // The last argument selects clicks when true and strummed notes when false.
        const std::vector<Heard> notes = heard(app, start, false);
        std::vector<int> result;
        for (int tick = 5; tick < 5 + ticks; ++tick) {
            // Tick 1 falls at 0 ms, so tick 5, the first after the four count-in clicks, falls at
            // 4000 ms.
            const double at = (tick - 1) * TICK_MS;
            std::vector<std::string> sounded;
            for (const Heard& note : notes) {
                // A strum's four notes fall at 0, 16, 32 and 48 ms after its tick. The window of
                // 100 ms holds them all and ends well before the next tick.
                if (note.timeMs < at - 0.5 || note.timeMs > at + 100) continue;
                // The number of notes found so far gives the next one's offset: the third note of
                // tick 5 is due at 4000 + 2 * 16 = 4032 ms.
                EXPECT_NEAR(note.timeMs, at + 16.0 * static_cast<double>(sounded.size()), 0.5)
                    << "tick " << tick;
                sounded.push_back(note.name);
            }
            // Silence is settled here as 0, which also keeps the loop below from running. With
            // notes present, -1 stands until a chord matches in both notes and order.
            int which = sounded.empty() ? 0 : -1;
            for (std::size_t i = 0; i < strums.size() && which == -1; ++i)
                if (strums[i] == sounded) which = static_cast<int>(i) + 1;
            result.push_back(which);
        }
        return result;
    }
    std::vector<double> clickTimes(double start) {
        std::vector<double> times;
        for (const Heard& click : heard(app, start, true)) times.push_back(click.timeMs);
        return times;
    }
    // Opens the picker, turns the wheel and closes it; the board's fades are waited for.
    void pick(int key, int progression) {
        PickerFooter& picker = screen().picker();
        ASSERT_TRUE(app.harness().tap("pickerOpen"));
        // The wheel is turned only after the footer has slid in; the 50 ms are a margin over the
        // slide.
        app.advance(PickerFooter::SLIDE_MS + 50);
        // Wheel column 1 is the key and column 2 the progression. Rows count from 1, so pick(1, 2)
        // means C and the second catalogue entry.
        picker.wheel->selectRow(1, key);
        picker.wheel->selectRow(2, progression);
        ASSERT_TRUE(app.harness().tap("pickerClose"));
        // Waits for the footer to slide out, then for the board to fade out and in again, which is
        // why the fade time counts twice. Checks made sooner could meet the old chord.
        app.advance(PickerFooter::SLIDE_MS + 2 * ChordProgressionsScene::BOARD_FADE_MS + 100);
    }
    // A horizontal swipe on the touch surface.
    void swipe(double dx) {
        // The finger stays at y 360, so only dx decides what happens: negative goes to the next
        // chord, positive to the previous one.
        app.harness().drag(180, 360, 180 + dx, 360, 120, 4);
        app.advance(400);
    }
    // A finger resting until the tempo slider is up, then the pill held dy away (up is negative)
    // for heldMs, then released.
    void holdTempoSlider(double dy, double heldMs) {
        app.harness().touch(platform::TouchPhase::Began, 180, 360);
        // The finger has to rest before it moves, since the slider comes up on a hold. Moving at
        // once would be a drag like the one in swipe.
        app.advance(400);
        // Being an ASSERT in a helper, a failure leaves only this helper; the calling test runs
        // on.
        ASSERT_NE(screen().gesture().slider(), nullptr) << "the slider is up";
        app.harness().touch(platform::TouchPhase::Moved, 180, 360 + dy);
        // The tempo keeps changing for as long as the pill is held away from the middle, so heldMs
        // decides how far it gets, as well as dy.
        app.advance(heldMs);
        EXPECT_EQ(screen().tempo().box().alpha(), 1) << "the tempo box shows while the slider is up";
        app.harness().touch(platform::TouchPhase::Ended, 180, 360 + dy);
        // Gives the tempo box time to fade, which the tempo test checks right after this call.
        app.advance(300);
    }

    ScreensApp app;
};

}  // namespace

TEST_F(ChordProgressions, FourStrumsPerChordAfterTheCountInLoopingWithoutAGap) {
    EXPECT_EQ(screen().tempo().bpm(), 60);
    EXPECT_EQ(screen().header().getState().titleObject->text(), "Three Chords");
    EXPECT_EQ(screen().header().getState().subtitle, "1 / 3");
    EXPECT_EQ(screen().chordNameBox().text(), "C major");
    const double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    EXPECT_TRUE(shown("pause"));
    EXPECT_FALSE(shown("play"));
    // Half a tick short of the first strum at 4000 ms, so nothing but the count-in can have
    // sounded.
    app.advance(3500);
    EXPECT_TRUE(heard(app, start, false).empty()) << "the count-in only clicks";
    app.advance(13000);  // ticks up to 17

    // Ticks 5 to 17 are 13 strums: three chords of four strums each, then the first chord again
    // right on the next tick.
    const std::vector<int> expected = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 1};
    EXPECT_EQ(chordsByTick(start, 13), expected);
    const std::vector<double> clicks = clickTimes(start);
    // 3500 + 13000 = 16500 ms covers the ticks from 0 to 16000 ms, which makes 17.
    ASSERT_EQ(clicks.size(), 17u) << "a click on every tick, count-in included";
    // Each click is compared with its absolute time, not with the one before, so a small drift
    // would add up and show.
    for (std::size_t i = 0; i < clicks.size(); ++i) EXPECT_NEAR(clicks[i], i * TICK_MS, 0.01) << i;
    EXPECT_EQ(screen().header().getState().subtitle, "1 / 3");
}

TEST_F(ChordProgressions, StrumsPerChordCycleAndAChangeWaitsForTheNextChord) {
    // 4 -> 1 before playing: every tick brings the next chord.
    ASSERT_TRUE(app.harness().tap("strum4"));
    // The button's id follows the count in force, so finding strum1 and no strum4 shows that the
    // tap took effect.
    EXPECT_TRUE(shown("strum1"));
    EXPECT_FALSE(shown("strum4"));
    EXPECT_EQ(screen().strumsPerChord(), 1);
    double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    // The strums fall at 4000, 5000, 6000 and 7000 ms. With one strum per chord the fourth is
    // already back on the first chord.
    app.advance(7500);
    EXPECT_EQ(chordsByTick(start, 4), (std::vector<int>{1, 2, 3, 1}));
    ASSERT_TRUE(app.harness().tap("pause"));

    // Back to the first chord, then 1 -> 2 in the middle of the first chord's strums.
    ASSERT_TRUE(app.harness().tap("reset"));
    // The second run is timed from a new start, so the notes of the first must be gone.
    app.clearSounds();
    start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    // Stops 500 ms after the first chord's only strum, between two ticks.
    app.advance(4500);
    ASSERT_TRUE(app.harness().tap("strum1"));
    EXPECT_TRUE(shown("strum2"));
    app.advance(5000);
    // The first chord keeps its one strum and the count of 2 begins with the second chord. Applied
    // at once, the change would have given 1, 1, 2, 2 and so on.
    EXPECT_EQ(chordsByTick(start, 6), (std::vector<int>{1, 2, 2, 3, 3, 1}));
}

TEST_F(ChordProgressions, TheTogglesSilenceStrumsOrClicksAndResetStopsOnTheFirstChord) {
    ASSERT_TRUE(app.harness().tap("soundToggle"));
    EXPECT_FALSE(screen().strumSoundOn());
    double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    // One millisecond past the first strum, while the plucked string is still visible.
    app.advance(4 * TICK_MS + 1);
    EXPECT_GT(screen().board().pluckedString(1)->alpha(), 0) << "the strings still move";
    app.advance(4 * TICK_MS);
    EXPECT_TRUE(heard(app, start, false).empty()) << "silent strums";
    // 8001 ms take in the ticks from 0 to 8000 ms, which are nine.
    EXPECT_EQ(heard(app, start, true).size(), 9u) << "the clicks go on";
    // The first chord had the strums at 4000 to 7000 ms, and the tick at 8000 ms moved on to the
    // second. Silent strums count like heard ones.
    EXPECT_EQ(screen().chordIndex(), 2);

    ASSERT_TRUE(app.harness().tap("soundToggle"));
    ASSERT_TRUE(app.harness().tap("clickToggle"));
    app.clearSounds();
    start = app.harness().now();
    // Both toggles are flipped while playing, so there is no new count-in. Two more ticks pass,
    // and the 100 ms leave room for the last strum's fourth note, 48 ms after its tick.
    app.advance(2 * TICK_MS + 100);
    EXPECT_TRUE(heard(app, start, true).empty()) << "no clicks";
    EXPECT_EQ(heard(app, start, false).size(), 8u) << "two strums";

    ASSERT_TRUE(app.harness().tap("reset"));
    EXPECT_FALSE(screen().tempoWidget().active);
    EXPECT_TRUE(shown("play"));
    EXPECT_EQ(screen().chordIndex(), 1);
    EXPECT_EQ(screen().header().getState().subtitle, "1 / 3");
}

TEST_F(ChordProgressions, SwipesStepWithWrapAroundOnlyWhileStopped) {
    struct Step {
        double dx;
        int chord;
    };
    // From chord 1 the steps go to 2, to 3, round to 1 and back round to 3. The last drag of 5 is
    // too short to count as a swipe, so the chord stays.
    for (const Step step : {Step{-60, 2}, Step{-60, 3}, Step{-60, 1}, Step{60, 3}, Step{5, 3}}) {
        swipe(step.dx);
        EXPECT_EQ(screen().chordIndex(), step.chord) << "dx " << step.dx;
    }
    EXPECT_EQ(screen().header().getState().subtitle, "3 / 3");
    EXPECT_EQ(screen().chordNameBox().text(), "G major");

    // Playing starts on the chord on show; swipes are ignored while the hold still works.
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(500);
    swipe(-60);
    // Only about 900 ms have passed since play, which is still in the count-in, so the chord could
    // not have moved on by itself either.
    EXPECT_EQ(screen().chordIndex(), 3);
    holdTempoSlider(-60, 1000);
    EXPECT_GT(screen().tempo().bpm(), 60) << "the tempo slider works while playing";
    // The tempo control and the metronome widget each hold a bpm value, and the two must stay
    // equal.
    EXPECT_EQ(screen().tempoWidget().bpm, screen().tempo().bpm());
}

TEST_F(ChordProgressions, AOneChordProgressionStaysOnItsChord) {
    pick(1, 2);
    EXPECT_EQ(screen().header().getState().subtitle, "1 / 1");
    // With a single chord the wrap-around leads back to the same chord in both directions.
    for (const double dx : {-60.0, 60.0}) {
        swipe(dx);
        EXPECT_EQ(screen().chordIndex(), 1);
    }
    app.clearSounds();
    const double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(9500);
    EXPECT_EQ(chordsByTick(start, 6), (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

TEST_F(ChordProgressions, TheTempoStopsAt180And30) {
    EXPECT_EQ(screen().tempo().box().alpha(), 0) << "hidden until the slider comes up";
    // Held far up for long enough to run into the upper limit; the hold below does the same at the
    // lower one.
    holdTempoSlider(-200, 4000);
    EXPECT_EQ(screen().tempo().bpm(), 180);
    EXPECT_EQ(screen().tempoWidget().bpm, 180);
    EXPECT_EQ(screen().tempoWidget().backgroundLabel().text(), "180");
    EXPECT_EQ(screen().tempo().box().text(), "180 bpm");
    // Only the alpha goes to 0. The box keeps its last text, so the text can be checked after the
    // release.
    EXPECT_EQ(screen().tempo().box().alpha(), 0) << "faded out after the release";

    holdTempoSlider(200, 5000);
    EXPECT_EQ(screen().tempo().bpm(), 30);
    // The widget's delay is the length of a beat: 60000 / 30 = 2000 ms.
    EXPECT_EQ(screen().tempoWidget().delay, 2000);
    EXPECT_EQ(screen().tempo().box().text(), "30 bpm");
}

TEST_F(ChordProgressions, TheTempoPanelStepsAndTapsBeyondTheSliderAndTheTicksFollow) {
    auto panelShown = [this] { return app.harness().find("tempoCard") != nullptr; };
    EXPECT_FALSE(panelShown());
    ASSERT_TRUE(app.harness().tap("tempoOpen"));
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Text>(app.harness().find("bpm"))->text(), "60");
    ASSERT_TRUE(app.harness().tap("faster"));
    ASSERT_TRUE(app.harness().tap("fine"));
    ASSERT_TRUE(app.harness().tap("faster"));
    // One step at the size first offered and one after fine together add 6 to the starting 60.
    EXPECT_EQ(screen().tempo().bpm(), 66);
    EXPECT_EQ(screen().tempoWidget().bpm, 66);
    // Four taps 250 ms apart: 240 bpm, past the slider's 180.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(app.harness().tap("tap"));
        app.advance(250);
    }
    EXPECT_EQ(screen().tempo().bpm(), 240);
    ASSERT_TRUE(app.harness().tap("tempoDone"));
    EXPECT_FALSE(panelShown());

    // Playing at 240: the clicks come 250 ms apart.
    const double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(2100);
    const std::vector<double> clicks = clickTimes(start);
    // Clicks at 0, 250 and on to 2000 ms make nine within 2100 ms; asking for eight leaves some
    // slack. The gaps are what is checked exactly.
    ASSERT_GE(clicks.size(), 8u);
    for (std::size_t i = 1; i < clicks.size(); ++i) EXPECT_NEAR(clicks[i] - clicks[i - 1], 250, 0.05) << i;
    ASSERT_TRUE(app.harness().tap("pause"));

    // From beyond its range the slider only comes back towards it; a touch beside the card closes
    // the panel, which opens again on the tempo of now.
    holdTempoSlider(-200, 1000);
    EXPECT_EQ(screen().tempo().bpm(), 240);
    holdTempoSlider(200, 600);
    EXPECT_LT(screen().tempo().bpm(), 240);
    // Kept so that the panel's number can be compared with whatever tempo the slider stopped at.
    const int slid = screen().tempo().bpm();
    ASSERT_TRUE(app.harness().tap("tempoOpen"));
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Text>(app.harness().find("bpm"))->text(),
              std::to_string(slid));
    app.harness().tapAt(180, 80);
    EXPECT_FALSE(panelShown());
}

TEST_F(ChordProgressions, APickWhilePlayingStopsAndStartsOnTheFirstChord) {
    ASSERT_TRUE(app.harness().tap("play"));
    // The first chord has the strums at 4000 to 7000 ms and the second begins at 8000 ms, so 9500
    // ms is inside the second.
    app.advance(9500);  // the second chord is on show
    ASSERT_EQ(screen().chordIndex(), 2);
    pick(3, 3);  // D, Turnaround
    EXPECT_FALSE(screen().tempoWidget().active);
    EXPECT_TRUE(shown("play"));
    EXPECT_FALSE(shown("pause"));
    EXPECT_EQ(screen().chordIndex(), 1);
    EXPECT_EQ(screen().header().getState().title, "Turnaround");
    // I-vi counts as two chords, and IV and V7 make four.
    EXPECT_EQ(screen().header().getState().subtitle, "1 / 4") << "the \"-\" item gives two chords";
    EXPECT_EQ(screen().chordNameBox().text(), "D major");
    const std::size_t heardSoFar = app.sounds().size();
    app.advance(3000);
    // Were the metronome still going, three seconds at 60 bpm would have added clicks.
    EXPECT_EQ(app.sounds().size(), heardSoFar) << "stopped";

    // The same key and progression again change nothing.
    pick(3, 3);
    EXPECT_EQ(screen().chordIndex(), 1);
}

TEST_F(ChordProgressions, APickMadeJustBeforeLeavingIsTheOneRemembered) {
    ASSERT_TRUE(app.harness().tap("pickerOpen"));
    app.advance(PickerFooter::SLIDE_MS + 50);
    screen().picker().wheel->selectRow(1, 5);
    screen().picker().wheel->selectRow(2, 3);
    ASSERT_TRUE(app.harness().tap("pickerClose"));
    // The picker is left without the pick helper, because that helper waits for both fades and
    // would miss this moment.
    app.advance(PickerFooter::SLIDE_MS + 20);  // the board is still fading out
    app.harness().pressKey("back");
    ASSERT_TRUE(app.waitForScene("scenes.toolsMenu"));
    // The selection has to be stored although the screen was left before the new board had faded
    // in.
    EXPECT_EQ(selection::CURRENT_PROGRESSION_KEY, 5);
    EXPECT_EQ(selection::CURRENT_PROGRESSION_TYPE, 3);
    ASSERT_TRUE(app.tapTo("progressions_lt", "scenes.chordProgressions"));
    EXPECT_EQ(screen().header().getState().title, "Turnaround");
    EXPECT_EQ(screen().chordNameBox().text(), "E major");
    // The fade that was cut off must not leave the board half transparent on the next visit.
    EXPECT_EQ(screen().board().alpha(), 1);
}

TEST_F(ChordProgressions, LeavingStopsAndTheSelectionIsRemembered) {
    pick(2, 3);
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(6000);
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    // Counted after the screen has been left, so a metronome that outlived it would show as a
    // growing number.
    const std::size_t heardSoFar = app.sounds().size();
    app.advance(3000);
    EXPECT_EQ(app.sounds().size(), heardSoFar);
    EXPECT_EQ(selection::CURRENT_PROGRESSION_KEY, 2);
    EXPECT_EQ(selection::CURRENT_PROGRESSION_TYPE, 3);
}

// ---------------------------------------------------------------- progression details

namespace {

// Walks the object tree depth first: an object's own text comes first, then that of its children
// in their order. The result therefore follows the order in which the page was built.
std::vector<std::string> textsIn(const platform::DisplayObject& object) {
    std::vector<std::string> texts;
    if (const auto* text = dynamic_cast<const platform::Text*>(&object)) texts.push_back(text->text());
    if (const auto* group = dynamic_cast<const platform::Group*>(&object)) {
        for (const auto& child : group->children()) {
            const std::vector<std::string> inner = textsIn(*child);
            texts.insert(texts.end(), inner.begin(), inner.end());
        }
    }
    return texts;
}

// A sentence on the page may be split over several text objects. Joining them with a space lets
// one search find it across the breaks.
std::string joinedLines(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += t + " ";
    return all;
}

int dividers(const std::vector<wtf_02::LineRecord>& lines) {
    int count = 0;
    for (const auto& line : lines) count += line.divider ? 1 : 0;
    return count;
}

}  // namespace

TEST_F(ChordProgressions, TheDetailsNameTheChordsInTheKeyAndTheBackKeyClosesThem) {
    // Started first so that the test can check further down that opening and closing the details
    // leaves it running.
    ASSERT_TRUE(app.harness().tap("play"));
    ASSERT_TRUE(app.harness().tap("info"));
    // The overlay is read through this pointer on the next line, so the test has to stop here if
    // nothing opened.
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr);
    const std::string page = joinedLines(textsIn(*HELP_OVERLAY_REFERENCE));
    EXPECT_NE(
        page.find("The chord pattern for this progression in the key of C is C major, F major, G major."),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("major scale sequence entries I, IV, V."), std::string::npos) << page;
    app.harness().pressKey("back");
    app.advance(100);
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr) << "the back key closes the details";
    EXPECT_EQ(app.settledScene(), "scenes.chordProgressions") << "and stays on the screen";
    EXPECT_TRUE(screen().tempoWidget().active) << "the details do not stop playing";

    // Key 2 is C# in the details while the picker names it C# / Db.
    pick(2, 1);
    EXPECT_EQ(screen().picker().wheel->value(1).value, "C# / Db");
    ASSERT_TRUE(app.harness().tap("info"));
    const std::string sharp = joinedLines(textsIn(*HELP_OVERLAY_REFERENCE));
    // In C#, the numerals I, IV and V are C#, F# and G#. The details spell the key with the sharp
    // alone.
    EXPECT_NE(sharp.find("in the key of C# is C# major, F# major, G# major."), std::string::npos) << sharp;
    ASSERT_TRUE(app.harness().tap("detailsClose"));
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
}

TEST(ProgressionDetails, NotesMakeASecondDividerAndOneRowEach) {
    const ProgressionDetails base{
        .name = "P", .sequence = {"I", "V7"}, .keyName = "C", .chordNames = {"C major", "G 7"}};
    struct Case {
        const char* notes;
        int dividers;
        std::vector<std::string> rows;  // the note rows expected
    };
    // Notes are split at each #. A text that begins with # has an empty first note and counts as
    // having none, so it gets the single divider of an empty text.
    for (const Case& c : {Case{"", 1, {}}, Case{"#late", 1, {}}, Case{"One#Two", 2, {"One", "Two"}}}) {
        ProgressionDetails details = base;
        details.notes = c.notes;
        const auto lines = progressionDetailsLines(details);
        EXPECT_EQ(dividers(lines), c.dividers) << c.notes;
        for (const std::string& row : c.rows) {
            // A row may stand anywhere among the lines; its place is not checked.
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.text == row; }))
                << row;
        }
    }
}

TEST(ChordProgressionsCatalogue, AnEmptyOrUnplayableCatalogueShowsNothingAndPlaysOnlyClicks) {
    // Two ways to end up with no chords: no progression at all, and one whose only numeral is
    // unknown.
    for (const char* catalogue : {"[]", R"([{"Name": "Odd", "Prog": "Q"}])"}) {
        ScreensApp app;
        // Announced before the screen opens, because the numeral is looked up while opening.
        app.expectError("ERROR Q");  // the theory engine reports the numeral it does not know
        ASSERT_TRUE(app.startToTitle());
        CHORD_PROGRESSIONS = std::make_unique<ChordProgressionLibrary>(nlohmann::json::parse(catalogue));
        ASSERT_TRUE(app.openTool("progressions_lt", "scenes.chordProgressions")) << catalogue;
        // A numeral without a chord is reported with an alert.
        while (platform::alerts().current() != nullptr) ASSERT_TRUE(platform::alerts().answer(1));
        auto& screen = sceneOf<ChordProgressionsScene>(app, "scenes.chordProgressions");
        EXPECT_EQ(screen.chordCount(), 0) << catalogue;
        EXPECT_EQ(screen.header().getState().subtitle, "0 / 0") << catalogue;
        app.clearSounds();
        ASSERT_TRUE(app.harness().tap("play"));
        app.advance(6500);
        // A swipe with an empty list has no chord to step or wrap to, and the screen has to get
        // through it.
        app.harness().drag(180, 360, 100, 360, 120, 4);
        app.advance(500);
        const std::vector<std::string> heardNames = app.soundNames();
        // These runs do without the fixture and so without its 60 bpm, which would give only about
        // eight clicks in this time. The number is a lower bound, not an exact count.
        EXPECT_GE(heardNames.size(), 10u) << "the metronome keeps going";
        // std::ssize gives a signed size, which matches the signed result of count_if.
        EXPECT_EQ(std::count_if(heardNames.begin(), heardNames.end(), isClick), std::ssize(heardNames))
            << "clicks only";
    }
    // Without any progression the info button has nothing to show.
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    CHORD_PROGRESSIONS = std::make_unique<ChordProgressionLibrary>(nlohmann::json::array());
    ASSERT_TRUE(app.openTool("progressions_lt", "scenes.chordProgressions"));
    ASSERT_TRUE(app.harness().tap("info"));
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
}

TEST_F(ChordProgressions, StrummedInPatternFiveAtTwoBarsPerChord) {
    // The strumming screen's pattern is the one strummed: pattern 5, "DUD-DUD-".
    selection::CURRENT_STRUMMING_TYPE = 5;
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("progressions_lt", "scenes.chordProgressions"));
    EXPECT_FALSE(screen().strumPattern().on()) << "one strum a tick is the default";
    EXPECT_FALSE(shown("barsPerChord"));
    ASSERT_TRUE(app.harness().tap("strumMode"));
    ASSERT_TRUE(shown("barsPerChord"));
    // ½ -> 1 -> 2 bars: the default is one.
    EXPECT_EQ(screen().strumPattern().barsLabel(), "1 bar");
    ASSERT_TRUE(app.harness().tap("barsPerChord"));
    EXPECT_EQ(screen().strumPattern().barsLabel(), "2 bars");
    // The pattern has eight slots to a bar and each slot is one tick, so two bars are 16 ticks.
    EXPECT_EQ(screen().strumPattern().ticksPerChord(), 16);

    std::vector<std::vector<std::string>> downs;
    for (const auto& chord : screen().chords()) downs.push_back(strumOf(*MY_UKE, chord));
    app.clearSounds();
    const double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    // The three chords take 3 * 16 = 48 ticks after the count-in. Tick 48 is then the first chord
    // again, and the 200 ms let its notes finish.
    app.advance((4 + 48) * TICK_MS + 200);  // the count-in, then each chord for two bars, and round
    // Each tick as heard: the chord's number and D or U, "-" for silence, each note 16 ms apart.
    const std::vector<Heard> notes = heard(app, start, false);
    std::string got, want;
    for (int tick = 0; tick < 49; ++tick) {
        const double at = (4 + tick) * TICK_MS;
        std::vector<std::string> sounded;
        for (const Heard& note : notes) {
            if (note.timeMs < at - 0.5 || note.timeMs > at + 100) continue;
            EXPECT_NEAR(note.timeMs, at + 16.0 * static_cast<double>(sounded.size()), 0.5) << "tick " << tick;
            sounded.push_back(note.name);
        }
        // A question mark stays when notes sounded but fit no chord, so such a tick shows up in
        // the compared text.
        std::string heardAs = sounded.empty() ? "-" : "?";
        for (std::size_t c = 0; c < downs.size(); ++c) {
            // An up stroke sounds the same four notes from string 4 to string 1, so it is the down
            // stroke's list reversed.
            std::vector<std::string> up(downs[c].rbegin(), downs[c].rend());
            if (sounded == downs[c]) heardAs = std::to_string(c + 1) + "D";
            if (sounded == up) heardAs = std::to_string(c + 1) + "U";
        }
        got += heardAs + " ";
        const char slot = std::string_view("DUD-DUD-")[static_cast<std::size_t>(tick % 8)];
        // Tick 18, for example, is slot 2 of the pattern, a D, and chord 18 / 16 % 3 + 1 = 2, so
        // "2D" is expected.
        const int chord = tick / 16 % 3 + 1;
        want += slot == '-' ? std::string("- ") : std::to_string(chord) + slot + " ";
    }
    EXPECT_EQ(got, want);
    ASSERT_TRUE(app.harness().tap("pause"));

    // Half a bar: two chords a bar, the pattern running on across the change.
    ASSERT_TRUE(app.harness().tap("barsPerChord"));
    ASSERT_TRUE(app.harness().tap("barsPerChord"));
    // Two taps lead from 2 bars round to half a bar, so one more setting lies between them. Half
    // of eight slots is 4 ticks.
    EXPECT_EQ(screen().strumPattern().ticksPerChord(), 4);
    ASSERT_TRUE(app.harness().tap("strumMode"));
    EXPECT_FALSE(screen().strumPattern().on());
    EXPECT_FALSE(shown("barsPerChord"));
}
