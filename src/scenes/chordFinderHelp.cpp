#include <string>
#include <vector>

#include "data/settings.h"
#include "scenes/chordFinder.h"

namespace {

constexpr double ICON_SIZE = 44;       // design units
constexpr double CAPTION_INDENT = 56;  // units from the margin to the caption's left edge

}  // namespace

std::vector<wtf_02::LineRecord> chordFinderHelpPage() {
    const double icon = ICON_SIZE * layout::DISPLAY_SCALE;
    return {
        {.text = "Chord Finder", .font = "script", .size = 36, .xOffs = layout::CX, .anchor = 0.5},
        {.spacing = 20},
        {.text = "Move the finger dots up and down the strings to any fret, and the chord finder will tell "
                 "you which chord they make."},
        {.text = ""},
        {.text = "Some chords are known by more than one name: the finder shows the best name as the "
                 "title and lists up to three others beneath it."},
        {.text = ""},
        {.image =
             wtf_02::InlineImage{
                 .image = {.x = 30, .asset = "play_button", .anchorX = 0, .anchorY = 0, .w = icon, .h = icon},
                 .height = 0}},
        {.text = "Press to play the current chord", .indent = CAPTION_INDENT * layout::DISPLAY_SCALE},
        {.text = ""},
    };
}
