/*
 * Draws the contents of table rows into a group the caller supplies, at the width and height it
 * passes. Both row kinds build their labels through addText, which resolves a font role and
 * anchors the text at its top left; a row then re-anchors where it needs to. Shapes and texts are
 * inserted back to front, so the order of the calls decides what covers what.
 */
#include "scenes/videoRows.h"

#include <memory>

#include "data/appData.h"
#include "data/styles.h"
#include "platform/Group.h"
#include "platform/Shapes.h"
#include "platform/Text.h"

namespace {

constexpr double MARGIN = 14;
constexpr double SHADOW_OFFSET = 2;
constexpr platform::Color SHADOW{0.1, 0.08, 0.06, 0.8};
constexpr platform::Color DIVIDER{1, 1, 1, 0.25};
constexpr platform::Color BAND{0, 0, 0, 0.35};

// A role missing from the table yields an empty name instead of a dereferenced end iterator.
std::string fontFile(const char* role) {
    auto it = data::FONT.find(role);
    return it != data::FONT.end() ? it->second : std::string();
}

platform::Color cream() {
    return {data::CREAM.r, data::CREAM.g, data::CREAM.b, 1};
}

// The text cut at a word (or, for one long word, anywhere) to fit in lines lines, with an ellipsis.
std::string fitLines(const std::string& text, const char* role, double size, double width, int lines) {
    return platform::cutTextToLines(text, fontFile(role), size, width, lines);
}

std::shared_ptr<platform::Text> addText(platform::Group& row, const std::string& content, const char* role,
                                        double size, double width, platform::Color color) {
    auto text = row.insert(std::make_shared<platform::Text>(
        platform::TextOptions{.text = content, .font = fontFile(role), .fontSize = size, .width = width}));
    text->setAnchor(0, 0);
    text->setFillColor(color);
    return text;
}

}  // namespace

void drawVideoRow(platform::Group& row, double width, double height, const std::string& title,
                  const std::string& subtitle, const VideoRowStyle& style) {
    // A margin on each side: a row 320 wide leaves 292 for the text.
    const double textWidth = width - 2 * MARGIN;
    // Cut once and used for both copies, so the shadow breaks its lines exactly where the title
    // does.
    const std::string shown = fitLines(title, "tableRow", style.titleSize, textWidth, style.titleLines);
    // Inserted before the main title so that it lies underneath, showing only by its offset of 2
    // to the right and down.
    auto shadow = addText(row, shown, "tableRow", style.titleSize, textWidth, SHADOW);
    shadow->setPosition(MARGIN + SHADOW_OFFSET, MARGIN + SHADOW_OFFSET);
    auto main = addText(row, shown, "tableRow", style.titleSize, textWidth, cream());
    main->setPosition(MARGIN, MARGIN);
    main->setId("rowTitle");

    if (!subtitle.empty()) {
        auto sub = addText(row, fitLines(subtitle, "tableRow", style.subtitleSize, textWidth, 1), "tableRow",
                           style.subtitleSize, textWidth, cream());
        // Anchored by its bottom edge, so the subtitle hangs from the row's foot whatever its font
        // height. In a row 80 high it ends at 80 - 14 + 2 = 68, above the divider at 77.
        sub->setAnchor(0, 1);
        sub->setPosition(MARGIN, height - MARGIN + 2);
        sub->setId("rowSubtitle");
    }
    auto line = row.insert(std::make_shared<platform::Rect>(width - 2 * MARGIN, 1));
    line->setAnchor(0, 0);
    line->setPosition(MARGIN, height - 3);
    line->setFillColor(DIVIDER);
}

void drawCategoryRow(platform::Group& row, double width, double height, const std::string& text) {
    // The band goes in first; inserted after the label it would darken the text.
    auto band = row.insert(std::make_shared<platform::Rect>(width, height));
    band->setAnchor(0, 0);
    band->setFillColor(BAND);
    auto label = addText(row, text, "title", 20, 0, cream());
    // Centred on its own height, to match the position at half the row's height.
    label->setAnchor(0, 0.5);
    label->setPosition(MARGIN, height / 2);
    label->setId("rowTitle");
}
