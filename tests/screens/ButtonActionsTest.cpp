// A screen's button table as a user meets it: the table's own ids, the fallback for the ids it does
// not name, the help button opening the screen's page, and the back button's leaving step, which may
// keep the screen or let it go where the button's spec says.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreensApp.h"
#include "data/settings.h"
#include "modules/wtf_02/wtf_02.h"
#include "scenes/buttonActions.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_helpOverlay.h"

TEST(ButtonActions, TableFallbackHelpAndBackEachAnswerTheirButtons) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    platform::Group& view = app.engine().scenes().currentScene()->view();

    std::vector<std::string> heard;
    std::shared_ptr<wtf_02::ImageButton> helpButton;
    auto back = ButtonActions::Back::Stay;
    const ButtonActions actions(
        {{"probePlay", [&] { heard.push_back("play"); }}},
        {.helpButton = &helpButton,
         .helpPage = [] { return std::vector<wtf_02::LineRecord>{{.text = "Probe"}}; },
         .onBack =
             [&] {
                 heard.push_back("leaving");
                 return back;
             },
         .otherwise = [&](const platform::TouchEvent&,
                          const std::string& id) { heard.push_back("other " + id); }});
    const auto button = [](const char* id, double y) {
        return wtf_02::WidgetSpec{
            .type = "textButton", .id = id, .style = "metronomeButton", .x = layout::CX, .y = y, .label = id};
    };
    wtf_02::addWidgetList(view, {button("probePlay", layout::CY - 60), button("probeRow3", layout::CY + 60)},
                          actions);
    helpButton = addHeaderButtons(view, {.back = "toolsMenu", .help = true}, actions).help;

    ASSERT_TRUE(app.harness().tap("probePlay"));
    ASSERT_TRUE(app.harness().tap("probeRow3"));
    EXPECT_EQ(heard, (std::vector<std::string>{"play", "other probeRow3"}));

    app.harness().tapAt(BUTTONX(5, 5), layout::HEADER_BUTTON_Y + 10);
    app.advance(500);
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr) << "the help button opens the page";
    EXPECT_FALSE(helpButton->isVisible()) << "and hides itself while it is open";
    HELP_OVERLAY_REFERENCE->forceClose();
    app.advance(500);

    heard.clear();
    app.harness().tapAt(BUTTONX(1, 5), layout::HEADER_BUTTON_Y);
    app.advance(500);
    EXPECT_EQ(heard, std::vector<std::string>{"leaving"});
    EXPECT_EQ(app.settledScene(), "scenes.title") << "the leaving step kept the screen";

    back = ButtonActions::Back::Leave;
    app.harness().tapAt(BUTTONX(1, 5), layout::HEADER_BUTTON_Y);
    EXPECT_TRUE(app.waitForScene("scenes.toolsMenu")) << "back goes where its spec says";
}
