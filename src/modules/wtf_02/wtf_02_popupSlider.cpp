/*
 * Turns a finger's height on a track into a signed, stepped value and reports it through a
 * callback, once on a change and then repeatedly while the value is not zero. popupSlider looks up
 * both images, makes the slider and calls build, which sets the limits that setPillPos needs.
 * setPillPos cancels the running repeat, reports the change and starts armRepeat, whose timer
 * keeps arming its successor until the value changes or destroy cancels it.
 */
#include "modules/wtf_02/wtf_02_popupSlider.h"

#include <algorithm>
#include <cmath>

#include "data/settings.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "platform/Engine.h"

namespace wtf_02 {

namespace {

std::shared_ptr<platform::Image> makeAssetImage(const data::Asset& asset, double x, double y) {
    auto image = std::make_shared<platform::Image>(asset.name, asset.size.width, asset.size.height);
    image->setScale(asset.scale);
    image->setPosition(x, y);
    return image;
}

}  // namespace

double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

PopupSlider::PopupSlider(WidgetSpec spec, SliderCallback callback)
    : WidgetObject(std::move(spec)), callback_(std::move(callback)) {}

// With rate 500 and scaler 0.75, value 100 gives 500 - 375 = 125. Halves round upwards before the
// sign is dropped, so 50 gives 500 - 188 = 312 but -50 gives 500 - 187 = 313.
double PopupSlider::repeatPeriod(int value) const {
    return rate_ - std::abs(roundHalfUp(rate_ * value * scaler_ / 100));
}

void PopupSlider::setPillPos(double y) {
    if (destroyed_) return;
    const double py = std::clamp(y, top_, bottom_);
    pill_->setY(py);
    const double halfRange = (bottom_ - top_) / 2;
    int value = 0;
    // Full travel is 100 either way, then snaps to a multiple of the step: with step 25, a raw 40
    // is 1.6 steps, rounded to 2, so 50. A track without range stays at 0.
    if (halfRange > 0) {
        const double raw = roundHalfUp((centreY_ - py) / halfRange * 100);
        value = static_cast<int>(step_ > 0 ? roundHalfUp(raw / step_) * step_ : raw);
    }
    if (value == lastValue_) return;

    const double period = repeatPeriod(value);
    if (repeat_) platform::engine().timers().cancel(repeat_);
    repeat_ = {};
    lastValue_ = value;
    if (callback_) callback_(0, value);
    // The callback may have called destroy, so the flag is read again; arming regardless would
    // start a timer after destroy had cancelled the last one.
    if (value != 0 && period > 0 && !destroyed_) armRepeat(period);
}

void PopupSlider::armRepeat(double period) {
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    repeat_ = platform::engine().timers().after(
        period,
        [this, period] {
            // Armed again before the report, so that a report that destroys the slider cancels it.
            armRepeat(period);
            if (callback_) callback_(period, lastValue_);
        },
        weak);
}

void PopupSlider::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (repeat_) platform::engine().timers().cancel(repeat_);
    repeat_ = {};
    auto self = std::static_pointer_cast<PopupSlider>(shared_from_this());
    // Holds the slider weakly, so the fade's completion callback does not itself keep it alive.
    auto remove = [weak = std::weak_ptr<PopupSlider>(self)] {
        if (auto slider = weak.lock()) {
            slider->removeAll();
            slider->removeSelf();
        }
    };
    if (fade_ > 0) {
        platform::TweenParams fadeOut;
        fadeOut.time = fade_;
        fadeOut.alpha = 0.0;
        fadeOut.onComplete = remove;
        platform::engine().tweens().to(self, std::move(fadeOut));
    } else {
        remove();
    }
}

std::shared_ptr<PopupSlider> popupSlider(const WidgetSpec& specIn, SliderCallback callback) {
    const WidgetSpec spec = withDefaultId(specIn, "popupSlider");
    const data::Asset* background = data::findAsset(spec.background);
    if (background == nullptr) {
        logMissingAsset(spec.background, spec);
        return nullptr;
    }
    const data::Asset* pill = data::findAsset(spec.pill);
    if (pill == nullptr) {
        logMissingAsset(spec.pill, spec);
        return nullptr;
    }

    auto slider = std::make_shared<PopupSlider>(spec, std::move(callback));
    // Runs after make_shared because a fade makes build call shared_from_this, which needs an
    // owning shared pointer and so cannot work in the constructor.
    slider->build(*background, *pill);
    finishWidget(slider, spec);
    return slider;
}

void PopupSlider::build(const data::Asset& background, const data::Asset& pill) {
    const WidgetSpec& spec = widget();
    const double x = spec.x.value_or(layout::CX);
    const double y = spec.y.value_or(layout::CY);
    background_ = insert(makeAssetImage(background, x, y));
    pill_ = insert(makeAssetImage(pill, x, y));
    centreY_ = y;
    step_ = spec.step.value_or(1);
    rate_ = spec.rate.value_or(500);
    scaler_ = spec.scaler.value_or(0.75);
    fade_ = spec.fade.value_or(0);

    const double h = background_->height() * background_->yScale();
    const double edge = spec.edge.value_or(0);
    top_ = y - h / 2 + edge;
    // An edge above half the height would put the bottom above the top, and std::clamp requires
    // ordered limits; this gives an empty range instead.
    bottom_ = std::max(top_, y - h / 2 + h - edge);

    if (fade_ > 0) {
        setAlpha(0);
        platform::TweenParams fadeIn;
        fadeIn.time = fade_;
        fadeIn.alpha = 1.0;
        platform::engine().tweens().to(std::static_pointer_cast<PopupSlider>(shared_from_this()),
                                       std::move(fadeIn));
    }
}

}  // namespace wtf_02
