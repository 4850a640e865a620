#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How line breaking measures text. width is exact (the width of a string as drawn); advance, when
// given, is a cheap estimate per character (its advance, without kerning or shaping) that lets the
// breaker measure exactly only near the end of a line.
struct LineMeasure {
    std::function<double(std::string_view)> width;
    std::function<double(char32_t)> advance;
};

// Breaks text into lines: at every "\n", and when maxWidth > 0 after the last space that keeps the
// line within maxWidth (spaces at a break are dropped); a word wider than maxWidth is broken after
// its last character that fits (at least one character per line). The work is linear in the
// length of the text: each line costs a few measures of about its own length.
std::vector<std::string> breakLines(std::string_view text, double maxWidth, const LineMeasure& measure);
// The same with exact widths only; measure gives a string's width.
std::vector<std::string> breakLines(std::string_view text, double maxWidth,
                                    const std::function<double(std::string_view)>& measure);

}  // namespace platform
