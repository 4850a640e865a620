#pragma once

// Voice-led progressions: for each chord of a loop, the fingering that moves the hand least from the
// one before, over the whole loop (the last chord leads back to the first).

#include <cstddef>
#include <optional>
#include <vector>

#include "ukecode/theory/Uke.h"

namespace ukecode {

// The hand's movement from one shape to another (frets counted from the capo): the sum over the
// strings of the difference of their frets, where a string that is open in either shape costs
// nothing.
int shapeMovement(const FretsByColumn& from, const FretsByColumn& to);

struct LedLoop {
    std::vector<std::size_t> choices;  // per chord, the index of its fingering in its list
    int movement = 0;                  // the loop's total, the way back to the first chord included
};

// The choice of one fingering per chord (each list in library order) with the least total movement
// around the loop, found exactly by dynamic programming; among equal totals the earliest in
// library order, chord by chord (the smallest choices read as a sequence). None when there are no
// chords or a chord has no fingering. Time grows with the chords times the square of the list
// lengths, times the first chord's list.
std::optional<LedLoop> leadVoices(const std::vector<std::vector<FretsByColumn>>& fingerings);

}  // namespace ukecode
