/*
 * Describes the devices the app can stand for, from a fixed table of presets or from the size of a
 * browser viewport. findDevice() tries the table first and then parses the name, and parsing ends
 * in browserDevice(), so a typed name and a live viewport go through the same rules. The device in
 * use is one process-wide object, and setCurrentDevice() replaces its preset and content area
 * together so that they agree.
 */
#include "platform/Device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Built on the first call and kept for the rest of the run, so the pointers and references that
// the lookups hand out stay valid.
const std::array<DevicePreset, 8>& presets() {
    static const std::array<DevicePreset, 8> table{{
        {.name = "iphone",
         .description = "750x1334 phone (iPhone 8)",
         .pixelWidth = 750,
         .pixelHeight = 1334,
         .platformName = "iPhone OS",
         .environment = "device",
         .model = "iPhone"},
        {.name = "iphone4",
         .description = "640x960 phone (iPhone 4)",
         .pixelWidth = 640,
         .pixelHeight = 960,
         .platformName = "iPhone OS",
         .environment = "device",
         .model = "iPhone"},
        {.name = "iphonex",
         .description = "1125x2436 tall phone with a notch (iPhone X)",
         .pixelWidth = 1125,
         .pixelHeight = 2436,
         .platformName = "iPhone OS",
         .environment = "device",
         .model = "iPhone",
         .insets = {.top = 44, .bottom = 34}},
        {.name = "ipad",
         .description = "1536x2048 tablet (iPad)",
         .pixelWidth = 1536,
         .pixelHeight = 2048,
         .platformName = "iPhone OS",
         .environment = "device",
         .model = "iPad"},
        {.name = "android",
         .description = "1080x1920 Android phone",
         .pixelWidth = 1080,
         .pixelHeight = 1920,
         .platformName = "Android",
         .environment = "device",
         .model = "Nexus 5"},
        {.name = "winphone",
         .description = "720x1280 Windows phone",
         .pixelWidth = 720,
         .pixelHeight = 1280,
         .platformName = "WinPhone",
         .environment = "device",
         .model = "WindowsPhone"},
        {.name = "mac-simulator",
         .description = "750x1334 phone in the simulator on a Mac",
         .pixelWidth = 750,
         .pixelHeight = 1334,
         .platformName = "Mac OS X",
         .environment = "simulator",
         .model = "iPhone"},
        {.name = "win-simulator",
         .description = "750x1334 phone in the simulator on Windows",
         .pixelWidth = 750,
         .pixelHeight = 1334,
         .platformName = "Win",
         .environment = "simulator",
         .model = "iPhone"},
    }};
    return table;
}

// A reference from currentDevice() refers to this one object, so it shows the new values after
// setCurrentDevice().
Device& current() {
    static Device device{defaultDevicePreset(), computeContentArea(defaultDevicePreset().pixelWidth,
                                                                   defaultDevicePreset().pixelHeight)};
    return device;
}

}  // namespace

std::span<const DevicePreset> devicePresets() {
    return presets();
}

const DevicePreset* findDevicePreset(std::string_view name) {
    for (const auto& p : presets()) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const DevicePreset& defaultDevicePreset() {
    // The lookup result is dereferenced unchecked, so a preset of this name must stay in the
    // table.
    return *findDevicePreset("android");
}

DevicePreset browserDevice(double cssWidth, double cssHeight, double pixelRatio) {
    constexpr double TABLET_SHORT_SIDE = 600;  // CSS pixels, where phones end and tablets begin
    const double width = std::max(cssWidth, 1.0), height = std::max(cssHeight, 1.0);
    // A ratio that is zero, negative or NaN counts as 1.
    const double ratio = pixelRatio > 0 ? pixelRatio : 1;
    // Judged in CSS pixels, before the ratio is applied: 820x1180 is a tablet, while 932x430 is a
    // phone at any ratio.
    const bool tablet = std::min(width, height) >= TABLET_SHORT_SIDE;
    char name[64];
    // %.9g leaves out trailing zeros, so a ratio of 3 is written "3" and the name keeps the form
    // that parseBrowserDevice() reads.
    std::snprintf(name, sizeof name, "%.9gx%.9g@%.9g", width, height, ratio);
    DevicePreset device;
    device.name = name;
    device.description = std::string(tablet ? "tablet" : "phone") + " browser page of that viewport";
    // 390 CSS pixels at ratio 3 give 1170. A product that rounds to 0 still gives one pixel, so
    // the content area is never computed from an empty screen.
    device.pixelWidth = std::max(1, static_cast<int>(std::lround(width * ratio)));
    device.pixelHeight = std::max(1, static_cast<int>(std::lround(height * ratio)));
    device.platformName = "Web";
    device.environment = "device";
    // The model picks the phone or tablet behaviours of the layout.
    device.model = tablet ? "iPad" : "iPhone";
    return device;
}

std::optional<DevicePreset> parseBrowserDevice(std::string_view name) {
    constexpr double MAX_CSS_SIDE = 10000, MIN_RATIO = 0.1, MAX_RATIO = 16;
    // strtod needs a terminated string; the name must be used up exactly.
    const std::string text(name);
    const char* p = text.c_str();
    // Reads one number at p and moves p past it; on failure p stays where it was.
    auto number = [&p](double& out) {
        if (*p < '0' || *p > '9') return false;  // no sign, space or "inf"
        char* end = nullptr;
        out = std::strtod(p, &end);
        if (end == p || !std::isfinite(out)) return false;
        p = end;
        return true;
    };
    double width = 0, height = 0, ratio = 1;
    // The order of the operands is the parsing order: each one runs only if those before it
    // succeeded, and p++ steps over the "x".
    if (!number(width) || *p++ != 'x' || !number(height)) return std::nullopt;
    // For "390x844" p is already at the terminator and the ratio stays 1; "390x844@" fails because
    // no digit follows.
    if (*p == '@' && !(++p, number(ratio))) return std::nullopt;
    if (*p != '\0') return std::nullopt;
    // These limits also keep the later conversion to int in range: a side is at most 10000 * 16 =
    // 160000 pixels.
    if (width < 1 || height < 1 || width > MAX_CSS_SIDE || height > MAX_CSS_SIDE || ratio < MIN_RATIO ||
        ratio > MAX_RATIO)
        return std::nullopt;
    return browserDevice(width, height, ratio);
}

std::optional<DevicePreset> findDevice(std::string_view name) {
    if (const DevicePreset* preset = findDevicePreset(name)) return *preset;
    return parseBrowserDevice(name);
}

const Device& currentDevice() {
    return current();
}

void setCurrentDevice(const DevicePreset& preset) {
    current() = Device{preset, computeContentArea(preset.pixelWidth, preset.pixelHeight)};
}

}  // namespace platform
