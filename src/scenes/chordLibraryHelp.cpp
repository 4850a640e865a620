#include <string>
#include <vector>

#include "data/settings.h"
#include "scenes/chordLibrary.h"

namespace {

constexpr double ICON_SIZE = 44;       // design units
constexpr double CAPTION_INDENT = 56;  // units from the margin to the caption's left edge

struct HelpRow {
    const char* icon;
    const char* caption;
};

constexpr HelpRow ROWS[] = {
    {"chords_button", "Press to choose the chord key and type"},
    {"play_button", "Press to strum the currently selected chord"},
    {"replay_button", "Press to make the chord playback repeat automatically"},
    {"rev_button", "Press to move back through your recent chord history"},
    {"fwd_button", "Press to move forward through your recent chord history"},
};

}  // namespace

std::vector<wtf_02::LineRecord> chordLibraryHelpPage() {
    const double icon = ICON_SIZE * layout::DISPLAY_SCALE;
    std::vector<wtf_02::LineRecord> lines = {
        {.text = "Chord Library", .font = "script", .size = 36, .xOffs = layout::CX, .anchor = 0.5},
        {.spacing = 20},
        {.text = "The chord library holds thousands of chord variations, in every key and for every "
                 "chord type."},
        {.text = ""},
        {.text = "Swipe up or down to change the variation, or press and hold to bring up the variation "
                 "slider and slide it up or down."},
        {.text = ""},
        {.text = "The capo button puts a capo on the next fret up, as far as fret 7 and then off again. "
                 "The shapes are then shown from the capo, and the title says what sounds and which "
                 "shape plays it."},
        {.text = ""},
    };
    for (const HelpRow& row : ROWS) {
        // The icon stands beside the caption, its top level with the caption's first line; the
        // blank line after the caption leaves room for an icon that reaches lower than the text.
        lines.push_back(
            {.image = wtf_02::InlineImage{
                 .image = {.x = 30, .asset = row.icon, .anchorX = 0, .anchorY = 0, .w = icon, .h = icon},
                 .height = 0}});
        lines.push_back({.text = row.caption, .indent = CAPTION_INDENT * layout::DISPLAY_SCALE});
        lines.push_back({.text = ""});
    }
    return lines;
}
