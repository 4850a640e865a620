#pragma once

// The wave both menus lay their entries out along: entry i (from 1) is a coloured dot button with a
// symbol drawn on it and a label button beside it, the dots swinging right and back down the page.

#include <string>
#include <vector>

#include "modules/wtf_02/wtf_02_spec.h"

struct MenuEntry {
    std::string label;        // label style (also the label's id)
    std::string dotId;        // "" = the dot style's name
    std::string dot;          // dot style
    std::string symbolId;     // "" = the symbol style's name
    std::string symbol;       // symbol style
    std::string goTo;         // target scene, without "scenes."
    double labelXAdjust = 0;  // units added to the label's x
    double symbolX = 0;       // units added to the symbol's position
    double symbolY = 0;
};

// The x of the dot of entry i: W * (0.25 + 0.1 * sin((i - 1) * 72 degrees)).
double menuDotX(int i);

// Entry i's label, dot and symbol specs, in drawing order (label, dot, then the symbol over the
// dot), all at height y. The symbol takes no touches, so a tap on it reaches the dot below.
std::vector<wtf_02::WidgetSpec> menuEntrySpecs(int i, const MenuEntry& entry, double y);
