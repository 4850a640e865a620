#pragma once

#include <cstdint>
#include <string>

#include "platform/Geometry.h"

namespace platform::theme {

// A colour from 0xRRGGBB and an alpha from 0 to 1.
constexpr Color rgb(std::uint32_t hex, double alpha = 1) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}
constexpr Color withAlpha(Color c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}
// The colour moved towards black by amount (0 to 1).
constexpr Color darker(Color c, double amount) {
    return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a};
}
// The colour moved towards white by amount (0 to 1).
constexpr Color lighter(Color c, double amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

// The app's palette: sea-green pages, cream lettering, honey wood and a few bright accents.
inline constexpr Color TEAL = rgb(0x496C73);
inline constexpr Color TEAL_DARK = rgb(0x2F4A50);
inline constexpr Color CREAM = rgb(0xFAEBD7);
inline constexpr Color CREAM_LIGHT = rgb(0xFFFBF4);
inline constexpr Color SAND = rgb(0xD3A540);
inline constexpr Color LEAF = rgb(0x99CF44);
inline constexpr Color SUN = rgb(0xF5DE5B);
inline constexpr Color PLUM = rgb(0x8A4B85);
inline constexpr Color SKY = rgb(0x48A6CA);
inline constexpr Color HONEY = rgb(0xE2B872);
inline constexpr Color INK = rgb(0x2B3A3D);        // dark lettering on light cards
inline constexpr Color INK_MUTED = rgb(0x6B7B7E);  // secondary lettering on light cards
inline constexpr Color SHADOW = rgb(0x10262B);
inline constexpr Color CLEAR = {0, 0, 0, 0};

// Font files relative to the resource folder; a missing file falls back to the system font.
inline const std::string FONT_ROUNDED = "fonts/Comfortaa-Regular.ttf";
inline const std::string FONT_ROUNDED_BOLD = "fonts/Comfortaa-Bold.ttf";
inline const std::string FONT_BODY = "fonts/Quicksand-Regular.ttf";

}  // namespace platform::theme
