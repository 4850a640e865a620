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
    // The header bar is drawn in leaf green on every page.
    const auto header = h.pixelAt(4, 4);
    ASSERT_TRUE(header);
    const platform::Color leaf = platform::theme::LEAF;
    const bool dimmed = GetParam() == WidgetDemoPage::Dialogs || GetParam() == WidgetDemoPage::Busy;
    if (!dimmed) {
        EXPECT_NEAR(header->g, leaf.g, 0.02);
        EXPECT_NEAR(header->r, leaf.r, 0.02);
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
