#pragma once

// Orders the names of one set of notes for display: the name whose notes play the lowest chord
// degrees comes first.

#include <vector>

#include "ukecode/theory/MusicFunctions.h"

namespace ukecode {

// Sum over the strings of the first character of each role when it is a digit ("R" and unplayed
// strings add 0, "3m" adds 3, "13" adds 1).
int roleScore(const ChordName& name);

// The names by rising role score; equal scores keep their order.
std::vector<ChordName> rankChordNames(std::vector<ChordName> names);

}  // namespace ukecode
