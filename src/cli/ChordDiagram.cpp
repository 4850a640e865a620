/*
 * Draws a chord shape as fixed-width text, from top to bottom: open notes, marks for the open
 * strings, the nut or a plain edge, the fret rows, then notes and roles. Apart from the edge, each
 * line goes through row, which keeps the columns aligned and drops trailing blanks.
 */
#include "cli/ChordDiagram.h"

#include <algorithm>

namespace cli {

namespace {

constexpr int MIN_ROWS = 4;
constexpr std::size_t LABEL_WIDTH = 6;
constexpr std::size_t CELL_WIDTH = 3;

// Text wider than the cell is kept whole, so it pushes the rest of its line to the right.
std::string padLeft(std::string_view text, std::size_t width) {
    std::string cell(width > text.size() ? width - text.size() : 0, ' ');
    return cell + std::string(text);
}

template <typename Cells>
std::string row(std::string_view label, const Cells& cells) {
    std::string line = padLeft(label, LABEL_WIDTH);
    for (const auto& cell : cells) line += padLeft(cell, CELL_WIDTH);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

}  // namespace

std::string renderChordDiagram(const DiagramColumns& columns) {
    const int high = ukecode::MusicFunctions::largest(columns.frets);
    const int lowFretted = ukecode::MusicFunctions::smallestNonZero(columns.frets);
    const bool nearNut = high <= MIN_ROWS;
    const int first = nearNut ? 1 : lowFretted;
    // Frets 7, 9, 7, 8 give first 7 and high 9, so last is max(9, 10) = 10 and four rows are
    // drawn.
    const int last = std::max(high, first + MIN_ROWS - 1);

    std::array<std::string, ukecode::NUM_STRINGS> cells;
    std::string text = row("", columns.openNotes);
    for (int c = 0; c < ukecode::NUM_STRINGS; ++c) cells[c] = columns.frets[c] == 0 ? "o" : "";
    text += row("", cells);
    text += std::string(LABEL_WIDTH, ' ') +
            std::string(CELL_WIDTH * ukecode::NUM_STRINGS, nearNut ? '=' : '-') + "\n";
    for (int fret = first; fret <= last; ++fret) {
        for (int c = 0; c < ukecode::NUM_STRINGS; ++c)
            cells[c] = columns.frets[c] == fret ? std::to_string(columns.fingers[c]) : "|";
        text += row(std::to_string(fret), cells);
    }
    text += row("notes", columns.notes);
    text += row("roles", columns.roles);
    return text;
}

}  // namespace cli
