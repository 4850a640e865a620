#include "scenes/capoControl.h"

#include <utility>
#include <vector>

#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/instrumentPreferences.h"
#include "modules/wtf_02/wtf_02.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "ukecode/theory/Tunings.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double OVERHANG = 24;     // design units the capo reaches past the outer strings
constexpr double THICKNESS = 18;    // design units
constexpr double CLAMP_WIDTH = 50;  // design units of the bar left of the neck, which hold the label
constexpr double LABEL_SIZE = 11;
constexpr platform::Color COLOUR{0.12, 0.12, 0.14, 0.92};  // black rubber over the nut
constexpr platform::Color LABEL_COLOUR{1, 1, 1, 1};
constexpr platform::Color NECK_END_COLOUR{0.08, 0.1, 0.11, 0.88};  // the backdrop's dark, over the rows
constexpr double BADGE_LEFT = 10;                                  // design units from the screen's left edge
constexpr double BADGE_LIFT = 32;  // units above FOOTER_BUTTON_Y: the line of the footer's button

}  // namespace

std::string CapoControl::buttonLabel(int capo) {
    return capo == 0 ? "No capo" : "Capo " + std::to_string(capo);
}

std::string CapoControl::shapeName(std::string_view root, std::string_view type) {
    if (MY_UKE->getCapo() == 0) return {};
    const int key = MY_UKE->shapeKey(MY_UKE->keyToNumber(root));
    return MY_UKE->makeChordSymbol(key, MY_UKE->intervalTypeToNumber(type)) + " shape";
}

void CapoControl::build(platform::Group& view, ukecode::FretboardView& board, double y,
                        TouchHandler onTouch) {
    build(view, board, BUTTONX(1, 5), y, std::move(onTouch));
}

void CapoControl::build(platform::Group& view, ukecode::FretboardView& board, double x, double y,
                        TouchHandler onTouch, bool labelBeside) {
    const double ds = layout::DISPLAY_SCALE;
    std::vector<wtf_02::WidgetSpec> specs = {{.type = "textButton",
                                              .id = BUTTON_ID,
                                              .style = "capoButton",
                                              .x = x,
                                              .y = y,
                                              .label = buttonLabel(MY_UKE->getCapo())}};
    wtf_02::addWidgetList(view, specs, std::move(onTouch), {.keepReferences = true});
    button_ = specs[0].reference<wtf_02::TextButton>();

    const double left = board.columnX(1) - OVERHANG * ds;
    const double right = board.columnX(ukecode::NUM_STRINGS) + OVERHANG * ds;
    // Over the strings and dots, but under the finger markers of a board that has them, so that
    // they stay whole where a finger can take them.
    platform::Group& layer = *board.getDisplayGroup();
    std::size_t index = layer.numChildren();
    if (const auto& zone = board.touchZone(1)) index = layer.indexOf(*zone).value_or(index);
    board_ = &board;
    neckEnd_ = layer.insert(index, std::make_shared<platform::Rect>(right - left, 1));
    neckEnd_->setId("neckEnd");
    neckEnd_->setFillColor(NECK_END_COLOUR);
    neckEnd_->setAnchor(0.5, 0);
    neckEnd_->setX((left + right) / 2);
    mark_ = layer.insert(index + 1, std::make_shared<platform::Group>());
    mark_->setId("capoMark");
    mark_->setPosition(0, (board.rowY(0) + board.rowY(1)) / 2);
    // The bar across the strings, and where there are finger markers its clamp beside the neck,
    // where the label stays clear of them.
    const double clampLeft = labelBeside ? left - CLAMP_WIDTH * ds : left;
    auto bar = mark_->make<platform::RoundedRect>(right - clampLeft, THICKNESS * ds, THICKNESS * ds / 3);
    bar->setFillColor(COLOUR);
    bar->setX((clampLeft + right) / 2);
    markLabel_ = mark_->make<platform::Text>("", wtf_02::normalFont(), LABEL_SIZE * ds);
    markLabel_->setFillColor(LABEL_COLOUR);
    markLabel_->setX(labelBeside ? clampLeft + CLAMP_WIDTH * ds / 2 : (left + right) / 2);
    show();
}

void CapoControl::addBadge(platform::Group& parent) {
    badge_.build(parent, BADGE_LEFT * layout::DISPLAY_SCALE, layout::FOOTER_BUTTON_Y - BADGE_LIFT);
}

void CapoControl::show() {
    const int capo = MY_UKE->getCapo();
    mark_->setVisible(capo > 0);
    markLabel_->setText("CAPO " + std::to_string(capo));
    button_->setLabel(buttonLabel(capo));
    // The rows past the last fret the neck has above the capo.
    const int last = MY_UKE->toCase;
    const int rows = board_->numFrets();
    neckEnd_->setVisible(last < rows);
    if (last < rows) {
        const double top = (board_->rowY(last) + board_->rowY(last + 1)) / 2;
        const double bottom = board_->rowY(rows) + (board_->rowY(rows) - board_->rowY(rows - 1)) / 2;
        neckEnd_->setSize(neckEnd_->width(), bottom - top);
        neckEnd_->setY(top);
    }
    if (badge_.isBuilt()) badge_.show();
}

bool CapoControl::next() {
    // With a highest capo of 7, 7 becomes 8 % 8 = 0, no capo. If setCapo refuses, the display
    // stays as it was.
    if (!setCapo((MY_UKE->getCapo() + 1) % (ukecode::MAX_CAPO + 1))) return false;
    show();
    return true;
}

void CapoControl::setButtonHidden(bool hidden) {
    button_->setHidden(hidden);
}
