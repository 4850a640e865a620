/*
 * Builds two kinds of widget, a text button and a picker wheel, from widget specs. Each builder
 * takes a copy of the spec with its id settled, turns it into platform options, constructs the
 * widget from both and hands it to finishWidget before returning it. The text button also merges
 * in a style looked up for the spec, and routes its release through a callback that names the
 * button as the event's target.
 */
#include "modules/wtf_02/wtf_02_widgets.h"

#include <cmath>

#include "data/settings.h"
#include "modules/wtf_02/wtf_02_basic.h"

namespace wtf_02 {

namespace {

constexpr double WHEEL_WIDTH = 320;

platform::Color colorOf(const data::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// A style's pair replaces the fallback as a whole, so a normal colour from one never meets an over
// colour from the other.
platform::ButtonColors colorsOf(const std::optional<data::ButtonColors>& style,
                                platform::ButtonColors fallback) {
    if (!style) return fallback;
    return {colorOf(style->normal), colorOf(style->over)};
}

}  // namespace

void TextButton::setActive(bool active) {
    setEnabled(active);
    // The same 0.5 is set in textButton for a button that starts inactive; change both together.
    setAlpha(active ? 1 : 0.5);
}

std::shared_ptr<TextButton> textButton(const WidgetSpec& specIn, const BuildContext& context) {
    const WidgetSpec spec = withDefaultId(specIn, "textButton");
    // Stands in when no style is found, so the lines below read style without a null check.
    static const data::TextButtonStyle NO_STYLE{};
    const auto* found = styleOf<data::TextButtonStyle>(spec);
    const data::TextButtonStyle& style = found != nullptr ? *found : NO_STYLE;
    const data::WidgetDefaults& defaults = data::DEFAULTS;

    platform::ButtonOptions options;
    options.id = spec.id;
    options.x = relativeXOr(spec.x, layout::CX);
    options.y = relativeYOr(spec.y, layout::CY);
    std::string font = spec.font;
    if (font.empty() && style.font) font = std::string(*style.font);
    options.font = resolveFont(font.empty() ? std::string("button") : font, normalFont());
    options.fontSize = firstOf(spec.fontSize, style.fontSize, defaults.fontSize);
    options.emboss = firstOf(spec.emboss, style.emboss, false);
    // Presence decides here, not content: a spec label that is set but empty still wins over the
    // text, whereas an empty font falls through to the next source.
    options.label = spec.label ? *spec.label : spec.text ? *spec.text : std::string(style.label.value_or(""));
    options.labelColor = colorsOf(style.labelColor, {{0, 0, 0, 1}, {1, 0, 0, 1}});
    options.labelXOffset = firstOf(spec.labelXOffset, style.labelXOffset, defaults.labelXOffset);
    options.labelYOffset = firstOf(spec.labelYOffset, style.labelYOffset, defaults.labelYOffset);
    // From here the style comes before the spec, the reverse of the lines above. Any name other
    // than roundedRect gives a plain rect.
    const std::string shape = style.shape ? std::string(*style.shape) : spec.shape.value_or("rect");
    options.shape = shape == "roundedRect" ? platform::ButtonShape::RoundedRect : platform::ButtonShape::Rect;
    options.cornerRadius = firstOf(style.cornerRadius, spec.cornerRadius, 0.0);
    // The scale applies after the choice, so the default size is scaled too; cornerRadius and
    // strokeWidth are not.
    options.width = firstOf(style.width, spec.width, defaults.buttonWidth) * layout::DISPLAY_SCALE;
    options.height = firstOf(style.height, spec.height, defaults.buttonHeight) * layout::DISPLAY_SCALE;
    options.fillColor = colorsOf(style.fillColor, {{1, 0.2, 0.5, 0.7}, {1, 0.2, 0.5, 1}});
    options.strokeColor = colorsOf(style.strokeColor, {{0, 0, 0, 1}, {1, 0, 0, 1}});
    options.strokeWidth = firstOf(style.strokeWidth, spec.strokeWidth, defaults.strokeWidth);
    options.enabled = spec.active;
    // The list's callback sees the text button itself as the event's target (GOTO reads its spec).
    auto self = std::make_shared<std::weak_ptr<TextButton>>();
    // The options are needed before the button exists, so the handler holds a shared cell that is
    // filled once the button is made. The cell's pointer is weak, or the button would keep itself
    // alive through its own handler.
    options.onRelease = [self, callback = context.callback](const platform::TouchEvent& event) {
        auto button = self->lock();
        if (!button || !callback) return;
        // The incoming event is const, so the target is changed on a copy.
        platform::TouchEvent named = event;
        named.target = button.get();
        callback(named);
    };

    auto button = std::make_shared<TextButton>(spec, std::move(options));
    *self = button;
    // The options already carry the enabled state; only the alpha is left to set.
    if (!spec.active) button->setAlpha(0.5);
    finishWidget(button, spec);
    return button;
}

std::shared_ptr<PickerWheelWidget> pickerWheel(const WidgetSpec& specIn, const BuildContext&) {
    const WidgetSpec spec = withDefaultId(specIn, "pickerWheel");
    platform::PickerWheelOptions options;
    options.id = spec.id;
    // An odd remainder is rounded down: a W of 375 would give 27, not 27.5.
    options.left = std::floor((layout::W - WHEEL_WIDTH) / 2);
    options.top = relativeYOr(spec.top, 0);
    options.width = WHEEL_WIDTH;
    options.font = resolveFont(spec.font, normalFont());
    options.columns = spec.columns;
    auto wheel = std::make_shared<PickerWheelWidget>(spec, std::move(options));
    finishWidget(wheel, spec);
    return wheel;
}

}  // namespace wtf_02
