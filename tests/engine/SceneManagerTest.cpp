#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Host.h"
#include "platform/headless/Harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

// Registers scenes that log "name create", "name show will" ... and count how often they were made.
struct SceneLog {
    std::vector<std::string> events;
    std::map<std::string, int> made;

    void add(SceneManager& m, const std::string& name) {
        // The factory runs when the scene is first needed, not at registration, and counting here
        // shows whether it is made again. The callbacks keep a pointer to this log, so it must
        // stay in place while scenes can still run.
        m.registerScene(name, [this, name] {
            ++made[name];
            auto s = std::make_unique<Scene>();
            s->onCreate = [this, name](Scene& scene, const SceneEvent& e) {
                events.push_back(name + " create");
                // Something to tap in every scene.
                auto r = scene.view().make<Rect>(100, 100);
                r->setId("button");
                r->setPosition(50, 50);
                r->setTouchListener([this, name](const TouchEvent& t) {
                    events.push_back(name + " touched " + std::string(t.phaseName()));
                    return true;
                });
                // Null when no string was passed, so the entry appears only for scenes opened with
                // parameters.
                if (const auto* p = e.paramsAs<std::string>()) events.push_back(name + " params " + *p);
            };
            s->onShow = [this, name](Scene&, const SceneEvent& e) {
                events.push_back(name + " show " + std::string(e.phaseName()));
            };
            s->onHide = [this, name](Scene&, const SceneEvent& e) {
                events.push_back(name + " hide " + std::string(e.phaseName()));
            };
            return s;
        });
    }
    // Emptying the list makes the next call see only what happened since; an empty expectation
    // therefore means that nothing happened in between.
    void expect(const std::vector<std::string>& expected) {
        EXPECT_EQ(events, expected);
        events.clear();
    }
};

TEST(Scenes, CreatedOnceAndSwitchedWithWillAndDidAroundTheEffect) {
    Harness h;
    SceneLog log;
    auto& m = h.engine().scenes();
    log.add(m, "scenes.a");
    log.add(m, "scenes.b");

    EXPECT_TRUE(m.gotoScene("scenes.a", {.params = std::string("first")}));
    log.expect({"scenes.a create", "scenes.a params first", "scenes.a show will", "scenes.a show did"});
    EXPECT_EQ(m.currentSceneName(), "scenes.a");

    m.gotoScene("scenes.b", {.effect = SceneEffect::CrossFade, .time = 300});
    log.expect({"scenes.b create", "scenes.a hide will", "scenes.b show will"});
    EXPECT_TRUE(m.isTransitioning());
    // Halfway through 300 ms both views should be near half alpha; the limits 0.3 and 0.7 leave
    // room for easing and frame steps. The next 200 ms carry the clock past the end.
    h.advance(150);
    EXPECT_GT(m.findScene("scenes.b")->view().alpha(), 0.3);  // both views fade at once
    EXPECT_LT(m.findScene("scenes.a")->view().alpha(), 0.7);
    h.advance(200);
    log.expect({"scenes.a hide did", "scenes.b show did"});
    EXPECT_FALSE(m.isTransitioning());
    EXPECT_FALSE(m.findScene("scenes.a")->view().isVisible());

    m.gotoScene("scenes.a", {.effect = SceneEffect::Fade, .time = 200});
    h.advance(150);  // fade: the old view goes out first, then the new one comes in
    EXPECT_FALSE(m.findScene("scenes.b")->view().isVisible() && m.findScene("scenes.b")->view().alpha() > 0);
    h.advance(100);
    log.expect({"scenes.b hide will", "scenes.a show will", "scenes.b hide did", "scenes.a show did"});
    // Scene "a" was shown twice but made once: a scene that is left is hidden and kept, not
    // destroyed.
    EXPECT_EQ(log.made["scenes.a"], 1);
    EXPECT_EQ(log.made["scenes.b"], 1);

    // Both refusals return false and, as the empty log shows, leave the current scene without any
    // hide or show event.
    EXPECT_FALSE(m.gotoScene("scenes.a"));  // already there
    EXPECT_FALSE(m.gotoScene("scenes.missing"));
    log.expect({});
}

TEST(Scenes, InputIsHeldDuringATransitionAndASwitchAskedMeanwhileRunsAfterIt) {
    Harness h;
    SceneLog log;
    auto& m = h.engine().scenes();
    for (const char* n : {"scenes.a", "scenes.b", "scenes.c"}) log.add(m, n);
    m.gotoScene("scenes.a");
    h.touch(TouchPhase::Began, 50, 50);
    log.expect({"scenes.a create", "scenes.a show will", "scenes.a show did", "scenes.a touched began"});

    m.gotoScene("scenes.b", {.effect = SceneEffect::CrossFade, .time = 100});
    m.gotoScene("scenes.c");  // waits for the running transition
    h.tapAt(50, 50);          // dropped while the transition runs
    // 120 ms ends the 100 ms fade. The waiting switch has no effect of its own, so it starts and
    // completes in the same stretch, which puts all its events behind the "did" events of the
    // first.
    h.advance(120);
    log.expect({"scenes.b create", "scenes.a hide will", "scenes.b show will", "scenes.a hide did",
                "scenes.b show did", "scenes.c create", "scenes.b hide will", "scenes.c show will",
                "scenes.b hide did", "scenes.c show did"});
    EXPECT_EQ(m.currentSceneName(), "scenes.c");
    // Input works again after the transition. The earlier tap left no entry, so it was thrown away
    // and not delivered late.
    h.tapAt(50, 50);
    log.expect({"scenes.c touched began", "scenes.c touched ended"});
}

TEST(Scenes, ModalOverlayShowsOverTheSceneAndSwallowsTouchesOutsideIt) {
    Harness h;
    SceneLog log;
    auto& m = h.engine().scenes();
    log.add(m, "scenes.a");
    log.add(m, "scenes.overlay");
    m.gotoScene("scenes.a");
    log.events.clear();

    m.showOverlay("scenes.overlay", {.effect = SceneEffect::Fade, .time = 100, .params = std::string("p")});
    log.expect({"scenes.overlay create", "scenes.overlay params p", "scenes.overlay show will"});
    h.advance(120);
    log.expect({"scenes.overlay show did"});
    EXPECT_EQ(m.overlay(), m.findScene("scenes.overlay"));

    h.tapAt(50, 50);    // the overlay's own button lies on top
    h.tapAt(300, 300);  // outside it: swallowed, the scene below sees nothing
    log.expect({"scenes.overlay touched began", "scenes.overlay touched ended"});
    // The overlay's button moves out of reach and the scene's own button lies bare at (50, 50).
    // The tap still must not reach it, because an open overlay blocks the scene by being modal,
    // not by covering it.
    m.findScene("scenes.overlay")->view().setX(500);  // uncover the scene's button
    h.tapAt(50, 50);
    log.expect({});

    // The overlay remains in place until the fade ends: "will" comes at once, and "did" after the
    // 100 ms.
    m.hideOverlay(SceneEffect::Fade, 100);
    log.expect({"scenes.overlay hide will"});
    h.advance(120);
    log.expect({"scenes.overlay hide did"});
    EXPECT_EQ(m.overlay(), nullptr);
    h.tapAt(50, 50);
    log.expect({"scenes.a touched began", "scenes.a touched ended"});

    // A switch hides a shown overlay first; showing it again does not create it again.
    m.showOverlay("scenes.overlay");
    log.add(m, "scenes.b");
    // Drops the events of showing the overlay, so that only those of the switch are compared.
    log.events.clear();
    m.gotoScene("scenes.b");
    log.expect({"scenes.overlay hide will", "scenes.overlay hide did", "scenes.b create",
                "scenes.a hide will", "scenes.b show will", "scenes.a hide did", "scenes.b show did"});
    EXPECT_EQ(log.made["scenes.overlay"], 1);
}

// While the screens' files are on their way (a page's later download), a screen not made yet waits
// and opens on the first frame after they are there; the first screen and screens already made do
// not wait, and touches still reach the shown screen meanwhile.
TEST(Scenes, AScreenWhoseFilesAreOnTheirWayWaitsUntilTheyArrive) {
    struct Arriving {
        Arriving() { setHostScreensArrivingForTesting(true); }
        ~Arriving() { setHostScreensArrivingForTesting(false); }
    } arriving;
    Harness h;
    SceneLog log;
    auto& m = h.engine().scenes();
    for (const char* n : {"scenes.a", "scenes.b", "scenes.c", "scenes.overlay"}) log.add(m, n);
    EXPECT_TRUE(m.gotoScene("scenes.a"));
    log.expect({"scenes.a create", "scenes.a show will", "scenes.a show did"});

    EXPECT_TRUE(m.gotoScene("scenes.b"));
    EXPECT_TRUE(m.gotoScene("scenes.c"));  // the last asked for is the one that waits
    EXPECT_EQ(m.waitingSceneName(), "scenes.c");
    h.advance(500);
    h.tapAt(50, 50);
    log.expect({"scenes.a touched began", "scenes.a touched ended"});
    EXPECT_EQ(m.currentSceneName(), "scenes.a");
    EXPECT_FALSE(m.gotoScene("scenes.a"));  // back to the shown screen: nothing waits any more
    EXPECT_EQ(m.waitingSceneName(), "");

    // An overlay waits too, and hiding it drops it.
    EXPECT_TRUE(m.showOverlay("scenes.overlay"));
    EXPECT_EQ(m.waitingSceneName(), "scenes.overlay");
    m.hideOverlay();
    EXPECT_EQ(m.waitingSceneName(), "");

    m.gotoScene("scenes.b");
    h.advance(100);
    log.expect({});
    setHostScreensArrivingForTesting(false);
    h.advance(20);
    log.expect({"scenes.b create", "scenes.a hide will", "scenes.b show will", "scenes.a hide did",
                "scenes.b show did"});
    EXPECT_EQ(m.waitingSceneName(), "");

    // A screen made before opens at once; the overlay asked for after the switch shows over it.
    setHostScreensArrivingForTesting(true);
    EXPECT_TRUE(m.gotoScene("scenes.a"));
    EXPECT_EQ(m.currentSceneName(), "scenes.a");
    m.showOverlay("scenes.overlay");
    log.events.clear();
    setHostScreensArrivingForTesting(false);
    h.advance(20);
    log.expect({"scenes.overlay create", "scenes.overlay show will", "scenes.overlay show did"});
    EXPECT_EQ(m.overlay(), m.findScene("scenes.overlay"));
    EXPECT_EQ(log.made["scenes.c"], 0);
}

}  // namespace
