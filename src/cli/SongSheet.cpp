/*
 * Lays songs out as positioned texts, chord diagrams and chorus bars, and turns one such page into
 * SVG. layOutSheet feeds the songs in order to one SheetWriter, which builds blocks whose y values
 * count from the block's own top. place then shifts a block to the writer's cursor y, starting a
 * new page first if it does not fit, and finish hands the pages over. The cursor y and the open
 * bar's top, barTop, are shared by these steps and refer to the last page, so a bar has to be
 * closed before that page or the cursor changes. sheetSvg does no layout of its own beyond the
 * inside of a diagram; it draws page positions as they stand.
 */
#include "cli/SongSheet.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "ukecode/theory/PlayerView.h"

namespace cli {

namespace {

using ukecode::SectionKind;
using ukecode::SongLineKind;

constexpr double MARGIN = 42;
constexpr double MONO_ADVANCE = 0.602;  // DejaVu Sans Mono's advance, in ems
constexpr double DIAGRAM_CELL_WIDTH = 54;
constexpr double DIAGRAM_CELL_HEIGHT = 66;
constexpr double CHORUS_INDENT = 14;

// Holds only for the fonts fontIsMono accepts, as one advance is used for every column. A text for
// which codePointWidth gives 10 takes 10 * 11 * 0.602 = 66.22 points in Words.
double monoWidth(std::string_view text, SheetFont font) {
    return ukecode::codePointWidth(text) * fontSize(font) * MONO_ADVANCE;
}

// Changes a first letter from a to z only; an empty text or one starting with any other byte comes
// back as it is.
std::string capitalised(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// At most two decimals, without trailing zeros: 120 gives "120.00" and then "120", 72.5 gives
// "72.5". The format always writes a point, so stripping zeros stops there and cannot eat the
// zeros of 120 itself.
std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// A block of the sheet that moves to the next page whole.
struct Block {
    // Until place moves them to a page, the y values here and in diagrams are measured from the
    // top of the block.
    std::vector<SheetText> texts;
    std::vector<SheetDiagram> diagrams;
    double height = 0;
};

class SheetWriter {
public:
    // The first page exists from the start, so pages.back() is valid even when no song is ever
    // added.
    SheetWriter(PageSize page, bool paged) : page(page), paged(paged) { pages.emplace_back(); }

    void song(const ukecode::Song& song, const std::vector<ukecode::SongChordDiagram>& diagrams) {
        // The first song uses the page the constructor made; only later ones need a new page or,
        // on the single tall page, a gap.
        if (started) {
            if (paged)
                newPage();
            else
                y += 30;
        }
        started = true;
        Block head;
        double at = 0;
        // Moves down only for a text that is there, so a missing byline or facts line leaves no
        // gap. The baseline lies one font size below the line's top.
        auto add = [&](const std::string& text, SheetFont font, double height) {
            if (text.empty()) return;
            head.texts.push_back({MARGIN, at + fontSize(font), text, font});
            at += height;
        };
        add(song.title.empty() ? "Untitled" : song.title, SheetFont::Title, 28);
        std::string byline = song.subtitle;
        // Names made only of spaces are skipped as well, so that no dash is left with nothing
        // after it. The dash goes in only when something precedes the name.
        for (const std::string* name : {&song.artist, &song.composer})
            if (!name->empty() && name->find_first_not_of(' ') != std::string::npos)
                byline += (byline.empty() ? "" : " \u2014 ") + *name;
        add(byline, SheetFont::Heading, 18);
        std::string facts;
        auto fact = [&](const std::string& text) { facts += (facts.empty() ? "" : "   ") + text; };
        if (!song.key.empty()) fact("Key " + song.key);
        if (song.capo > 0) fact("Capo " + std::to_string(song.capo));
        if (song.tempo) fact("Tempo " + number(*song.tempo));
        if (!song.time.empty()) fact("Time " + song.time);
        add(facts, SheetFont::Label, 16);
        at += 6;
        // The diagrams in rows across the page.
        const double width = page.width - 2 * MARGIN;
        // An A4 page leaves 595.28 - 84 = 511.28 points, which is 9 cells of 54. At least one is
        // needed, because perRow divides below.
        const auto perRow = std::max<std::size_t>(1, static_cast<std::size_t>(width / DIAGRAM_CELL_WIDTH));
        for (std::size_t i = 0; i < diagrams.size(); ++i) {
            const double x = MARGIN + static_cast<double>(i % perRow) * DIAGRAM_CELL_WIDTH + 8;
            // The 18 points above the grid hold the chord's name and the open or muted marks,
            // which are drawn at smaller y than the diagram's own. The grid is 36 high, so it ends
            // 54 points into the 66 point cell.
            const double top = at + static_cast<double>(i / perRow) * DIAGRAM_CELL_HEIGHT + 18;
            head.diagrams.push_back({x, top, diagrams[i]});
        }
        // Rounds the rows up: 10 diagrams at 9 a row give (10 + 8) / 9 = 2 rows, so 132 + 6
        // points.
        if (!diagrams.empty())
            at += static_cast<double>((diagrams.size() + perRow - 1) / perRow) * DIAGRAM_CELL_HEIGHT + 6;
        head.height = at;
        place(head);

        for (const ukecode::SongSection& section : song.sections) this->section(section);
    }

    // Ends the writer's work: the pages are moved out, so no song may be added afterwards. Only
    // the unpaged sheet gets a height; paged ones keep 0, which sheetSvg takes to mean the full
    // page size.
    std::vector<SheetPage> finish() {
        closeBar();
        if (!paged) pages.back().height = y + MARGIN;
        return std::move(pages);
    }

private:
    PageSize page;
    bool paged;
    std::vector<SheetPage> pages;
    // The top of the free space on the last page. The value MARGIN also tells place that nothing
    // stands on the page yet.
    double y = MARGIN;
    bool started = false;
    std::optional<double> barTop;  // an open chorus bar on this page

    // The bar is closed first because closeBar draws on the last page down to the present y; after
    // the next two steps both would belong to the new page.
    void newPage() {
        closeBar();
        pages.emplace_back();
        y = MARGIN;
    }

    // Ends the bar 4 points above y, inside the spacing under the last line. Without an open bar,
    // or with nothing below its top, no bar is added.
    void closeBar() {
        if (barTop && y > *barTop) pages.back().bars.push_back({MARGIN + 3, *barTop, y - 4});
        barTop.reset();
    }

    // Empties the block's texts and diagrams into the page but leaves its height, which section
    // still reads afterwards.
    void place(Block& block) {
        // A block taller than a whole page is still placed when y is at the top margin; without
        // that last test it would leave an empty page behind and fit no better on the next. On A4
        // the lower limit is 841.89 - 42 = 799.89.
        if (paged && y + block.height > page.height - MARGIN && y > MARGIN) {
            // Has to be read before newPage, which clears barTop. A chorus that runs over the
            // break gets one bar on each page, the second from the top margin.
            const bool inChorus = barTop.has_value();
            newPage();
            if (inChorus) barTop = y;
        }
        for (SheetText& text : block.texts) {
            text.y += y;
            pages.back().texts.push_back(std::move(text));
        }
        for (SheetDiagram& diagram : block.diagrams) {
            diagram.y += y;
            pages.back().diagrams.push_back(std::move(diagram));
        }
        y += block.height;
    }

    // Turns one song line into a block that place never splits, so a lyric line wrapped into
    // several rows stays on one page. Here left is already a page position, while y starts at 0.
    Block lineBlock(const ukecode::SongLine& line, double left) {
        Block block;
        const double width = page.width - MARGIN - left;
        switch (line.kind) {
            case SongLineKind::Lyrics: {
                // Chord names are set in the mono face at 11 points like the words, so this
                // measure fits them too. Changing the size of only one of the two fonts would end
                // that.
                const auto measure = [](std::string_view text) { return monoWidth(text, SheetFont::Words); };
                const auto rows =
                    ukecode::layOutLyrics(line.segments, width, monoWidth(" ", SheetFont::Words), measure);
                for (const ukecode::SongLineRow& row : rows) {
                    // The chord line takes room only in rows that have chords. Such a row is 13 +
                    // 16 = 29 points high, with baselines at 11 and 24; a row of words alone is
                    // 16.
                    if (!row.chords.empty()) {
                        for (const ukecode::PlacedSongChord& chord : row.chords)
                            block.texts.push_back({left + chord.x, block.height + fontSize(SheetFont::Chord),
                                                   chord.name,
                                                   chord.annotation ? SheetFont::Comment : SheetFont::Chord});
                        block.height += fontSize(SheetFont::Chord) + 2;
                    }
                    block.texts.push_back(
                        {left, block.height + fontSize(SheetFont::Words), row.text, SheetFont::Words});
                    block.height += fontSize(SheetFont::Words) + 5;
                }
                break;
            }
            // Both fonts a comment can have share the spacing of the Comment size, so the block is
            // 17 points high either way.
            case SongLineKind::Comment:
                block.texts.push_back({left, fontSize(SheetFont::Comment) + 2, line.text,
                                       line.italic ? SheetFont::Comment : SheetFont::Label});
                block.height = fontSize(SheetFont::Comment) + 7;
                break;
            case SongLineKind::Tab:
            case SongLineKind::Grid:
                // Set in one piece in the mono face, so that the columns of the text keep their
                // places.
                block.texts.push_back({left, fontSize(SheetFont::Mono), line.text, SheetFont::Mono});
                block.height = fontSize(SheetFont::Mono) + 3;
                break;
        }
        return block;
    }

    void section(const ukecode::SongSection& section) {
        const bool chorus = section.kind == SectionKind::Chorus;
        const double left = MARGIN + (chorus ? CHORUS_INDENT : 0);
        std::string label = section.label;
        // A section with neither a label nor a kind gets no heading at all. A label given in the
        // song wins over the name of the kind.
        if (label.empty() && section.kind != SectionKind::None)
            label = capitalised(ukecode::sectionKindName(section.kind));
        // Only a repeat without lines of its own is marked, as the heading is then all that shows
        // it.
        if (section.repeat && section.lines.empty()) label += " (repeat)";
        std::vector<Block> blocks;
        for (const ukecode::SongLine& line : section.lines) blocks.push_back(lineBlock(line, left));
        if (!label.empty()) {
            // The label goes to the next page with the first line.
            Block first;
            first.texts.push_back({MARGIN, fontSize(SheetFont::Heading), label, SheetFont::Heading});
            first.height = fontSize(SheetFont::Heading) + 6;
            // Label and first line become one block: the line's texts move down by the label's 17
            // points and the heights add up. With no lines the label is a block by itself.
            if (!blocks.empty()) {
                for (SheetText& text : blocks.front().texts) {
                    text.y += first.height;
                    first.texts.push_back(std::move(text));
                }
                first.height += blocks.front().height;
                blocks.front() = std::move(first);
            } else {
                blocks.push_back(std::move(first));
            }
        }
        bool barStarted = false;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            place(blocks[i]);
            // The top can only be known after place, which may have changed the page. With y at
            // 100, a label of 17 and a first line of 29, place leaves y at 146 and the bar starts
            // at 146 - 46 + 17 = 117. Later blocks must not set it again, since place carries the
            // bar over page breaks.
            if (chorus && !barStarted) {
                // The bar starts below the label, beside the first line.
                const double labelHeight = label.empty() ? 0 : fontSize(SheetFont::Heading) + 6;
                barTop = y - blocks[i].height + labelHeight;
                barStarted = true;
            }
        }
        // Closed before the gap is added, or the bar would reach into the space between sections.
        if (chorus) closeBar();
        y += 8;
    }
};

// Works byte by byte, which suits UTF-8: the bytes of a longer character are never equal to one of
// these ASCII signs.
void escapeInto(std::ostringstream& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out << "&amp;";
                break;
            case '<':
                out << "&lt;";
                break;
            case '>':
                out << "&gt;";
                break;
            case '"':
                out << "&quot;";
                break;
            default:
                out << c;
        }
    }
}

}  // namespace

// Layout takes baselines and row heights from these sizes and both writers draw with them, so a
// change here moves spacing and letters together. The sizes inside a diagram are set apart, in the
// writers.
double fontSize(SheetFont font) {
    switch (font) {
        case SheetFont::Title:
            return 20;
        case SheetFont::Heading:
            return 11;
        case SheetFont::Chord:
            return 11;
        case SheetFont::Words:
            return 11;
        case SheetFont::Comment:
            return 10;
        case SheetFont::Mono:
            return 9;
        case SheetFont::Label:
            return 9;
    }
    return 11;
}

// Words and Chord must stay in this list, because lyric rows are wrapped with monoWidth.
bool fontIsMono(SheetFont font) {
    return font == SheetFont::Chord || font == SheetFont::Words || font == SheetFont::Mono;
}
bool fontIsBold(SheetFont font) {
    return font == SheetFont::Title || font == SheetFont::Heading || font == SheetFont::Chord;
}
bool fontIsItalic(SheetFont font) {
    return font == SheetFont::Comment;
}

// Diagrams are matched to songs by index; a song beyond the end of that list is laid out without
// any.
std::vector<SheetPage> layOutSheet(const std::vector<ukecode::Song>& songs,
                                   const std::vector<std::vector<ukecode::SongChordDiagram>>& diagrams,
                                   PageSize page, bool paged) {
    SheetWriter writer(page, paged);
    for (std::size_t i = 0; i < songs.size(); ++i)
        writer.song(songs[i], i < diagrams.size() ? diagrams[i] : std::vector<ukecode::SongChordDiagram>{});
    return writer.finish();
}

std::string sheetSvg(const SheetPage& page, PageSize size) {
    // A page of the unpaged sheet brings its own height; 0 means the given size.
    const double height = page.height > 0 ? page.height : size.height;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(size.width) << "pt\" height=\""
        << number(height) << "pt\" viewBox=\"0 0 " << number(size.width) << " " << number(height) << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    for (const SheetText& text : page.texts) {
        // The preserve attribute keeps runs of spaces, which would otherwise collapse and shift
        // the columns of tabs and grids.
        out << "<text x=\"" << number(text.x) << "\" y=\"" << number(text.y) << "\" font-size=\""
            << number(fontSize(text.font)) << "\" font-family=\""
            << (fontIsMono(text.font) ? "DejaVu Sans Mono, monospace" : "DejaVu Sans, sans-serif") << "\""
            << (fontIsBold(text.font) ? " font-weight=\"bold\"" : "")
            << (fontIsItalic(text.font) ? " font-style=\"italic\"" : "")
            << (text.font == SheetFont::Chord ? " fill=\"#8a2be2\"" : " fill=\"#222222\"")
            << " xml:space=\"preserve\">";
        escapeInto(out, text.text);
        out << "</text>\n";
    }
    for (const SheetBar& bar : page.bars)
        out << "<rect x=\"" << number(bar.x) << "\" y=\"" << number(bar.top) << "\" width=\"2\" height=\""
            << number(bar.bottom - bar.top) << "\" fill=\"#8a2be2\"/>\n";
    for (const SheetDiagram& diagram : page.diagrams) {
        // The grid is 3 * 8 = 24 wide and 4 * 9 = 36 high, so the name is centred 12 points in.
        // The PDF's drawDiagram has its own copy of these gaps and offsets, and both must change
        // together for the sheets to match.
        constexpr double STRING_GAP = 8;
        constexpr double FRET_GAP = 9;
        const double x = diagram.x;
        const double y = diagram.y;
        out << "<text x=\"" << number(x + 1.5 * STRING_GAP) << "\" y=\"" << number(y - 10)
            << "\" font-size=\"10\" font-family=\"DejaVu Sans, sans-serif\" font-weight=\"bold\" "
               "text-anchor=\"middle\" fill=\"#222222\">";
        escapeInto(out, diagram.chord.name);
        out << "</text>\n";
        // A chord without a shape shows its name and a question mark in place of the grid.
        if (!diagram.chord.frets) {
            out << "<text x=\"" << number(x + 1.5 * STRING_GAP) << "\" y=\"" << number(y + 22)
                << "\" font-size=\"14\" font-family=\"DejaVu Sans, sans-serif\" text-anchor=\"middle\" "
                   "fill=\"#999999\">?</text>\n";
            continue;
        }
        const ukecode::FretsByColumn& frets = *diagram.chord.frets;
        const std::optional<int> start = ukecode::shapeStartFret(frets);
        // No start fret means the shape is drawn from the nut, so the first space is fret 1.
        const int first = start.value_or(1);
        for (int s = 0; s < 4; ++s)
            out << "<line x1=\"" << number(x + s * STRING_GAP) << "\" y1=\"" << number(y) << "\" x2=\""
                << number(x + s * STRING_GAP) << "\" y2=\"" << number(y + 4 * FRET_GAP)
                << "\" stroke=\"#222222\" stroke-width=\"0.8\"/>\n";
        // The top line is drawn thick, as the nut, only when there is no start fret; otherwise the
        // fret's label stands beside the first space.
        for (int f = 0; f <= 4; ++f)
            out << "<line x1=\"" << number(x) << "\" y1=\"" << number(y + f * FRET_GAP) << "\" x2=\""
                << number(x + 3 * STRING_GAP) << "\" y2=\"" << number(y + f * FRET_GAP)
                << "\" stroke=\"#222222\" stroke-width=\"" << (f == 0 && !start ? "2.5" : "0.8") << "\"/>\n";
        if (start)
            out << "<text x=\"" << number(x + 3 * STRING_GAP + 4) << "\" y=\"" << number(y + FRET_GAP - 1)
                << "\" font-size=\"7\" font-family=\"DejaVu Sans, sans-serif\" fill=\"#222222\">"
                << ukecode::fretLabel(*start) << "</text>\n";
        // A negative fret is a muted string and 0 an open one, both marked above the grid. Other
        // dots sit in the middle of their space: with first at 5, fret 7 lies 2.5 * 9 = 22.5
        // points down, in the third space. A fret beyond the four spaces gets no dot.
        for (int s = 0; s < 4; ++s) {
            const int fret = frets[static_cast<std::size_t>(s)];
            const double cx = x + s * STRING_GAP;
            if (fret < 0)
                out << "<text x=\"" << number(cx) << "\" y=\"" << number(y - 2)
                    << "\" font-size=\"7\" font-family=\"DejaVu Sans, sans-serif\" "
                       "text-anchor=\"middle\">x</text>\n";
            else if (fret == 0)
                out << "<circle cx=\"" << number(cx) << "\" cy=\"" << number(y - 4)
                    << "\" r=\"2\" fill=\"none\" stroke=\"#222222\" stroke-width=\"0.8\"/>\n";
            else if (fret - first < 4)
                out << "<circle cx=\"" << number(cx) << "\" cy=\""
                    << number(y + (fret - first + 0.5) * FRET_GAP) << "\" r=\"3\" fill=\"#222222\"/>\n";
        }
    }
    out << "</svg>\n";
    return out.str();
}

}  // namespace cli
