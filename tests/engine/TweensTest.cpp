/*
 * Animates rectangles on the Harness virtual clock and reads their properties back at chosen
 * moments. Each test starts tweens with to(), moves time on with h.advance, and checks values,
 * completion callbacks or the number still running. Values in mid-flight are checked with a
 * tolerance or a range because they change in frame steps, while final values must be exact. The
 * handle returned by to() is what cancel() takes.
 */
#include <gtest/gtest.h>

#include "platform/Shapes.h"
#include "platform/headless/Harness.h"

using platform::Rect;
using platform::testing::Harness;

namespace {

// Length of one frame in milliseconds at 60 frames per second, about 16.67.
constexpr double FRAME = 1000.0 / 60;

TEST(Tweens, MoveLinearlyAndCompleteWithTheFinalValues) {
    Harness h;
    auto r = h.engine().stage().root().make<Rect>(10, 10);
    int completed = 0;
    double alphaAtEnd = -1;
    h.engine().tweens().to(r, {.time = 300, .alpha = 0.0, .x = 300.0, .onComplete = [&] {
                                   ++completed;
                                   // Read inside the callback to show that the final values are
                                   // set before onComplete runs.
                                   alphaAtEnd = r->alpha();
                               }});
    h.advance(150);
    // x moves 300 units in 300 ms, so one frame is worth about 16.67 units. For alpha the same
    // frame is worth about 0.056.
    EXPECT_NEAR(r->x(), 150, 300 * FRAME / 300);  // within one frame of the middle
    EXPECT_NEAR(r->alpha(), 0.5, FRAME / 300);
    h.advance(200);
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(alphaAtEnd, 0);
    EXPECT_DOUBLE_EQ(r->x(), 300);
    EXPECT_EQ(h.engine().tweens().runningCount(), 0u);
}

TEST(Tweens, DelayTakesStartValuesWhenTheTweenStarts) {
    Harness h;
    auto r = h.engine().stage().root().make<Rect>(10, 10);
    h.engine().tweens().to(r, {.time = 100, .delay = 100, .y = 100.0});
    h.advance(50);
    r->setY(50);  // moved during the delay: the tween starts from here
    // This makes 90 ms, still inside the 100 ms delay, so the tween must not have touched y yet.
    h.advance(40);
    EXPECT_DOUBLE_EQ(r->y(), 50);
    h.advance(150);
    EXPECT_DOUBLE_EQ(r->y(), 100);
}

TEST(Tweens, SeveralOnOneObjectRunTogetherAndCancelStopsOneWhereItIs) {
    Harness h;
    auto r = h.engine().stage().root().make<Rect>(10, 10);
    bool scaleDone = false, xDone = false;
    // The two tweens share a target but not a property, and starting the second must not replace
    // the first.
    h.engine().tweens().to(
        r, {.time = 200, .xScale = 2.0, .yScale = 3.0, .onComplete = [&] { scaleDone = true; }});
    const auto xTween =
        h.engine().tweens().to(r, {.time = 200, .x = 100.0, .onComplete = [&] { xDone = true; }});
    h.advance(100);
    EXPECT_TRUE(h.engine().tweens().cancel(xTween));
    // Compared again 200 ms later: a cancelled tween neither jumps to its end value nor returns to
    // its start.
    const double xWhenCancelled = r->x();
    h.advance(200);
    EXPECT_TRUE(scaleDone);
    EXPECT_FALSE(xDone);
    EXPECT_DOUBLE_EQ(r->xScale(), 2);
    EXPECT_DOUBLE_EQ(r->yScale(), 3);
    EXPECT_DOUBLE_EQ(r->x(), xWhenCancelled);
    EXPECT_GT(xWhenCancelled, 0);
    EXPECT_LT(xWhenCancelled, 100);
}

TEST(Tweens, ADeadTargetEndsItsTweenSilently) {
    Harness h;
    auto r = h.engine().stage().root().make<Rect>(10, 10);
    bool completed = false;
    h.engine().tweens().to(r, {.time = 100, .alpha = 0.0, .onComplete = [&] { completed = true; }});
    // Both owners let go here. The tween must not keep its target alive, or it would run to the
    // end and call onComplete.
    r->removeSelf();
    r.reset();  // the group was the last owner
    h.advance(200);
    EXPECT_FALSE(completed);
    EXPECT_EQ(h.engine().tweens().runningCount(), 0u);
}

TEST(Tweens, CompletionMayStartAndCancelTweens) {
    Harness h;
    auto r = h.engine().stage().root().make<Rect>(10, 10);
    // Long enough to be still running when the 50 ms tween completes and cancels it.
    platform::TweenHandle other = h.engine().tweens().to(r, {.time = 1000, .y = 500.0});
    int chained = 0;
    h.engine().tweens().to(r, {.time = 50, .x = 10.0, .onComplete = [&] {
                                   // The callback removes one tween and adds another while the
                                   // engine is handling a completion, so the tween list must
                                   // tolerate changes at that moment.
                                   h.engine().tweens().cancel(other);
                                   h.engine().tweens().to(
                                       r, {.time = 50, .x = 20.0, .onComplete = [&] { ++chained; }});
                               }});
    h.advance(200);
    EXPECT_EQ(chained, 1);
    EXPECT_DOUBLE_EQ(r->x(), 20);
    EXPECT_LT(r->y(), 500);
}

}  // namespace
