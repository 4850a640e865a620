#pragma once

// The 32 strumming patterns of eight slots each: "D" a down strum, "U" an up strum, " " a rest.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ukecode/theory/StrumText.h"

inline constexpr int STRUM_PATTERN_COUNT = 32;
inline constexpr int STRUM_SLOTS = 8;

using StrumPattern = std::array<std::string_view, STRUM_SLOTS>;

// Patterns 1 to 32.
const StrumPattern& strumPattern(int pattern);
// The slots in order, a rest written "-", two spaces between slots: "D  -  D  -  D  -  D  -".
std::string strumPatternLabel(int pattern);
// The slots of a built-in pattern, as the player's own patterns hold theirs.
std::vector<ukecode::StrumSlot> strumPatternSlots(int pattern);
// How the board strums a slot: "D" (a down strum or a chuck), "U", or " " for a rest.
std::string_view strumDirection(const ukecode::StrumSlot& slot);
// The loudness of a slot's notes: an accent at full volume, a plain strum a little softer, a muted
// chuck quiet.
double strumVolume(const ukecode::StrumSlot& slot);
