#pragma once

// Reads a chord symbol as players write it: a root A to G with an optional sharp or flat ("#", "b",
// "♯", "♭"), a quality in one of its common spellings ("m7", "min7", "-7", "maj7", "M7", "Δ7",
// "ø", "dim7", "°7", "+", "7#5", "6/9", ...), covering the 29 chord types, and an optional slash
// bass ("C/E"). Names come back as the theory's sharp names and type codes.

#include <optional>
#include <string_view>

namespace ukecode {

struct ReadChordName {
    std::string_view root;                 // sharp note name
    std::string_view type;                 // chord type code
    std::optional<std::string_view> bass;  // sharp note name of a slash bass

    friend bool operator==(const ReadChordName&, const ReadChordName&) = default;
};

// The note of a name such as "C", "F#", "Bb", "E♭", "Cb" (B) or "E#" (F); none otherwise.
std::optional<std::string_view> readNoteName(std::string_view text);

// The chord of a symbol; none for text that is not one (an unknown root or quality, a bass that is
// no note, anything left over). Surrounding spaces are not trimmed.
std::optional<ReadChordName> readChordName(std::string_view symbol);

}  // namespace ukecode
