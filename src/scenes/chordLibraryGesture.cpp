/*
 * Turns one finger's touches into steps of +1 or -1. A press records its point and starts a timer,
 * and what happens first decides the outcome: a lift is judged as a swipe by its net travel, while
 * the timer brings up a slider that takes all later moves. The touch id ties moves and lifts to
 * the latest press, and build() must run before any touch can arrive.
 */
#include "scenes/chordLibraryGesture.h"

#include <algorithm>
#include <cmath>

#include "data/settings.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "platform/Engine.h"

// One callback serves both swipes and slider reports; the other options keep their defaults, so
// swipes are vertical and allowed at any time.
HoldOrSwipeGesture::HoldOrSwipeGesture(std::function<void(int step)> step)
    : options_{.swipe = step, .slider = step} {}

HoldOrSwipeGesture::HoldOrSwipeGesture(HoldOrSwipeOptions options) : options_(std::move(options)) {}

HoldOrSwipeGesture::~HoldOrSwipeGesture() {
    // The timer's callback captures this, so it must not stay pending after the object is gone.
    // The engine is tested because it may no longer exist at this point.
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
    // Also tells the owner through sliderReleased, but only if a slider was up.
    releaseSlider();
}

bool HoldOrSwipeGesture::onTouch(const platform::TouchEvent& event) {
    switch (event.phase) {
        case platform::TouchPhase::Began:
            began(event);
            break;
        case platform::TouchPhase::Moved:
            // An empty touchId_ equals no id, so moves and lifts that arrive after cancel() are
            // ignored.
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
    // Held weakly, so a pending timer does not keep the surface alive.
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
    // Estimates the straight-line distance without a square root: 12 across and 8 down gives 12 +
    // 4 = 16, which is over 15 and ends the hold. Moving back to the press point does not revive
    // it.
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
    // A touch that raised the slider is never a swipe, however far the finger went.
    if (slider_) {
        releaseSlider();
        return;
    }
    platform::engine().timers().cancel(holdTimer_);
    holdTimer_ = {};
    possibleHold_ = false;
    if (!options_.swipe || (options_.swipesAllowed && !options_.swipesAllowed())) return;
    // Only the net travel along the chosen axis counts: from y 300 to 280 is -20, which steps +1,
    // while exactly 10 either way does nothing.
    const double travel = options_.horizontal ? event.x - pressX_ : event.y - pressY_;
    // A finger moving down (or right) pulls the previous item into view.
    if (travel > SWIPE_DISTANCE) {
        options_.swipe(-1);
    } else if (travel < -SWIPE_DISTANCE) {
        options_.swipe(+1);
    }
}

void HoldOrSwipeGesture::holdTimerFired() {
    holdTimer_ = {};
    if (!possibleHold_ || view_ == nullptr) return;
    slider_ = wtf_02::popupSlider({.type = "popupSlider",
                                   .id = options_.sliderId,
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
                                      if (!options_.slider) return;
                                      // Only the sign is used, so a value of 3 and one of 7 both
                                      // make a single step.
                                      if (value > 0) options_.slider(+1);
                                      if (value < 0) options_.slider(-1);
                                  });
    if (options_.sliderShown) options_.sliderShown();
}

void HoldOrSwipeGesture::releaseSlider() {
    if (!slider_) return;
    // Cleared first, so that nothing the slider reports on its way out reaches the owner.
    slider_->setCallback({});
    slider_->destroy();
    slider_.reset();
    if (options_.sliderReleased) options_.sliderReleased();
}
