/*
 * Fills the app-wide build, platform and layout values, writing through references into parts of
 * the app state. computePlatformFlags has to run before computeLayout, which reads IS_IPHONEX to
 * decide on the insets. applyBuildVariant depends on neither, and resetGlobals rebuilds the parts
 * in place, so the references stay valid.
 */
#include "data/settings.h"

#include <algorithm>
#include <cctype>

namespace settings_globals {

namespace {

std::string upper(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void applyBuildVariant(BuildVariant variant) {
    const bool release = variant == BuildVariant::Release;
    build::RELEASE_BUILD = release;
    build::USE_LOCAL_DOWNLOAD_LIST = !release;
    build::QUORLE_PRINT_OUTPUT = release;
}

void computePlatformFlags(const PlatformInfo& info) {
    using namespace platform_flags;
    TARGET_PLATFORM = upper(info.platformName);
    TARGET_ENVIRONMENT = upper(info.environment);
    TARGET_MODEL = upper(info.model);

    IS_SIMULATOR = TARGET_ENVIRONMENT == "SIMULATOR";
    IS_OSX = IS_SIMULATOR && TARGET_PLATFORM == "MAC OS X";
    // Every simulator that is not a Mac counts as Windows, whatever its platform name.
    IS_WINDOWS = IS_SIMULATOR && !IS_OSX;
    IS_IOS = TARGET_PLATFORM == "IPHONE OS";
    IS_ANDROID = TARGET_PLATFORM == "ANDROID";
    IS_IPAD = TARGET_MODEL == "IPAD";
    IS_TABLET = IS_IPAD;
    IS_WINPHONE = TARGET_MODEL == "WINDOWSPHONE" || TARGET_MODEL == "GENERICWINDOWSPHONE";
    IS_IPHONE4 = TARGET_MODEL == "IPHONE" && info.contentHeight == 480;
    // Only the phone itself has the notch: a browser page of the same size does not.
    IS_IPHONEX = IS_IOS && TARGET_MODEL == "IPHONE" && info.pixelWidth == 1125 && info.pixelHeight == 2436;
}

void computeLayout(double contentWidth, double contentHeight) {
    using namespace layout;
    // The tall phone loses 32 units at the top (the notch) and 32 at the bottom (the home bar).
    constexpr double TALL_PHONE_INSET = 32;

    W = contentWidth;
    REAL_HEIGHT = contentHeight;
    H = contentHeight;
    TOP = 0;
    if (platform_flags::IS_IPHONEX) {
        TOP = TALL_PHONE_INSET;
        H -= 2 * TALL_PHONE_INSET;
    }
    CX = W * 0.5;
    // With a content height of 700 on the tall phone, H is 636 and CY is 32 + 318 = 350, still the
    // middle of the screen.
    CY = TOP + H * 0.5;
    DISPLAY_SCALE = 1;
    HEADER_BUTTON_Y = HEADER_CY + 18 + TOP;
    FOOTER_YPOS = REAL_HEIGHT - FOOTER_HEIGHT;
    FOOTER_BUTTON_Y = FOOTER_YPOS + 44;
}

void resetGlobals() {
    resetAppPart<build::BuildFlags>();
    resetAppPart<platform_flags::PlatformFlags>();
    resetAppPart<layout::Layout>();
    resetAppPart<selection::Selection>();
}

}  // namespace settings_globals
