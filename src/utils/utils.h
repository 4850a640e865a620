#pragma once

// Small text, number and value operations shared by the screens.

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
[[nodiscard]] std::optional<std::vector<std::string>> explode(std::string_view delimiter,
                                                              std::string_view text);

// The text without leading and trailing white space (space, tab, line feed, carriage return,
// vertical tab, form feed); an absent text gives "".
std::string trim(std::optional<std::string_view> text);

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
