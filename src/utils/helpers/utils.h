#pragma once

// Small text, number and value operations shared by the screens. explode and trim are defined in
// this header so that pure code (the catalogues of src/classes) can use them without linking the
// platform layer that percent() draws from.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace utils {

// max(min(v, high), low): low wins when the bounds are crossed.
template <class T>
constexpr T clamp(T v, T low, T high) {
    return std::max(std::min(v, high), low);
}

// The pieces of text between occurrences of delimiter (plain text, not a pattern), in order.
// Empty pieces count, including one before a leading and one after a trailing delimiter; a text
// without the delimiter is one piece. An empty delimiter gives nothing.
[[nodiscard]] inline std::optional<std::vector<std::string>> explode(std::string_view delimiter,
                                                                     std::string_view text) {
    if (delimiter.empty()) return std::nullopt;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(delimiter); at != std::string_view::npos;
         at = text.find(delimiter, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

// The text without leading and trailing white space (space, tab, line feed, carriage return,
// vertical tab, form feed); an absent text gives "".
inline std::string trim(std::optional<std::string_view> absentOrText) {
    constexpr std::string_view SPACE = " \t\n\r\v\f";
    std::string_view text = absentOrText.value_or(std::string_view());
    while (!text.empty() && SPACE.find(text.front()) != std::string_view::npos) text.remove_prefix(1);
    while (!text.empty() && SPACE.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
    return std::string(text);
}

// Records here are values, so a copy is already independent of the original one level down.
template <class T>
T shallowCopy(const T& value) {
    return value;
}

// A random whole number from low to high, both included.
using RandomSource = std::function<int(int low, int high)>;

// Replaces the source of percent(); an empty function restores the platform's generator.
void setRandomSource(RandomSource source);

// A random whole number from 0 to 99, each equally likely.
int percent();

// True when percent() is below p: never for p <= 0, always for p >= 100.
bool percentChance(double p);

}  // namespace utils
