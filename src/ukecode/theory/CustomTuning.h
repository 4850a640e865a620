#pragma once

// Tunings of the player's own: four open strings, each a note with its octave between D3 and B4,
// written as the strings are numbered ("A3 D4 F#4 B4", string 1 first; flats are read too). A
// tuning is refused when the chord search cannot serve it: every major and minor chord must have a
// fingering on the board's twelve frets, which four strings of one note, for one, do not give.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ukecode/theory/MusicFunctions.h"

namespace ukecode {

class Uke;

struct OpenString {
    std::string_view name;  // sharp name, pointing into the static note table ("F#")
    int octave = 0;

    friend bool operator==(const OpenString&, const OpenString&) = default;
};

using OpenStrings = std::array<OpenString, NUM_STRINGS>;

// The four open strings of a text like "A3 D4 F#4 B4"; none for anything else.
std::optional<OpenStrings> parseOpenStrings(std::string_view text);
// "A3 D4 F#4 B4".
std::string openStringsText(const OpenStrings& strings);

// Why the strings cannot be a tuning ("" when they can): a string outside D3 to B4, or chords the
// search finds no fingering for.
std::string checkOpenStrings(const OpenStrings& strings);

// Tunes the instrument to the strings (the capo stays); false, changing nothing, for strings that
// are not notes.
bool tuneTo(Uke& uke, const OpenStrings& strings);

}  // namespace ukecode
