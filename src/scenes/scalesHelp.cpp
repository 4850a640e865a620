#include <string>
#include <vector>

#include "data/settings.h"
#include "scenes/scales.h"

namespace {

constexpr double ICON_SIZE = 44;       // design units
constexpr double CAPTION_INDENT = 56;  // units from the margin to the caption's left edge

struct HelpRow {
    const char* icon;
    const char* caption;
};

constexpr HelpRow ROWS[] = {
    {"scales_button", "Press to choose the scale key and type"},
    {"ping_pong_button", "Press to make the scale play forwards and backwards"},
    {"play_button", "Press to play the currently selected scale (or variation)"},
    {"replay_button", "Press to make the scale repeat automatically"},
    {"rev_button", "Press to move back through your recent scale history"},
    {"fwd_button", "Press to move forward through your recent scale history"},
};

}  // namespace

std::vector<wtf_02::LineRecord> scalesHelpPage() {
    const double icon = ICON_SIZE * layout::DISPLAY_SCALE;
    std::vector<wtf_02::LineRecord> lines = {
        {.text = "Scale Library", .font = "script", .size = 36, .xOffs = layout::CX, .anchor = 0.5},
        {.spacing = 20},
        {.text = "The scale library covers over 500 scales, in every key."},
        {.text = ""},
        {.text = "Swipe up or down to see the different positions of the scale, or press and hold to bring "
                 "up the variation slider."},
        {.text = ""},
        {.text = "Double tap to show or hide all the other notes of the scale."},
        {.text = ""},
    };
    for (const HelpRow& row : ROWS) {
        // The icon stands beside the caption, its top level with the caption's first line.
        lines.push_back(
            {.image = wtf_02::InlineImage{
                 .image = {.x = 30, .asset = row.icon, .anchorX = 0, .anchorY = 0, .w = icon, .h = icon},
                 .height = 0}});
        lines.push_back({.text = row.caption, .indent = CAPTION_INDENT * layout::DISPLAY_SCALE});
        lines.push_back({.text = ""});
    }
    return lines;
}
