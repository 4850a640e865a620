// The app state's one reset: whatever a run of the app changed, in any module, resetApplication puts
// back to its start value, and the names the screens use keep naming the same values.

#include <gtest/gtest.h>

#include "ShellApp.h"
#include "data/appData.h"
#include "data/appState.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/deploymentSettings.h"
#include "modules/shell/push.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

// A module's part that nothing in the app knows of: it is reset without being named anywhere.
struct ProbePart {
    int count = 3;
    std::string text = "start";
};

}  // namespace

TEST(AppState, OneResetReturnsEveryModuleToItsStartValues) {
    const double* width = &layout::W;
    const auto* uke = &MY_UKE;
    {
        // A whole run on a tablet with a server fills values in every layer of the app.
        ShellApp app({.device = "ipad", .server = "uke.example.org", .beforeStart = [] {
                          wtf_02::SHOW_TOUCH_BOXES = true;
                          appPart<ProbePart>() = {.count = 9, .text = "changed"};
                      }});
        ASSERT_TRUE(app.startToTitle());
        selection::CURRENT_CHORD_KEY = 5;
        APP_PREFERENCES.optionLeftHandMode = true;

        ASSERT_TRUE(platform_flags::IS_IPAD);
        ASSERT_NE(layout::W, 320);
        ASSERT_FALSE(build::RELEASE_BUILD);  // the test app runs the debug build values
        ASSERT_FALSE(data::ASSETS.empty());
        ASSERT_FALSE(data::serverHost().empty());
        ASSERT_FALSE(DEPLOYMENT_SETTINGS().serverHost.empty());
        ASSERT_NE(MY_UKE, nullptr);
        ASSERT_NE(CHORD_PROGRESSIONS, nullptr);
        ASSERT_FALSE(NOTE_SAMPLES.empty());
        ASSERT_FALSE(HELP_OVERLAY_WIDGETS.empty());
        ASSERT_TRUE(HELP_ANALYTICS_EVENT);
        ASSERT_TRUE(analyticsStarted());
        ASSERT_TRUE(pushRegistration().registered);
    }  // the app's end calls resetApplication

    EXPECT_EQ(layout::W, 320);
    EXPECT_EQ(layout::HEADER_BUTTON_Y, layout::HEADER_CY + 18);
    EXPECT_FALSE(platform_flags::IS_IPAD);
    EXPECT_EQ(platform_flags::TARGET_MODEL, "");
    EXPECT_TRUE(build::RELEASE_BUILD);
    EXPECT_EQ(selection::CURRENT_CHORD_KEY, 1);
    EXPECT_TRUE(data::ASSETS.empty());
    EXPECT_TRUE(data::LANGUAGE.empty());
    EXPECT_EQ(data::serverHost(), "");
    EXPECT_EQ(DEPLOYMENT_SETTINGS().serverHost, DeploymentSettings{}.serverHost);
    EXPECT_EQ(MY_UKE, nullptr);
    EXPECT_EQ(CHORD_PROGRESSIONS, nullptr);
    EXPECT_FALSE(APP_PREFERENCES.optionLeftHandMode);
    EXPECT_TRUE(SHOW_FIRST_RUN_HELP);
    EXPECT_TRUE(NOTE_SAMPLES.empty());
    EXPECT_TRUE(HELP_OVERLAY_WIDGETS.empty());
    EXPECT_FALSE(HELP_ANALYTICS_EVENT);
    EXPECT_FALSE(analyticsStarted());
    EXPECT_FALSE(pushRegistration().registered);
    EXPECT_FALSE(wtf_02::SHOW_TOUCH_BOXES);
    EXPECT_EQ(appPart<ProbePart>().count, 3);
    EXPECT_EQ(appPart<ProbePart>().text, "start");

    // The names still refer to the app state's values, not to copies left behind.
    EXPECT_EQ(&layout::W, width);
    EXPECT_EQ(&MY_UKE, uke);
    layout::W = 400;
    EXPECT_EQ(appPart<layout::Layout>().W, 400);
    resetApplication();
    EXPECT_EQ(layout::W, 320);
}
