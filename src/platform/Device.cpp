#include "platform/Device.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

const std::array<DevicePreset, 8>& presets() {
    static const std::array<DevicePreset, 8> table{{
        {"iphone", "750x1334 phone (iPhone 8)", 750, 1334, "iPhone OS", "device", "iPhone", {}},
        {"iphone4", "640x960 phone (iPhone 4)", 640, 960, "iPhone OS", "device", "iPhone", {}},
        {"iphonex",
         "1125x2436 tall phone with a notch (iPhone X)",
         1125,
         2436,
         "iPhone OS",
         "device",
         "iPhone",
         {44, 0, 34, 0}},
        {"ipad", "1536x2048 tablet (iPad)", 1536, 2048, "iPhone OS", "device", "iPad", {}},
        {"android", "1080x1920 Android phone", 1080, 1920, "Android", "device", "Nexus 5", {}},
        {"winphone", "720x1280 Windows phone", 720, 1280, "WinPhone", "device", "WindowsPhone", {}},
        {"mac-simulator",
         "750x1334 phone in the simulator on a Mac",
         750,
         1334,
         "Mac OS X",
         "simulator",
         "iPhone",
         {}},
        {"win-simulator",
         "750x1334 phone in the simulator on Windows",
         750,
         1334,
         "Win",
         "simulator",
         "iPhone",
         {}},
    }};
    return table;
}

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
    return *findDevicePreset("android");
}

const DevicePreset& presetForViewport(double cssWidth, double cssHeight, double pixelRatio) {
    constexpr double TABLET_SHORT_SIDE = 600;  // CSS pixels, where phones end and tablets begin
    constexpr double SAME_SHAPE = 0.02;        // shapes closer than this (log of the aspect) tie
    const double width = std::max(cssWidth, 1.0), height = std::max(cssHeight, 1.0);
    if (std::min(width, height) >= TABLET_SHORT_SIDE) return *findDevicePreset("ipad");
    const double ratio = pixelRatio > 0 ? pixelRatio : 1;
    const double shape = std::log(width / height);
    const DevicePreset* best = nullptr;
    double bestShape = 0, bestPixels = 0;
    for (const DevicePreset& p : presets()) {
        if (p.environment != "device" || p.model == "iPad") continue;
        const double shapeGap = std::abs(std::log(static_cast<double>(p.pixelWidth) / p.pixelHeight) - shape);
        const double pixelGap = std::abs(p.pixelWidth - width * ratio);
        if (!best || shapeGap < bestShape - SAME_SHAPE ||
            (shapeGap <= bestShape + SAME_SHAPE && pixelGap < bestPixels)) {
            best = &p;
            bestShape = shapeGap;
            bestPixels = pixelGap;
        }
    }
    return *best;
}

const Device& currentDevice() {
    return current();
}

void setCurrentDevice(const DevicePreset& preset) {
    current() = Device{preset, computeContentArea(preset.pixelWidth, preset.pixelHeight)};
}

}  // namespace platform
