#pragma once

#include <optional>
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

// The device a browser viewport of cssWidth by cssHeight CSS pixels at pixelRatio device pixels per
// CSS pixel is: its screen is the viewport's pixel size (rounded), with no safe-area insets, so the
// content area fills the page. It behaves as a tablet (model "iPad") when the shorter side is at
// least 600 CSS pixels, else as a phone (model "iPhone"); its platform is "Web", which has keys as a
// desktop browser does (Escape is back). Its name is "WIDTHxHEIGHT@RATIO" in CSS pixels, e.g.
// "390x844@3", which findDevice takes back.
DevicePreset browserDevice(double cssWidth, double cssHeight, double pixelRatio);
// The browser device of a name "WIDTHxHEIGHT" or "WIDTHxHEIGHT@RATIO" (CSS pixels, ratio 1 when left
// out), or nullopt when the name is not of that form or its sizes are out of range.
std::optional<DevicePreset> parseBrowserDevice(std::string_view name);
// The preset of that name, else the browser device of that name, else nullopt.
std::optional<DevicePreset> findDevice(std::string_view name);

// The device this run stands for, with its content area.
struct Device {
    DevicePreset preset;
    ContentArea content;
};
// Set by the engine when it starts (the default preset until then).
const Device& currentDevice();
void setCurrentDevice(const DevicePreset& preset);

}  // namespace platform
