#pragma once

// A chord diagram as the song screen draws it: the chord's name, the four strings as columns (the
// first string at the left, or at the right in left-hand mode), four frets below the nut or below
// the shape's lowest fret ("5fr" beside it), a dot on every fretted place, a bar for a barre, "o"
// over an open string and "x" over a muted one. A chord without a diagram shows its name over a
// "?".

#include <memory>
#include <optional>
#include <string>

#include "platform/Group.h"
#include "platform/Shapes.h"
#include "ukecode/theory/Uke.h"

namespace song_diagram {

// Design units, times the scale.
inline constexpr double WIDTH = 50;
inline constexpr double HEIGHT = 68;

struct Style {
    double scale = 1;  // content units per design unit
    bool leftHanded = false;
    std::string nameFont;  // the bold face
    std::string markFont;  // the face of "x", "o" and "5fr"
    platform::Color name{};
    platform::Color lines{};
    platform::Color dots{};
};

// The diagram's group, its origin at its top-left corner, WIDTH by HEIGHT design units. frets are
// by physical string (1 to 4), -1 for a muted string. Each dot has the id "string" + its string
// number, the name the id "name".
std::shared_ptr<platform::Group> make(const std::string& name,
                                      const std::optional<ukecode::FretsByColumn>& frets, const Style& style);

}  // namespace song_diagram
