/*
 * Turns a menu entry and its number into three widget specs placed along a sine wave. The dot's x
 * comes from the number alone; label and symbol are placed relative to it, so a change to the wave
 * moves all three together.
 */
#include "scenes/menuLayout.h"

#include <cmath>
#include <numbers>

#include "data/settings.h"

namespace {

constexpr double LABEL_GAP = 10;          // units from the dot's centre to the label's left edge
constexpr double WAVE_STEP_DEGREES = 72;  // one full swing over five steps

}  // namespace

// Entry 1 lies at 0.25 W, entry 2 (72 degrees) at about 0.345 W and entry 4 (216 degrees) at about
// 0.191 W; entry 6 is back at 0.25 W.
double menuDotX(int i) {
    const double radians = (i - 1) * WAVE_STEP_DEGREES * std::numbers::pi / 180;
    return layout::W * (0.25 + 0.1 * std::sin(radians));
}

std::vector<wtf_02::WidgetSpec> menuEntrySpecs(int i, const MenuEntry& entry, double y) {
    const double dotX = menuDotX(i);
    return {
        {.type = "imageButton",
         .id = entry.label,
         .style = entry.label,
         .x = dotX + LABEL_GAP + entry.labelXAdjust,
         .y = y,
         .goTo = entry.goTo},
        {.type = "imageButton",
         .id = entry.dotId.empty() ? entry.dot : entry.dotId,
         .style = entry.dot,
         .x = dotX,
         .y = y,
         .goTo = entry.goTo},
        {.type = "image",
         .id = entry.symbolId.empty() ? entry.symbol : entry.symbolId,
         .style = entry.symbol,
         .x = dotX,
         .y = y,
         .xOffset = entry.symbolX,
         .yOffset = entry.symbolY},
    };
}
