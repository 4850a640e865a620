// The progress screen on a seeded practice log: "No practice yet" when empty, the day bars with
// the goal line, streaks, a day's sessions with delete, the goal kept in the preference store, the
// CSV export saying where, and "Clear practice log" in the options after a confirmation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensApp.h"
#include "modules/shell/practiceSessions.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/ObjectFinder.h"
#include "platform/Preferences.h"
#include "platform/Text.h"
#include "platform/widgets/Alert.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/progress.h"

namespace {

// The day bars, the streaks and the export's file name are all measured from this date. The seeded
// days and the bar ids written out in the tests are worked out to fit it, so it can't be changed
// without changing them too.
constexpr const char* TODAY = "2026-03-02";

class Progress : public ::testing::Test {
protected:
    // The date is fixed before the app starts, so no screen can be built on the real one.
    void SetUp() override {
        progress_screen::setTodayForTests(TODAY);
        ASSERT_TRUE(app.startToTitle());
    }
    // The log and the fixed date are both reached through free functions and are not members of
    // the fixture, so they would outlast it. Each test closes the log and resets the date here,
    // while app still exists: members are destroyed only after TearDown has returned.
    void TearDown() override {
        practice_sessions::closePracticeLog();
        progress_screen::setTodayForTests("");
    }

    // Sessions on 2026-02-26 to 2026-03-02 (over the month end), 20 minutes a day, one faster
    // progression each day.
    void seed() {
        practice_log::PracticeLog* log = practice_sessions::practiceLog();
        ASSERT_NE(log, nullptr);
        for (int d = 0; d < 5; ++d) {
            // Adding to a day number instead of the text carries the date over the month end: d =
            // 2 gives 2026-02-28 and d = 3 gives 2026-03-01. The last, d = 4, is TODAY, so the
            // streak runs up to the present day.
            const std::string day = practice_log::dayFromNumber(*practice_log::dayNumber("2026-02-26") + d);
            // The item's name holds a comma and quotes so that the CSV export has something to
            // escape. The tempo climbs from 80 on the first day to 120 on the fifth.
            ASSERT_TRUE(log->record({.tool = "chordProgressions",
                                     .item = "Pop, \"four chords\"",
                                     .start = day + "T19:00:00",
                                     .day = day,
                                     .seconds = 900,
                                     .bpm = 80 + 10 * d,
                                     .tempos = std::to_string(80 + 10 * d)}));
            // Recorded second but started five minutes earlier, and without a tempo or a score.
            // With it a day has 900 + 300 = 1200 seconds, the 20 minutes, and the whole log 5 * 2
            // = 10 sessions, the number the clearing test counts.
            ASSERT_TRUE(log->record({.tool = "tuner",
                                     .item = "standard",
                                     .start = day + "T18:55:00",
                                     .day = day,
                                     .seconds = 300}));
        }
    }
    // Gives "" both when nothing with this id is shown and when the object is not a Text, since
    // the cast yields null in either case. Tests therefore compare with "" to say that a text is
    // absent.
    std::string shownText(const char* id) {
        auto text = std::dynamic_pointer_cast<platform::Text>(platform::findShownObject(app.engine(), id));
        return text ? text->text() : "";
    }
    // Through the tools menu, its page scrolled to the last entry.
    bool open() {
        if (!app.openFromTitle("tools_lt", "scenes.toolsMenu")) return false;
        auto* page =
            dynamic_cast<platform::ScrollView*>(platform::findShownObject(app.engine(), "toolsPage").get());
        // A page that is not shown ends up here as null too, so the caller's ASSERT_TRUE fails
        // instead of the test crashing on the scroll below.
        if (page == nullptr) return false;
        // The move covers the page's whole scroll height in no time, and the 100 ms after it let
        // the new position take effect before the last entry is tapped.
        page->scrollToPosition({.y = -page->scrollHeight(), .time = 0});
        app.advance(100);
        return app.tapTo("progress_lt", "scenes.progress");
    }
    // Gives the same answer to one alert after another until none is up, and returns their
    // messages in order. The time let pass before and inside the loop allows a late or following
    // alert to appear, so a size of 1 means that exactly one was raised.
    std::vector<std::string> answerAlerts(int button) {
        std::vector<std::string> messages;
        app.advance(50);
        while (const platform::AlertRecord* alert = platform::alerts().current()) {
            // The text is copied before the answer, because the record belongs to alerts() and is
            // not used once it has been answered.
            messages.push_back(alert->message);
            platform::alerts().answer(button);
            app.advance(50);
        }
        return messages;
    }

    ScreensApp app;
};

TEST_F(Progress, EmptyLogSaysNoPracticeYet) {
    ASSERT_TRUE(open());
    EXPECT_EQ(shownText("noPractice"), "No practice yet");
    EXPECT_EQ(platform::findShownObject(app.engine(), "goalLine"), nullptr);
}

TEST_F(Progress, ChartsStreaksDayDetailAndDelete) {
    seed();
    ASSERT_TRUE(open());
    EXPECT_EQ(shownText("noPractice"), "");
    EXPECT_NE(platform::findShownObject(app.engine(), "goalLine"), nullptr);
    // The five seeded days are unbroken and end today, so the current streak is also the longest.
    EXPECT_EQ(shownText("streaks"), "Streak: 5 days    Longest: 5 days");
    // Four weeks of bars, ending today.
    EXPECT_NE(platform::findShownObject(app.engine(), "bar-2026-02-03"), nullptr);
    EXPECT_NE(platform::findShownObject(app.engine(), std::string("bar-") + TODAY), nullptr);
    // 3 to 28 February are 26 days and 1 and 2 March two more, 28 in all, which leaves 2 February
    // as the first day too old for a bar.
    EXPECT_EQ(platform::findShownObject(app.engine(), "bar-2026-02-02"), nullptr);

    ASSERT_TRUE(app.harness().tap("bar-2026-02-28"));
    app.advance(100);
    EXPECT_EQ(shownText("dayTitle"), "Saturday 28 February 2026");
    practice_log::PracticeLog* log = practice_sessions::practiceLog();
    const auto day = log->sessionsOn("2026-02-28");
    ASSERT_EQ(day.size(), 2u);
    // The button's id carries the session's own id from the log, not its place in the list. No
    // alert is answered afterwards: a single session goes at the tap, unlike the whole log.
    ASSERT_TRUE(app.harness().tap("delete-" + std::to_string(day[0].id)));
    app.advance(100);
    // Asked of the log and not of the screen, so the deletion must have reached the stored
    // sessions.
    EXPECT_EQ(log->sessionsOn("2026-02-28").size(), 1u);
    EXPECT_EQ(shownText("dayTitle"), "Saturday 28 February 2026") << "the day stays open";
    ASSERT_TRUE(app.harness().tap("closeDay"));
    app.advance(100);
    EXPECT_EQ(platform::findShownObject(app.engine(), "dayPanel"), nullptr);
}

// Listening scores get a chart only for the kinds of listening that have some.
TEST_F(Progress, ScoresOverTimeWhenThereAreSome) {
    seed();
    ASSERT_TRUE(open());
    EXPECT_EQ(shownText("playAlongScores"), "") << "no scores yet: no chart";
    practice_log::PracticeLog* log = practice_sessions::practiceLog();
    for (int d = 0; d < 3; ++d) {
        const std::string day = practice_log::dayFromNumber(*practice_log::dayNumber("2026-02-28") + d);
        // The scores are 0.5, 0.7 and 0.9 on 28 February, 1 March and 2 March.
        ASSERT_TRUE(log->record({.tool = "strummingPatterns",
                                 .item = "Island Strum",
                                 .start = day + "T20:00:00",
                                 .day = day,
                                 .seconds = 300,
                                 .score = 0.5 + 0.2 * d}));
    }
    // The scores were recorded while the screen was open, so it is left and entered again to show
    // the log as it now stands.
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("progress_lt", "scenes.progress"));
    // The first and last scores make the text, 0.5 and 0.9; the 0.7 between them is not named.
    EXPECT_EQ(shownText("playAlongScores"), "50% \u2192 90%");
    EXPECT_EQ(shownText("chordCheckScores"), "");
    ASSERT_TRUE(app.harness().tap("bar-2026-03-01"));
    app.advance(100);
    const auto day = log->sessionsOn("2026-03-01");
    ASSERT_EQ(day.size(), 3u);
    // The day's last session is the one at 20:00, after the seeded 18:55 and 19:00. Its 300
    // seconds show as 5 min and its score, 0.5 + 0.2 * 1, as 70%.
    EXPECT_EQ(shownText(("detail-" + std::to_string(day.back().id)).c_str()),
              "Island Strum  5 min  70% right");
}

TEST_F(Progress, GoalIsKeptWithinItsRange) {
    seed();
    ASSERT_TRUE(open());
    EXPECT_EQ(shownText("goalText"), "Daily goal: 15 min");
    // Every tap has to be accepted, yet the goal ends at 120 minutes, and the same number of taps
    // the other way ends at 5.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app.harness().tap("goalUp"));
    EXPECT_EQ(shownText("goalText"), "Daily goal: 120 min");
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app.harness().tap("goalDown"));
    EXPECT_EQ(shownText("goalText"), "Daily goal: 5 min");
    auto* prefs = app.engine().service<platform::Preferences>();
    EXPECT_EQ(prefs->getNumber(progress_screen::GOAL_CATEGORY, progress_screen::GOAL_KEY), 5);
    // Written straight to the store, past the buttons and their limits. dailyGoal() still gives
    // 120, so the range also holds for a value that is read back.
    ASSERT_TRUE(prefs->set(progress_screen::GOAL_CATEGORY, progress_screen::GOAL_KEY, 900));
    EXPECT_EQ(progress_screen::dailyGoal(), 120);
}

TEST_F(Progress, ExportWritesCsvToTheDocumentsFolderAndSaysWhere) {
    seed();
    ASSERT_TRUE(open());
    ASSERT_TRUE(app.harness().tap("exportCsv"));
    const auto file =
        platform::pathFor(std::string("practice-log-") + TODAY + ".csv", platform::Folder::Documents);
    const auto messages = answerAlerts(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Saved as " + file.string());
    const std::string csv = readText(file);
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "day,start,tool,item,active seconds,tempo,score");
    // The row of the first seeded day. The comma and quotes in the item put it in quotes with its
    // own quotes doubled, 900 and 80 are the seconds and the tempo, and nothing follows the last
    // comma because the session has no score.
    EXPECT_NE(
        csv.find("2026-02-26,2026-02-26T19:00:00,chordProgressions,\"Pop, \"\"four chords\"\"\",900,80,"),
        std::string::npos);
}

TEST_F(Progress, ClearingFromTheOptionsAsksFirst) {
    seed();
    ASSERT_TRUE(app.openFromTitle("options_lt", "scenes.options"));
    auto* page =
        dynamic_cast<platform::ScrollView*>(platform::findShownObject(app.engine(), "optionsPage").get());
    ASSERT_NE(page, nullptr);
    // Brings the foot of the options page into view before the tap, as open() does for the tools
    // menu.
    page->scrollToPosition({.y = -page->scrollHeight(), .time = 0});
    app.advance(100);
    ASSERT_TRUE(app.harness().tap("clearPracticeLog"));
    EXPECT_EQ(answerAlerts(1).size(), 1u) << "Cancel";
    // Button 1 must leave all ten seeded sessions in place; only button 2, after a second tap and
    // a second alert, empties the log.
    EXPECT_EQ(practice_sessions::practiceLog()->count(), 10);
    ASSERT_TRUE(app.harness().tap("clearPracticeLog"));
    EXPECT_EQ(answerAlerts(2).size(), 1u) << "Clear";
    EXPECT_EQ(practice_sessions::practiceLog()->count(), 0);
    ASSERT_TRUE(app.harness().tap("progress"));
    ASSERT_TRUE(app.waitForScene("scenes.progress"));
    EXPECT_EQ(shownText("noPractice"), "No practice yet");
}

}  // namespace
