/*
 * Keeps the built-in patterns as a constant table of one-letter strings and converts them for the
 * screens. The label and the slots both read the table through strumPattern, which takes a number
 * counted from 1. Direction and volume instead work on a single slot, so they serve the player's
 * own patterns as well.
 */
#include "scenes/strumPatterns.h"

#include <algorithm>

namespace {

// A row's position is its pattern number, which the picker and the stored selection rely on, so
// new rows belong at the end. In each row down strums fall on slots 1, 3, 5 and 7, up strums on
// the even ones.
constexpr std::array<StrumPattern, STRUM_PATTERN_COUNT> STRUM_PATTERNS = {{
    {{"D", " ", "D", " ", "D", " ", "D", " "}},  // 1
    {{"D", " ", "D", " ", "D", " ", "D", "U"}},  // 2
    {{"D", "U", "D", "U", "D", "U", "D", "U"}},  // 3
    {{"D", " ", "D", "U", "D", " ", "D", "U"}},  // 4
    {{"D", "U", "D", " ", "D", "U", "D", " "}},  // 5
    {{"D", " ", "D", "U", " ", "U", "D", " "}},  // 6
    {{"D", "U", " ", "U", "D", "U", " ", "U"}},  // 7
    {{"D", " ", "D", " ", "D", "U", "D", "U"}},  // 8
    {{"D", " ", "D", "U", "D", "U", "D", "U"}},  // 9
    {{"D", "U", " ", "U", " ", "U", " ", "U"}},  // 10
    {{"D", "U", " ", "U", " ", "U", "D", "U"}},  // 11
    {{" ", "U", "D", "U", "D", "U", " ", "U"}},  // 12
    {{"D", " ", "D", "U", "D", " ", "D", " "}},  // 13
    {{" ", "U", " ", "U", " ", "U", " ", "U"}},  // 14
    {{" ", "U", " ", "U", " ", "U", "D", "U"}},  // 15
    {{" ", "U", "D", "U", " ", "U", "D", "U"}},  // 16
    {{"D", " ", " ", " ", "D", " ", " ", " "}},  // 17
    {{" ", " ", "D", " ", " ", " ", "D", " "}},  // 18
    {{"D", "U", "D", " ", "D", " ", "D", " "}},  // 19
    {{"D", "U", " ", "U", "D", " ", "D", "U"}},  // 20
    {{"D", " ", " ", " ", " ", "U", "D", "U"}},  // 21
    {{"D", " ", " ", "U", "D", " ", "D", " "}},  // 22
    {{"D", "U", "D", "U", "D", " ", "D", " "}},  // 23
    {{" ", "U", "D", " ", "D", " ", "D", " "}},  // 24
    {{"D", "U", "D", "U", "D", " ", " ", "U"}},  // 25
    {{"D", "U", " ", " ", "D", "U", " ", " "}},  // 26
    {{" ", "U", "D", "U", "D", "U", "D", "U"}},  // 27
    {{" ", "U", "D", " ", "D", " ", "D", "U"}},  // 28
    {{"D", "U", "D", "U", " ", "U", "D", "U"}},  // 29
    {{"D", " ", "D", " ", " ", "U", "D", "U"}},  // 30
    {{"D", "U", "D", "U", "D", "U", "D", " "}},  // 31
    {{" ", "U", "D", "U", " ", "U", "D", " "}},  // 32
}};

}  // namespace

const StrumPattern& strumPattern(int pattern) {
    // Out-of-range numbers take the nearest end: 0 reads row 0, 40 reads row 31.
    return STRUM_PATTERNS[static_cast<std::size_t>(std::clamp(pattern, 1, STRUM_PATTERN_COUNT) - 1)];
}

std::string strumPatternLabel(int pattern) {
    std::string label;
    for (std::string_view slot : strumPattern(pattern)) {
        if (!label.empty()) label += "  ";
        // Pattern 6 becomes "D  -  D  U  -  U  D  -".
        label += slot == " " ? std::string_view("-") : slot;
    }
    return label;
}

std::vector<ukecode::StrumSlot> strumPatternSlots(int pattern) {
    std::vector<ukecode::StrumSlot> slots;
    for (std::string_view slot : strumPattern(pattern)) {
        // Only the stroke is set; anything but "D" or "U" turns into a rest.
        slots.push_back({.stroke = slot == "D"   ? ukecode::Stroke::Down
                                   : slot == "U" ? ukecode::Stroke::Up
                                                 : ukecode::Stroke::Rest});
    }
    return slots;
}

std::string_view strumDirection(const ukecode::StrumSlot& slot) {
    switch (slot.stroke) {
        case ukecode::Stroke::Down:
        case ukecode::Stroke::Chuck:
            return "D";
        case ukecode::Stroke::Up:
            return "U";
        case ukecode::Stroke::Rest:
            break;
    }
    return " ";
}

double strumVolume(const ukecode::StrumSlot& slot) {
    // Chucks are tested first, so even an accented one (0.5) stays below a plain strum (0.8).
    if (slot.stroke == ukecode::Stroke::Chuck) return slot.accent ? 0.5 : 0.3;
    return slot.accent ? 1.0 : 0.8;
}
