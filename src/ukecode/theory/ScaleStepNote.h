#pragma once

// The note a step of scale playback sounds. It is always the note of a place the step lights: a
// step of one place sounds that place, and a step that lights every place of a scale note sounds
// the place nearest the octave the scale walk gives that note, so the walk up still rises where the
// board allows it.

#include <string>
#include <string_view>
#include <vector>

#include "ukecode/theory/Uke.h"

namespace ukecode {

// The sample key ("Cs4") for a step lighting places (by column) for the scale note at the walk's
// octave; a tie goes to the lower place. With no places, the note at that octave.
std::string scaleStepSampleKey(const Uke& uke, const std::vector<Position>& places, std::string_view note,
                               int octave);

}  // namespace ukecode
