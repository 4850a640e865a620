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

// How much breakLines does and reports beyond the lines.
struct BreakOptions {
    std::size_t maxLines = 0;                  // stop after this many lines (0 = all of the text)
    std::vector<std::size_t>* ends = nullptr;  // receives the byte offset in the text of each line's end
};

// Breaks text into lines: at every "\n", and when maxWidth > 0 after the last space that keeps the
// line within maxWidth (spaces at a break are dropped); a word wider than maxWidth is broken after
// its last character that fits (at least one character per line). The work is linear in the
// length of the text: each line costs a few measures of about its own length, and with maxLines
// only the text up to the last line given is looked at.
std::vector<std::string> breakLines(std::string_view text, double maxWidth, const LineMeasure& measure,
                                    const BreakOptions& options = {});
// The same with exact widths only; measure gives a string's width.
std::vector<std::string> breakLines(std::string_view text, double maxWidth,
                                    const std::function<double(std::string_view)>& measure);

// The text cut to what fits in maxLines lines of maxWidth: the text itself when it fits, else its
// start up to the last space that lets an ellipsis ("\u2026") follow within maxLines lines (a text
// whose last shown line has no space is cut inside its word), ending with the ellipsis. The work
// depends on the lines shown, not on the length of the text.
std::string cutToLines(std::string_view text, double maxWidth, int maxLines, const LineMeasure& measure);

}  // namespace platform
