/*
 * Feeds made-up touches, taps and keys into a headless engine and compares the order in which
 * listeners were called with an expected log. A listener's return value steers the path: false
 * passes the event on to the next candidate, true ends the search. The logs are locals that the
 * listeners hold by reference, so they must live as long as events are sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/headless/Harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

// A 100x100 rect centred at (100, 100) whose listener logs "id:phase" and answers handled.
std::shared_ptr<Rect> target(Group& parent, const std::string& id, std::vector<std::string>& log,
                             bool handled = true) {
    // Targets share one centre, so unless a test moves one, they overlap fully and only their
    // order in the tree decides who is asked first.
    auto r = parent.make<Rect>(100, 100);
    r->setId(id);
    r->setPosition(100, 100);
    r->setTouchListener([&log, id, handled](const TouchEvent& e) {
        log.push_back(id + ":" + std::string(e.phaseName()));
        return handled;
    });
    return r;
}

TEST(Input, TouchesGoTopDownToTheFirstListenerThatHandlesThem) {
    Harness h;
    std::vector<std::string> log;
    Group& root = h.engine().stage().root();
    target(root, "bottom", log);
    // Made after "bottom" and before "top", so it lies between them. Its own listener is asked
    // only once its child has declined.
    auto group = root.make<Group>();
    group->setTouchListener([&](const TouchEvent&) {
        log.push_back("group");
        return false;
    });
    target(*group, "middle", log, false);
    auto top = target(root, "top", log, false);
    auto elsewhere = target(root, "elsewhere", log);
    // Top-most of them all, but it now spans 250 to 350 both ways, so the touch at (100, 100)
    // misses it and it must not appear in the log.
    elsewhere->setPosition(300, 300);

    h.touch(TouchPhase::Began, 100, 100);
    // Top first; unhandled, it falls through to the group's child, then the group, then the bottom.
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "middle:began", "group", "bottom:began"}));

    log.clear();
    top->setVisible(false);  // invisible objects are passed over
    h.touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"middle:ended", "group", "bottom:ended"}));

    log.clear();
    top->setHitTestable(true);  // unless they are hit-testable
    h.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(log.front(), "top:began");

    log.clear();
    top->setHitTestable(false);
    top->setVisible(true);
    top->setAlpha(0);          // fully transparent counts as invisible
    group->setVisible(false);  // and an invisible group hides its children from touches
    h.touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"bottom:ended"}));
}

TEST(Input, FocusSendsTheRestOfATouchToOneObject) {
    Harness h;
    std::vector<std::string> log;
    Group& root = h.engine().stage().root();
    auto other = target(root, "other", log);
    other->setPosition(300, 100);
    auto button = root.make<Rect>(100, 100);
    button->setPosition(100, 100);
    // The button owns its listener, so a shared pointer captured there would keep the button alive
    // through itself. The weak one avoids that cycle.
    std::weak_ptr<Rect> weak = button;
    button->setTouchListener([&](const TouchEvent& e) {
        log.push_back("button:" + std::string(e.phaseName()) + "@" + std::to_string(static_cast<int>(e.x)));
        // The focus is tied to this touch's id, so it covers the moves and the end of the same
        // touch and not the next one.
        if (e.phase == TouchPhase::Began) h.engine().stage().setFocus(weak.lock(), e.id);
        return true;
    });

    h.touch(TouchPhase::Began, 100, 100);
    h.touch(TouchPhase::Moved, 300, 100);  // over "other", but the button has the focus
    h.touch(TouchPhase::Ended, 300, 100);
    h.touch(TouchPhase::Began, 300, 100);  // the focus ended with the touch
    EXPECT_EQ(log, (std::vector<std::string>{"button:began@100", "button:moved@300", "button:ended@300",
                                             "other:began"}));
}

TEST(Input, AListenerMayRemoveObjectsDuringDispatch) {
    Harness h;
    std::vector<std::string> log;
    Group& root = h.engine().stage().root();
    auto below = target(root, "below", log, false);
    auto top = root.make<Rect>(100, 100);
    top->setPosition(100, 100);
    top->setTouchListener([&](const TouchEvent&) {
        // The parent's reference and the test's own are both given up while the touch is still
        // being handed down. The dispatch must cope with that and must not call the removed
        // object's listener, hence the empty log.
        below->removeSelf();
        below.reset();  // the object below dies before its turn
        return false;
    });
    h.touch(TouchPhase::Began, 100, 100);
    EXPECT_TRUE(log.empty());
}

TEST(Input, TapsCountQuickRepeatsAndIgnoreDrags) {
    Harness h;
    std::vector<int> taps;
    // The rect covers 0 to 200 both ways, so the drag to x = 160 and the long press at (50, 50)
    // stay inside it. They are refused for their movement and duration, not for missing the
    // target.
    auto r = h.engine().stage().root().make<Rect>(200, 200);
    r->setPosition(100, 100);
    r->setTapListener([&](const TapEvent& e) {
        taps.push_back(e.numTaps);
        return true;
    });

    h.tapAt(100, 100, 2);  // a double tap
    EXPECT_EQ(taps, (std::vector<int>{1, 2}));

    // The pause ends the run of quick taps, so the next one reports 1 instead of 3.
    h.advance(1000);
    h.tapAt(100, 100);           // long after: a new count
    h.drag(100, 100, 160, 100);  // a drag is no tap
    h.touch(TouchPhase::Began, 50, 50);
    h.advance(Stage::TAP_MAX_MS + 100);  // held too long
    h.touch(TouchPhase::Ended, 50, 50);
    EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
}

TEST(Input, KeyListenersAreAskedNewestFirstUntilOneHandles) {
    Harness h;
    std::vector<std::string> log;
    auto& e = h.engine();
    e.addKeyListener([&](const KeyEvent& k) {
        log.push_back("old " + k.keyName + " " + std::string(k.phaseName()));
        return true;
    });
    const auto newer = e.addKeyListener([&](const KeyEvent& k) {
        log.push_back("new " + k.keyName);
        return k.keyName == "back";
    });
    // One press is a down and an up, so "new back" is logged twice. The newer listener handles
    // both, and the older one hears nothing of them.
    h.pressKey("back");
    h.key("volumeUp", KeyPhase::Down);
    // The newer listener declined the down event, so both were asked; from here on only the older
    // one is left for the up event.
    e.removeKeyListener(newer);
    h.key("volumeUp", KeyPhase::Up);
    EXPECT_EQ(log, (std::vector<std::string>{"new back", "new back", "new volumeUp", "old volumeUp down",
                                             "old volumeUp up"}));
}

}  // namespace
