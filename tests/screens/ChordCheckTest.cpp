// "Check my chord" on the chord library and the finder, heard through a recording in place of the
// microphone: a right strum of C, then the E string muted, then the A string a fret high. Each
// verdict shows on the board's strings and in the line under the header within 300 ms of the strum,
// a new chord on show clears it, and listening ends with the button, with play, and without a
// microphone.

#include <gtest/gtest.h>

#include <string>

#include "ScreensApp.h"
#include "modules/shell/practiceSessions.h"
#include "platform/Microphone.h"
#include "platform/Shapes.h"
#include "scenes/chordCheck.h"
#include "scenes/chordFinder.h"
#include "scenes/chordLibrary.h"

namespace {

using Ring = ChordCheck::Ring;
using Rings = std::array<Ring, 4>;

// Strums at 0.31, 1.14 and 1.98 s.
const std::string RECORDING = std::string(STRUMORA_TEST_SOURCE_DIR) + "/listen/c-right-e-muted-a-high.wav";

void hear(ScreensApp& app, const std::string& file) {
    platform::Engine& engine = app.engine();
    engine.setService(std::make_unique<platform::Microphone>([&engine] { return engine.now(); },
                                                             platform::MicrophoneSource::File, file));
}

// Lets time pass until the next strum's verdict shows (at most limitMs).
bool nextVerdict(ScreensApp& app, const ChordCheck& check, double limitMs = 2000) {
    const int before = check.shown().strums;
    for (double waited = 0; waited < limitMs; waited += 16) {
        app.advance(16);
        if (check.shown().strums > before) return true;
    }
    return false;
}

struct Verdict {
    std::string line;
    Rings rings;
    std::string heardOnFourth;  // the note shown by the A string's amber ring
};

const Verdict VERDICTS[] = {
    {"C major — all four strings", {Ring::Ok, Ring::Ok, Ring::Ok, Ring::Ok}, ""},
    {"C major — the E string is missing", {Ring::Ok, Ring::Ok, Ring::Missing, Ring::Ok}, ""},
    {"C major — the A string sounds C#: one fret too high",
     {Ring::Ok, Ring::Ok, Ring::Ok, Ring::Wrong},
     "C#5"},
};

// Every verdict of the recording, in order, on a screen whose chord on show is C (0,0,0,3).
void expectTheVerdicts(ScreensApp& app, const ChordCheck& check) {
    EXPECT_EQ(check.shown().line, "Listening — strum C major");
    for (const Verdict& verdict : VERDICTS) {
        SCOPED_TRACE(verdict.line);
        ASSERT_TRUE(nextVerdict(app, check));
        EXPECT_EQ(check.shown().line, verdict.line);
        EXPECT_EQ(check.shown().rings, verdict.rings);
        EXPECT_EQ(check.shown().heard[3], verdict.heardOnFourth);
        EXPECT_GT(check.shown().verdictAt, check.shown().strumAt);
        EXPECT_LE(check.shown().verdictAt - check.shown().strumAt, 300);
        EXPECT_NE(app.harness().find("checkText"), nullptr);
    }
    // What the rings look like: the A string amber, the muted E string's grey gone to green again.
    auto ring = [&](int column) {
        return std::dynamic_pointer_cast<platform::Circle>(
            app.harness().find("checkRing" + std::to_string(column)));
    };
    ASSERT_TRUE(ring(4) && ring(3));
    EXPECT_NE(ring(4)->strokeColor(), ring(3)->strokeColor());
}

TEST(ChordCheck, TheLibraryShowsEachStrumsVerdictUntilTheButtonEndsIt) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openChordLibrary());
    ChordLibraryScene& library = app.chordLibrary();
    hear(app, RECORDING);
    app.harness().tap("ear");
    ASSERT_TRUE(library.check().isListening());
    expectTheVerdicts(app, library.check());

    // Another voicing on show: the verdict was for the last one.
    library.requestVariation(2);
    EXPECT_EQ(library.check().shown().rings, Rings{});
    EXPECT_EQ(library.check().shown().line, "Listening — strum C major");

    app.harness().tap("ear");
    EXPECT_FALSE(library.check().isListening());
    EXPECT_FALSE(app.engine().service<platform::Microphone>()->isOpen());
    EXPECT_EQ(app.harness().find("checkRing4"), nullptr);  // shown no more
    EXPECT_EQ(app.harness().find("checkText"), nullptr);
}

// The practice log keeps the checks as the session's score: one right strum of the three.
TEST(ChordCheck, TheVerdictsAreTheSessionsScore) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openChordLibrary());
    ChordLibraryScene& library = app.chordLibrary();
    hear(app, RECORDING);
    app.harness().tap("ear");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(nextVerdict(app, library.check()));
    app.advance(10'000);  // listening on: a session's worth of activity
    app.harness().tap("ear");
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    app.advance(300);
    practice_log::PracticeLog* log = practice_sessions::practiceLog();
    ASSERT_NE(log, nullptr);
    const auto sessions = log->sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].tool, "chordLibrary");
    ASSERT_TRUE(sessions[0].score);
    EXPECT_NEAR(*sessions[0].score, 1.0 / 3, 1e-9);
    practice_sessions::closePracticeLog();
}

TEST(ChordCheck, TheFinderJudgesTheShapeUnderTheZones) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openTool("finder_lt", "scenes.chordFinder"));
    auto& finder = dynamic_cast<ChordFinderScene&>(*app.engine().scenes().findScene("scenes.chordFinder"));
    ASSERT_EQ(finder.shape(), (ukecode::FretsByColumn{0, 0, 0, 3}));
    hear(app, RECORDING);
    app.harness().tap("ear");
    expectTheVerdicts(app, finder.check());
}

// In left-hand mode the board is mirrored: the E string is the second column from the left.
TEST(ChordCheck, TheRingsFollowTheStringsOnAMirroredBoard) {
    ScreensApp lefty({.preferences = {{"optionAlwaysShowHelp", false}, {"optionLeftHandMode", true}}});
    ASSERT_TRUE(lefty.startToTitle());
    ASSERT_TRUE(lefty.openChordLibrary());
    hear(lefty, RECORDING);
    lefty.harness().tap("ear");
    const ChordCheck& check = lefty.chordLibrary().check();
    ASSERT_TRUE(nextVerdict(lefty, check));
    ASSERT_TRUE(nextVerdict(lefty, check));
    EXPECT_EQ(check.shown().line, "C major — the E string is missing");
    EXPECT_EQ(check.shown().rings, (Rings{Ring::Ok, Ring::Missing, Ring::Ok, Ring::Ok}));
    ASSERT_TRUE(nextVerdict(lefty, check));
    EXPECT_EQ(check.shown().rings, (Rings{Ring::Wrong, Ring::Ok, Ring::Ok, Ring::Ok}));
    EXPECT_EQ(check.shown().heard[0], "C#5");
}

TEST(ChordCheck, PlayAndALackingMicrophoneEndListening) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openChordLibrary());
    ChordLibraryScene& library = app.chordLibrary();
    // Headless without a recording there is no microphone.
    app.harness().tap("ear");
    EXPECT_FALSE(library.check().isListening());
    EXPECT_EQ(library.check().shown().line, "No microphone to listen with");
    EXPECT_FALSE(dynamic_cast<wtf_02::ImageButton&>(*app.harness().find("ear")).isPressed());

    // Our own strum would reach the microphone: play ends listening.
    hear(app, RECORDING);
    app.harness().tap("ear");
    ASSERT_TRUE(library.check().isListening());
    app.harness().tap("play");
    EXPECT_FALSE(library.check().isListening());
    EXPECT_FALSE(dynamic_cast<wtf_02::ImageButton&>(*app.harness().find("ear")).isPressed());
    EXPECT_FALSE(app.engine().service<platform::Microphone>()->isOpen());
}

}  // namespace
