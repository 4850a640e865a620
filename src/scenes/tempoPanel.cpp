/*
 * Lets the player set a tempo with step buttons or by tapping, either on a panel placed in a
 * screen or on a pop-up card that wraps the same panel. Buttons and taps all end in
 * TempoPanel::choose, which clamps, redraws and then reports through the changed callback. The
 * pop-up builds its layer once, hidden; opening it loads the caller's current tempo into the
 * panel, and closing it only hides the layer. Each change has been reported by then, so Done has
 * nothing left to confirm.
 */
#include "scenes/tempoPanel.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/wtf_02/wtf_02.h"
#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Engine.h"
#include "scenes/buttonActions.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double STEP_BUTTON_X = 118;  // design units from the middle to the step buttons
constexpr double TAP_X = 100;          // design units from the middle to Tap (and to Done)
constexpr double CARD_HEIGHT = 190;    // design units: the pop-up's band
constexpr double CARD_TEMPO_Y = -40;   // design units from the card's middle to the figures
constexpr double CARD_ROW_Y = 50;      // design units from the card's middle to the row of Tap
constexpr platform::Color CREAM{0xFB / 255.0, 0xF3 / 255.0, 0xE9 / 255.0, 1};
constexpr platform::Color TEAL{0x2F / 255.0, 0x4A / 255.0, 0x50 / 255.0, 1};

// Uses the normal font when no "title" font is registered.
std::string titleFont() {
    if (auto found = data::FONT.find("title"); found != data::FONT.end()) return found->second;
    return wtf_02::normalFont();
}

}  // namespace

// ---------------------------------------------------------------- the panel

TempoPanel::TempoPanel(platform::Group& parent, int bpm, Options options)
    : options_(std::move(options)), bpm_(std::clamp(bpm, ukecode::MIN_BPM, ukecode::MAX_BPM)) {
    const double ds = layout::DISPLAY_SCALE;
    group_ = parent.make<platform::Group>();
    group_->setId("tempoPanel");
    figures_ = group_->make<platform::Text>("", titleFont(), options_.figureSize);
    figures_->setId("bpm");
    figures_->setFillColor(CREAM);
    figures_->setPosition(layout::CX, options_.tempoY);
    caption_ = group_->make<platform::Text>("bpm", wtf_02::normalFont(), 14 * ds);
    caption_->setId("bpmCaption");
    caption_->setFillColor(CREAM);
    caption_->setPosition(layout::CX, options_.tempoY + options_.captionGap);

    auto button = [](const char* id, double x, double y, const char* label) {
        return wtf_02::WidgetSpec{
            .type = "textButton", .id = id, .style = "listenButton", .x = x, .y = y, .label = label};
    };
    // The order matters: the references below are picked by index. The fine button's label is
    // empty here because refresh writes it.
    std::vector<wtf_02::WidgetSpec> specs = {
        button("slower", layout::CX - STEP_BUTTON_X * ds, options_.tempoY, "-"),
        button("faster", layout::CX + STEP_BUTTON_X * ds, options_.tempoY, "+"),
        button("tap", layout::CX - TAP_X * ds, options_.tapRowY, "Tap"),
        button("fine", layout::CX, options_.tapRowY, ""),
    };
    wtf_02::addWidgetList(*group_, specs,
                          [this](const platform::TouchEvent& event) { return onButton(event); },
                          {.keepReferences = true});
    slower_ = specs[0].reference<wtf_02::TextButton>();
    faster_ = specs[1].reference<wtf_02::TextButton>();
    fineButton_ = specs[3].reference<wtf_02::TextButton>();
    // Has to come after the references are taken, since it sets the labels of all three buttons.
    refresh();
}

TempoPanel::~TempoPanel() {
    // The group belongs to the parent's display tree, so it has to be taken out explicitly.
    if (group_) group_->removeSelf();
}

bool TempoPanel::onButton(const platform::TouchEvent& event) {
    const ButtonActions actions({{"slower", [this] { step(-1); }},
                                 {"faster", [this] { step(+1); }},
                                 {"tap", [this] { tap(platform::engine().now()); }},
                                 {"fine", [this] { toggleFine(); }}});
    return actions(event);
}

// Sets the tempo without calling changed, so a caller can load its own value without having it
// reported back.
void TempoPanel::show(int bpm) {
    bpm_ = std::clamp(bpm, ukecode::MIN_BPM, ukecode::MAX_BPM);
    refresh();
}

// In steps of five, 92 goes down to 90 or up to 95, and 90 goes down to 85: subtracting 1 before
// the division makes an exact multiple move a full step. Results beyond the range, such as 305,
// are clamped in choose.
void TempoPanel::step(int direction) {
    if (fine_) {
        choose(bpm_ + direction * FINE_STEP_BPM);
        return;
    }
    // Steps of five land on multiples of five.
    choose(direction < 0 ? (bpm_ - 1) / STEP_BPM * STEP_BPM : bpm_ / STEP_BPM * STEP_BPM + STEP_BPM);
}

void TempoPanel::tap(double nowMs) {
    // A tap that yields no tempo yet leaves the current one alone.
    if (std::optional<int> bpm = tapper_.tap(nowMs)) choose(*bpm);
}

void TempoPanel::toggleFine() {
    fine_ = !fine_;
    refresh();
}

void TempoPanel::choose(int bpm) {
    const int clamped = std::clamp(bpm, ukecode::MIN_BPM, ukecode::MAX_BPM);
    // At the end of the range a further step changes nothing and is not reported.
    if (clamped == bpm_) return;
    bpm_ = clamped;
    refresh();
    if (options_.changed) {
        // Calls a copy, so the function stays alive even if the callback destroys this panel along
        // with its options. For the same reason nothing touches the panel after the call.
        auto changed = options_.changed;
        changed(bpm_);
    }
}

void TempoPanel::refresh() {
    figures_->setText(std::to_string(bpm_));
    fineButton_->setLabel(fine_ ? "Steps: 1" : "Steps: 5");
    const std::string step = std::to_string(fine_ ? FINE_STEP_BPM : STEP_BPM);
    slower_->setLabel("- " + step);
    faster_->setLabel("+ " + step);
}

void TempoPanel::setCaption(const std::string& text) {
    caption_->setText(text);
}

void TempoPanel::setVisible(bool visible) {
    group_->setVisible(visible);
}

// ---------------------------------------------------------------- the pop-up

TempoPopup::TempoPopup(platform::Group& parent, Options options) : options_(std::move(options)) {
    const double ds = layout::DISPLAY_SCALE;
    std::vector<wtf_02::WidgetSpec> open = {{.type = "textButton",
                                             .id = "tempoOpen",
                                             .style = "listenButton",
                                             .x = options_.buttonX,
                                             .y = options_.buttonY,
                                             .label = "Tempo"}};
    wtf_02::addWidgetList(parent, open,
                          [this](const platform::TouchEvent&) {
                              // Asks for the tempo at each press, so changes made elsewhere, such
                              // as with the slider, show up. Without a bpm callback it starts from
                              // the lowest tempo.
                              this->open(options_.bpm ? options_.bpm() : ukecode::MIN_BPM);
                              return true;
                          },
                          {.keepReferences = true});
    openButton_ = open[0].reference<wtf_02::TextButton>();
    layer_ = parent.make<platform::Group>();
    layer_->setId("tempoPopup");
    // The dimmed screen takes every touch while the panel is open; one outside the card closes it.
    auto shade = layer_->make<platform::Rect>(layout::W * 3, layout::H * 3);
    // Three times the screen's size around its centre, so the shade also covers areas beyond the
    // layout's edges.
    shade->setPosition(layout::CX, layout::CY);
    shade->setFillColor({0, 0, 0, 0.45});
    shade->setHitTestable(true);
    shade->setTouchListener([this](const platform::TouchEvent& event) {
        // Closes on release only, but every phase counts as handled, so nothing beneath the shade
        // reacts.
        if (event.phase == platform::TouchPhase::Ended) close();
        return true;
    });
    // A band across the screen, its ends beyond the edges.
    // Extra rows make the card taller, still in the middle of the screen.
    const double height = CARD_HEIGHT + options_.extraRows * ROW_GAP;
    // Positions are measured from the top so that extra rows are added below. With none, the
    // figures sit 40 units above the centre and the Tap row 50 below; each extra row lifts both by
    // half a ROW_GAP.
    const double top = layout::CY - height / 2 * ds;
    const double tempoY = top + (CARD_HEIGHT / 2 + CARD_TEMPO_Y) * ds;
    const double rowY = top + (CARD_HEIGHT / 2 + CARD_ROW_Y) * ds;
    firstRowY_ = rowY + ROW_GAP * ds;
    auto card = layer_->make<platform::RoundedRect>(layout::W + 8 * ds, height * ds, 16 * ds);
    card->setId("tempoCard");
    card->setPosition(layout::CX, layout::CY);
    card->setFillColor(TEAL);
    card->setStrokeColor(CREAM);
    card->setStrokeWidth(2 * ds);
    card->setHitTestable(true);
    // Swallows touches on the card, which would otherwise reach the shade and close the pop-up.
    card->setTouchListener([](const platform::TouchEvent&) { return true; });
    // The lowest tempo is only a starting value; open replaces it before the panel is seen.
    panel_ = std::make_unique<TempoPanel>(*layer_, ukecode::MIN_BPM,
                                          TempoPanel::Options{.tempoY = tempoY,
                                                              .tapRowY = rowY,
                                                              .figureSize = 52 * ds,
                                                              .captionGap = 30 * ds,
                                                              .changed = options_.changed});
    // Done mirrors Tap on the other side of the middle, leaving the steps button between them.
    wtf_02::addWidgetList(*layer_,
                          {{.type = "textButton",
                            .id = "tempoDone",
                            .style = "listenButton",
                            .x = layout::CX + TAP_X * ds,
                            .y = rowY,
                            .label = "Done"}},
                          [this](const platform::TouchEvent&) {
                              close();
                              return true;
                          });
    layer_->setVisible(false);
}

TempoPopup::~TempoPopup() {
    // The panel goes first, because its destructor removes its group from the layer.
    panel_.reset();
    if (layer_) layer_->removeSelf();
    // The open button sits in the parent, not in the layer, so it needs its own removal.
    if (openButton_) openButton_->removeSelf();
}

void TempoPopup::open(int bpm) {
    panel_->show(bpm);
    // Brings the layer above anything the screen has added to the parent since it was built.
    layer_->toFront();
    layer_->setVisible(true);
}

void TempoPopup::close() {
    layer_->setVisible(false);
}

bool TempoPopup::isOpen() const {
    return layer_->isVisible();
}
