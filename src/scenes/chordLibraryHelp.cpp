/*
 * Supplies the text of the chord library's help page: a title, paragraphs on the gestures and the
 * capo, and a row for each button, which toolHelpLines turns into line records.
 */
#include <vector>

#include "scenes/chordLibrary.h"
#include "scenes/toolHelp.h"

std::vector<wtf_02::LineRecord> chordLibraryHelpPage() {
    // The text describes up and down swipes, the gesture's default axis, so it has to change if
    // the screen's gesture does. Adjacent string pieces join into one paragraph, so each piece but
    // the last needs its trailing space.
    return toolHelpLines(
        {.title = "Chord Library",
         .paragraphs =
             {"The chord library holds thousands of chord variations, in every key and for every "
              "chord type.",
              "Swipe up or down to change the variation, or press and hold to bring up the variation "
              "slider and slide it up or down.",
              "The capo button puts a capo on the next fret up, as far as fret 7 and then off again. "
              "The shapes are then shown from the capo, and the title says what sounds and which "
              "shape plays it."},
         .rows = {{"chords_button", "Press to choose the chord key and type"},
                  {"play_button", "Press to strum the currently selected chord"},
                  {"replay_button", "Press to make the chord playback repeat automatically"},
                  {"ear_button",
                   "Press, then strum the chord: each string is ringed green when it sounds right, amber "
                   "with the note it sounds when not, grey when silent"},
                  {"rev_button", "Press to move back through your recent chord history"},
                  {"fwd_button", "Press to move forward through your recent chord history"}}});
}
