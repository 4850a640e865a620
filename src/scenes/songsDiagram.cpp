/*
 * Builds one chord diagram as a group of text, rectangles and circles. Positions are worked out in
 * design units and multiplied by the style's scale as each item is made. The shape's start fret
 * decides both the top edge of the grid and which fret the first row stands for, so bar and dots
 * share that row mapping. A chord with no frets leaves early with its name and a question mark.
 */
#include "scenes/songsDiagram.h"

#include <algorithm>

#include "platform/Text.h"
#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/StringNumbers.h"

namespace song_diagram {

namespace {

constexpr double STRING_GAP = 9;
constexpr double FRET_GAP = 10;
constexpr int ROWS = 4;
constexpr double GRID_LEFT = 9;
constexpr double GRID_TOP = 26;
constexpr double DOT_RADIUS = 3.4;

}  // namespace

std::shared_ptr<platform::Group> make(const std::string& name,
                                      const std::optional<ukecode::FretsByColumn>& frets,
                                      const Style& style) {
    const double s = style.scale;
    auto group = std::make_shared<platform::Group>();
    auto title = group->make<platform::Text>(name, style.nameFont, 11 * s);
    title->setId("name");
    title->setFillColor(style.name);
    title->setAnchor(0.5, 0);
    title->setPosition(WIDTH / 2 * s, 0);
    // A name wider than its cell is shrunk to fit.
    if (title->width() > WIDTH * s) title->setScale(WIDTH * s / title->width());

    // Takes the top-left corner and the size in design units, so callers centre a line by hand: a
    // 0.8 wide line starts 0.4 before its middle.
    auto rect = [&](double x, double y, double w, double h, platform::Color colour) {
        auto item = group->make<platform::Rect>(w * s, h * s);
        item->setFillColor(colour);
        item->setAnchor(0, 0);
        item->setPosition(x * s, y * s);
        return item;
    };
    auto mark = [&](const std::string& text, double x, double y, double size, double anchorX) {
        auto item = group->make<platform::Text>(text, style.markFont, size * s);
        item->setFillColor(style.lines);
        item->setAnchor(anchorX, 0.5);
        item->setPosition(x * s, y * s);
        return item;
    };
    const double gridWidth = STRING_GAP * (ukecode::NUM_STRINGS - 1);
    if (!frets) {
        mark("?", WIDTH / 2, GRID_TOP + ROWS * FRET_GAP / 2, 18, 0.5);
        return group;
    }
    // Physical string 1 to 4 drawn at column 1 to 4, mirrored for a left-handed player.
    const auto columnX = [&](int string) {
        // With four strings, left-handed string 1 becomes column 4 and lands at 9 + 9 * 3 = 36,
        // the grid's right edge.
        const int column = style.leftHanded ? ukecode::NUM_STRINGS + 1 - string : string;
        return GRID_LEFT + STRING_GAP * (column - 1);
    };
    const std::optional<int> start = ukecode::shapeStartFret(*frets);
    // Without a start fret the first row is fret 1, under the nut.
    const int first = start.value_or(1);
    for (int column = 1; column <= ukecode::NUM_STRINGS; ++column)
        rect(GRID_LEFT + STRING_GAP * (column - 1) - 0.4, GRID_TOP, 0.8, ROWS * FRET_GAP, style.lines);
    for (int row = 1; row <= ROWS; ++row)
        rect(GRID_LEFT, GRID_TOP + row * FRET_GAP - 0.4, gridWidth, 0.8, style.lines);
    // The nut, or a plain wire with the fret number beside the first row.
    if (start) {
        rect(GRID_LEFT, GRID_TOP - 0.4, gridWidth, 0.8, style.lines);
        mark(ukecode::fretLabel(*start), GRID_LEFT + gridWidth + 2.5, GRID_TOP + FRET_GAP / 2, 7, 0);
    } else {
        // The nut is 2.4 thick and grows upwards from the grid, ending at the same 0.4 below
        // GRID_TOP as the plain wire.
        rect(GRID_LEFT, GRID_TOP - 2, gridWidth, 2.4, style.lines);
    }
    // The middle of a fret's row: with first at 5, fret 7 gives 26 + 2.5 * 10 = 51.
    const auto rowY = [&](int fret) { return GRID_TOP + (fret - first + 0.5) * FRET_GAP; };
    if (const std::optional<ukecode::Barre> barre = ukecode::findBarre(*frets);
        barre && barre->fret - first < ROWS) {
        // In left-hand mode a can lie to the right of b, hence the absolute width and the smaller
        // x below. A barre over strings 1 to 4 is 27 + 6.8 = 33.8 wide.
        const double a = columnX(barre->first), b = columnX(barre->last);
        auto bar = group->make<platform::RoundedRect>((std::abs(b - a) + 2 * DOT_RADIUS) * s,
                                                      2 * DOT_RADIUS * s, DOT_RADIUS * s);
        bar->setFillColor(style.dots);
        bar->setAnchor(0, 0.5);
        bar->setPosition((std::min(a, b) - DOT_RADIUS) * s, rowY(barre->fret) * s);
    }
    for (int string = 1; string <= ukecode::NUM_STRINGS; ++string) {
        const int fret = ukecode::ofColumn(*frets, string);
        const double x = columnX(string);
        if (fret < 0) {
            mark("x", x, GRID_TOP - 6, 8, 0.5);
        } else if (fret == 0) {
            mark("o", x, GRID_TOP - 6, 8, 0.5);
        } else if (fret - first < ROWS) {
            auto dot = group->make<platform::Circle>(DOT_RADIUS * s);
            // The id follows the physical string, not the column, so it is the same in both hand
            // modes.
            dot->setId("string" + std::to_string(string));
            dot->setFillColor(style.dots);
            dot->setPosition(x * s, rowY(fret) * s);
        }
    }
    return group;
}

}  // namespace song_diagram
