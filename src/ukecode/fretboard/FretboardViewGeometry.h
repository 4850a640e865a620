#pragma once

// Where everything lies on the fretboard view, in design units (one design unit is the display
// scale in content units: the content width / 320). Heights are measured from the view's top
// offset, horizontal positions from the middle of the view unless said otherwise.

#include <array>

#include "platform/Geometry.h"
#include "ukecode/theory/StringNumbers.h"

namespace ukecode::fretboard_geometry {

inline constexpr int NUM_COLUMNS = 4;
// Rows are the open strings (fret 0) and frets 1 to 12; the neck artwork has no room for more.
inline constexpr int MAX_FRET_ROWS = 13;
inline constexpr int MAX_FRETS = MAX_FRET_ROWS - 1;

inline constexpr double COLUMN_SPACING = 40;
// Column 1 lies this far from the middle; the 1.5 lines the strings up with the nut slots.
inline constexpr double FIRST_COLUMN_OFFSET = -60 + 1.5;

// Dot rows, frets 0 to 12; they sit midway between the fret wires of the neck artwork.
inline constexpr std::array<double, MAX_FRET_ROWS> ROW_HEIGHTS = {264, 320, 368, 415, 461, 511, 558,
                                                                  606, 653, 702, 750, 799, 846};

inline constexpr double STRING_TOP = 298;
inline constexpr double STRING_LENGTH = 751;
inline constexpr double STRING_WIDTH = 3;

// Peg markers of columns 1 to 4: x from the column, y from the top offset. Two pegs each side.
inline constexpr std::array<platform::Point, NUM_COLUMNS> PEG_OFFSETS = {
    platform::Point{10, 211}, platform::Point{-37, 108}, platform::Point{36, 108}, platform::Point{-10, 211}};

inline constexpr double DOT_RADIUS = 18;
inline constexpr double PEG_RADIUS = DOT_RADIUS * 1.35;
// A strip cell is drawn this wide; the dot inside it is 37 units across.
inline constexpr double DOT_CELL_SIZE = 50;

// Neck slices: the second and third are this much further left and overlap the one above by this much.
inline constexpr double NECK_SLICE_SHIFT = 1;
inline constexpr double NECK_SLICE_OVERLAP = 0.5;
// Without a final height the board scrolls to its artwork's bottom less this share of one slice.
inline constexpr double NECK_TAIL_SHARE = 0.4;

inline constexpr double TOUCH_ZONE_SCALE = 0.4;
inline constexpr double TOUCH_ZONE_ALPHA = 0.8;

// Column c (1 to 4) from the middle.
constexpr double columnOffset(int column) {
    return FIRST_COLUMN_OFFSET + (column - 1) * COLUMN_SPACING;
}
constexpr double rowHeight(int fret) {
    return ROW_HEIGHTS[static_cast<std::size_t>(fret)];
}
constexpr platform::Point pegOffset(int column) {
    return ofColumn(PEG_OFFSETS, column);
}

}  // namespace ukecode::fretboard_geometry
