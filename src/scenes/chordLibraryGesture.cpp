#include "scenes/chordLibraryGesture.h"

#include <algorithm>
#include <cmath>

#include "data/settings.h"
#include "modules/wtf_02_basic.h"
#include "platform/Engine.h"

HoldOrSwipeGesture::HoldOrSwipeGesture(std::function<void(int step)> step) : step_(std::move(step)) {}

HoldOrSwipeGesture::~HoldOrSwipeGesture() {
    if (auto* engine = platform::Engine::current()) engine->timers().cancel(holdTimer_);
}

void HoldOrSwipeGesture::build(platform::Group& view) {
    view_ = &view;
    surface_ = wtf_02::rect({.type = "rect",
                             .id = "touchSurface",
                             .x = layout::CX,
                             .y = layout::CY,
                             .parent = &view,
                             .hidden = true,
                             .w = layout::W,
                             .h = layout::REAL_HEIGHT,
                             .fill = {0, 0},
                             .isHitTestable = true});
    surface_->setTouchListener([this](const platform::TouchEvent& event) { return onTouch(event); });
}

void HoldOrSwipeGesture::cancel() {
    platform::engine().timers().cancel(holdTimer_);
    holdTimer_ = {};
    possibleHold_ = false;
    if (touchId_) platform::engine().stage().setFocus(nullptr, *touchId_);
    touchId_.reset();
    releaseSlider();
}

bool HoldOrSwipeGesture::onTouch(const platform::TouchEvent& event) {
    switch (event.phase) {
        case platform::TouchPhase::Began:
            began(event);
            break;
        case platform::TouchPhase::Moved:
            if (touchId_ == event.id) moved(event);
            break;
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Cancelled:
            if (touchId_ == event.id) finished(event);
            break;
    }
    return true;
}

void HoldOrSwipeGesture::began(const platform::TouchEvent& event) {
    // A second finger while one rests restarts the gesture from the new press point.
    platform::engine().timers().cancel(holdTimer_);
    touchId_ = event.id;
    platform::engine().stage().setFocus(surface_, event.id);
    pressX_ = event.x;
    pressY_ = event.y;
    possibleHold_ = true;
    std::weak_ptr<const void> guard = surface_;
    holdTimer_ = platform::engine().timers().after(
        build::POPUP_TIMER_DELAY, [this] { holdTimerFired(); }, guard);
}

void HoldOrSwipeGesture::moved(const platform::TouchEvent& event) {
    if (slider_) {
        slider_->setPillPos(event.y);
        return;
    }
    const double dx = std::abs(event.x - pressX_);
    const double dy = std::abs(event.y - pressY_);
    const double distance = std::max(dx, dy) + 0.5 * std::min(dx, dy);
    if (distance > HOLD_TOLERANCE && possibleHold_) {
        platform::engine().timers().cancel(holdTimer_);
        holdTimer_ = {};
        possibleHold_ = false;
    }
}

void HoldOrSwipeGesture::finished(const platform::TouchEvent& event) {
    platform::engine().stage().setFocus(nullptr, event.id);
    touchId_.reset();
    if (slider_) {
        releaseSlider();
        return;
    }
    platform::engine().timers().cancel(holdTimer_);
    holdTimer_ = {};
    possibleHold_ = false;
    const double dy = event.y - pressY_;
    // A finger moving down the screen pulls the previous variation into view.
    if (dy > SWIPE_DISTANCE) {
        step_(-1);
    } else if (dy < -SWIPE_DISTANCE) {
        step_(+1);
    }
}

void HoldOrSwipeGesture::holdTimerFired() {
    holdTimer_ = {};
    if (!possibleHold_ || view_ == nullptr) return;
    slider_ = wtf_02::popupSlider({.type = "popupSlider",
                                   .id = "variationSlider",
                                   .x = pressX_,
                                   .y = pressY_,
                                   .parent = view_,
                                   .background = "small_slider",
                                   .pill = "slide_bar_button",
                                   .edge = SLIDER_EDGE * layout::DISPLAY_SCALE,
                                   .step = SLIDER_STEP,
                                   .rate = SLIDER_RATE_MS,
                                   .scaler = SLIDER_SCALER,
                                   .fade = SLIDER_FADE_MS},
                                  [this](double, int value) {
                                      if (value > 0) step_(+1);
                                      if (value < 0) step_(-1);
                                  });
}

void HoldOrSwipeGesture::releaseSlider() {
    if (!slider_) return;
    slider_->setCallback({});
    slider_->destroy();
    slider_.reset();
}
