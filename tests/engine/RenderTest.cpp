/*
 * Checks what the renderer puts on screen by sampling single pixels. Each test starts its own
 * headless harness, adds shapes or text under the stage's root, and reads colours back through the
 * harness, so changes made between two reads show in the second. Positions are in stage units, and
 * places where nothing is drawn are expected to be black. The last test instead looks at the file
 * a screenshot leaves on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/headless/Harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

// An empty optional counts as no match, so a pixel that could not be read fails the test. Alpha is
// not compared. The default tolerance is about 5 steps of 255, which lets 128/255 = 0.502 pass for
// 0.5.
bool near(const std::optional<Color>& c, Color want, double tolerance = 0.02) {
    return c && std::abs(c->r - want.r) < tolerance && std::abs(c->g - want.g) < tolerance &&
           std::abs(c->b - want.b) < tolerance;
}

constexpr Color BLACK{0, 0, 0, 1}, WHITE{1, 1, 1, 1}, RED{1, 0, 0, 1};

TEST(Render, ShapesFillStrokeAndBlend) {
    Harness h({.device = "iphone", .scale = 2});
    auto& root = h.engine().stage().root();
    // Positions name the centre: this box spans x 20 to 80. The white expected at 21.5 therefore
    // needs the stroke to reach at least 1.5 inwards from the left edge.
    auto rect = root.make<Rect>(60, 40);
    rect->setPosition(50, 50);
    rect->setFillColor(RED);
    rect->setStrokeColor(WHITE);
    rect->setStrokeWidth(4);
    auto half = root.make<Rect>(20, 20);
    half->setPosition(200, 50);
    half->setAlpha(0.5);  // white at half over black
    auto round = root.make<RoundedRect>(80, 40, 20);
    round->setPosition(100, 200);
    round->setFillColor(RED);
    auto circle = root.make<Circle>(20);
    circle->setPosition(200, 200);
    auto line = root.make<Line>(10, 300, 110, 300);
    line->setStrokeWidth(4);
    auto hidden = root.make<Rect>(30, 30);
    hidden->setPosition(300, 300);
    hidden->setVisible(false);

    EXPECT_TRUE(near(h.pixelAt(50, 50), RED));
    EXPECT_TRUE(near(h.pixelAt(21.5, 50), WHITE));  // inside the stroke
    EXPECT_TRUE(near(h.pixelAt(200, 50), {0.5, 0.5, 0.5, 1}));
    EXPECT_TRUE(near(h.pixelAt(100, 200), RED));
    // The corner's circle has its centre at (80, 200) and radius 20. This point is 18.5 away on
    // both axes, about 26 in all, so it is outside the curve though inside the 80 x 40 box.
    EXPECT_TRUE(near(h.pixelAt(61.5, 181.5), BLACK));  // cut off by the rounded corner
    EXPECT_TRUE(near(h.pixelAt(200, 200), WHITE));
    EXPECT_TRUE(near(h.pixelAt(184, 184), BLACK));  // outside the circle, inside its box
    EXPECT_TRUE(near(h.pixelAt(60, 300), WHITE));
    // The line is 4 thick around y = 300, so it ends at 302.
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
    // Scale 2 turns the 20 wide rect into x 80 to 120, so 81 is just inside and 78 just outside.
    // The grey shows that the group's alpha reaches a child that is itself opaque.
    EXPECT_TRUE(near(h.pixelAt(81, 100), {0.5, 0.5, 0.5, 1}));
    EXPECT_TRUE(near(h.pixelAt(78, 100), BLACK));
    g->setAlpha(1);
    // Screen x = 110 is (110 - 100) / 2 = 5 in the group, inside the clip's 0 to 10; 90 becomes -5
    // and is cut away.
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

TEST(Render, VeryLongTextsDrawWhereverTheyAreScrolledTo) {
    // Full blocks fill their line's height, so the middle of a line is ink wherever a block stands.
    const auto blocks = [](std::size_t bytes, std::string_view gap) {
        std::string s;
        // Every seventh item is the gap, so a space gives words of six blocks. Passing a block as
        // the gap leaves no place to break at, which makes one huge word.
        for (std::size_t i = 0; s.size() < bytes; ++i) s += i % 7 == 6 ? std::string(gap) : "\u2588";
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        double wrap;
    };
    const Case cases[] = {
        {"600 KB of words", blocks(600'000, " "), 300},
        {"1 MB of one word", blocks(1'000'000, "\u2588"), 300},
        {"1 MB on one line", blocks(1'000'000, " "), 0},
    };
    Harness h({.device = "iphone"});
    for (const Case& c : cases) {
        auto t = h.engine().stage().root().make<Text>(
            TextOptions{.text = c.text, .fontSize = 14, .width = c.wrap});
        // With the anchor at the top left, the position below is the corner of the first line,
        // which the scrolling sum relies on.
        t->setAnchor(0, 0);
        t->setFillColor(RED);
        const double skip = fontLineSkip("", 14), middle = fontLineHeight("", 14) / 2;
        // The first lines (across the first joins of the pieces a long text is drawn in), the middle
        // and the last.
        std::vector<std::size_t> lines = {t->lines().size() / 2, t->lines().size() - 1};
        for (std::size_t line = 0; line < std::min<std::size_t>(t->lines().size(), 70); ++line)
            lines.push_back(line);
        for (const std::size_t line : lines) {
            // That line's middle at y = 100 on the screen.
            t->setPosition(10, 100 - middle - static_cast<double>(line) * skip);
            EXPECT_TRUE(near(h.pixelAt(11, 100), RED, 0.05)) << c.name << ", line " << line;
            // Past the last line the background must show, so this also catches lines drawn twice
            // or too far down.
            EXPECT_TRUE(near(h.pixelAt(11, 100 + 3 * skip), line + 3 < t->lines().size() ? RED : BLACK, 0.05))
                << c.name << ", three lines below line " << line;
        }
        if (c.wrap == 0) {
            EXPECT_TRUE(near(h.pixelAt(370, 100), RED, 0.05)) << c.name << ": drawn to the screen's edge";
        }
        // The harness is shared by the cases; a text left behind would show through where the next
        // case expects black.
        t->removeSelf();
    }
}

TEST(Render, ScreenshotsArePngFiles) {
    Harness h({.device = "iphone4"});
    h.engine().stage().root().make<Circle>(50)->setPosition(160, 240);
    const auto file = h.dataDir() / "frame.png";
    ASSERT_TRUE(h.screenshot(file));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    // A folder that does not exist must be reported as a failure, not created.
    EXPECT_FALSE(h.screenshot(h.dataDir() / "no-such-folder" / "frame.png"));
}

}  // namespace
