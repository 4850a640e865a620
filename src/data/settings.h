#pragma once

// The app's build flags, platform flags, layout globals and current-selection globals. They are
// plain values: the build flags are fixed here, the others are computed once at start-up
// (computePlatformFlags, computeLayout) before any screen exists.

#include <string>

namespace build {

inline const std::string TITLE = "Strumora";
inline const std::string BUILD_DATE = "9-12-18";
inline const std::string ANALYTIC_VERSION = "1.45";
inline constexpr double VERSION_NUMBER = 1.45;
inline constexpr int BUILD_NUMBER = 2;
inline constexpr int INTERNAL_VERSION = 1452;  // matched against external messages
inline bool AMAZON_BUILD = false;
inline bool RELEASE_BUILD = true;
inline bool USE_LOCAL_DOWNLOAD_LIST = false;  // release value
inline bool RESET_TITLE_VIEWS = false;
inline bool QUORLE_PRINT_OUTPUT = true;  // release value: diagnostics discarded
inline bool QUORLE_VOLUME = false;
inline constexpr int POPUP_TIMER_DELAY = 300;  // ms a finger rests before a pop-up slider opens

}  // namespace build

namespace platform_flags {

inline std::string TARGET_PLATFORM, TARGET_ENVIRONMENT, TARGET_MODEL;  // upper-cased
inline bool IS_SIMULATOR = false, IS_OSX = false, IS_WINDOWS = false, IS_IOS = false, IS_ANDROID = false,
            IS_IPAD = false, IS_TABLET = false, IS_WINPHONE = false, IS_IPHONE4 = false, IS_IPHONEX = false;

}  // namespace platform_flags

namespace layout {

// Logical content units of a portrait area at least 320 x 480.
inline double W = 320, H = 480, REAL_HEIGHT = 480, TOP = 0, CX = 160, CY = 240;
inline double DISPLAY_SCALE = 1;  // content width / 320 once the assets are scaled
inline constexpr double HEADER_HEIGHT = 48;
inline constexpr double HEADER_CY = 24;
inline double HEADER_BUTTON_Y = HEADER_CY + 18;
inline constexpr double FOOTER_HEIGHT = 68;
inline double FOOTER_YPOS = 480 - 68;
inline double FOOTER_BUTTON_Y = 480 - 68 + 44;
inline const std::string TRANSITION_EFFECT = "crossFade";
inline constexpr int TRANSITION_TIME = 300;  // ms
inline const std::string WIDGET_THEME = "widget_theme_ios7";

}  // namespace layout

namespace selection {

// Shared by the practice screens; 1-based, kept in memory only.
inline int CURRENT_CHORD_KEY = 1, CURRENT_CHORD_TYPE = 1, CURRENT_CHORD_VARIATION = 1;
inline int CURRENT_SCALE_KEY = 1, CURRENT_SCALE_TYPE = 1, CURRENT_SCALE_VARIATION = 1;
inline int CURRENT_PROGRESSION_KEY = 1, CURRENT_PROGRESSION_TYPE = 1;
inline int CURRENT_STRUMMING_TYPE = 1;

}  // namespace selection

namespace settings_globals {

// The two columns of build values: Release is what ships (the values above); Debug keeps the
// diagnostics and always uses the shipped copies of the data files. The app binary picks Debug with
// its --debug switch.
enum class BuildVariant { Release, Debug };
// Sets RELEASE_BUILD, USE_LOCAL_DOWNLOAD_LIST and QUORLE_PRINT_OUTPUT for the variant.
void applyBuildVariant(BuildVariant variant);

// Platform information the flags and layout are computed from.
struct PlatformInfo {
    std::string platformName, environment, model;
    int pixelWidth = 640, pixelHeight = 960;
    double contentWidth = 320, contentHeight = 480;  // the logical content area
};

// Sets the platform flags from the platform information.
void computePlatformFlags(const PlatformInfo& info);
// Sets the layout globals from the content area and the platform flags; DISPLAY_SCALE stays 1.
void computeLayout(double contentWidth, double contentHeight);
// Back to the start-up values, release build (tests build a fresh app for every case).
void resetGlobals();

}  // namespace settings_globals
