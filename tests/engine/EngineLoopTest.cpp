/*
 * Drives the engine through the headless harness, whose clock moves only when a test advances it,
 * so frame counts and firing times can be stated exactly. The tests cover frame listeners, pollers
 * and timers, the single current engine, and the search for objects by id across scenes and
 * overlays.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Display.h"
#include "platform/ObjectFinder.h"
#include "platform/headless/Harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

TEST(EngineLoop, FramesEverySixtiethWithListenersAddedAndRemovedAnyTime) {
    Harness h;
    auto& e = h.engine();
    std::vector<double> times;
    int second = 0;
    Engine::ListenerId secondId = 0;
    Engine::ListenerId first = 0;
    first = e.addFrameListener([&](double now) {
        times.push_back(now);
        // A listener added while the frame is being delivered must wait for the following frame;
        // otherwise the count below would be 60.
        if (times.size() == 2)
            secondId = e.addFrameListener([&](double) { ++second; });  // from the next frame
        if (times.size() == 4) e.removeFrameListener(first);           // itself
    });
    // Both ends of the second get a frame, 61 in all. The first listener stops at four because it
    // removes itself during its own call.
    h.advance(1000);
    ASSERT_EQ(times.size(), 4u);
    EXPECT_DOUBLE_EQ(times[1] - times[0], 1000.0 / 60);
    EXPECT_EQ(second, 59);  // frames 3 to 61 of the second (0 to 1000 ms inclusive)
    EXPECT_TRUE(e.removeFrameListener(secondId));
    // The return value tells whether the id was still registered, so a second removal gives false.
    EXPECT_FALSE(e.removeFrameListener(secondId));
}

TEST(EngineLoop, VirtualTimeWaitsForBusyPollers) {
    Harness h;
    // The poller answers true for calls 1 to 3 and false from the fourth on, hence the minimum of
    // 4 below.
    int polls = 0;
    // Busy for its first three polls, as a request in flight would be.
    h.engine().addPoller([&] { return ++polls <= 3; });
    // A value no timer could report, so a timer that never fired would fail the check.
    double firedAt = -1;
    h.engine().timers().after(10, [&] { firedAt = h.now(); });
    h.advance(20);
    EXPECT_GE(polls, 4);
    // Waiting for the poller takes no virtual time: the timer fires at exactly 10 ms, not late by
    // the busy rounds.
    EXPECT_DOUBLE_EQ(firedAt, 10);
}

TEST(EngineLoop, OnlyOneEngineAtATimeAndTheAccessorFindsIt) {
    Harness h;
    EXPECT_EQ(Engine::current(), &h.engine());
    EXPECT_EQ(&engine(), &h.engine());
    // The harness already holds the one engine allowed, so constructing another throws.
    EXPECT_THROW(Engine second, std::logic_error);
}

TEST(Finder, FindsTheTopMostShownObjectOverlayFirst) {
    Harness h;
    auto& m = h.engine().scenes();
    // Both scenes are built alike and use the same id, so only the parent of a found object tells
    // which scene it came from.
    for (const char* name : {"scenes.main", "scenes.pop"}) {
        m.registerScene(name, [] {
            auto s = std::make_unique<Scene>();
            s->onCreate = [](Scene& scene, const SceneEvent&) {
                auto low = scene.view().make<Rect>(10, 10);
                low->setId("item");
                auto high = scene.view().make<Rect>(10, 10);
                high->setId("item");
                high->setPosition(5, 5);
                auto hidden = scene.view().make<Rect>(10, 10);
                hidden->setId("item");
                hidden->setVisible(false);
            };
            return s;
        });
    }
    m.gotoScene("scenes.main");
    auto inScene = h.find("item");
    ASSERT_NE(inScene, nullptr);
    // The low rect lies at x 0 and the hidden one, though added last, is skipped, so 5 identifies
    // the high one.
    EXPECT_DOUBLE_EQ(inScene->x(), 5);  // drawn last among the shown ones
    EXPECT_EQ(inScene->parent(), &m.findScene("scenes.main")->view());
    m.showOverlay("scenes.pop");
    // The scene below is still there with its own items, but the overlay is searched first.
    EXPECT_EQ(h.find("item")->parent(), &m.findScene("scenes.pop")->view());
    EXPECT_EQ(h.find("nothing"), nullptr);
    // A tap on an id that is not found reports false instead of failing the test by itself.
    EXPECT_FALSE(h.tap("nothing"));
    EXPECT_NE(findAnyObject(h.engine(), "item"), nullptr);
}

}  // namespace
