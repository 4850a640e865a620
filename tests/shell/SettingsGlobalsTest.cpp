/*
 * Checks the global platform flags, layout numbers and build switches that the app derives from a
 * device. A helper looks up a device by name, works out its content area and runs the two compute
 * functions, which leave their results in globals for the tests to read. Because those globals are
 * shared by the tests in the program, the fixture resets them after each one.
 */
#include "data/settings.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/ContentArea.h"
#include "platform/Device.h"

using namespace settings_globals;

namespace {

// The flags and layout for a device preset (or a browser device), as start-up computes them.
void computeFor(const char* presetName) {
    const std::optional<platform::DevicePreset> preset = platform::findDevice(presetName);
    // A failed ASSERT leaves only this helper, not the calling test. The test then goes on with
    // the globals of the device before it, so the name in the message is what points to the cause.
    ASSERT_TRUE(preset) << presetName;
    const platform::ContentArea content =
        platform::computeContentArea(preset->pixelWidth, preset->pixelHeight);
    computePlatformFlags({.platformName = preset->platformName,
                          .environment = preset->environment,
                          .model = preset->model,
                          .pixelWidth = preset->pixelWidth,
                          .pixelHeight = preset->pixelHeight,
                          .contentWidth = content.width,
                          .contentHeight = content.height});
    // Only the size is passed in here, so whatever in the layout depends on the platform has to
    // come from the flags. Keep this call after computePlatformFlags.
    computeLayout(content.width, content.height);
}

class SettingsGlobals : public ::testing::Test {
protected:
    void TearDown() override { resetGlobals(); }
};

}  // namespace

TEST_F(SettingsGlobals, PlatformFlagsOfThePresets) {
    struct Case {
        const char* preset;
        bool simulator, osx, windows, ios, android, ipad, winphone, iphone4, iphonex;
    };
    const Case cases[] = {
        {"iphone", false, false, false, true, false, false, false, false, false},
        {"iphone4", false, false, false, true, false, false, false, true, false},
        {"iphonex", false, false, false, true, false, false, false, false, true},
        {"ipad", false, false, false, true, false, true, false, false, false},
        {"android", false, false, false, false, true, false, false, false, false},
        {"winphone", false, false, false, false, false, false, true, false, false},
        {"mac-simulator", true, true, false, false, false, false, false, false, false},
        {"win-simulator", true, false, true, false, false, false, false, false, false},
        // Browser pages: not iOS, so they listen to keys; the tall phone's shape in a browser has no
        // notch to leave room for; a tablet page keeps the tablet layout.
        {"375x812@3", false, false, false, false, false, false, false, false, false},
        {"820x1180@2", false, false, false, false, false, true, false, false, false},
    };
    // There is no reset between rows, so computing the flags must also clear those of the previous
    // device: IS_IPHONE4 is true for the second row and has to be false again for the third.
    for (const Case& c : cases) {
        computeFor(c.preset);
        using namespace platform_flags;
        EXPECT_EQ(IS_SIMULATOR, c.simulator) << c.preset;
        EXPECT_EQ(IS_OSX, c.osx) << c.preset;
        EXPECT_EQ(IS_WINDOWS, c.windows) << c.preset;
        EXPECT_EQ(IS_IOS, c.ios) << c.preset;
        EXPECT_EQ(IS_ANDROID, c.android) << c.preset;
        EXPECT_EQ(IS_IPAD, c.ipad) << c.preset;
        // The tablet flag is expected to agree with IS_IPAD in each row, including the browser
        // page of tablet size.
        EXPECT_EQ(IS_TABLET, c.ipad) << c.preset;
        EXPECT_EQ(IS_WINPHONE, c.winphone) << c.preset;
        EXPECT_EQ(IS_IPHONE4, c.iphone4) << c.preset;
        EXPECT_EQ(IS_IPHONEX, c.iphonex) << c.preset;
    }
}

TEST_F(SettingsGlobals, TallPhoneLayout) {
    computeFor("iphonex");
    EXPECT_EQ(layout::W, 375);
    EXPECT_EQ(layout::REAL_HEIGHT, 812);
    // The 32 units are kept free at the top and again at the bottom, so H is 812 - 64 = 748. CY is
    // still the middle of the whole screen, 406, not of the reduced height.
    EXPECT_EQ(layout::TOP, 32);
    EXPECT_EQ(layout::H, layout::REAL_HEIGHT - 64);
    EXPECT_EQ(layout::CY, layout::REAL_HEIGHT / 2);
    EXPECT_EQ(layout::CX, 187.5);
    // The plain phone has this button at 24 + 18 = 42; the top margin moves it down to 74.
    EXPECT_EQ(layout::HEADER_BUTTON_Y, 24 + 18 + 32);
    EXPECT_EQ(layout::FOOTER_YPOS, 812 - 68);
    EXPECT_EQ(layout::FOOTER_BUTTON_Y, 812 - 68 + 44);
}

TEST_F(SettingsGlobals, PlainPhoneLayoutAndVariants) {
    computeFor("iphone4");
    EXPECT_EQ(layout::W, 320);
    EXPECT_EQ(layout::H, 480);
    EXPECT_EQ(layout::TOP, 0);
    EXPECT_EQ(layout::CY, 240);
    EXPECT_EQ(layout::HEADER_BUTTON_Y, 42);

    applyBuildVariant(BuildVariant::Debug);
    EXPECT_FALSE(build::RELEASE_BUILD);
    EXPECT_TRUE(build::USE_LOCAL_DOWNLOAD_LIST);
    EXPECT_FALSE(build::QUORLE_PRINT_OUTPUT);
    // The reset brings back the release values of the three switches that the Debug variant had
    // flipped. The width reads 320 after it as well.
    resetGlobals();
    EXPECT_TRUE(build::RELEASE_BUILD);
    EXPECT_FALSE(build::USE_LOCAL_DOWNLOAD_LIST);
    EXPECT_TRUE(build::QUORLE_PRINT_OUTPUT);
    EXPECT_EQ(layout::W, 320);
}
