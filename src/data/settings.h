#pragma once

// The app's build flags, platform flags, layout globals and current-selection globals. They are
// plain values: the build flags are fixed here, the others are computed once at start-up
// (computePlatformFlags, computeLayout) before any screen exists. The mutable ones live in parts of
// the app state (their start values are the defaults below); the names are references to them.

#include <string>

#include "data/appState.h"
#include "data/version.h"

namespace build {

inline const std::string TITLE = "Strumora";
inline const std::string BUILD_DATE = "9-12-18";
inline const std::string ANALYTIC_VERSION = "1.45";
// The project version's major.minor, and its patch level (data/version.h).
inline constexpr double VERSION_NUMBER = STRUMORA_VERSION_NUMBER;
inline constexpr int BUILD_NUMBER = STRUMORA_BUILD_NUMBER;
inline constexpr int INTERNAL_VERSION = 1452;  // matched against external messages
struct BuildFlags {
    bool AMAZON_BUILD = false;
    bool RELEASE_BUILD = true;
    bool USE_LOCAL_DOWNLOAD_LIST = false;  // release value
    bool RESET_TITLE_VIEWS = false;
    bool QUORLE_PRINT_OUTPUT = true;  // release value: diagnostics discarded
    bool QUORLE_VOLUME = false;
};
inline bool& AMAZON_BUILD = appPart<BuildFlags>().AMAZON_BUILD;
inline bool& RELEASE_BUILD = appPart<BuildFlags>().RELEASE_BUILD;
inline bool& USE_LOCAL_DOWNLOAD_LIST = appPart<BuildFlags>().USE_LOCAL_DOWNLOAD_LIST;
inline bool& RESET_TITLE_VIEWS = appPart<BuildFlags>().RESET_TITLE_VIEWS;
inline bool& QUORLE_PRINT_OUTPUT = appPart<BuildFlags>().QUORLE_PRINT_OUTPUT;
inline bool& QUORLE_VOLUME = appPart<BuildFlags>().QUORLE_VOLUME;
inline constexpr int POPUP_TIMER_DELAY = 300;  // ms a finger rests before a pop-up slider opens

}  // namespace build

namespace platform_flags {

struct PlatformFlags {
    std::string TARGET_PLATFORM, TARGET_ENVIRONMENT, TARGET_MODEL;  // upper-cased
    bool IS_SIMULATOR = false, IS_OSX = false, IS_WINDOWS = false, IS_IOS = false, IS_ANDROID = false,
         IS_IPAD = false, IS_TABLET = false, IS_WINPHONE = false, IS_IPHONE4 = false, IS_IPHONEX = false;
};
inline std::string& TARGET_PLATFORM = appPart<PlatformFlags>().TARGET_PLATFORM;
inline std::string& TARGET_ENVIRONMENT = appPart<PlatformFlags>().TARGET_ENVIRONMENT;
inline std::string& TARGET_MODEL = appPart<PlatformFlags>().TARGET_MODEL;
inline bool& IS_SIMULATOR = appPart<PlatformFlags>().IS_SIMULATOR;
inline bool& IS_OSX = appPart<PlatformFlags>().IS_OSX;
inline bool& IS_WINDOWS = appPart<PlatformFlags>().IS_WINDOWS;
inline bool& IS_IOS = appPart<PlatformFlags>().IS_IOS;
inline bool& IS_ANDROID = appPart<PlatformFlags>().IS_ANDROID;
inline bool& IS_IPAD = appPart<PlatformFlags>().IS_IPAD;
inline bool& IS_TABLET = appPart<PlatformFlags>().IS_TABLET;
inline bool& IS_WINPHONE = appPart<PlatformFlags>().IS_WINPHONE;
inline bool& IS_IPHONE4 = appPart<PlatformFlags>().IS_IPHONE4;
inline bool& IS_IPHONEX = appPart<PlatformFlags>().IS_IPHONEX;

}  // namespace platform_flags

namespace layout {

inline constexpr double HEADER_HEIGHT = 48;
inline constexpr double HEADER_CY = 24;
inline constexpr double FOOTER_HEIGHT = 68;

// Logical content units of a portrait area at least 320 x 480.
struct Layout {
    double W = 320, H = 480, REAL_HEIGHT = 480, TOP = 0, CX = 160, CY = 240;
    double DISPLAY_SCALE = 1;  // content width / 320 once the assets are scaled
    double HEADER_BUTTON_Y = HEADER_CY + 18;
    double FOOTER_YPOS = 480 - FOOTER_HEIGHT;
    double FOOTER_BUTTON_Y = 480 - FOOTER_HEIGHT + 44;
};
inline double& W = appPart<Layout>().W;
inline double& H = appPart<Layout>().H;
inline double& REAL_HEIGHT = appPart<Layout>().REAL_HEIGHT;
inline double& TOP = appPart<Layout>().TOP;
inline double& CX = appPart<Layout>().CX;
inline double& CY = appPart<Layout>().CY;
inline double& DISPLAY_SCALE = appPart<Layout>().DISPLAY_SCALE;
inline double& HEADER_BUTTON_Y = appPart<Layout>().HEADER_BUTTON_Y;
inline double& FOOTER_YPOS = appPart<Layout>().FOOTER_YPOS;
inline double& FOOTER_BUTTON_Y = appPart<Layout>().FOOTER_BUTTON_Y;
inline const std::string TRANSITION_EFFECT = "crossFade";
inline constexpr int TRANSITION_TIME = 300;  // ms
inline const std::string WIDGET_THEME = "widget_theme_ios7";

}  // namespace layout

namespace selection {

// Shared by the practice screens; 1-based, kept in memory only.
struct Selection {
    int CURRENT_CHORD_KEY = 1, CURRENT_CHORD_TYPE = 1, CURRENT_CHORD_VARIATION = 1;
    int CURRENT_SCALE_KEY = 1, CURRENT_SCALE_TYPE = 1, CURRENT_SCALE_VARIATION = 1;
    int CURRENT_PROGRESSION_KEY = 1, CURRENT_PROGRESSION_TYPE = 1;
    int CURRENT_STRUMMING_TYPE = 1;
};
inline int& CURRENT_CHORD_KEY = appPart<Selection>().CURRENT_CHORD_KEY;
inline int& CURRENT_CHORD_TYPE = appPart<Selection>().CURRENT_CHORD_TYPE;
inline int& CURRENT_CHORD_VARIATION = appPart<Selection>().CURRENT_CHORD_VARIATION;
inline int& CURRENT_SCALE_KEY = appPart<Selection>().CURRENT_SCALE_KEY;
inline int& CURRENT_SCALE_TYPE = appPart<Selection>().CURRENT_SCALE_TYPE;
inline int& CURRENT_SCALE_VARIATION = appPart<Selection>().CURRENT_SCALE_VARIATION;
inline int& CURRENT_PROGRESSION_KEY = appPart<Selection>().CURRENT_PROGRESSION_KEY;
inline int& CURRENT_PROGRESSION_TYPE = appPart<Selection>().CURRENT_PROGRESSION_TYPE;
inline int& CURRENT_STRUMMING_TYPE = appPart<Selection>().CURRENT_STRUMMING_TYPE;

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
// The build and platform flags, the layout and the selection back to their start values, release
// build (for tests of these alone; resetApplication resets them with everything else).
void resetGlobals();

}  // namespace settings_globals
