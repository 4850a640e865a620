// Practice sessions recorded into the practice log: the session rules on a virtual clock, and a
// scripted practice on each tool recorded through the running app.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScreensApp.h"
#include "modules/shell/practiceSessions.h"
#include "platform/Files.h"
#include "platform/widgets/Alert.h"

namespace {

using practice_sessions::SessionTracker;
using practice_sessions::Signals;

struct Step {
    enum Kind { Touch, Sound, Listen, Quiet } kind;
    double everyMs, forMs;
};

// Feeds the tracker 100 ms frames of the steps, one after the other; returns the sessions that ended,
// the last one by leaving the screen.
std::vector<practice_log::Session> run(const std::vector<Step>& steps) {
    SessionTracker tracker([] { return std::int64_t{1'767'265'200}; });  // a fixed wall clock
    std::vector<practice_log::Session> out;
    double now = 0;
    Signals signals;
    auto feed = [&] {
        if (auto s = tracker.update(now, "tuner", "GCEA", signals)) out.push_back(*s);
    };
    feed();
    for (const Step& step : steps) {
        const double end = now + step.forMs;
        double next = now;
        signals.listening = step.kind == Step::Listen;
        while (now < end) {
            if (now >= next && step.kind == Step::Touch) signals.lastTouch = now;
            if (now >= next && step.kind == Step::Sound) signals.lastPlay = now;
            if (now >= next) next += step.everyMs;
            now += 100;
            feed();
        }
    }
    signals.listening = false;
    if (auto s = tracker.update(now, "", "", signals)) out.push_back(*s);
    return out;
}

TEST(SessionTracker, CountsActivityAndNotIdleTime) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> seconds;  // of each session recorded
    };
    const std::vector<Case> cases = {
        {"touches every 3 s for 30 s, then idle",
         {{Step::Touch, 3000, 30'001}, {Step::Quiet, 0, 120'000}},
         {35}},
        {"touches 8 s apart leave gaps", {{Step::Touch, 8000, 40'001}, {Step::Quiet, 0, 60'000}}, {30}},
        {"9 s is not a session", {{Step::Touch, 2000, 4001}, {Step::Quiet, 0, 60'000}}, {}},
        {"listening counts while it runs", {{Step::Listen, 0, 20'000}, {Step::Quiet, 0, 5000}}, {20}},
        {"sounds every second", {{Step::Sound, 1000, 12'001}, {Step::Quiet, 0, 9000}}, {15}},
        {"ten idle minutes end the session",
         {{Step::Touch, 3000, 15'001}, {Step::Quiet, 0, 11 * 60'000}, {Step::Touch, 3000, 30'001}},
         {20, 30}},  // leaving ends the hold after the last touch
        {"nine idle minutes do not",
         {{Step::Touch, 3000, 15'001}, {Step::Quiet, 0, 9 * 60'000}, {Step::Touch, 3000, 30'001}},
         {50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sessions = run(c.steps);
        ASSERT_EQ(sessions.size(), c.seconds.size());
        for (std::size_t i = 0; i < sessions.size(); ++i) {
            EXPECT_EQ(sessions[i].seconds, c.seconds[i]);
            EXPECT_EQ(sessions[i].tool, "tuner");
            EXPECT_EQ(sessions[i].item, "GCEA");
        }
    }
}

// Listening results: the session's score is all its right strums over all its judged ones; results
// that make no sense, or come off a practice screen, are left out; a session without any has none.
TEST(SessionTracker, ScoreIsTheShareRightOfItsResults) {
    SessionTracker tracker([] { return std::int64_t{1'767'265'200}; });
    Signals listening;
    listening.listening = true;
    tracker.noteResult(1, 1);  // no screen yet
    tracker.update(0, "chordProgressions", "Pop", listening);
    for (auto [right, judged] : {std::pair{1, 1}, {0, 1}, {3, 4}, {0, 0}, {-1, 2}, {3, 2}}) {
        tracker.noteResult(right, judged);
    }
    tracker.update(20'000, "chordProgressions", "Pop", listening);
    const auto scored = tracker.update(20'100, "", "", {});
    ASSERT_TRUE(scored);
    ASSERT_TRUE(scored->score);
    EXPECT_DOUBLE_EQ(*scored->score, 4.0 / 6.0);

    tracker.update(30'000, "tuner", "standard", listening);
    tracker.update(50'000, "tuner", "standard", listening);
    const auto unscored = tracker.end(50'100);
    ASSERT_TRUE(unscored);
    EXPECT_EQ(unscored->score, std::nullopt) << "the last session's results do not carry over";
}

// Chord checks on a practice screen with no touch at all: the results alone make it a session, kept
// in the log with its score.
TEST(PracticeSessions, ChordChecksAloneAreRecordedWithTheirScore) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openTool("chords_lt", "scenes.chordLibrary"));
    app.advance(6000);  // the touch that opened the screen has long stopped counting
    for (int i = 0; i < 8; ++i) {
        practice_sessions::noteListeningResult(i % 4 == 0 ? 0 : 1, 1);
        app.advance(2000);
    }
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    app.advance(500);
    practice_log::PracticeLog* log = practice_sessions::practiceLog();
    ASSERT_NE(log, nullptr);
    const auto sessions = log->sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].tool, "chordLibrary");
    // The 14 s from the first result to the last and the hold after it; not the quiet 6 s before.
    EXPECT_GE(sessions[0].seconds, 14);
    EXPECT_LE(sessions[0].seconds, 19);
    ASSERT_TRUE(sessions[0].score);
    EXPECT_DOUBLE_EQ(*sessions[0].score, 0.75);
    practice_sessions::closePracticeLog();
}

// A scripted practice on each tool: a few plays and touches for half a minute, three idle minutes,
// then back to the tools menu; one session with the active time alone.
TEST(PracticeSessions, ScriptedPracticeOnEachToolIsRecorded) {
    struct Tool {
        const char* entry;
        const char* scene;
        const char* tool;
        bool play;   // has a play button
        bool tempo;  // plays to a metronome
    };
    const std::vector<Tool> tools = {
        {"chords_lt", "scenes.chordLibrary", "chordLibrary", true, false},
        {"finder_lt", "scenes.chordFinder", "chordFinder", true, false},
        {"scales_lt", "scenes.scales", "scales", true, false},
        {"progressions_lt", "scenes.chordProgressions", "chordProgressions", true, true},
        {"strumming_lt", "scenes.strummingPatterns", "strummingPatterns", true, true},
        {"tuner_lt", "scenes.tuner", "tuner", false, false},
    };
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.tool);
        ScreensApp app;
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openTool(t.entry, t.scene));
        const std::time_t started = std::time(nullptr);
        if (t.play) {
            ASSERT_TRUE(app.harness().tap("play"));
        }
        for (int i = 0; i < 10; ++i) {
            app.advance(2500);
            app.harness().tapAt(20, 200);
        }
        if (t.play && app.harness().tap("pause")) app.advance(100);
        app.advance(3 * 60'000);
        ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
        app.advance(500);
        practice_log::PracticeLog* log = practice_sessions::practiceLog();
        ASSERT_NE(log, nullptr);
        ASSERT_TRUE(log->writable()) << log->message();
        const auto sessions = log->sessions();
        ASSERT_EQ(sessions.size(), 1u);
        const auto& s = sessions[0];
        EXPECT_EQ(s.tool, t.tool);
        EXPECT_FALSE(s.item.empty());
        // 25 s of taps (from the first play where there is one), plus the hold after the last;
        // never the idle minutes.
        EXPECT_GE(s.seconds, t.play ? 29 : 27);
        EXPECT_LE(s.seconds, 40);
        const std::string today = practice_log::localDay(started);
        EXPECT_TRUE(s.day == today || s.day == practice_log::localDay(std::time(nullptr))) << s.day;
        EXPECT_EQ(s.start.substr(0, 10), s.day);
        if (t.tempo) {
            EXPECT_GT(s.bpm, 0);
            EXPECT_FALSE(s.tempos.empty());
        } else {
            EXPECT_EQ(s.bpm, 0);
        }
        if (std::string(t.tool) == "tuner") {
            EXPECT_EQ(s.item, "standard");
        }
        practice_sessions::closePracticeLog();
    }
}

}  // namespace

namespace {

// A damaged log is set aside on the first session: the player is told once, in one alert, and the
// sessions go into a fresh log.
TEST(PracticeSessions, DamagedLogIsSetAsideWithOneMessage) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    const auto file = practice_log::logFileIn(platform::folderPath(platform::Folder::Documents));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "not a database at all";
    const std::size_t alertsBefore = platform::alerts().history().size();
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(app.openFromTitle("tools_lt", "scenes.toolsMenu"));
        ASSERT_TRUE(app.tapTo("tuner_lt", "scenes.tuner"));
        for (int i = 0; i < 6; ++i) {
            app.harness().tapAt(20, 200);
            app.advance(3000);
        }
        ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
        app.advance(300);
        while (platform::alerts().current() != nullptr) {
            platform::alerts().answer(1);
            app.advance(50);
        }
        ASSERT_TRUE(app.tapTo("back", "scenes.title"));
        app.advance(300);
    }
    const auto& history = platform::alerts().history();
    ASSERT_EQ(history.size(), alertsBefore + 1);
    EXPECT_NE(history.back().message.find("damaged"), std::string::npos) << history.back().message;
    practice_log::PracticeLog* log = practice_sessions::practiceLog();
    ASSERT_TRUE(log->setAside());
    EXPECT_EQ(readText(*log->setAside()), "not a database at all");
    EXPECT_EQ(log->count(), 2);
    practice_sessions::closePracticeLog();
}

}  // namespace
