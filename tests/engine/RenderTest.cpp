/*
 * Puts shapes, groups and text on a headless stage and checks single pixels at points chosen just
 * inside or just outside an edge. Coordinates are content units whatever the output scale, and
 * places where nothing is drawn are expected to be black. Shapes given no fill colour are expected
 * to be white. A pixel is read from the scene as it stands at that moment, so a test can change an
 * object and sample again.
 */
#include <gtest/gtest.h>

#include "platform/Display.h"
#include "platform/headless/Harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

bool near(const std::optional<Color>& c, Color want, double tolerance = 0.02) {
    return c && std::abs(c->r - want.r) < tolerance && std::abs(c->g - want.g) < tolerance &&
           std::abs(c->b - want.b) < tolerance;
}

constexpr Color BLACK{0, 0, 0, 1}, WHITE{1, 1, 1, 1}, RED{1, 0, 0, 1};

TEST(Render, ShapesFillStrokeAndBlend) {
    Harness h({.device = "iphone", .scale = 2});
    auto& root = h.engine().stage().root();
    auto rect = root.make<Rect>(60, 40);
    // The position is the centre, so the rect spans x 20 to 80, and x = 21.5 below falls within
    // the stroke along its left edge.
    rect->setPosition(50, 50);
    rect->setFillColor(RED);
    rect->setStrokeColor(WHITE);
    rect->setStrokeWidth(4);
    auto half = root.make<Rect>(20, 20);
    half->setPosition(200, 50);
    half->setAlpha(0.5);  // white at half over black
    // A radius of 20 is half the height, so the ends are half circles. The sample (61.5, 181.5) is
    // 18.5 units from the arc's centre (80, 200) both ways, about 26 in all and so outside.
    auto round = root.make<RoundedRect>(80, 40, 20);
    round->setPosition(100, 200);
    round->setFillColor(RED);
    auto circle = root.make<Circle>(20);
    // The sample (184, 184) is 16 units off both ways, about 22.6 from the centre against a radius
    // of 20.
    circle->setPosition(200, 200);
    auto line = root.make<Line>(10, 300, 110, 300);
    // The stroke lies evenly about y = 300, from 298 to 302, so 303 is already clear of it.
    line->setStrokeWidth(4);
    auto hidden = root.make<Rect>(30, 30);
    hidden->setPosition(300, 300);
    hidden->setVisible(false);

    EXPECT_TRUE(near(h.pixelAt(50, 50), RED));
    EXPECT_TRUE(near(h.pixelAt(21.5, 50), WHITE));  // inside the stroke
    EXPECT_TRUE(near(h.pixelAt(200, 50), {0.5, 0.5, 0.5, 1}));
    EXPECT_TRUE(near(h.pixelAt(100, 200), RED));
    EXPECT_TRUE(near(h.pixelAt(61.5, 181.5), BLACK));  // cut off by the rounded corner
    EXPECT_TRUE(near(h.pixelAt(200, 200), WHITE));
    EXPECT_TRUE(near(h.pixelAt(184, 184), BLACK));  // outside the circle, inside its box
    EXPECT_TRUE(near(h.pixelAt(60, 300), WHITE));
    EXPECT_TRUE(near(h.pixelAt(60, 303), BLACK));
    EXPECT_TRUE(near(h.pixelAt(300, 300), BLACK));
}

TEST(Render, GroupsMoveScaleFadeAndClipTheirChildren) {
    Harness h({.device = "iphone", .scale = 1});
    auto& root = h.engine().stage().root();
    auto g = root.make<Group>();
    g->setPosition(100, 100);
    g->setScale(2);
    g->setAlpha(0.5);
    auto r = g->make<Rect>(20, 20);  // 40x40 on screen, centred at (100, 100)
    EXPECT_TRUE(near(h.pixelAt(81, 100), {0.5, 0.5, 0.5, 1}));
    EXPECT_TRUE(near(h.pixelAt(78, 100), BLACK));
    g->setAlpha(1);
    // The clip is scaled with the group: 0 to 10 across becomes 100 to 120 on screen. The sample
    // at x = 110 survives and the one at 90 is cut off.
    g->setClip(Bounds{0, -10, 10, 10});  // only the right half, in the group's coordinates
    EXPECT_TRUE(near(h.pixelAt(110, 100), WHITE));
    EXPECT_TRUE(near(h.pixelAt(90, 100), BLACK));
}

TEST(Render, TextIsDrawnInItsFillColour) {
    Harness h({.device = "iphone", .scale = 2});
    auto t = h.engine().stage().root().make<Text>("\u2588\u2588\u2588", "", 30);  // full blocks
    t->setPosition(100, 100);
    t->setFillColor(RED);
    EXPECT_TRUE(near(h.pixelAt(100, 100), RED, 0.05));
    t->setVisible(false);
    EXPECT_TRUE(near(h.pixelAt(100, 100), BLACK));
}

TEST(Render, ScreenshotsArePngFiles) {
    Harness h({.device = "iphone4"});
    // The returned pointer is dropped at once; the stage holds the circle and keeps it alive for
    // the screenshot.
    h.engine().stage().root().make<Circle>(50)->setPosition(160, 240);
    const auto file = h.dataDir() / "frame.png";
    ASSERT_TRUE(h.screenshot(file));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    // The folder is not created on demand: a path that cannot be written gives false.
    EXPECT_FALSE(h.screenshot(h.dataDir() / "no-such-folder" / "frame.png"));
}

}  // namespace
