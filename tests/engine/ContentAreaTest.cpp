#include <gtest/gtest.h>

#include "platform/ContentArea.h"
#include "platform/Device.h"
#include "platform/headless/Harness.h"

using namespace platform;

namespace {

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
        EXPECT_DOUBLE_EQ(a.contentScale, c.pw / c.width) << c.pw << "x" << c.ph;
    }
}

TEST(ContentArea, LetterboxFitsAndCentres) {
    const ContentArea a = computeContentArea(750, 1334);  // 375x667
    const Letterbox tall = computeLetterbox(a, 375, 800);
    EXPECT_DOUBLE_EQ(tall.scale, 1);
    EXPECT_DOUBLE_EQ(tall.offsetX, 0);
    EXPECT_DOUBLE_EQ(tall.offsetY, (800 - 667) / 2.0);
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
    platform::testing::Harness h({.device = "iphonex"});
    EXPECT_EQ(currentDevice().preset.name, "iphonex");
    EXPECT_DOUBLE_EQ(h.engine().content().height, 812);
    EXPECT_GT(currentDevice().preset.insets.top, 0);
    // The headless frame has the device's pixels.
    EXPECT_EQ(h.engine().outputWidth(), 1125);
    EXPECT_EQ(h.engine().outputHeight(), 2436);
}

TEST(Devices, ViewportPicksTheDeviceOfItsClassShapeAndPixels) {
    struct Case {
        double width, height, ratio;
        const char* preset;
    };
    const Case cases[] = {
        {390, 844, 3, "iphonex"},      // a tall phone
        {820, 1180, 2, "ipad"},        // a tablet, though a phone's shape is nearer
        {1280, 720, 1, "ipad"},        // a desktop window: the tablet, letterboxed
        {375, 667, 2, "iphone"},       // same shape as the Android phone, nearer in pixels
        {412, 732, 2.625, "android"},  // same shape as the iPhone, nearer in pixels
        {320, 480, 2, "iphone4"},
        {0, 0, 0, "iphone4"},  // a viewport not laid out yet still gives a device
    };
    for (const Case& c : cases) {
        EXPECT_EQ(presetForViewport(c.width, c.height, c.ratio).name, c.preset)
            << c.width << "x" << c.height << " @" << c.ratio;
    }
}

}  // namespace
