// The metronome screen: opened from the tools menu with its stored settings, the tempo buttons in
// steps of five and of one, tap tempo, the accent dots, meter, grouping, subdivision, swing and
// count-in, what it plays, and what it keeps.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScreensApp.h"
#include "platform/Preferences.h"
#include "platform/Text.h"
#include "scenes/metronome.h"

namespace {

using ukecode::Accent;

// Opens the metronome the way a user does, with chosen stored settings, and checks its buttons,
// its sounds and what it saves. The fixture's constructor walks from the title through the tools
// menu, so a test body begins on the open screen; derived fixtures differ in the preferences they
// pass in, which must be there before the app starts. Tests then tap by id, advance the virtual
// clock and read the scene, the recorded sounds or the preference store.
class MetronomeScreen : public ::testing::Test {
protected:
    // Uses EXPECT because the fatal ASSERT macros return from the function and cannot be used in a
    // constructor. A failed step is reported, but the later ones still run.
    explicit MetronomeScreen(std::vector<std::pair<std::string, platform::Json>> stored = {})
        : app(options(stored)) {
        EXPECT_TRUE(app.startToTitle());
        EXPECT_TRUE(app.openFromTitle("tools_lt", "scenes.toolsMenu"));
        // The seventh tool is below the first page of the menu.
        for (int i = 0; i < 2; ++i) {
            app.harness().drag(180, 600, 180, 100, 400, 10);
            app.advance(800);
        }
        EXPECT_TRUE(app.tapTo("metronome_lt", "scenes.metronome"));
    }

    // Adds the stored values after the preferences the options already have, keeping those. It is
    // static because it runs while app is still being built.
    static ScreensAppOptions options(std::vector<std::pair<std::string, platform::Json>> stored) {
        ScreensAppOptions o;
        o.preferences.insert(o.preferences.end(), stored.begin(), stored.end());
        return o;
    }

    // The cast to a reference throws if another scene is current, so a test cannot go on with the
    // wrong screen.
    MetronomeScene& screen() { return dynamic_cast<MetronomeScene&>(*app.engine().scenes().currentScene()); }
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    void tap(const char* id) { ASSERT_TRUE(app.harness().tap(id)) << id; }
    std::string bpmShown() {
        auto text = std::dynamic_pointer_cast<platform::Text>(app.harness().find("bpm"));
        return text ? text->text() : "";
    }
    std::optional<std::string> stored(const char* key) {
        return app.engine().service<platform::Preferences>()->getString("app", key);
    }

    ScreensApp app;
};

TEST_F(MetronomeScreen, TempoInStepsOfFiveOrOneAndByTapping) {
    EXPECT_EQ(bpmShown(), "120");
    tap("faster");
    EXPECT_EQ(bpmShown(), "125");
    tap("fine");
    EXPECT_TRUE(screen().fine());
    tap("faster");
    tap("faster");
    EXPECT_EQ(bpmShown(), "127");
    tap("fine");
    // From 127 a step of five goes down to 125, not to 122.
    tap("slower");
    EXPECT_EQ(bpmShown(), "125") << "steps of five land on multiples of five";
    tap("faster");
    EXPECT_EQ(bpmShown(), "130");
    // 400 is held at the upper limit of 300, and the next step up stays there.
    screen().setBpm(400);
    EXPECT_EQ(bpmShown(), "300");
    tap("faster");
    EXPECT_EQ(bpmShown(), "300");

    // Four taps 400 ms apart: 150 bpm; a pause of two seconds starts over.
    for (int i = 0; i < 4; ++i) {
        tap("tap");
        app.advance(400);
    }
    EXPECT_EQ(bpmShown(), "150");
    app.advance(2000);
    // This tap comes 2400 ms after the last one, so it starts a new series. Together with the tap
    // 250 ms later it gives 60000 / 250 = 240, with nothing left of the 150 before.
    tap("tap");
    app.advance(250);
    tap("tap");
    EXPECT_EQ(bpmShown(), "240");
    EXPECT_EQ(app.engine().service<platform::Preferences>()->getNumber("app", "metronomeBpm"), 240);
}

TEST_F(MetronomeScreen, MeterGroupingAccentsSubdivisionSwingAndCountIn) {
    for (int i = 0; i < 4; ++i) tap("meter");  // 4/4 -> 5/4 -> 6/8 -> 7/8 -> 9/8
    EXPECT_EQ(ukecode::meterName(screen().settings().meter), "9/8");
    // Six more taps run past the end of the list and round to 6/8 again, showing that the meters
    // form a cycle.
    tap("meter");
    tap("meter");
    tap("meter");  // 12/8, 2/4, 3/4
    tap("meter");
    tap("meter");
    tap("meter");  // 4/4, 5/4, 6/8
    EXPECT_EQ(ukecode::meterName(screen().settings().meter), "6/8");
    EXPECT_TRUE(app.harness().find("beat6"));
    EXPECT_FALSE(app.harness().find("beat7"));
    // One letter per beat: a for accent, n for normal, s for soft and m for mute. Here the accents
    // mark the groups 3+3.
    EXPECT_EQ(stored("metronomeAccents"), "annann");
    tap("grouping");
    EXPECT_EQ(stored("metronomeGrouping"), "2+2+2");
    EXPECT_EQ(stored("metronomeAccents"), "ananan") << "a new grouping sets its accents";
    // From "ananan", one tap takes beat 2 from normal to soft. Beat 3 starts accented, so its
    // three taps go through normal and soft to mute, giving "asmnan".
    tap("beat2");
    tap("beat3");
    tap("beat3");
    tap("beat3");  // normal -> soft -> mute
    EXPECT_EQ(stored("metronomeAccents"), "asmnan");

    tap("swing");
    EXPECT_EQ(screen().settings().swing, 50) << "nothing pairs without a subdivision";
    tap("subdivision");
    EXPECT_EQ(stored("metronomeSubdivision"), "sixteenths");
    // Each tap adds five: 50, 55, 60.
    tap("swing");
    tap("swing");
    EXPECT_EQ(screen().settings().swing, 60);
    tap("subdivision");
    EXPECT_EQ(screen().settings().swing, 50) << "swing ends with the pairs";
    tap("countIn");
    EXPECT_EQ(screen().settings().countInBars, 1);
}

// What play sounds: a bar of count-in, then the stored meter with its accents and swing.
class MetronomeStored : public MetronomeScreen {
protected:
    MetronomeStored()
        : MetronomeScreen({{"metronomeBpm", 120},
                           {"metronomeMeter", "6/8"},
                           {"metronomeAccents", "ansanm"},
                           {"metronomeSubdivision", "sixteenths"},
                           {"metronomeSwing", 75},
                           {"metronomeCountIn", 1}}) {}
};

TEST_F(MetronomeStored, PlaysTheStoredSettingsAndStopsOnPauseAndOnLeaving) {
    EXPECT_EQ(ukecode::meterName(screen().settings().meter), "6/8");
    app.clearSounds();
    // Taken before the tap on play, so the first count-in click is expected at 0 ms.
    const double start = app.harness().now();
    tap("play");
    // In 6/8 the eighth is the beat, 500 ms at 120 bpm. That is six beats of count-in and six of
    // the bar, less 1 ms to keep out the next bar.
    app.advance(6 * 500 + 6 * 500 - 1);
    std::vector<std::string> got;
    for (const PlayedSound& s : app.sounds()) {
        const long ms = std::lround(s.timeMs - start);
        got.push_back(std::to_string(ms) + (s.name == "metronomeAccent" ? " A" : ""));
    }
    // Swing 75 puts the second sixteenth at three quarters of the beat, 0.75 x 500 = 375 ms after
    // it. The muted sixth beat would be at 5500, so only its sixteenth at 5875 is listed.
    const std::vector<std::string> expected = {
        // The count-in: one bar of counted notes, accented on 1.
        "0 A", "500", "1000", "1500", "2000", "2500",
        // ansanm with sixteenths swung 75 %: the sixth note is muted, its sixteenth is not.
        "3000 A", "3375", "3500", "3875", "4000", "4375", "4500 A", "4875", "5000", "5375", "5875"};
    EXPECT_EQ(got, expected);
    tap("pause");
    // Stopping is checked by count: the number of sounds must not grow while the clock runs on,
    // first after pause and then after leaving the screen while it plays.
    const std::size_t heard = app.sounds().size();
    app.advance(2000);
    EXPECT_EQ(app.sounds().size(), heard);
    tap("play");
    app.advance(100);
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    const std::size_t left = app.sounds().size();
    app.advance(3000);
    EXPECT_EQ(app.sounds().size(), left);
}

class MetronomeDamaged : public MetronomeScreen {
protected:
    MetronomeDamaged()
        : MetronomeScreen({{"metronomeBpm", 999}, {"metronomeMeter", "7/8"}, {"metronomeAccents", "aaaa"}}) {}
};

// Each value is judged by itself: 999 is brought down to 300, the meter is kept, and four accents
// do not fit seven beats, so a full set of seven takes their place.
TEST_F(MetronomeDamaged, StoredValuesThatDoNotFitFallBackToDefaults) {
    EXPECT_EQ(screen().settings().bpm, 300);
    EXPECT_EQ(ukecode::meterName(screen().settings().meter), "7/8");
    EXPECT_EQ(ukecode::groupingName(screen().settings().grouping), "2+2+3");
    EXPECT_EQ(screen().settings().accents.size(), 7u);
}

class MetronomeTrainer : public MetronomeScreen {
protected:
    // Rises from 120 by 5 after each bar up to 130, so the target is reached in two steps.
    MetronomeTrainer()
        : MetronomeScreen({{"metronomeBpm", 120},
                           {"trainerTarget", 130},
                           {"trainerStep", 5},
                           {"trainerInterval", 1},
                           {"metronomeCountIn", 0}}) {}
    bool shown(const char* id) { return app.harness().find(id) != nullptr; }
};

TEST_F(MetronomeTrainer, RisesBarByBarToTheTargetAndHoldsThenStopsBackAtTheStart) {
    EXPECT_TRUE(shown("meter"));
    EXPECT_FALSE(shown("target"));
    tap("trainer");
    EXPECT_TRUE(screen().trainerOn());
    EXPECT_FALSE(shown("meter")) << "the trainer's rows take the meter's place";
    EXPECT_TRUE(shown("target"));
    EXPECT_TRUE(shown("trainerProgress"));
    app.clearSounds();
    tap("play");
    // One bar at 120 (500 ms a beat), one at 125 (480 ms) and two at 130 (about 461.5 ms), less 1
    // ms. These are 16 sounds and so 15 gaps.
    app.advance(4 * 500 + 4 * 480 + 8 * 60000.0 / 130 - 1);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < app.sounds().size(); ++i)
        gaps.push_back(std::round((app.sounds()[i].timeMs - app.sounds()[i - 1].timeMs) * 10) / 10);
    // A bar at 120, a bar at 125, then 130 held.
    const std::vector<double> expected = {500,   500,   500,   500,   480,   480,   480,  480,
                                          461.5, 461.5, 461.5, 461.5, 461.5, 461.5, 461.5};
    EXPECT_EQ(gaps, expected);
    EXPECT_EQ(bpmShown(), "130");
    const auto fill = app.harness().find("trainerProgress");
    ASSERT_TRUE(fill);
    // The full line is 200 units of a 320-wide layout on a 360-wide screen, which makes 225.
    EXPECT_NEAR(fill->width(), 200 * 360.0 / 320, 1) << "the whole line at the target";
    tap("pause");
    EXPECT_EQ(bpmShown(), "120") << "stopping goes back to the start tempo";

    // Every 15 seconds instead, starting over at the target.
    tap("interval");
    tap("interval");
    tap("interval");
    tap("interval");  // 1 -> 2 -> 4 -> 8 bars -> 15 s
    EXPECT_TRUE(screen().trainer().intervalInSeconds);
    tap("end");
    EXPECT_TRUE(screen().trainer().startOver);
    tap("play");
    // The extra 100 ms puts this check and the two after it just past the changes at 15, 30 and 45
    // seconds.
    app.advance(15'100);
    EXPECT_EQ(bpmShown(), "125");
    app.advance(15'000);
    EXPECT_EQ(bpmShown(), "130");
    app.advance(15'000);
    EXPECT_EQ(bpmShown(), "120") << "started over";
    tap("pause");
    auto* prefs = app.engine().service<platform::Preferences>();
    EXPECT_EQ(prefs->getString("app", "trainerUnit"), "seconds");
    EXPECT_EQ(prefs->getString("app", "trainerEnd"), "startOver");
}

TEST_F(MetronomeScreen, ThePracticeTimerCountsDownWhilePlayingPausesWithItAndEndsWithAChime) {
    tap("timer");
    EXPECT_EQ(screen().timerMinutes(), 1);
    EXPECT_EQ(app.engine().service<platform::Preferences>()->getNumber("app", "practiceTimerMinutes"), 1);
    tap("play");
    app.advance(20'000);
    // 20 of the 60 seconds are used up, leaving 40. The tolerance of 300 ms allows for the timer
    // not being read at the exact moment of the tap.
    tap("pause");
    EXPECT_NEAR(screen().timerLeftMs(), 40'000, 300);
    app.advance(30'000);
    EXPECT_NEAR(screen().timerLeftMs(), 40'000, 300) << "paused with the playing";
    tap("play");
    app.clearSounds();
    // One second more than the time left, enough for the timer to run out and the chime to play.
    app.advance(41'000);
    EXPECT_FALSE(screen().player().playing()) << "the time is up";
    // The chime's notes are picked out by their two-character names, which leaves the metronome's
    // longer sound names out of the list.
    std::vector<std::string> last;
    for (const PlayedSound& s : app.sounds())
        if (s.name.size() == 2) last.push_back(s.name);
    EXPECT_EQ(last, (std::vector<std::string>{"C5", "E5", "G5"})) << "the end chime";
    EXPECT_DOUBLE_EQ(screen().timerLeftMs(), 60'000) << "ready for the next minute";
    const std::size_t heard = app.sounds().size();
    // Shows that neither the clicks nor the chime go on after the end.
    app.advance(3000);
    EXPECT_EQ(app.sounds().size(), heard);
}

}  // namespace
