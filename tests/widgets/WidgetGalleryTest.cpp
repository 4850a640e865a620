// Draws every page of the widget gallery and saves it as a PNG in the build folder, for looking at.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/Harness.h"
#include "platform/widgets/WidgetDemo.h"
#include "platform/widgets/WidgetTheme.h"

namespace {

using platform::WidgetDemoPage;

class GalleryTest : public ::testing::TestWithParam<WidgetDemoPage> {};

TEST_P(GalleryTest, PageDrawsAndIsSaved) {
    platform::testing::Harness h({.device = "iphone"});
    h.engine().stage().root().insert(platform::buildWidgetDemo(GetParam()));
    h.advance(400);
    const std::filesystem::path dir = WIDGET_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    const auto file = dir / (std::string(platform::widgetDemoPageName(GetParam())) + ".png");
    ASSERT_TRUE(h.screenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    // The header bar is drawn in leaf green on every page; the alert dims it, the activity indicator
    // a little.
    const auto header = h.pixelAt(4, 4);
    ASSERT_TRUE(header);
    const platform::Color leaf = platform::theme::LEAF;
    if (GetParam() == WidgetDemoPage::Dialogs) {
        EXPECT_LT(header->g, leaf.g - 0.1) << "dimmed under the alert";
    } else if (GetParam() == WidgetDemoPage::Busy) {
        EXPECT_LT(header->g, leaf.g - 0.03) << "dimmed under the indicator";
        EXPECT_GT(header->g, header->b) << "still green";
    } else {
        EXPECT_NEAR(header->g, leaf.g, 0.02);
        EXPECT_NEAR(header->r, leaf.r, 0.02);
    }
}

double brightness(const platform::Color& c) {
    return c.r + c.g + c.b;
}

// The two pages whose subject sits over the page: the alert card and the activity indicator.
TEST(GalleryOverlays, AlertCardAndActivityIndicatorAreDrawnOverThePage) {
    {
        platform::testing::Harness h({.device = "iphone"});
        h.engine().stage().root().insert(platform::buildWidgetDemo(WidgetDemoPage::Dialogs));
        h.advance(400);
        // The cream card in the middle, left of its message, and the dimmed list beside it.
        const auto card = h.pixelAt(60, 320);
        const auto beside = h.pixelAt(20, 320);
        ASSERT_TRUE(card && beside);
        EXPECT_GT(brightness(*card), 2.7);
        EXPECT_LT(brightness(*beside), 1.0);
    }
    {
        platform::testing::Harness h({.device = "iphone"});
        h.engine().stage().root().insert(platform::buildWidgetDemo(WidgetDemoPage::Busy));
        h.advance(400);
        const double cx = 375.0 / 2, cy = 667.0 / 2;
        // The indicator's dark panel in the middle, its light spokes around the centre, and the page.
        const auto panel = h.pixelAt(cx - 35, cy);
        const auto page = h.pixelAt(20, cy);
        ASSERT_TRUE(panel && page);
        EXPECT_LT(brightness(*panel), brightness(*page) - 0.1);
        int spokes = 0;
        for (double dx = -20; dx <= 20; dx += 2) {
            const auto p = h.pixelAt(cx + dx, cy);
            spokes += p && brightness(*p) > brightness(*panel) + 0.6;
        }
        EXPECT_GT(spokes, 0) << "the spinner is drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Widgets, GalleryTest,
                         ::testing::Values(WidgetDemoPage::Controls, WidgetDemoPage::Lists,
                                           WidgetDemoPage::Picker, WidgetDemoPage::Dialogs,
                                           WidgetDemoPage::Busy),
                         [](const auto& info) {
                             return std::string(platform::widgetDemoPageName(info.param));
                         });

}  // namespace
