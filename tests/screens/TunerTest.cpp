// The tuner: pegs, open strings and fret places sounding and naming their notes, and the repeat
// cycle on the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TimingScreens.h"
#include "modules/shell/appGlobals.h"
#include "scenes/tuner.h"
#include "ukecode/theory/Uke.h"

using namespace timing_test;

namespace {

// Touches the tuner's board at computed screen points and checks the samples recorded and the text
// of the note box. The fixture opens the screen from the tools menu and clears the recorded
// sounds, so a test starts from silence. Points are worked out in the board's own coordinates and
// converted for the touch, which keeps them right when the neck is scrolled. The repeat tests move
// the clock with app.advance and compare the times of the sounds. Tests that need other
// preferences or a capo build their own app instead of using the fixture.
struct NoteCase {
    const char* what;
    // Counted from the left as drawn, not by string: column 1 is the G string right-handed and the
    // A string left-handed.
    int column;
    int fret;  // -1: the column's peg
    // The sample carries the octave and the box text does not: "Cs4" sounds while "C# / Db" is
    // shown.
    const char* sample;
    const char* name;
};

class Tuner : public ::testing::Test {
protected:
    // The hand is a constructor argument because preferences are handed to the app when it is
    // built. Help is turned off so that the welcome page does not open over the board.
    explicit Tuner(bool leftHanded = false)
        : app({.preferences = {{"optionAlwaysShowHelp", false}, {"optionLeftHandMode", leftHanded}}}) {}
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openTool("tuner_lt", "scenes.tuner"));
        app.clearSounds();
    }
    // Looked up again on each call, so no reference is held across leaving and reopening the
    // screen.
    TunerScene& tuner() { return sceneOf<TunerScene>(app, "scenes.tuner"); }
    void touchAt(platform::Point p) {
        app.harness().touch(platform::TouchPhase::Began, p.x, p.y);
        app.harness().touch(platform::TouchPhase::Ended, p.x, p.y);
    }
    void touchPeg(int column) {
        const auto& peg = tuner().board().tunerMarker(column);
        touchAt(onScreen(tuner().board(), peg->x(), peg->y()));
    }
    void touchPlace(int column, int fret) {
        const auto& board = tuner().board();
        touchAt(onScreen(board, board.columnX(column), board.rowY(fret)));
    }
    // Each case touched in turn: it sounds its one sample and names its note.
    void checkNotes(const std::vector<NoteCase>& cases);

    ScreensApp app;
};

class LeftHandedTuner : public Tuner {
protected:
    LeftHandedTuner() : Tuner(true) {}
};

// Sounds are cleared before each touch and the whole list is compared, so a second or stray sample
// fails as surely as a wrong one. The checks come straight after the touch, with no time passed:
// the note must sound and be named at once.
void Tuner::checkNotes(const std::vector<NoteCase>& cases) {
    for (const NoteCase& c : cases) {
        app.clearSounds();
        if (c.fret < 0) {
            touchPeg(c.column);
        } else {
            touchPlace(c.column, c.fret);
        }
        EXPECT_EQ(app.soundNames(), std::vector<std::string>{c.sample}) << c.what;
        EXPECT_EQ(tuner().noteBox().text(), c.name) << c.what;
        app.advance(1200);
    }
}

}  // namespace

// The fretted cases follow from the open strings: C4 raised one semitone is C sharp 4, and A4
// raised five is D5.
TEST_F(Tuner, PegsOpenStringsAndFretsSoundAndNameTheirNotes) {
    const std::vector<NoteCase> cases = {
        {"the leftmost column's peg: the G string", 1, -1, "G4", "G"},
        {"the G string just above the nut", 1, 0, "G4", "G"},
        {"the A string's peg", 4, -1, "A4", "A"},
        {"the C string at fret 1", 2, 1, "Cs4", "C# / Db"},
        {"the A string at fret 5", 4, 5, "D5", "D"},
    };
    checkNotes(cases);
}

// The row's screen position is worked out after the scroll, so the touch lands where fret 12 is
// now drawn. Twelve semitones above A4 is A5, shown without its octave.
TEST_F(Tuner, TheScrolledNeckStillFindsThePlaceUnderTheFinger) {
    tuner().board().scrollToPosition({.y = -400, .time = 0});
    app.advance(50);
    touchPlace(4, 12);
    EXPECT_EQ(app.soundNames(), std::vector<std::string>{"A5"});
    EXPECT_EQ(tuner().noteBox().text(), "A");
}

TEST(TunerReference, TheBadgeNamesTheTuningAndTheSamplesPlayAtTheReferencePitch) {
    ScreensApp app(
        {.preferences = {
             {"optionAlwaysShowHelp", false}, {"tuning", "low-g"}, {"capo", 3}, {"referencePitch", 432}}});
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openTool("tuner_lt", "scenes.tuner"));
    auto& tuner = sceneOf<TunerScene>(app, "scenes.tuner");
    EXPECT_EQ(tuner.badge().text(), "Low G (G3 C4 E4 A4) \u00b7 capo off \u00b7 A4 = 432 Hz");
    const std::vector<wtf_02::LineRecord> help = tunerHelpPage();
    // A line may have no text, so that is tested before the search.
    EXPECT_TRUE(std::any_of(help.begin(), help.end(), [](const wtf_02::LineRecord& line) {
        return line.text && line.text->find("Low G (G3 C4 E4 A4) tuning") != std::string::npos;
    })) << "the help is written for the tuning chosen";

    app.clearSounds();
    const auto& peg = tuner.board().tunerMarker(1);
    const platform::Point p = onScreen(tuner.board(), peg->x(), peg->y());
    app.harness().touch(platform::TouchPhase::Began, p.x, p.y);
    app.harness().touch(platform::TouchPhase::Ended, p.x, p.y);
    // Fatal, because the next lines index the first sound.
    ASSERT_EQ(app.sounds().size(), 1u);
    EXPECT_EQ(app.sounds()[0].name, "G3");
    // The sample keeps its name and is slowed instead: 432 / 440 is about 0.982 of its normal
    // rate. The stored capo of 3 must not raise the note, which stays G3.
    EXPECT_DOUBLE_EQ(app.sounds()[0].pitchRatio, 432.0 / 440) << "the reference tone at A4 = 432 Hz";
}

TEST(TunerCapo, TheTunerPlaysTheOpenStringsWithoutTheCapoAndPutsItBack) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    // Set before the tuner opens, so that there is a capo to put aside and restore. With it, the G
    // string would sound two semitones higher, as A4.
    ASSERT_TRUE(MY_UKE->setCapo(2));
    ASSERT_TRUE(app.openTool("tuner_lt", "scenes.tuner"));
    auto& tuner = sceneOf<TunerScene>(app, "scenes.tuner");
    app.clearSounds();
    const auto& peg = tuner.board().tunerMarker(1);
    const platform::Point p = onScreen(tuner.board(), peg->x(), peg->y());
    app.harness().touch(platform::TouchPhase::Began, p.x, p.y);
    app.harness().touch(platform::TouchPhase::Ended, p.x, p.y);
    EXPECT_EQ(app.soundNames(), std::vector<std::string>{"G4"}) << "not A4, the string stopped at the capo";
    EXPECT_EQ(tuner.noteBox().text(), "G");
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    EXPECT_EQ(MY_UKE->getCapo(), 2) << "the chord screens get their capo back";
}

// Mirroring turns column c into string 5 - c: column 1 is string 4 (A), column 4 is string 1 (G)
// and column 3 is string 2 (C).
TEST_F(LeftHandedTuner, NamesAndNotesFollowTheMirroredStrings) {
    const std::vector<NoteCase> cases = {
        {"column 1 is the A string", 1, -1, "A4", "A"},
        {"column 4 just above the nut is the G string", 4, 0, "G4", "G"},
        {"column 3 at fret 1 is the C string", 3, 1, "Cs4", "C# / Db"},
    };
    checkNotes(cases);
}

TEST_F(Tuner, TheNoteBoxShowsTheNoteThenFades) {
    EXPECT_EQ(tuner().noteBox().alpha(), 0) << "invisible at first";
    touchPlace(3, 2);
    EXPECT_EQ(tuner().noteBox().text(), "F# / Gb");
    EXPECT_EQ(tuner().noteBox().alpha(), 1);
    // Stops 50 ms short of the end of the hold; the second advance then ends 50 ms after the fade
    // should be over.
    app.advance(TunerScene::NOTE_HOLD_MS - 50);
    EXPECT_EQ(tuner().noteBox().alpha(), 1) << "held before the fade";
    app.advance(TunerScene::NOTE_FADE_MS + 100);
    EXPECT_EQ(tuner().noteBox().alpha(), 0);
}

TEST_F(Tuner, RepeatReplaysTheLastNoteAndANewNoteRestartsTheCycle) {
    ASSERT_TRUE(app.harness().tap("repeat"));
    EXPECT_TRUE(app.sounds().empty()) << "turning repeat on sounds nothing";
    // Read after the repeat button is tapped, so the expected times count from the first touch.
    const double start = app.harness().now();
    touchPlace(1, 0);
    app.advance(1500);
    touchPlace(2, 0);  // 1.5 s into the cycle: at once, and the next replay 2 s after it
    // Brings the clock to 6100 ms, past the replays at 3500 and 5500. Had the second touch not
    // restarted the cycle, the G would have sounded again at 2000.
    app.advance(4600);
    const std::vector<std::pair<double, std::string>> expected = {
        {0, "G4"}, {1500, "C4"}, {3500, "C4"}, {5500, "C4"}};
    const auto times = heard(app, start, false);
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(times[i].timeMs, expected[i].first, 0.5) << i;
        EXPECT_EQ(times[i].name, expected[i].second) << i;
    }
    EXPECT_EQ(tuner().noteBox().text(), "C") << "a replay shows its note again";
    // The touched notes start at once; the replays are queued on the output frames 2 s (96 000
    // frames) after the touched C, not by a timer.
    const std::vector<PlayedSound>& sounds = app.sounds();
    EXPECT_FALSE(sounds[1].queued);
    // Index 0 is the touched G and index 1 the touched C, so replays begin at 2: sound 2 is due
    // 96,000 frames after the C and sound 3 is due 192,000 after it.
    for (std::size_t i = 2; i < sounds.size(); ++i) {
        EXPECT_TRUE(sounds[i].queued) << i;
        EXPECT_EQ(sounds[i].frame - sounds[1].frame, static_cast<std::int64_t>(i - 1) * 96'000) << i;
    }

    // A touch outside every peg and place plays nothing and leaves the cycle running.
    const auto& board = tuner().board();
    // Halfway between the rows of frets 1 and 2, which belongs to neither place.
    touchAt(onScreen(board, board.columnX(1), (board.rowY(1) + board.rowY(2)) / 2));
    EXPECT_EQ(app.sounds().size(), expected.size());
    app.advance(1500);  // the replay due at 7500
    EXPECT_EQ(app.sounds().size(), expected.size() + 1);

    // Turning repeat off lets the pending replay pass without a sound.
    ASSERT_TRUE(app.harness().tap("repeat"));
    // Long enough to cover the replays that would have been due at 9500 and 11500.
    app.advance(4000);
    EXPECT_EQ(app.sounds().size(), expected.size() + 1);
}

TEST_F(Tuner, LeavingStopsTheReplaysAndTheReturnWaitsForATouch) {
    ASSERT_TRUE(app.harness().tap("repeat"));
    touchPeg(3);
    // Leaves before the first replay, due 2 s after the touch, so the E4 heard so far is the touch
    // itself.
    app.advance(1000);
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    app.advance(5000);
    EXPECT_EQ(app.soundNames(), std::vector<std::string>{"E4"});

    ASSERT_TRUE(app.tapTo("tuner_lt", "scenes.tuner"));
    EXPECT_TRUE(tuner().repeatOn()) << "the check box keeps its state";
    app.advance(5000);
    EXPECT_EQ(app.sounds().size(), 1u) << "nothing replays until a note is touched";
    touchPeg(2);
    // Just over one 2 s cycle, enough for a single replay. The list still begins with the E4 from
    // the first visit, as the sounds were not cleared in between.
    app.advance(2100);
    EXPECT_EQ(app.soundNames(), (std::vector<std::string>{"E4", "C4", "C4"}));
}
