/*
 * Sends drags, throws, taps and wheel steps to a scroll view and checks how far its content moves
 * and who keeps the touch. Offsets are zero at the start and negative once scrolled, so content
 * 1000 high in a view 300 high ranges from 0 to -700. A touch first goes to the button in the
 * content. The view takes it over after enough movement along its scroll axis, and the button then
 * sees a cancel. The fixture records the button's phases, so most tests compare that list with the
 * final offset. Simulated time matters, since the speed at release decides whether the content is
 * thrown.
 */
#include "platform/widgets/ScrollView.h"

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "platform/headless/Harness.h"

namespace {

using platform::ScrollView;
using platform::ScrollViewOptions;
using platform::TouchPhase;
using Strings = std::vector<std::string>;

// A 200 x 300 view at (20, 50) over content 1000 units high, with a capturing button near the top.
struct ScrollFixture : ::testing::Test {
    // Declared first, so the engine is destroyed after the view and the button recorder.
    platform::testing::Harness h;
    std::shared_ptr<ScrollView> view;
    std::unique_ptr<widget_tests::PhaseRecorder> button;

    void SetUp() override { build({}); }

    // Replaces the current view with one of the given options but a fixed frame. Tests call it
    // again after SetUp, so the old view is removed first, and the button is made anew with an
    // empty phase list. The button covers content y 50 to 90, which is stage y 100 to 140 before
    // scrolling.
    void build(ScrollViewOptions options) {
        if (view) view->removeSelf();
        options.left = 20;
        options.top = 50;
        options.width = 200;
        options.height = 300;
        view = h.engine().stage().root().insert(ScrollView::create(std::move(options)));
        auto page = view->make<platform::Rect>(200, 1000);
        page->setAnchor(0, 0);
        button = std::make_unique<widget_tests::PhaseRecorder>(view->content(), 50, 50, 100, 40);
    }
    double offsetY() const { return view->contentPosition().y; }
    // Lets 16 ms pass before the move so that successive moves are spread over time, as with a
    // real finger.
    void moveTo(double x, double y) {
        h.advance(16);
        h.touch(TouchPhase::Moved, x, y);
    }
};

TEST_F(ScrollFixture, ButtonKeepsATouchThatMovesOnlyAFewUnits) {
    h.touch(TouchPhase::Began, 120, 120);
    // Four units down is still too little for a take-over, so the button gets the whole touch.
    moveTo(121, 124);
    h.touch(TouchPhase::Ended, 121, 124);
    EXPECT_EQ(button->phases, (Strings{"began", "moved", "ended"}));
    EXPECT_EQ(offsetY(), 0);
}

TEST_F(ScrollFixture, ViewTakesTheTouchOverAndCancelsTheButton) {
    h.touch(TouchPhase::Began, 120, 120);
    moveTo(120, 116);
    moveTo(120, 100);  // past the take-over distance: scrolling starts from here
    EXPECT_EQ(button->phases, (Strings{"began", "moved", "cancelled"}));
    moveTo(120, 60);
    // The offset is measured from the take-over point, not from where the touch began: 60 - 100 =
    // -40.
    EXPECT_DOUBLE_EQ(offsetY(), -40);
    h.advance(200);  // the finger rests, so the release throws nothing
    h.touch(TouchPhase::Ended, 120, 60);
    h.advance(1000);
    // After the cancel the button hears nothing more, not even the end of the touch.
    EXPECT_EQ(button->phases, (Strings{"began", "moved", "cancelled"}));
    EXPECT_DOUBLE_EQ(offsetY(), -40);
}

TEST_F(ScrollFixture, SidewaysMovesInAVerticalViewStayWithTheButton) {
    h.touch(TouchPhase::Began, 120, 120);
    // Thirty units sideways against two down settles the touch in the button's favour.
    moveTo(150, 122);
    moveTo(150, 150);  // once decided, the touch does not turn into a scroll
    h.touch(TouchPhase::Ended, 150, 150);
    EXPECT_EQ(button->phases, (Strings{"began", "moved", "moved", "ended"}));
    EXPECT_EQ(offsetY(), 0);
}

TEST_F(ScrollFixture, ChildrenThatKeepTheirTouchesAreNeverTakenOver) {
    view->setKeepsTouch(button->box, true);
    h.drag(120, 120, 120, 20, 200, 5);
    // The drag runs 100 units along the scroll axis, well past the usual take-over, yet all five
    // moves reach the button.
    EXPECT_EQ(button->phases, (Strings{"began", "moved", "moved", "moved", "moved", "moved", "ended"}));
    EXPECT_EQ(offsetY(), 0);
}

TEST_F(ScrollFixture, LockedViewPassesTouchesToItsListenerAndDoesNotMove) {
    Strings seen;
    // The listener sees the touch from began to ended, including the two moves, while the offset
    // stays at 0.
    build({.locked = true,
           .listener = [&](const platform::TouchEvent& e) { seen.emplace_back(e.phaseName()); }});
    h.drag(100, 300, 100, 100, 200, 2);
    EXPECT_EQ(seen, (Strings{"began", "moved", "moved", "ended"}));
    EXPECT_EQ(offsetY(), 0);
    EXPECT_TRUE(button->phases.empty());
}

TEST_F(ScrollFixture, FlingCarriesOnAfterReleaseAndComesToRestInRange) {
    h.drag(100, 320, 100, 120, 100, 5);  // 2 units per ms upwards
    // Read right after the finger lifts, so the further 50 units must come from the throw alone.
    const double atRelease = offsetY();
    h.advance(100);
    EXPECT_LT(offsetY(), atRelease - 50);
    EXPECT_TRUE(view->isScrolling());
    h.advance(5000);
    EXPECT_FALSE(view->isScrolling());
    // The lower limit is 300 - 1000 = -700, and the throw must end within it.
    EXPECT_GE(offsetY(), -700);
    EXPECT_LE(offsetY(), 0);
}

TEST_F(ScrollFixture, PullingPastTheTopStretchesThenBouncesBack) {
    h.touch(TouchPhase::Began, 100, 200);
    moveTo(100, 260);
    moveTo(100, 320);
    const double stretched = offsetY();
    // A positive offset means a gap has opened above the content.
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 110);  // less than the finger travelled after the take-over
    h.touch(TouchPhase::Ended, 100, 320);
    // Waits slightly longer than the default scroll time so that the bounce back is over.
    h.advance(ScrollView::DEFAULT_SCROLL_MS + 100);
    EXPECT_DOUBLE_EQ(offsetY(), 0);
}

TEST_F(ScrollFixture, FlingTowardsTheEndStopsAtTheLastScreenful) {
    // One throw may not cover the whole content, so three follow quickly, each a drag of 270
    // units.
    for (int i = 0; i < 3; ++i) {
        h.drag(100, 330, 100, 60, 60, 4);
        h.advance(30);
    }
    h.advance(5000);
    EXPECT_DOUBLE_EQ(offsetY(), -700);
}

TEST_F(ScrollFixture, HorizontalViewFollowsSidewaysDragsOnly) {
    build({.verticalScroll = false, .horizontalScroll = true});
    // Widens the content to 600, which leaves 400 units to scroll sideways in a view 200 wide.
    auto wide = view->make<platform::Rect>(600, 10);
    wide->setAnchor(0, 0);
    h.touch(TouchPhase::Began, 120, 120);
    moveTo(115, 121);
    moveTo(100, 121);  // take-over
    moveTo(60, 122);
    moveTo(40, 180);
    h.advance(200);
    h.touch(TouchPhase::Ended, 40, 180);
    // Movement counts from the take-over at x 100, so ending at 40 gives -60. The 58 units
    // downwards on the last move are ignored.
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -60);
    EXPECT_EQ(offsetY(), 0);
    EXPECT_EQ(button->phases, (Strings{"began", "moved", "cancelled"}));
}

TEST_F(ScrollFixture, WithoutBounceTheContentStaysInRange) {
    build({.bounce = false});
    h.drag(100, 100, 100, 340, 100, 5);
    // Pulling down at the top would open a gap with bounce on. Here the offset stays at 0 both at
    // release and afterwards.
    EXPECT_EQ(offsetY(), 0);
    h.advance(1000);
    EXPECT_EQ(offsetY(), 0);
}

TEST_F(ScrollFixture, TouchOnMovingContentStopsItWithoutPressingAButton) {
    view->scrollToPosition({.y = 0});
    h.drag(100, 330, 100, 130, 100, 5);
    h.advance(50);
    // Starts a slow scroll of 2000 ms, so the touch 100 ms later meets content that is still
    // moving.
    view->scrollToPosition({.y = -600, .time = 2000});
    h.advance(100);
    h.touch(TouchPhase::Began, 120, 120);
    const double stoppedAt = offsetY();
    h.advance(500);
    h.touch(TouchPhase::Ended, 120, 120);
    // The touch ends the animation for good: neither holding nor lifting the finger sets it going
    // again.
    EXPECT_DOUBLE_EQ(offsetY(), stoppedAt);
    EXPECT_TRUE(button->phases.empty());
}

TEST_F(ScrollFixture, ScrollToPositionJumpsOrAnimatesAndReportsCompletion) {
    int completions = 0;
    view->scrollToPosition({.y = -250, .time = 0, .onComplete = [&] { ++completions; }});
    EXPECT_DOUBLE_EQ(offsetY(), -250);
    // With time 0 the jump and its callback both happen inside the call, before the clock
    // advances.
    EXPECT_EQ(completions, 1);

    view->scrollToPosition({.y = -650, .time = 400, .onComplete = [&] { ++completions; }});
    h.advance(200);
    // Halfway through the 400 ms the content is between the two positions and the callback has not
    // run yet.
    EXPECT_LT(offsetY(), -250);
    EXPECT_GT(offsetY(), -650);
    EXPECT_EQ(completions, 1);
    h.advance(300);
    EXPECT_DOUBLE_EQ(offsetY(), -650);
    EXPECT_EQ(completions, 2);

    view->scrollToPosition({.y = -5000, .time = 0});  // clamped to the last screenful
    EXPECT_DOUBLE_EQ(offsetY(), -700);
    // The content group's own y has to agree with the reported offset, limit included.
    EXPECT_DOUBLE_EQ(view->content().y(), -700);
}

TEST_F(ScrollFixture, ScrollHeightFollowsTheContentUnlessSet) {
    EXPECT_DOUBLE_EQ(view->scrollHeight(), 1000);
    view->setScrollHeight(500);
    view->scrollToPosition({.y = -1000, .time = 0});
    // A set height replaces the measured one: 300 - 500 = -200 is now the furthest offset.
    EXPECT_DOUBLE_EQ(offsetY(), -200);
    // Zero returns to measuring the content, so the rect placed next counts: 1490 + 10 = 1500.
    view->setScrollHeight(0);
    auto tail = view->make<platform::Rect>(10, 10);
    tail->setAnchor(0, 0);
    tail->setPosition(0, 1490);
    EXPECT_DOUBLE_EQ(view->scrollHeight(), 1500);
}

TEST_F(ScrollFixture, ButtonsAreHitWhereTheScrolledContentDrawsThem) {
    view->scrollToPosition({.y = -30, .time = 0});
    h.tapAt(120, 75);  // the button's top edge moved from 100 to 70 on the stage
    EXPECT_EQ(button->phases, (Strings{"began", "ended"}));
    // Scrolled by 30, the button covers stage y 70 to 110. This point lay on it before the scroll
    // and must now miss.
    h.tapAt(120, 135);  // below it now
    EXPECT_EQ(button->phases.size(), 2u);
}

TEST_F(ScrollFixture, WheelScrollsWithinRange) {
    EXPECT_TRUE(h.engine().injectWheel(100, 200, 0, 120));
    EXPECT_DOUBLE_EQ(offsetY(), -120);
    EXPECT_TRUE(h.engine().injectWheel(100, 200, 0, -500));
    // From -120 a step of 500 back is cut off at the top. It still counts as handled because the
    // content moved.
    EXPECT_DOUBLE_EQ(offsetY(), 0);
    // At the top the view has nothing left to give: the wheel goes on to what lies outside it.
    EXPECT_FALSE(h.engine().injectWheel(100, 200, 0, -50));
}

TEST_F(ScrollFixture, NothingOutsideTheViewportIsTouched) {
    view->scrollToPosition({.y = 0, .time = 0});
    auto below = view->make<platform::Rect>(200, 20);
    below->setAnchor(0, 0);
    below->setPosition(0, 320);  // content below the visible part
    int touched = 0;
    below->setTouchListener([&](const platform::TouchEvent&) { return ++touched > 0; });
    // The rect covers stage y 370 to 390, but the view ends at 350, so a tap at 380 must not reach
    // it.
    h.tapAt(100, 380);  // stage y of that content, outside the view
    EXPECT_EQ(touched, 0);
}

}  // namespace
