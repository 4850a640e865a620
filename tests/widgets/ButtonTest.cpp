/*
 * Drives a platform button with simulated touches on a headless stage and checks when it counts a
 * press or a release, what it draws and who receives the touches it refuses. A fresh stage and
 * button are set up for each test, and the button's callbacks increment counters in the fixture.
 * Tests inject began, moved and ended phases through the harness, then compare those counters, a
 * sampled pixel or the pressed state.
 */
#include "platform/widgets/Button.h"

#include <gtest/gtest.h>

#include "platform/headless/Harness.h"
#include "platform/widgets/ScrollView.h"

namespace {

using platform::Button;
using platform::TouchPhase;

// A 140 x 44 button centred at (160, 200): it spans x 90..230 and y 178..222.
struct ButtonFixture : ::testing::Test {
    // Declared first and therefore destroyed last, so the engine outlives the fixture's pointer to
    // the button.
    platform::testing::Harness h;
    std::shared_ptr<Button> button;
    int presses = 0;
    int releases = 0;

    void SetUp() override {
        button = h.engine().stage().root().insert(Button::create({
            .id = "play",
            .x = 160,
            .y = 200,
            .label = "Play",
            .onPress = [this](const platform::TouchEvent&) { ++presses; },
            .onRelease = [this](const platform::TouchEvent&) { ++releases; },
        }));
    }
};

TEST_F(ButtonFixture, ReleaseCountsOnlyWhenTheTouchEndsOnTheButton) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> path;  // began, moves..., ended
        int releases;
    };
    // The edge row uses opposite corners of the button, so its borders count as inside. A touch
    // may leave and return, but one that began at x 60, left of the button, never becomes a
    // release.
    const std::vector<Case> cases = {
        {"tap", {{160, 200}, {160, 200}}, 1},
        {"edge", {{90, 178}, {230, 222}}, 1},
        {"dragged off", {{160, 200}, {160, 300}, {160, 300}}, 0},
        {"off and back on", {{160, 200}, {300, 200}, {170, 205}, {170, 205}}, 1},
        {"began outside", {{60, 200}, {160, 200}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one button, so the counter starts over for each.
        releases = 0;
        h.touch(TouchPhase::Began, c.path.front().first, c.path.front().second);
        // The points between the first and the last become moves. A path of two points sends none,
        // and a path of four sends two.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
            h.touch(TouchPhase::Moved, c.path[i].first, c.path[i].second);
        h.touch(TouchPhase::Ended, c.path.back().first, c.path.back().second);
        EXPECT_EQ(releases, c.releases);
        EXPECT_FALSE(button->isPressed());
    }
}

TEST_F(ButtonFixture, ShowsItsOverColoursWhileTheFingerIsOnIt) {
    // The sampled point lies within the button but away from its centre, and it stays the same so
    // the three colours can be compared.
    const auto normal = h.pixelAt(120, 212);
    h.touch(TouchPhase::Began, 160, 200);
    EXPECT_TRUE(button->isPressed());
    const auto over = h.pixelAt(120, 212);
    h.touch(TouchPhase::Moved, 160, 300);
    const auto off = h.pixelAt(120, 212);
    h.touch(TouchPhase::Ended, 160, 300);
    ASSERT_TRUE(normal && over && off);
    EXPECT_LT(over->b, normal->b);  // the darker sky of "over"
    EXPECT_EQ(*off, *normal);
    // The press is reported when the touch begins. Leaving the button and lifting elsewhere adds
    // nothing.
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonFixture, DisabledButtonLetsTouchesThroughAndLabelChanges) {
    int below = 0;
    auto under = h.engine().stage().root().make<platform::Rect>(320, 480);
    under->setAnchor(0, 0);
    // The rect was added after the button and would otherwise lie above it and take the taps
    // itself.
    under->toBack();
    under->setTouchListener([&](const platform::TouchEvent&) { return ++below > 0; });
    button->setEnabled(false);
    h.tapAt(160, 200);
    EXPECT_EQ(releases, 0);
    // Both phases of the tap, began and ended, fall through the disabled button.
    EXPECT_EQ(below, 2);
    button->setEnabled(true);
    button->setLabel("Pause");
    EXPECT_EQ(button->label(), "Pause");
    h.tapAt(160, 200);
    EXPECT_EQ(releases, 1);
}

TEST_F(ButtonFixture, InsideAScrollViewADragCancelsThePressInsteadOfReleasing) {
    auto view = h.engine().stage().root().insert(
        platform::ScrollView::create({.top = 0, .width = 320, .height = 480}));
    auto inner =
        view->insert(Button::create({.x = 160, .y = 100, .onRelease = [this](const auto&) { ++releases; }}));
    auto tail = view->make<platform::Rect>(10, 10);
    // Places content far below the 480 unit viewport, so the view has room to scroll.
    tail->setPosition(0, 2000);
    h.drag(160, 100, 160, 20, 150, 6);
    EXPECT_EQ(releases, 0);
    EXPECT_FALSE(inner->isPressed());
    EXPECT_LT(view->contentPosition().y, 0);
    view->scrollToPosition({.y = 0, .time = 0});
    // Lets leftover movement run out first, since a touch on moving content stops it instead of
    // pressing a button.
    h.advance(2000);
    h.tapAt(160, 100);
    EXPECT_EQ(releases, 1);
}

}  // namespace
