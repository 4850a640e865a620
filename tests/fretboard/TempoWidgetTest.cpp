// The metronome: tick frames, the count-in, beat and frame callbacks, the ticks announced ahead, the
// click and the flash.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "FretboardFixture.h"
#include "classes/tempo/TempoWidget.h"

namespace fretboard_test {
namespace {

// Runs a metronome widget on the test's clock and checks it by the sounds that reach the recorded
// audio and by the callbacks it makes. makeWidget ties a widget to the test stage and audio,
// start() ticks at once, and advanceTo moves time on so that later ticks and fades happen; played
// then holds each sound with its output frame. Sounds add up over a test, so the loops over
// several cases clear played first. TickSchedule, the arithmetic of ideal tick times, is also
// tested alone with plain numbers. The last test joins the widget to a board whose strums are
// queued ahead of their tick.
class TempoWidgetTest : public FretboardFixture {
protected:
    // The options come by value, so a test names just the ones it cares about; stage, audio and
    // click are set here over whatever it passed.
    std::unique_ptr<TempoWidget> makeWidget(TempoWidgetOptions options) {
        options.parent = &harness.engine().stage().root();
        options.audio = &audio;
        options.click = audio.find("progressionBeat");
        return std::make_unique<TempoWidget>(std::move(options));
    }

    // Counts recorded sounds, not ticks as such: a silent tick adds nothing, and a strummed note
    // would count too. It fits tests where the click alone sounds.
    int ticks() const { return static_cast<int>(played.size()); }
};

TEST_F(TempoWidgetTest, TicksFollowTheTempoAndANewTempoFromTheNextTick) {
    auto widget = makeWidget({.bpm = 60, .delay = 1});
    EXPECT_EQ(widget->backgroundLabel().text(), "60");
    widget->start();
    advanceTo(1500);
    // The ticks at 0 and 1000 ms have sounded and the one at 2000 ms is still 500 ms off. The new
    // interval is 60 000 / 95 = 631.58 ms.
    widget->setBPM(95);
    EXPECT_EQ(widget->backgroundLabel().text(), "95");
    EXPECT_EQ(widget->foregroundLabel().text(), "95");
    EXPECT_NEAR(widget->delay, 631.58, 0.01);
    // The ticks after 2000 ms fall near 2631.6 and 3263.2 ms; 3300 ms takes in both and ends
    // before the next one near 3894.7 ms.
    advanceTo(3300);
    // The clicks lie on the output's frames (48 000 a second): the tick at 2000 ms keeps its time
    // and the new interval of 30 315.79 frames counts from it, rounded to the frame only per tick.
    const std::vector<std::int64_t> expected = {0, 48'000, 96'000, 96'000 + 30'316, 96'000 + 60'632};
    ASSERT_EQ(played.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(played[i].frame, expected[i]) << i;
        EXPECT_DOUBLE_EQ(played[i].timeMs, static_cast<double>(expected[i]) / 48.0) << i;
    }
}

TEST_F(TempoWidgetTest, FractionalIntervalsDoNotAddUp) {
    // 7 bpm is 411 428.57 frames a tick: each tick is rounded from the start, never from the last.
    struct Case {
        int bpm;
        int ticks;
    };
    // 180 bpm is an even 16 000 frames a tick, the other two are not whole. At 299 bpm a tick is
    // 9632.107 frames: adding a rounded 9632 each time would bring tick 299 in 32 frames early, at
    // 2 879 968 instead of 2 880 000.
    for (const Case c : {Case{180, 1001}, Case{7, 20}, Case{299, 300}}) {
        played.clear();
        auto widget = makeWidget({.bpm = c.bpm});
        widget->start();
        // The first tick sounds at the start, so n ticks span n - 1 intervals; the extra
        // millisecond lets the last one sound without reaching the next.
        advanceTo(now() + 60000.0 / c.bpm * (c.ticks - 1) + 1);
        ASSERT_EQ(ticks(), c.ticks) << c.bpm;
        // Later cases start when the clock has already moved on, so frames are compared relative
        // to the first click.
        const std::int64_t start = played[0].frame;
        for (int i = 0; i < ticks(); ++i) {
            ASSERT_EQ(played[static_cast<std::size_t>(i)].frame - start,
                      std::llround(i * 2'880'000.0 / c.bpm))
                << c.bpm << " bpm, tick " << i;
        }
        widget->stop();
    }
}

TEST_F(TempoWidgetTest, AStopCancelsTheQueuedClickAndATempoChangeRequeuesIt) {
    // At 60 bpm the tick at 1000 ms is queued by 880 ms; a stop at 950 ms takes it back.
    auto widget = makeWidget({.bpm = 60});
    widget->start();
    advanceTo(950);
    widget->stop();
    advanceTo(3000);
    EXPECT_EQ(ticks(), 1);
    // Started again at 3000 ms; at 3950 ms tick 1 (4000 ms) is queued and keeps its time, while a
    // jump to 300 bpm puts the next ones 200 ms apart from it.
    widget->start();
    advanceTo(3950);
    widget->setBPM(300);
    // The next tick would be at 4600 ms, so exactly two of the 200 ms steps fit in.
    advanceTo(4450);
    EXPECT_EQ(playedTimes(), (std::vector<double>{0, 3000, 4000, 4200, 4400}));
}

TEST_F(TempoWidgetTest, CountInThenBeatBeforeFrame) {
    struct Case {
        const char* name;
        // delay is the number of the tick that brings the first beat, so delay - 1 ticks count in:
        // with 5, ticks 1 to 4 are bare clicks. With 0 no tick gets a callback. From the first
        // beat on, a beat comes every beats ticks and a frame on each tick.
        int beats, delay, ticks;
        std::vector<std::string> expected;  // tick number and callback, in call order
    };
    const Case cases[] = {
        {"beats 4, count-in of 4",
         4,
         5,
         13,
         {"5 beat", "5 frame", "6 frame", "7 frame", "8 frame", "9 beat", "9 frame", "10 frame", "11 frame",
          "12 frame", "13 beat", "13 frame"}},
        {"every tick a beat, no count-in",
         1,
         1,
         3,
         {"1 beat", "1 frame", "2 beat", "2 frame", "3 beat", "3 frame"}},
        {"beats 3, count-in of 1", 3, 2, 5, {"2 beat", "2 frame", "3 frame", "4 frame", "5 beat", "5 frame"}},
        {"no count-in end", 2, 0, 6, {}},
    };
    for (const Case& c : cases) {
        played.clear();
        std::vector<std::string> calls;
        auto widget = makeWidget({.bpm = 120, .beats = c.beats, .delay = c.delay});
        // ticks() read inside the callback already includes the tick being served, so these
        // numbers also show that the click is sounded before its callbacks run.
        widget->beatCallback = [&] { calls.push_back(std::to_string(ticks()) + " beat"); };
        widget->frameCallback = [&] { calls.push_back(std::to_string(ticks()) + " frame"); };
        const double start = now();
        widget->start();
        advanceTo(start + 500.0 * (c.ticks - 1) + 1);
        EXPECT_EQ(ticks(), c.ticks) << c.name;
        EXPECT_EQ(calls, c.expected) << c.name;
        widget->stop();
    }
}

TEST_F(TempoWidgetTest, ANewFrameCountTakesEffectAtTheNextReload) {
    std::vector<int> beats;
    auto widget =
        makeWidget({.bpm = 120, .beats = 4, .delay = 1, .beatCallback = [&] { beats.push_back(ticks()); }});
    widget->start();
    advanceTo(501);
    // Tick 2 has just passed at 500 ms, in the middle of a group of four. That group runs out
    // first, so the next beat stays at tick 5, and only then do beats come every two ticks, at 7
    // and 9.
    widget->setFrameCount(2);
    advanceTo(500 * 8 + 1);
    EXPECT_EQ(beats, (std::vector<int>{1, 5, 7, 9}));
}

TEST_F(TempoWidgetTest, StartWhileRunningAndStopWhileStoppedChangeNothing) {
    int frames = 0;
    auto widget = makeWidget({.bpm = 60, .delay = 2, .frameCallback = [&] { ++frames; }});
    // A stop before the first start must leave the widget idle and invisible.
    widget->stop();
    EXPECT_FALSE(widget->active);
    EXPECT_DOUBLE_EQ(widget->widget->alpha(), 0);

    widget->start();
    advanceTo(500);
    // A restart here would click at 500 ms and shift what follows; the times 0, 1000 and 2000
    // checked below show that the running chain was left alone.
    widget->start();
    EXPECT_EQ(widget->currentDelay, 1) << "the count-in went on";
    advanceTo(2500);
    EXPECT_EQ(playedTimes(), (std::vector<double>{0, 1000, 2000}));
    // Of the three ticks the first counts in, so two reach the frame callback.
    EXPECT_EQ(frames, 2);

    widget->stop();
    EXPECT_FALSE(widget->isTickPending());
    EXPECT_DOUBLE_EQ(widget->widget->alpha(), 0);
    advanceTo(5000);
    EXPECT_EQ(ticks(), 3);

    // Starting again counts in again.
    widget->start();
    EXPECT_EQ(frames, 2);
    advanceTo(6001);
    EXPECT_EQ(frames, 3);
}

TEST_F(TempoWidgetTest, TheClickCanBeSilencedWithoutTouchingTheBeat) {
    int frames = 0;
    auto widget = makeWidget({.bpm = 60, .delay = 1, .frameCallback = [&] { ++frames; }});
    // With delay 1 the first tick already carries a frame, and it runs inside start(), before the
    // clock moves.
    widget->start(true);
    EXPECT_EQ(ticks(), 0) << "a silent first tick";
    EXPECT_EQ(frames, 1);
    // The silent start and this switch are separate. Were they one, the toggle would turn the
    // click on and the tick at 1000 ms would be heard.
    widget->toggleClick();
    advanceTo(1001);
    EXPECT_EQ(ticks(), 0);
    EXPECT_EQ(frames, 2);
    EXPECT_DOUBLE_EQ(widget->foreground->alpha(), 1) << "the flash runs without the click";
    widget->toggleClick();
    advanceTo(2001);
    EXPECT_EQ(ticks(), 1);
    EXPECT_EQ(frames, 3);
}

TEST_F(TempoWidgetTest, EachTickFlashesTheForeground) {
    auto widget = makeWidget({.bpm = 60});
    EXPECT_DOUBLE_EQ(widget->widget->alpha(), 0) << "invisible while stopped";
    widget->start();
    EXPECT_DOUBLE_EQ(widget->widget->alpha(), 1);
    EXPECT_DOUBLE_EQ(widget->foreground->alpha(), 1);
    EXPECT_TRUE(widget->isFading());
    // The flash has to be over well before the next tick at 1000 ms, while the widget itself stays
    // visible.
    advanceTo(300);
    EXPECT_DOUBLE_EQ(widget->foreground->alpha(), 0);
    EXPECT_DOUBLE_EQ(widget->widget->alpha(), 1) << "the dim badge stays between ticks";
    EXPECT_FALSE(widget->isFading());
}

TEST_F(TempoWidgetTest, AFrameCallbackThatStopsTheWidgetEndsTheChain) {
    // Declared before it is filled, because the callback captures the pointer by reference and
    // needs it when a tick comes.
    std::unique_ptr<TempoWidget> widget;
    int frames = 0;
    widget = makeWidget({.bpm = 60, .delay = 2, .frameCallback = [&] {
                             if (++frames == 2) widget->stop();
                         }});
    widget->start();
    advanceTo(2500);
    EXPECT_FALSE(widget->active);
    EXPECT_FALSE(widget->isTickPending());
    EXPECT_DOUBLE_EQ(widget->widget->alpha(), 0) << "no flash after the stop";
    advanceTo(6000);
    // The second frame falls on tick 3 at 2000 ms. Its click has sounded by the time the callback
    // stops the widget, so three sounds remain and no fourth follows.
    EXPECT_EQ(ticks(), 3);
    EXPECT_EQ(frames, 2);
}

TEST_F(TempoWidgetTest, ACallbackMayDestroyTheWidget) {
    std::unique_ptr<TempoWidget> widget;
    // With delay 1 the first beat comes inside start(), so the widget is destroyed while its own
    // start() is still running. After a callback returns, the widget must not touch its members
    // unless it knows that it still exists.
    widget = makeWidget({.bpm = 60, .delay = 1, .beatCallback = [&] { widget.reset(); }});
    widget->start();
    EXPECT_EQ(widget, nullptr);
    advanceTo(3000);
    EXPECT_EQ(ticks(), 1);
}

TEST(TickScheduleTest, LateTimersNeverAccumulate) {
    const double interval = 60000.0 / 180;
    // A fixed seed gives the same delays on each run. Each wake-up is up to one 60 Hz frame, 16.7
    // ms, late.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> lateness(0, 1000.0 / 60);
    TickSchedule schedule;
    double now = 0;
    schedule.start(now, interval);
    double worst = 0;
    for (int tick = 1; tick <= 1000; ++tick) {
        // next() measures the wait from the ideal time, so lateness shortens the following wait.
        // Waiting a full interval each time would add about 8 ms a tick, some 8 seconds over the
        // 1000 ticks.
        const double wait = schedule.next(now, interval);
        now += wait + lateness(random);
        worst = std::max(worst, std::abs(now - tick * interval));
    }
    EXPECT_LE(worst, 1000.0 / 60);
    EXPECT_NEAR(schedule.nextIdealTime(), 1000 * interval, 1e-6);
}

TEST(TickScheduleTest, ANewIntervalStartsFromTheTickThatUsesIt) {
    TickSchedule schedule;
    schedule.start(0, 1000);
    // The ideal tick is at 1000 ms and the call comes 5 ms late, which leaves 995.
    EXPECT_DOUBLE_EQ(schedule.next(5, 1000), 995);
    EXPECT_DOUBLE_EQ(schedule.next(1010, 500), 490) << "ideal 1000 plus the new interval";
    EXPECT_DOUBLE_EQ(schedule.next(1500, 500), 500);
    // A stall of several intervals starts afresh instead of catching up in a burst.
    EXPECT_DOUBLE_EQ(schedule.next(9000, 500), 500);
    EXPECT_DOUBLE_EQ(schedule.nextIdealTime(), 9500);
}

}  // namespace
}  // namespace fretboard_test

namespace fretboard_test {
namespace {

TEST_F(TempoWidgetTest, EachTickIsAnnouncedAheadWithWhatItWillDoAndAStrumQueuedThenSoundsOnItsFrames) {
    // Board and calls are declared before the widget, so they are destroyed after it and outlive
    // the callbacks that refer to them.
    auto board = makeBoard();
    std::vector<std::string> calls;
    std::unique_ptr<TempoWidget> widget;
    widget = makeWidget({.bpm = 120, .beats = 2, .delay = 2, .frameCallback = [&] {
                             calls.push_back("frame @" + std::to_string(std::lround(now())));
                         }});
    // Runs before the tick sounds, and tick.frame is the output frame it will sound on. Queuing
    // the strum for that frame puts it exactly on the click; waiting for frameCallback would leave
    // no lead time.
    widget->aheadCallback = [&](const TickAhead& tick) {
        calls.push_back(std::string(tick.beat ? "beat " : "") + (tick.frame_ ? "strum " : "count-in ") +
                        std::to_string(tick.frame) + " @" + std::to_string(std::lround(now())));
        if (tick.frame_) board->queueStrum(tick.frame, 16, {0, 0, 0, 3}, "D", widget->queueGroup());
    };
    widget->start();
    // The tick at 1500 ms would be announced from 1380 ms on, so the stop at 1100 ms comes before
    // it and no third strum is queued.
    advanceTo(1100);
    widget->stop();
    advanceTo(3000);
    // Each tick is announced at the first frame (16.7 ms apart) that brings it within 120 ms, the
    // first at once; its callbacks run when it sounds.
    EXPECT_EQ(calls, (std::vector<std::string>{"count-in 0 @0", "beat strum 24000 @383", "frame @500",
                                               "strum 48000 @883", "frame @1000"}));
    std::vector<std::string> heard;
    for (const Played& p : played) heard.push_back(p.name + " " + std::to_string(p.frame));
    // Clicks on the ticks; the strum's notes 16 ms (768 frames) apart from them, string 1 to 4; the
    // stop at 1100 ms leaves nothing queued.
    EXPECT_EQ(heard, (std::vector<std::string>{"progressionBeat 0", "progressionBeat 24000", "G4 24000",
                                               "C4 24768", "E4 25536", "C5 26304", "progressionBeat 48000",
                                               "G4 48000", "C4 48768", "E4 49536", "C5 50304"}));
}

}  // namespace
}  // namespace fretboard_test
