#pragma once

// A printable song sheet: the song's pages laid out as positioned texts and chord diagrams, in
// points, and written as SVG (our own writer) or, where cairo is built in, as PDF. The words and
// chords are set in a monospaced face, so the widths the layout measures are the widths drawn.

#include <optional>
#include <string>
#include <vector>

#include "ukecode/theory/SongChords.h"

namespace cli {

struct PageSize {
    double width = 595.28;  // A4
    double height = 841.89;
};
inline constexpr PageSize A4_PAGE{595.28, 841.89};
inline constexpr PageSize LETTER_PAGE{612, 792};

enum class SheetFont { Title, Heading, Chord, Words, Comment, Mono, Label };

struct SheetText {
    double x = 0;
    double y = 0;  // the baseline
    std::string text{};
    SheetFont font = SheetFont::Words;
};

struct SheetDiagram {
    double x = 0;  // top left of the grid
    double y = 0;
    ukecode::SongChordDiagram chord{};
};

// A bar beside the lines of a chorus, as song sheets mark it.
struct SheetBar {
    double x = 0;
    double top = 0;
    double bottom = 0;
};

struct SheetPage {
    std::vector<SheetText> texts{};
    std::vector<SheetDiagram> diagrams{};
    std::vector<SheetBar> bars{};
    double height = 0;  // of a single page that holds the whole sheet
};

// Size in points and whether the face is bold or italic.
double fontSize(SheetFont font);
bool fontIsMono(SheetFont font);
bool fontIsBold(SheetFont font);
bool fontIsItalic(SheetFont font);

// The songs laid out on pages of that size; paged false puts everything on one page as tall as it
// needs. Pages break between lines, never through one, and a section's label stays with its
// first line. The diagrams are drawn at the top of each song.
std::vector<SheetPage> layOutSheet(const std::vector<ukecode::Song>& songs,
                                   const std::vector<std::vector<ukecode::SongChordDiagram>>& diagrams,
                                   PageSize page, bool paged);

// One SVG document of a one-page sheet.
std::string sheetSvg(const SheetPage& page, PageSize size);

// Writes the pages as a PDF with cairo; the reason on failure, or "" when written. Reports that
// PDF is not built in when cairo is not.
std::string writeSheetPdf(const std::vector<SheetPage>& pages, PageSize size, const std::string& path);
// The same PDF as bytes, for a caller that stores it itself (the app writes it atomically); none,
// with the reason in error, when it cannot be made or PDF is not built in. Both free cairo's and
// fontconfig's caches when done, so a program may make any number of sheets.
std::optional<std::string> sheetPdf(const std::vector<SheetPage>& pages, PageSize size, std::string& error);

}  // namespace cli
