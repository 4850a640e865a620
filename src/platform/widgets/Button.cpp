/*
 * Builds a push button from a shadow, a face, a sheen and label texts, and turns raw touches into
 * press and release callbacks. The face receives the touches and passes them to onTouch(), which
 * takes the stage focus on Began and gives it back at the end. Resting and pressed colours both go
 * through showOver(), which remembers the state so that a colour change can be applied at once.
 */
#include "platform/widgets/Button.h"

#include "platform/Engine.h"
#include "platform/widgets/WidgetSupport.h"

namespace platform {

// enabled_ reads options_ after the move, which works because options_ is declared first and so is
// initialised first. The parts are made from back to front, ending with the label.
Button::Button(ButtonOptions options) : options_(std::move(options)), enabled_(options_.enabled) {
    setId(options_.id);
    setPosition(options_.x, options_.y);
    const double w = options_.width, h = options_.height;
    // A height of 44 gives a radius of 11 by default; an explicit 0 is kept and gives square
    // corners.
    const double radius = options_.cornerRadius >= 0 ? options_.cornerRadius : h / 4;
    const bool rounded = options_.shape == ButtonShape::RoundedRect;
    if (options_.shadow) widgets_detail::addSoftShadow(*this, 0, 0, w, h, rounded ? radius : 0, 0.8);
    if (rounded) {
        face_ = Group::make<RoundedRect>(w, h, radius);
    } else {
        face_ = Group::make<Rect>(w, h);
    }
    face_->setStrokeWidth(options_.strokeWidth);
    // A faint sheen on the upper half gives the face a little depth.
    const double sheenInset = options_.strokeWidth + 1;
    // Skipped on faces too small to hold it. The default 140 by 44 with a stroke of 2 has an inset
    // of 3, so the sheen is 134 by 19 with radius 8 and ends at the middle of the face.
    if (w > 2 * sheenInset && h > 4 * sheenInset) {
        std::shared_ptr<Shape> sheen;
        const double sw = w - 2 * sheenInset, sh = h / 2 - sheenInset;
        if (rounded) {
            sheen = Group::make<RoundedRect>(sw, sh, std::max(0.0, radius - sheenInset));
        } else {
            sheen = Group::make<Rect>(sw, sh);
        }
        sheen->setAnchor(0.5, 0);
        sheen->setPosition(0, -h / 2 + sheenInset);
        sheen->setFillColor(Color{1, 1, 1, 0.13});
    }
    const std::string font = options_.font.empty() ? theme::FONT_ROUNDED_BOLD : options_.font;
    if (options_.emboss) {
        embossLight_ = Group::make<Text>(options_.label, font, options_.fontSize);
        embossLight_->setFillColor(Color{1, 1, 1, 0.45});
        embossDark_ = Group::make<Text>(options_.label, font, options_.fontSize);
        embossDark_->setFillColor(Color{0, 0, 0, 0.3});
    }
    labelText_ = Group::make<Text>(options_.label, font, options_.fontSize);
    placeLabel();
    showOver(false);
    face_->setTouchListener([this](const TouchEvent& e) { return onTouch(e); });
}

std::shared_ptr<Button> Button::create(ButtonOptions options) {
    return std::make_shared<Button>(std::move(options));
}

// The light copy sits one unit below the label and the dark one a unit above, so just their edges
// show round it.
void Button::placeLabel() {
    const double x = options_.labelXOffset, y = options_.labelYOffset;
    labelText_->setPosition(x, y);
    if (embossLight_) embossLight_->setPosition(x, y + 1);
    if (embossDark_) embossDark_->setPosition(x, y - 1);
}

void Button::setLabel(std::string text) {
    if (embossLight_) embossLight_->setText(text);
    if (embossDark_) embossDark_->setText(text);
    labelText_->setText(std::move(text));
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling in mid-touch ends the press here, because onTouch() will refuse the rest of that
    // touch. Focus is released and onRelease is not called.
    if (!enabled && pressed_) {
        pressed_ = false;
        engine().stage().setFocus(nullptr, touchId_);
        showOver(false);
    }
}

void Button::setFillColor(ButtonColors colors) {
    options_.fillColor = colors;
    // Passing the current state back in recolours a button that is being held without making it
    // look released.
    showOver(over_);
}

void Button::setLabelColor(ButtonColors colors) {
    options_.labelColor = colors;
    showOver(over_);
}

void Button::showOver(bool over) {
    over_ = over;
    face_->setFillColor(over ? options_.fillColor.over : options_.fillColor.normal);
    face_->setStrokeColor(over ? options_.strokeColor.over : options_.strokeColor.normal);
    labelText_->setFillColor(over ? options_.labelColor.over : options_.labelColor.normal);
}

bool Button::isInside(const TouchEvent& event) const {
    return face_->contentBounds().contains({event.x, event.y});
}

bool Button::onTouch(const TouchEvent& event) {
    if (!enabled_) return false;
    // Listeners may remove the button; keep it alive until this touch phase is handled.
    auto keep = shared_from_this();
    switch (event.phase) {
        case TouchPhase::Began:
            pressed_ = true;
            touchId_ = event.id;
            // With focus on the face, moves and the end of the touch arrive even when the finger
            // is off the button.
            engine().stage().setFocus(face_, event.id);
            showOver(true);
            if (options_.onPress) options_.onPress(event);
            return true;
        case TouchPhase::Moved:
            if (!pressed_ || event.id != touchId_) return false;
            showOver(isInside(event));
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!pressed_ || event.id != touchId_) return false;
            // The press is fully undone before onRelease runs, so a listener that disables or
            // removes the button finds it at rest. A cancelled touch, or one ending outside, gets
            // no callback.
            pressed_ = false;
            engine().stage().setFocus(nullptr, event.id);
            showOver(false);
            if (event.phase == TouchPhase::Ended && isInside(event) && options_.onRelease)
                options_.onRelease(event);
            return true;
        }
    }
    return false;
}

}  // namespace platform
