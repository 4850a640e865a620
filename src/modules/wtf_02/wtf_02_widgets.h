#pragma once

// The kinds built on the platform's widget library: the picker wheel and the text button.

#include <memory>

#include "modules/wtf_02/wtf_02_widget.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/PickerWheel.h"

namespace wtf_02 {

class PickerWheelWidget : public WidgetObject<platform::PickerWheel> {
public:
    PickerWheelWidget(WidgetSpec spec, platform::PickerWheelOptions options)
        : WidgetObject(std::move(spec), std::move(options)) {}
};

// A picker wheel with the widget spec's id (default "pickerWheel"), font (default the normal font) and
// columns, its top at the relative top (default 0) and its left edge at the whole part of
// (W - 320) / 2, so that its 320-unit width is centred.
std::shared_ptr<PickerWheelWidget> pickerWheel(const WidgetSpec& spec, const BuildContext& context = {});

class TextButton : public WidgetObject<platform::Button> {
public:
    TextButton(WidgetSpec spec, platform::ButtonOptions options)
        : WidgetObject(std::move(spec), std::move(options)) {}

    bool isActive() const { return isEnabled(); }
    // Enables or disables the button and shows it at alpha 1 or 0.5.
    void setActive(bool active);
};

// A text button of the platform's widget library: id (default "textButton"); x, y (relative)
// default CX, CY; font (spec, style, FONT "button"); fontSize (spec, style, DEFAULTS); emboss;
// label (spec label, spec text, style label); label offsets (spec, style, DEFAULTS); shape,
// cornerRadius, width, height and strokeWidth with the style first (sizes times DISPLAY_SCALE);
// fill, stroke and label colours from the style only. A button whose spec has active false starts
// disabled at alpha 0.5. A completed tap calls the context's callback (the list's), whose event
// names the button as its target.
std::shared_ptr<TextButton> textButton(const WidgetSpec& spec, const BuildContext& context = {});

}  // namespace wtf_02
