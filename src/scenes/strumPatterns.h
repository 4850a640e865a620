#pragma once

// The 32 strumming patterns of eight slots each: "D" a down strum, "U" an up strum, " " a rest.

#include <array>
#include <string>
#include <string_view>

inline constexpr int STRUM_PATTERN_COUNT = 32;
inline constexpr int STRUM_SLOTS = 8;

using StrumPattern = std::array<std::string_view, STRUM_SLOTS>;

// Patterns 1 to 32.
const StrumPattern& strumPattern(int pattern);
// The slots in order, a rest written "-", two spaces between slots: "D  -  D  -  D  -  D  -".
std::string strumPatternLabel(int pattern);
