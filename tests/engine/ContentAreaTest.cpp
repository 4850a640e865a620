/*
 * Checks how a screen's pixel size becomes the logical content area, how that area is fitted into
 * a window, and how device names are resolved. The cases are tables of worked sizes. Browser
 * devices go through both stages: the name gives the pixel size, and that size is then passed to
 * the content area calculation.
 */
#include <gtest/gtest.h>

#include "platform/ContentArea.h"
#include "platform/Device.h"
#include "platform/headless/Harness.h"

using namespace platform;

namespace {

// Where a step fits, both sides are divided by it: 1125x2436 at step 3 is 375x812, above the
// 320x480 minimum. Otherwise the smaller of pw/320 and ph/480 is the divisor. For 240x320 these
// are 0.75 and 0.667, which gives 360x480 with step reported as 1.
TEST(ContentArea, StepRuleAndScaledFallback) {
    struct Case {
        int pw, ph;
        double width, height, step;
    };
    const Case cases[] = {
        {1125, 2436, 375, 812, 3},  // tall phone
        {640, 960, 320, 480, 2},    // exactly the minimum at step 2
        {240, 320, 360, 480, 1},    // no step fits: scaled up so the height reaches 480
        {750, 1334, 375, 667, 2},  {1536, 2048, 384, 512, 4},  // tablet
        {600, 800, 360, 480, 1},                               // step 1.5 fits but is below 2: scaled instead
        {1080, 1920, 360, 640, 3},
    };
    for (const Case& c : cases) {
        const ContentArea a = computeContentArea(c.pw, c.ph);
        EXPECT_DOUBLE_EQ(a.width, c.width) << c.pw << "x" << c.ph;
        EXPECT_DOUBLE_EQ(a.height, c.height) << c.pw << "x" << c.ph;
        EXPECT_DOUBLE_EQ(a.step, c.step) << c.pw << "x" << c.ph;
        // One factor serves both axes. It equals the step when a step fits, and in the scaled case
        // it is the fractional divisor, such as 0.667 for 240x320.
        EXPECT_DOUBLE_EQ(a.contentScale, c.pw / c.width) << c.pw << "x" << c.ph;
    }
}

TEST(ContentArea, LetterboxFitsAndCentres) {
    const ContentArea a = computeContentArea(750, 1334);  // 375x667
    // The smaller ratio decides: 375/375 is 1 and 800/667 is about 1.2, so the scale is 1 and the
    // spare 133 units are split into 66.5 above and below.
    const Letterbox tall = computeLetterbox(a, 375, 800);
    EXPECT_DOUBLE_EQ(tall.scale, 1);
    EXPECT_DOUBLE_EQ(tall.offsetX, 0);
    EXPECT_DOUBLE_EQ(tall.offsetY, (800 - 667) / 2.0);
    // Here the height decides: 1334/667 is 2 against 1000/375, so 750 of the 1000 units are used
    // and 125 stay free on each side.
    const Letterbox wide = computeLetterbox(a, 1000, 667 * 2);
    EXPECT_DOUBLE_EQ(wide.scale, 2);
    EXPECT_DOUBLE_EQ(wide.offsetX, (1000 - 750) / 2.0);
}

TEST(Devices, PresetsCoverThePlatformsAndSetTheCurrentDevice) {
    for (const char* name :
         {"iphone", "iphone4", "iphonex", "ipad", "android", "winphone", "mac-simulator", "win-simulator"}) {
        EXPECT_NE(findDevicePreset(name), nullptr) << name;
    }
    EXPECT_EQ(findDevicePreset("nokia"), nullptr);
    // Creating the harness is what selects the device, so currentDevice is read only after this
    // line.
    platform::testing::Harness h({.device = "iphonex"});
    EXPECT_EQ(currentDevice().preset.name, "iphonex");
    EXPECT_DOUBLE_EQ(h.engine().content().height, 812);
    EXPECT_GT(currentDevice().preset.insets.top, 0);
    // The headless frame has the device's pixels.
    EXPECT_EQ(h.engine().outputWidth(), 1125);
    EXPECT_EQ(h.engine().outputHeight(), 2436);
}

// A name is width x height in page units with an optional @ratio, taken as 1 if left out. Pixels
// are the rounded products: 412 * 2.625 = 1081.5 becomes 1082. The model follows the shorter side,
// so 1180x820 is an iPad like 820x1180.
TEST(Devices, BrowserViewportIsTheDeviceWithNoInsets) {
    struct Case {
        const char* name;
        int pixelWidth, pixelHeight;
        const char* model;
        double contentWidth, contentHeight;
    };
    const Case cases[] = {
        {"390x844@3", 1170, 2532, "iPhone", 390, 844},                // a tall phone: no notch strip
        {"360x740@3", 1080, 2220, "iPhone", 360, 740},                //
        {"412x915@2.625", 1082, 2402, "iPhone", 360.6666, 800.6666},  // rounded pixel size
        {"820x1180@2", 1640, 2360, "iPad", 410, 590},                 // a tablet fills the page too
        {"1180x820@2", 2360, 1640, "iPad", 786.6666, 546.6666},       // on its side
        {"599x900", 599, 900, "iPhone", 320, 480.8013},               // the shorter side decides
        {"320x480@2", 640, 960, "iPhone", 320, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DevicePreset> device = findDevice(c.name);
        // Stops the test here, since the checks below dereference the optional.
        ASSERT_TRUE(device);
        EXPECT_EQ(device->pixelWidth, c.pixelWidth);
        EXPECT_EQ(device->pixelHeight, c.pixelHeight);
        EXPECT_EQ(device->model, c.model);
        EXPECT_EQ(device->platformName, "Web");
        EXPECT_DOUBLE_EQ(
            device->insets.top + device->insets.bottom + device->insets.left + device->insets.right, 0);
        const ContentArea area = computeContentArea(device->pixelWidth, device->pixelHeight);
        // The expected values are cut off after a few decimals (1082 / 3 is 360.6667), hence the
        // tolerance.
        EXPECT_NEAR(area.width, c.contentWidth, 1e-3);
        EXPECT_NEAR(area.height, c.contentHeight, 1e-3);
    }
    // The page's own name round-trips, fractional ratios included.
    EXPECT_EQ(browserDevice(412, 915, 2.625).name, "412x915@2.625");
    // The half unit must survive in the name: 412.5 * 1.1 = 453.75 rounds to 454, while 412 * 1.1
    // would give 453.
    EXPECT_EQ(findDevice(browserDevice(412.5, 915, 1.1).name)->pixelWidth, 454);
    // Presets keep their names and insets.
    EXPECT_EQ(findDevice("iphonex")->insets.top, 44);

    // The whole text has to match, so blanks, signs and trailing letters are refused. Zero,
    // oversized and non-finite numbers are refused too, although a general number parser would
    // read "inf" and "nan".
    for (const char* bad : {"", "390", "390x", "x844", "390x844@", "390x844@0", "390x844@3x", "-390x844",
                            " 390x844", "390x844 ", "0x844", "390x99999", "infx844", "390x844@nan"}) {
        EXPECT_FALSE(findDevice(bad)) << bad;
    }
}

}  // namespace
