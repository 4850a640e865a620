#pragma once

// A strum pattern written as a short text, one letter a slot: "D" a down strum, "U" an up strum,
// "-" a rest, "X" a muted chuck; a ">" after a strum or chuck accents it ("D>-DU-UDU"). This is the
// form the player shares through the clipboard and the form the pattern file keeps.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ukecode {

enum class Stroke : char { Rest, Down, Up, Chuck };

struct StrumSlot {
    Stroke stroke = Stroke::Rest;
    bool accent = false;  // never on a rest
    bool operator==(const StrumSlot&) const = default;
};

// A pattern has one slot per eighth (8) or per sixteenth (16) of a 4/4 bar.
inline constexpr std::size_t SHORT_PATTERN_SLOTS = 8;
inline constexpr std::size_t LONG_PATTERN_SLOTS = 16;

struct StrumTextRead {
    std::vector<StrumSlot> slots;  // empty when the text is not a pattern
    std::string error;             // why not, for the player
};

// Reads a pattern. Letters may be of either case; spaces, tabs and line breaks around and between
// slots are ignored (so a label "D  -  D  U" reads too). Anything else, an accented rest, or a
// count of slots other than 8 or 16 is refused with a message.
StrumTextRead readStrumText(std::string_view text);
// The short text of the slots ("D-DU-UDU").
std::string strumText(const std::vector<StrumSlot>& slots);

// The slot one step further round the editor's cycle: rest, down, up, chuck, then the accented
// down, up and chuck, then rest again.
StrumSlot nextStrumSlot(StrumSlot slot);

}  // namespace ukecode
