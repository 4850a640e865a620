#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/Harness.h"

using platform::testing::Harness;

namespace {

TEST(Timers, RunAtTheirDueTimesInOrderAndEqualTimesInCreationOrder) {
    Harness h;
    std::vector<std::pair<std::string, double>> fired;
    auto& t = h.engine().timers();
    const auto record = [&](std::string name) {
        return [&fired, &h, name] { fired.emplace_back(name, h.now()); };
    };
    t.after(333, record("b"));
    t.after(5, record("a"));
    t.after(333, record("c"));
    t.after(1000, record("d"));
    h.advance(400);
    // Timers fire at exactly their due times, between frame boundaries, not rounded to a frame.
    const std::vector<std::pair<std::string, double>> expected{{"a", 5}, {"b", 333}, {"c", 333}};
    EXPECT_EQ(fired, expected);
    h.advance(600);
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired.back(), (std::pair<std::string, double>{"d", 1000}));
}

TEST(Timers, ZeroDelayRunsOnTheNextFrameNotTheCurrentPass) {
    Harness h;
    h.advance(20);  // between frames: the next one is at 33.3 ms
    double ranAt = -1;
    double innerRanAt = -1;
    h.engine().timers().after(0, [&] {
        ranAt = h.now();
        // Made inside a timer that runs at a frame: waits for the frame after.
        h.engine().timers().after(0, [&] { innerRanAt = h.now(); });
    });
    h.advance(100);
    EXPECT_DOUBLE_EQ(ranAt, 2 * 1000.0 / 60);
    EXPECT_DOUBLE_EQ(innerRanAt, 3 * 1000.0 / 60);
}

TEST(Timers, SoonRunsAtTheNextPassWithoutWaitingForAFrame) {
    Harness h;
    h.advance(20);  // between frames: the next one is at 33.3 ms
    std::vector<std::string> order;
    double chainEnd = -1;
    // A chain of steps, each made inside the one before: all run at once, in order, not a frame apart.
    h.engine().timers().soon([&] {
        order.push_back("first");
        h.engine().timers().soon([&] {
            order.push_back("second");
            chainEnd = h.now();
        });
        order.push_back("first returned");
    });
    h.advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first returned", "second"}));
    EXPECT_DOUBLE_EQ(chainEnd, 20);
}

TEST(Timers, CancelBeforeAndInsideCallbacks) {
    Harness h;
    auto& t = h.engine().timers();
    std::vector<int> fired;
    platform::TimerHandle second;
    const auto first = t.after(10, [&] {
        fired.push_back(1);
        EXPECT_TRUE(t.cancel(second));  // due at the same time, cancelled before it runs
    });
    second = t.after(10, [&] { fired.push_back(2); });
    const auto third = t.after(20, [&] { fired.push_back(3); });
    platform::TimerHandle self;
    self = t.after(30, [&] {
        fired.push_back(4);
        EXPECT_FALSE(t.cancel(self));  // already running: nothing left to cancel
    });
    EXPECT_TRUE(t.cancel(third));
    EXPECT_FALSE(t.cancel(third));
    h.advance(50);
    EXPECT_EQ(fired, (std::vector<int>{1, 4}));
    EXPECT_FALSE(t.isPending(first));
    EXPECT_EQ(t.pendingCount(), 0u);
}

TEST(Timers, GuardedTimerOfADeadObjectIsSkipped) {
    Harness h;
    int runs = 0;
    auto target = std::make_shared<int>(0);
    h.engine().timers().after(
        10, [&] { ++runs; }, target);
    auto kept = std::make_shared<int>(0);
    h.engine().timers().after(
        10, [&] { ++runs; }, kept);
    target.reset();
    h.advance(20);
    EXPECT_EQ(runs, 1);
}

}  // namespace
