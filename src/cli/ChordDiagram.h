#pragma once

// Text chord diagram: strings as columns, frets as rows, finger numbers on the fretted places.

#include <array>
#include <string>
#include <string_view>

#include "ukecode/theory/MusicFunctions.h"

namespace cli {

// Everything by column of the board, 1 to 4 from the left.
struct DiagramColumns {
    std::array<std::string_view, ukecode::NUM_STRINGS> openNotes;
    std::array<int, ukecode::NUM_STRINGS> frets{};
    std::array<int, ukecode::NUM_STRINGS> fingers{};
    std::array<std::string_view, ukecode::NUM_STRINGS> notes;
    std::array<std::string_view, ukecode::NUM_STRINGS> roles;
};

// Lines of the diagram, each ending in a newline. The rows start at fret 1 below a nut when every
// fret is within the first four, otherwise at the lowest fretted fret; at least four rows.
std::string renderChordDiagram(const DiagramColumns& columns);

}  // namespace cli
