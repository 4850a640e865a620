/*
 * Splits and trims text, and draws percentages from a replaceable source held in the app state, so
 * setRandomSource also steers percentChance.
 */
#include "utils/utils.h"

#include <utility>

#include "data/appState.h"
#include "platform/SystemInfo.h"

namespace utils {

std::optional<std::vector<std::string>> explode(std::string_view delimiter, std::string_view text) {
    if (delimiter.empty()) return std::nullopt;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(delimiter); at != std::string_view::npos;
         at = text.find(delimiter, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    // The tail is added even when empty: "a,,b," split at "," gives "a", "" and "b" in the loop,
    // then "" here, where start equals the text's size.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string trim(std::optional<std::string_view> absentOrText) {
    std::string_view text = absentOrText.value_or(std::string_view());
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

namespace {

// The stand-in for the platform's random numbers that a test set, if any.
struct Randomness {
    RandomSource source;
};

RandomSource& randomSource() {
    return appPart<Randomness>().source;
}

}  // namespace

void setRandomSource(RandomSource source) {
    randomSource() = std::move(source);
}

int percent() {
    const RandomSource& source = randomSource();
    // A replacement's result is passed on unchecked, so it must itself stay within 0 to 99.
    return source ? source(0, 99) : platform::randomInt(0, 99);
}

bool percentChance(double p) {
    // Strictly below: p = 30 accepts 0 to 29, 30 draws in 100. Fractions round up, so 0.5 still
    // accepts 0.
    return percent() < p;
}

}  // namespace utils
