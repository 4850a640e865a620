/*
 * Builds and runs a modal busy spinner: a full-size veil that swallows touches, with a small card
 * of rotating spokes at its centre. show() builds the view and makes the first turn() before
 * inserting it into the stage's top layer; from then on turn() re-arms its own timer. hide()
 * cancels that timer and drops the view, so the next show() builds a new one.
 */
#include "platform/widgets/ActivityIndicator.h"

#include <cmath>
#include <numbers>

#include "platform/Shapes.h"
#include "platform/widgets/WidgetSupport.h"
#include "platform/widgets/WidgetTheme.h"

namespace platform {

namespace {
constexpr double BOX = 86;
// With its middle 15 from the centre, a spoke reaches from 9.5 to 20.5, well within the card's
// half-width of 43.
constexpr double SPOKE_LENGTH = 11;
constexpr double SPOKE_WIDTH = 4;
constexpr double SPOKE_RADIUS = 15;  // from the centre to the middle of a spoke
}  // namespace

ActivityIndicator& activityIndicator() {
    return widgets_detail::engineService<ActivityIndicator>(engine());
}

ActivityIndicator::ActivityIndicator(Engine& engine) : engine_(engine) {}

ActivityIndicator::~ActivityIndicator() {
    // The pending timer callback holds a raw this, so it must be cancelled before the object goes.
    engine_.timers().cancel(timer_);
    if (view_) view_->removeSelf();
}

void ActivityIndicator::show() {
    if (view_) {
        view_->toFront();
        return;
    }
    // Counts real appearances: a repeated show() has already returned above.
    ++timesShown_;
    const ContentArea& area = engine_.content();
    view_ = std::make_shared<Group>();
    view_->setId("activityIndicator");
    auto veil = view_->make<Rect>(area.width, area.height);
    veil->setAnchor(0, 0);
    veil->setFillColor(theme::withAlpha(theme::SHADOW, 0.12));
    veil->setHitTestable(true);
    veil->setTouchListener([](const TouchEvent&) { return true; });

    auto box = view_->make<Group>();
    box->setPosition(area.width / 2, area.height / 2);
    widgets_detail::addSoftShadow(*box, 0, 0, BOX, BOX, 20, 1.2);
    auto face = box->make<RoundedRect>(BOX, BOX, 20);
    face->setFillColor(theme::withAlpha(theme::TEAL_DARK, 0.96));
    spinner_ = box->make<Group>();
    for (int i = 0; i < SPOKES; ++i) {
        // Angle 0 points up and angles run clockwise. Spoke 3 of 12 has angle pi/2, so it sits at
        // (15, 0) and is rotated by 90 degrees.
        const double angle = 2 * std::numbers::pi * i / SPOKES;
        auto spoke = spinner_->make<RoundedRect>(SPOKE_WIDTH, SPOKE_LENGTH, SPOKE_WIDTH / 2);
        spoke->setPosition(SPOKE_RADIUS * std::sin(angle), -SPOKE_RADIUS * std::cos(angle));
        spoke->setRotation(angle * 180 / std::numbers::pi);
        spoke->setFillColor(theme::CREAM);
    }
    phase_ = 0;
    turn();
    engine_.stage().topLayer().insert(view_);
}

void ActivityIndicator::hide() {
    engine_.timers().cancel(timer_);
    timer_ = {};
    if (!view_) return;
    view_->removeSelf();
    view_.reset();
    spinner_.reset();
}

void ActivityIndicator::turn() {
    if (!spinner_) return;
    // The brightest spoke moves round; the ones behind it fade like a tail.
    for (int i = 0; i < SPOKES; ++i) {
        // Adding SPOKES keeps the remainder from going negative. With phase_ 0, spoke 11 is 1
        // behind (alpha about 0.93) and spoke 1 is 11 behind (alpha 0.25).
        const int behind = (phase_ - i + SPOKES) % SPOKES;
        spinner_->child(static_cast<std::size_t>(i))->setAlpha(1 - 0.75 * behind / (SPOKES - 1));
    }
    phase_ = (phase_ + 1) % SPOKES;
    timer_ = engine_.timers().after(STEP_MS, [this] { turn(); });
}

}  // namespace platform
