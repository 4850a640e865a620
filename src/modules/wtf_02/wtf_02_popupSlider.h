#pragma once

// The pop-up slider: a press-and-hold control that reports a signed value by how far the finger has
// moved up (positive) or down (negative) from where it rested, and repeats the report faster the
// further the finger is from the middle.

#include <functional>
#include <memory>

#include "modules/wtf_02/wtf_02_widget.h"
#include "platform/Timers.h"

namespace data {
struct Asset;
}

namespace wtf_02 {

// Called with (elapsed, value): elapsed is 0 for a change of value and the repeat period in ms for a
// repeat.
using SliderCallback = std::function<void(double elapsed, int value)>;

class PopupSlider : public WidgetObject<platform::Group> {
public:
    PopupSlider(WidgetSpec spec, SliderCallback callback);

    // Moves the knob to the finger's y (clamped to the track) and reports a change of value.
    void setPillPos(double y);
    // Stops the repeat, fades out and removes the slider. Safe to call more than once.
    void destroy();

    int lastValue() const { return lastValue_; }
    // The repeat period in ms for a value: rate - |round(rate * value * scaler / 100)|.
    double repeatPeriod(int value) const;
    double trackTop() const { return top_; }
    double trackBottom() const { return bottom_; }
    void setCallback(SliderCallback callback) { callback_ = std::move(callback); }
    // Puts the track and the knob on the slider where its widget says, and takes its steps, rate
    // and fade from the widget; popupSlider does this once, after making the slider.
    void build(const data::Asset& background, const data::Asset& pill);

private:
    void armRepeat(double period);

    SliderCallback callback_;
    std::shared_ptr<platform::Image> background_, pill_;
    double centreY_ = 0;
    double top_ = 0, bottom_ = 0;
    double step_ = 1, rate_ = 500, scaler_ = 0.75, fade_ = 0;
    int lastValue_ = 0;
    platform::TimerHandle repeat_;
    bool destroyed_ = false;
};

// x, y default CX, CY (not relative): the centre, normally where the finger rests; background and
// pill (asset names); edge 0; step 1; rate 500; scaler 0.75; fade 0 (ms). Default id "popupSlider".
// A missing asset is logged and gives null.
std::shared_ptr<PopupSlider> popupSlider(const WidgetSpec& spec, SliderCallback callback = {});

// Round to the nearest whole number, halves upwards (-67.5 gives -67).
double roundHalfUp(double value);

}  // namespace wtf_02
