// The strumming patterns screen with the metronome on the virtual clock and the sounds recorded:
// which slots strum, in which direction and order, the arrows and their pulse, the sound and click
// toggles, picking while playing and a tempo change in the middle of a tick.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "TimingScreens.h"
#include "data/settings.h"
#include "scenes/strummingPatterns.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_pickerFooter.h"

using namespace timing_test;

namespace {

// Plays patterns on a clock that moves only when a test advances it, and compares the recorded
// notes and clicks with the times worked out from the tempo. Play gives four clicks of count-in,
// so slot 1 falls on tick 5 and tick n lies at (n - 1) * TICK_MS after the tap. The fixture's
// helpers pick a pattern, play a number of slots, turn the notes back into pattern text and sample
// an arrow's pulse. Many waits end just before or just after a tick, so changing one can move a
// check to the other side of it.
constexpr double TICK_MS = 60000.0 / 90;  // the screen starts at 90 bpm
// The strings in the order a down strum sounds them; UP is the same list reversed. A strum matches
// only if all four notes come in exactly this order.
const std::vector<std::string> DOWN = {"G4", "C4", "E4", "A4"};
const std::vector<std::string> UP = {"A4", "E4", "C4", "G4"};

class StrummingPatterns : public ::testing::Test {
protected:
    // Preferences go in with the app's options because they have to be set before it starts; the
    // derived fixtures use this to choose their layout.
    explicit StrummingPatterns(std::vector<std::pair<std::string, platform::Json>> preferences = {})
        : app({.preferences = withHelpOff(std::move(preferences))}) {}
    // Static because it runs while app is still being constructed, and so it can't depend on the
    // fixture's members.
    static std::vector<std::pair<std::string, platform::Json>> withHelpOff(
        std::vector<std::pair<std::string, platform::Json>> p) {
        p.emplace_back("optionAlwaysShowHelp", false);
        return p;
    }
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openTool("strumming_lt", "scenes.strummingPatterns"));
        // Drops what was recorded on the way through the menus, so a test begins with no sounds.
        app.clearSounds();
    }
    StrummingPatternsScene& screen() {
        return sceneOf<StrummingPatternsScene>(app, "scenes.strummingPatterns");
    }
    bool shown(std::string_view id) { return app.harness().find(id) != nullptr; }

    // The pattern number is also the wheel's row. Each wait outlasts the footer's slide, so the
    // next tap meets a panel at rest. Picking while playing stops the playing.
    void pick(int pattern) {
        ASSERT_TRUE(app.harness().tap("pickerOpen"));
        app.advance(PickerFooter::SLIDE_MS + 50);
        screen().picker().wheel->selectRow(1, pattern);
        ASSERT_TRUE(app.harness().tap("pickerClose"));
        app.advance(PickerFooter::SLIDE_MS + 100);
    }
    // What each tick from tick 5 on strummed: "D", "U", "-" (nothing) or "?" (anything else),
    // each note checked to come 16 ms after the one before.
    std::string slotsByTick(double start, int ticks) {
        // False asks for the strummed notes, true for the clicks; times are relative to start.
        const std::vector<Heard> notes = heard(app, start, false);
        std::string result;
        for (int tick = 5; tick < 5 + ticks; ++tick) {
            // Tick 5 gives 4 * 666.7 = 2667 ms, the end of the count-in.
            const double at = (tick - 1) * TICK_MS;
            std::vector<std::string> sounded;
            for (const Heard& note : notes) {
                if (note.timeMs < at - 0.5 || note.timeMs > at + 100) continue;
                // The count of notes already found gives the expected offset: 0, 16, 32, then 48
                // ms. The notes must therefore arrive in time order.
                EXPECT_NEAR(note.timeMs, at + 16.0 * static_cast<double>(sounded.size()), 0.5)
                    << "tick " << tick;
                sounded.push_back(note.name);
            }
            // A strum with a note missing, extra or out of order becomes '?', so it can't pass for
            // a rest or a full strum.
            result += sounded.empty() ? '-' : sounded == DOWN ? 'D' : sounded == UP ? 'U' : '?';
        }
        return result;
    }
    // The largest arrow scale and highlight opacity of a slot over the next few frames.
    std::pair<double, double> peakOfPulse(int slot) {
        // The two maxima may come from different frames. Call it just before the slot's tick, and
        // not for a rest, which has no arrow. It moves the clock on by six frames, which later
        // waits have to allow for.
        double scale = 0, alpha = 0;
        for (int frame = 0; frame < 6; ++frame) {
            app.harness().advanceFrames(1);
            scale = std::max(scale, screen().arrows().slot(slot).arrow->xScale());
            alpha = std::max(alpha, screen().arrows().slot(slot).highlight->alpha());
        }
        return {scale, alpha};
    }
    // Plays from the count-in through the given number of slots.
    double playSlots(int slots) {
        const double start = app.harness().now();
        EXPECT_TRUE(app.harness().tap("play"));
        // The last slot is tick 4 + slots, which starts at (3 + slots) ticks; the 200 ms more let
        // its strum finish. With 0 slots this stops 200 ms after the fourth count-in click. The
        // metronome is left running.
        app.advance((3 + slots) * TICK_MS + 200);
        return start;
    }

    ScreensApp app;
};

class LeftHandedStrumming : public StrummingPatterns {
protected:
    LeftHandedStrumming() : StrummingPatterns({{"optionLeftHandMode", true}}) {}
};

class LargeStrumming : public StrummingPatterns {
protected:
    LargeStrumming() : StrummingPatterns({{"optionLargeStrum", true}}) {}
};

}  // namespace

TEST_F(StrummingPatterns, EachTickAfterTheCountInPlaysTheNextSlot) {
    struct Case {
        int pattern;
        const char* twoLoops;  // slots 1 to 8 twice
    };
    // The cases cover long rests, a pattern that begins with a rest, and mixed directions. Sixteen
    // slots take each of them past slot 8 and back to slot 1.
    for (const Case& c :
         {Case{17, "D---D---D---D---"}, Case{14, "-U-U-U-U-U-U-U-U"}, Case{28, "-UD-D-DU-UD-D-DU"}}) {
        pick(c.pattern);
        EXPECT_EQ(screen().header().getState().titleObject->text(), strumPatternLabel(c.pattern));
        app.clearSounds();
        const double start = playSlots(16);
        EXPECT_EQ(slotsByTick(start, 16), c.twoLoops) << "pattern " << c.pattern;
        // Four count-in clicks and sixteen for the slots; the playing was measured 200 ms after
        // tick 20, well before tick 21.
        EXPECT_EQ(heard(app, start, true).size(), 20u) << "every tick clicks, the count-in included";
        ASSERT_TRUE(app.harness().tap("pause"));
    }
    EXPECT_EQ(strumPatternLabel(1), "D  -  D  -  D  -  D  -");
}

TEST_F(StrummingPatterns, ThePatternIsOneRowOfArrowsWithRestsLeftEmpty) {
    pick(17);
    std::vector<double> columns;
    for (int s = 1; s <= 8; ++s) {
        const auto& parts = screen().arrows().slot(s);
        // A rest has no arrow object at all, so its parts can't be read.
        if (!parts.arrow) continue;
        columns.push_back(parts.arrow->x());
        EXPECT_EQ(parts.arrow->y(), StrumArrows::ROW_DROP * layout::DISPLAY_SCALE);
        EXPECT_NEAR(parts.shadow->y() - parts.arrow->y(), StrumArrows::SHADOW_DROP * layout::DISPLAY_SCALE,
                    1e-9);
        EXPECT_EQ(parts.highlight->alpha(), 0);
    }
    // Pattern 17 strums on slots 1 and 5 only. The arrows keep the columns of those slots instead
    // of closing up.
    EXPECT_EQ(columns, (std::vector<double>{BUTTONX(1, 8), BUTTONX(5, 8)}));

    // A pulse swells the arrow, lights the highlight, and both settle back.
    const double ds = layout::DISPLAY_SCALE;
    playSlots(0);
    // playSlots(0) stops at 3 ticks + 200 ms, so this wait ends 1 ms before slot 1 and the sampled
    // frames catch the pulse from its beginning.
    app.advance(TICK_MS - 201);  // just before slot 1
    const auto [scale, alpha] = peakOfPulse(1);
    // Only as far as there is room for (StrumArrowsPeakTest): in the narrow columns, in length.
    EXPECT_NEAR(scale, screen().arrows().peakScale(1).x, 1e-9);
    EXPECT_GT(screen().arrows().peakScale(1).y, StrumArrows::DOWN_REST * ds);
    EXPECT_EQ(alpha, 1);
    app.advance(StrumArrows::SETTLE_MS + 20);
    const auto& first = screen().arrows().slot(1);
    EXPECT_NEAR(first.arrow->xScale(), StrumArrows::DOWN_REST * ds, 1e-9);
    EXPECT_EQ(first.highlight->alpha(), 0);
}

// With the large option the eight slots stand in two rows of four columns, so slot 5 is under slot
// 1 and slot 7 under slot 3.
TEST_F(LargeStrumming, TwoRowsOfFourAndLargerPeaks) {
    const double ds = layout::DISPLAY_SCALE;
    // Pattern 1 rests on every second slot: arrows on slots 1, 3 (first row) and 5, 7 (second row).
    for (const auto& [s, x, y] :
         {std::tuple{1, 1, 0.0}, std::tuple{3, 3, 0.0}, std::tuple{5, 1, 120.0}, std::tuple{7, 3, 120.0}}) {
        const auto& parts = screen().arrows().slot(s);
        ASSERT_NE(parts.arrow, nullptr) << s;
        EXPECT_EQ(parts.arrow->x(), BUTTONX(x, 4)) << s;
        EXPECT_EQ(parts.arrow->y(), y * ds) << s;
    }
    playSlots(0);
    app.advance(TICK_MS - 201);
    EXPECT_NEAR(peakOfPulse(1).first, screen().arrows().peakScale(1).x, 1e-9);
    EXPECT_GT(screen().arrows().peakScale(1).x, StrumArrows::DOWN_REST * ds);
}

TEST_F(StrummingPatterns, DownAndUpStrumTheStringsInOppositeOrders) {
    pick(3);  // D U D U ...
    const double start = playSlots(2);
    EXPECT_EQ(slotsByTick(start, 2), "DU") << "down G C E A, up A E C G, 16 ms apart";
}

TEST_F(LeftHandedStrumming, TheMirroredBoardStrumsFromTheOtherSide) {
    pick(3);
    const double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    // One millisecond into the strum only its first string has been plucked, as the next follows
    // 16 ms later. That is why column 1 must still be dark.
    app.advance(4 * TICK_MS + 1);  // the first strum down has just begun
    const auto& board = screen().board();
    EXPECT_GT(board.pluckedString(4)->alpha(), 0) << "down begins on column 4, the G string";
    EXPECT_EQ(board.pluckedString(1)->alpha(), 0);
    // Ends about 100 ms after tick 6, when both strums have sounded in full.
    app.advance(TICK_MS + 100);
    EXPECT_EQ(slotsByTick(start, 2), "DU") << "the notes keep their order by string";
}

TEST_F(StrummingPatterns, SoundOffStillMovesStringsAndArrowsAndClicks) {
    ASSERT_TRUE(app.harness().tap("soundToggle"));
    EXPECT_FALSE(screen().strumSoundOn());
    const double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    // Stops 1 ms before slot 1, so that peakOfPulse sees its pulse.
    app.advance(4 * TICK_MS - 1);
    EXPECT_EQ(peakOfPulse(1).second, 1) << "the arrow still pulses";
    EXPECT_GT(screen().board().pluckedString(4)->alpha(), 0) << "the strings still vibrate";
    // With the frames sampled above, the clock is now just past 7 ticks: click 8 has sounded and
    // click 9 has not.
    app.advance(3 * TICK_MS);
    EXPECT_TRUE(heard(app, start, false).empty()) << "no notes";
    EXPECT_EQ(heard(app, start, true).size(), 8u) << "the clicks go on";

    ASSERT_TRUE(app.harness().tap("clickToggle"));
    app.clearSounds();
    app.advance(4 * TICK_MS);
    EXPECT_TRUE(app.sounds().empty()) << "with both off the screen plays silently";
}

TEST_F(StrummingPatterns, APickWhilePlayingStopsAndTheNextPlayCountsInFromSlotOne) {
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(6 * TICK_MS + 100);  // slots 1 to 3 played
    // Slot 3 was the last one played, so slot() names the one that comes next.
    EXPECT_EQ(screen().slot(), 4);
    pick(2);
    EXPECT_FALSE(screen().tempoWidget().active);
    EXPECT_TRUE(shown("play"));
    EXPECT_FALSE(shown("pause"));
    EXPECT_EQ(screen().slot(), 1);
    app.clearSounds();
    // Three tick lengths, long enough for a metronome still running to be heard.
    app.advance(2000);
    EXPECT_TRUE(app.sounds().empty()) << "stopped";

    const double start = playSlots(8);
    const std::vector<Heard> notes = heard(app, start, false);
    ASSERT_FALSE(notes.empty());
    EXPECT_GE(notes.front().timeMs, 4 * TICK_MS - 0.5) << "four clicks of count-in first";
    // Starting at slot 1 again matters here: going on from slot 4 would give the same pattern
    // shifted.
    EXPECT_EQ(slotsByTick(start, 8), "D-D-D-DU");
}

TEST_F(StrummingPatterns, ATempoChangeLeavesTheTickAlreadyScheduled) {
    const double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(TICK_MS / 2);  // between ticks 1 and 2
    // A short hold: the slider comes up and reports once.
    app.harness().touch(platform::TouchPhase::Began, 180, 360);
    app.advance(build::POPUP_TIMER_DELAY + 10);
    app.harness().touch(platform::TouchPhase::Moved, 180, 345);
    app.advance(20);
    app.harness().touch(platform::TouchPhase::Ended, 180, 345);
    ASSERT_EQ(screen().tempo().bpm(), 95);
    // Had the change come after tick 2, the check of that tick's time below would prove nothing.
    ASSERT_LT(app.harness().now() - start, TICK_MS) << "changed before tick 2";
    app.advance(4000);
    const std::vector<Heard> clicks = heard(app, start, true);
    ASSERT_GE(clicks.size(), 5u);
    // Tick 2 still comes 666.7 ms after tick 1; from there on the interval is 60000 / 95 = 631.6
    // ms.
    EXPECT_NEAR(clicks[1].timeMs, TICK_MS, 0.01) << "tick 2 keeps the interval it was scheduled with";
    // Clicks lie on the output's frames (48 a millisecond): an interval is exact to one frame.
    for (std::size_t i = 2; i < clicks.size(); ++i)
        EXPECT_NEAR(clicks[i].timeMs - clicks[i - 1].timeMs, 60000.0 / 95, 1.0 / 48) << "tick " << i + 1;
}

TEST_F(StrummingPatterns, LeavingStopsAndThePatternIsRemembered) {
    pick(9);
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(5000);
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    // Counted after the scene change, so the 3000 ms that follow, over four tick lengths, must add
    // neither a note nor a click.
    const std::size_t heardSoFar = app.sounds().size();
    app.advance(3000);
    EXPECT_EQ(app.sounds().size(), heardSoFar);
    // The choice lives outside the scene, so it can still be read once the tools menu is showing.
    EXPECT_EQ(selection::CURRENT_STRUMMING_TYPE, 9);
}

TEST_F(StrummingPatterns, TheSharedTempoPanelSetsThisScreensTempo) {
    ASSERT_TRUE(app.harness().tap("tempoOpen"));
    ASSERT_TRUE(app.harness().tap("slower"));
    // One tap on slower takes 5 off the starting 90. The scene's tempo and the widget's own number
    // are checked separately because both have to follow the panel.
    EXPECT_EQ(screen().tempo().bpm(), 85);
    EXPECT_EQ(screen().tempoWidget().bpm, 85);
    ASSERT_TRUE(app.harness().tap("tempoDone"));
    EXPECT_EQ(app.harness().find("tempoCard"), nullptr);
}
