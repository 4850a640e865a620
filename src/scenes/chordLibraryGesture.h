#pragma once

// The hold-or-swipe gesture of the practice screens, on an invisible surface over the board: a swipe
// up or down steps one variation, and a finger that rests for the pop-up delay brings up the
// variation slider, which keeps stepping while the pill is held away from the press point.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "modules/wtf_02/wtf_02_popupSlider.h"
#include "modules/wtf_02/wtf_02_widget.h"
#include "platform/Events.h"
#include "platform/Timers.h"

// What a screen makes of the gesture. Steps are +1 (next) or -1 (previous).
struct HoldOrSwipeOptions {
    std::function<void(int step)> swipe;   // empty: swipes do nothing
    std::function<void(int step)> slider;  // each slider report with a value other than 0
    bool horizontal = false;               // swipes measured along x (a finger moving right gives -1)
    std::function<bool()> swipesAllowed;   // asked at release; empty: always
    std::function<void()> sliderShown;
    std::function<void()> sliderReleased;
    std::string sliderId = "variationSlider";
};

class HoldOrSwipeGesture {
public:
    static constexpr double HOLD_TOLERANCE = 15;  // units a resting finger may wander
    static constexpr double SWIPE_DISTANCE = 10;  // units of vertical travel that make a swipe
    static constexpr double SLIDER_FADE_MS = 250;
    static constexpr double SLIDER_STEP = 10;
    static constexpr double SLIDER_RATE_MS = 750;
    static constexpr double SLIDER_SCALER = 0.9;
    static constexpr double SLIDER_EDGE = 50;  // design units

    // step is called with +1 (the next variation) or -1 (the previous one).
    explicit HoldOrSwipeGesture(std::function<void(int step)> step);
    explicit HoldOrSwipeGesture(HoldOrSwipeOptions options);
    ~HoldOrSwipeGesture();
    HoldOrSwipeGesture(const HoldOrSwipeGesture&) = delete;
    HoldOrSwipeGesture& operator=(const HoldOrSwipeGesture&) = delete;

    // Makes the full-screen surface inside view; the slider comes up on top of view as well.
    void build(platform::Group& view);
    const std::shared_ptr<wtf_02::RectWidget>& surface() const { return surface_; }
    const std::shared_ptr<wtf_02::PopupSlider>& slider() const { return slider_; }

    // Drops a touch in progress: the hold timer is cancelled and the slider goes (the screen hides).
    void cancel();

private:
    bool onTouch(const platform::TouchEvent& event);
    void began(const platform::TouchEvent& event);
    void moved(const platform::TouchEvent& event);
    void finished(const platform::TouchEvent& event);
    void holdTimerFired();
    void releaseSlider();

    HoldOrSwipeOptions options_;
    platform::Group* view_ = nullptr;
    std::shared_ptr<wtf_02::RectWidget> surface_;
    std::shared_ptr<wtf_02::PopupSlider> slider_;
    platform::TimerHandle holdTimer_;
    double pressX_ = 0, pressY_ = 0;
    bool possibleHold_ = false;
    std::optional<std::int64_t> touchId_;
};
