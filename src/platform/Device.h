#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ContentArea.h"

namespace platform {

// Safe-area insets in content units (the parts of the screen that the notch and the home bar cover).
struct SafeAreaInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

// A device the desktop build stands in for: its screen and what the platform says about itself.
struct DevicePreset {
    std::string name;         // for --device
    std::string description;  // for --help
    int pixelWidth = 750;
    int pixelHeight = 1334;
    std::string platformName;  // "iPhone OS", "Android", "Mac OS X", "Win", "WinPhone"
    std::string environment;   // "device" or "simulator"
    std::string model;         // "iPhone", "iPad", "Nexus 5", "WindowsPhone", ...
    SafeAreaInsets insets;
};

// Every preset: "iphone" (750x1334), "iphone4" (640x960), "iphonex" (1125x2436), "ipad"
// (1536x2048), "android" (1080x1920), "winphone" (720x1280), "mac-simulator" and "win-simulator"
// (750x1334 in the simulator environment).
std::span<const DevicePreset> devicePresets();
// The preset of that name, or null.
const DevicePreset* findDevicePreset(std::string_view name);
// The preset used when none is named ("android": it has the back and volume keys the desktop maps).
const DevicePreset& defaultDevicePreset();

// The preset a browser viewport of cssWidth by cssHeight CSS pixels at pixelRatio device pixels
// per CSS pixel stands for: a tablet ("ipad") when the shorter side is at least 600 CSS pixels,
// otherwise the phone (no simulator) of the nearest shape, and among phones of nearly the same shape
// the one nearest in device pixels. 390x844 gives "iphonex", 820x1180 "ipad".
const DevicePreset& presetForViewport(double cssWidth, double cssHeight, double pixelRatio);

// The device this run stands for, with its content area.
struct Device {
    DevicePreset preset;
    ContentArea content;
};
// Set by the engine when it starts (the default preset until then).
const Device& currentDevice();
void setCurrentDevice(const DevicePreset& preset);

}  // namespace platform
