/*
 * Puts the words of the chord finder's help page into a title, paragraphs and button rows, and has
 * toolHelpLines turn them into line records.
 */
#include <vector>

#include "scenes/chordFinder.h"
#include "scenes/toolHelp.h"

std::vector<wtf_02::LineRecord> chordFinderHelpPage() {
    // The text restates limits the scene keeps, three other names and a capo up to fret 7, so a
    // change to either must be made here too.
    return toolHelpLines(
        {.title = "Chord Finder",
         .paragraphs =
             {"Move the finger dots up and down the strings to any fret, and the chord finder will tell "
              "you which chord they make.",
              "Some chords are known by more than one name: the finder shows the best name as the "
              "title and lists up to three others beneath it.",
              "The capo button puts a capo on the next fret up, as far as fret 7 and then off again. "
              "The frets are then counted from the capo, and the title says what sounds and which "
              "shape plays it."},
         .rows = {{"play_button", "Press to play the current chord"},
                  {"ear_button",
                   "Press, then strum the shape: each string is ringed green when it sounds right, amber "
                   "with the note it sounds when not, grey when silent"}}});
}
