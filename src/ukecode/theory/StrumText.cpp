/*
 * Converts strum patterns between their text form and a list of slots, and steps one slot through
 * the editor's cycle. Reading goes character by character: spaces are skipped, an accent mark
 * changes the slot already stored, and a letter adds a slot. Each refusal returns an empty slot
 * list with a message, so a caller never gets half a pattern.
 */
#include "ukecode/theory/StrumText.h"

namespace ukecode {

namespace {

std::optional<Stroke> strokeOf(char letter) {
    switch (letter) {
        case 'D':
        case 'd':
            return Stroke::Down;
        case 'U':
        case 'u':
            return Stroke::Up;
        case 'X':
        case 'x':
            return Stroke::Chuck;
        case '-':
            return Stroke::Rest;
        default:
            return std::nullopt;
    }
}

char letterOf(Stroke stroke) {
    switch (stroke) {
        case Stroke::Down:
            return 'D';
        case Stroke::Up:
            return 'U';
        case Stroke::Chuck:
            return 'X';
        case Stroke::Rest:
            break;
    }
    return '-';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

StrumTextRead readStrumText(std::string_view text) {
    StrumTextRead read;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isSpace(c)) continue;
        if (c == '>') {
            // The accent belongs to the last slot read, so it is refused at the start, after a
            // rest, or when repeated, as in "D>>".
            if (read.slots.empty() || read.slots.back().stroke == Stroke::Rest || read.slots.back().accent)
                return {{}, "\">\" accents the strum before it, and only a strum or a chuck"};
            read.slots.back().accent = true;
            continue;
        }
        const std::optional<Stroke> stroke = strokeOf(c);
        if (!stroke) {
            return {{}, "A pattern is written with D (down), U (up), X (chuck), - (rest) and > (accent)"};
        }
        // A seventeenth stroke empties the list, so the count check below refuses the text instead
        // of accepting its first 16 slots.
        if (read.slots.size() == LONG_PATTERN_SLOTS) {
            read.slots.clear();
            break;
        }
        read.slots.push_back({.stroke = *stroke});
    }
    if (read.slots.size() != SHORT_PATTERN_SLOTS && read.slots.size() != LONG_PATTERN_SLOTS)
        return {{}, "A pattern has 8 or 16 slots"};
    return read;
}

std::string strumText(const std::vector<StrumSlot>& slots) {
    std::string text;
    text.reserve(slots.size() * 2);
    for (const StrumSlot& slot : slots) {
        text += letterOf(slot.stroke);
        if (slot.accent && slot.stroke != Stroke::Rest) text += '>';
    }
    return text;
}

// The accent is carried from down to up to chuck, so the second round needs no state beyond the
// slot itself. A plain chuck starts that round, and an accented one falls through to a plain rest.
StrumSlot nextStrumSlot(StrumSlot slot) {
    if (slot.stroke == Stroke::Rest) return {.stroke = Stroke::Down};
    if (slot.stroke == Stroke::Down) return {.stroke = Stroke::Up, .accent = slot.accent};
    if (slot.stroke == Stroke::Up) return {.stroke = Stroke::Chuck, .accent = slot.accent};
    if (!slot.accent) return {.stroke = Stroke::Down, .accent = true};
    return {};
}

}  // namespace ukecode
