/*
 * Builds the help page that the scales screen opens from its help button: a title, paragraphs on
 * the gestures, and rows that pair an image name with what its button does.
 */
#include <vector>

#include "scenes/scales.h"
#include "scenes/toolHelp.h"

std::vector<wtf_02::LineRecord> scalesHelpPage() {
    // The texts describe behaviour coded in ScalesScene, so a change to its gestures or buttons
    // needs one here. "Over 500" rests on 12 keys times 48 scales, 576.
    return toolHelpLines(
        {.title = "Scale Library",
         .paragraphs = {"The scale library covers over 500 scales, in every key.",
                        "Swipe up or down to see the different positions of the scale, or press and hold to "
                        "bring up the variation slider.",
                        "Double tap to show or hide all the other notes of the scale."},
         .rows = {{"scales_button", "Press to choose the scale key and type"},
                  {"ping_pong_button", "Press to make the scale play forwards and backwards"},
                  {"play_button", "Press to play the currently selected scale (or variation)"},
                  {"replay_button", "Press to make the scale repeat automatically"},
                  {"rev_button", "Press to move back through your recent scale history"},
                  {"fwd_button", "Press to move forward through your recent scale history"}}});
}
