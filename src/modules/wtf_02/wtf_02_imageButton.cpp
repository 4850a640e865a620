/*
 * Builds image buttons and runs their touch handling. All frames sit in one group: normal and
 * pressed are swapped by alpha, the disabled frame by visibility, so the two mechanisms do not
 * disturb each other. The constructor derives one touch box from the frames, and touches are
 * tested against that box, shifted by the scroll and header offsets, rather than against the
 * visible bitmap. A plain button takes the touch focus when pressed and calls back on release
 * inside the box; a checkbox toggles and calls back as soon as the touch begins.
 */
#include "modules/wtf_02/wtf_02_imageButton.h"

#include <cmath>

#include "data/settings.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/widgets/ScrollView.h"

namespace wtf_02 {

namespace {

constexpr platform::Color TOUCH_BOX_COLOR{1, 0, 0, 0.35};

// The bitmap a frame shows: its own, or for a pressed frame without one, the normal bitmap.
std::string_view bitmapOf(const data::ButtonFrame& frame, const data::ButtonFrame& normal) {
    // The same fallback covers a bitmap name that is not in the assets, and it serves the disabled
    // frame too.
    return !frame.bitmap.empty() && data::findAsset(frame.bitmap) != nullptr ? frame.bitmap : normal.bitmap;
}

std::shared_ptr<platform::Image> makeFrame(const data::ButtonFrame& frame, std::string_view bitmap, double x,
                                           double y, const data::ImageButtonStyle& style) {
    // The lookup is dereferenced unchecked, so bitmap must exist. makeImageButton checks the
    // normal bitmap before constructing, and bitmapOf returns either a name it has found or that
    // normal one.
    const data::Asset& asset = *data::findAsset(bitmap);
    auto image = std::make_shared<platform::Image>(asset.name, asset.size.width, asset.size.height);
    image->setPosition(x + frame.offset.x, y + frame.offset.y);
    image->setScale(asset.scale * frame.scale.x, asset.scale * frame.scale.y);
    image->setAnchor(style.anchorX, style.anchorY);
    if (frame.tint) image->setTint(platform::Color{frame.tint->r, frame.tint->g, frame.tint->b, 1});
    image->setAlpha(frame.alpha);
    return image;
}

// The frame's drawn size centred on its position.
platform::Bounds centredBox(const platform::Image& image) {
    // A mirrored frame has a negative scale; without abs its box would have left and right swapped
    // and no point could lie inside.
    const double hw = std::abs(image.width() * image.xScale()) / 2;
    const double hh = std::abs(image.height() * image.yScale()) / 2;
    return {image.x() - hw, image.y() - hh, image.x() + hw, image.y() + hh};
}

}  // namespace

ImageButton::ImageButton(WidgetSpec spec, const data::ImageButtonStyle& style, double x, double y,
                         const BuildContext& context)
    : WidgetObject(std::move(spec)), parentView_(context.parentView), headerOffset_(context.headerOffset) {
    callback_ = widget().callback ? widget().callback : context.callback;
    isCheckbox_ = widget().isCheckbox.value_or(style.isCheckbox);

    normal_ = makeFrame(style.normal, style.normal.bitmap, x, y, style);
    normalAlpha_ = style.normal.alpha;
    halfWidth_ = std::abs(normal_->width() * normal_->xScale()) / 2;
    halfHeight_ = std::abs(normal_->height() * normal_->yScale()) / 2;
    insert(normal_);

    pressed_ = makeFrame(style.pressed, bitmapOf(style.pressed, style.normal), x, y, style);
    pressedAlpha_ = style.pressed.alpha;
    // The pressed frame stays in the group and is hidden by alpha alone; showLook brings its alpha
    // back.
    pressed_->setAlpha(0);
    insert(pressed_);

    // The box covers the frames of all states, so it does not change size under the finger when
    // the look changes.
    platform::Bounds box = centredBox(*normal_).united(centredBox(*pressed_));
    if (style.disabled) {
        disabled_ = makeFrame(*style.disabled, bitmapOf(*style.disabled, style.normal), x, y, style);
        disabled_->setVisible(false);
        insert(disabled_);
        box = box.united(centredBox(*disabled_));
    }

    // A left- or top-anchored button's box starts at its position.
    if (style.anchorX == 0) {
        // centredBox ignores the anchor, so the box is moved by half its width: one from -50 to 50
        // becomes 0 to 100. The same is done for the height below.
        const double half = box.width() / 2;
        box.xMin += half;
        box.xMax += half;
    }
    if (style.anchorY == 0) {
        const double half = box.height() / 2;
        box.yMin += half;
        box.yMax += half;
    }
    // Clipping comes after the shift because it keeps the left edge and moves the right one; clipH
    // likewise keeps the top.
    if (style.clipW) box.xMax = box.xMin + *style.clipW * layout::DISPLAY_SCALE;
    if (style.clipH) box.yMax = box.yMin + *style.clipH * layout::DISPLAY_SCALE;
    boundingBox_ = box;

    if (!widget().active) isActive_ = false;
    // A starting pressed state is honoured for checkboxes only; a plain button starts released.
    if (isCheckbox_ && widget().isPressed) setPressed(true);
    if (SHOW_TOUCH_BOXES) placeDebugBox();

    // Captures this, since shared_from_this cannot be used before the constructor has finished and
    // a shared_ptr owns the object.
    setTouchListener([this](const platform::TouchEvent& event) { return onTouch(event); });
}

void ImageButton::setDisabled(bool disabled) {
    // A repeated call must stop here: disabling twice would save the already hidden state, and
    // enabling would then bring back nothing.
    if (disabled == isDisabled_) return;
    isDisabled_ = disabled;
    // Without a disabled frame the look stays as it is, and just the touches are refused.
    if (!disabled_) return;
    if (disabled) {
        savedNormalVisible_ = normal_->isVisible();
        savedPressedVisible_ = pressed_->isVisible();
        normal_->setVisible(false);
        pressed_->setVisible(false);
        disabled_->setVisible(true);
    } else {
        normal_->setVisible(savedNormalVisible_);
        pressed_->setVisible(savedPressedVisible_);
        disabled_->setVisible(false);
    }
}

void ImageButton::setPressed(bool pressed) {
    pressedState_ = pressed;
    showLook();
}

void ImageButton::showLook() {
    normal_->setAlpha(pressedState_ ? 0 : normalAlpha_);
    pressed_->setAlpha(pressedState_ ? pressedAlpha_ : 0);
}

void ImageButton::offsetBoundingBox(double dx, double dy) {
    // The box is stored separately and does not follow the group by itself; boxOffset_ keeps the
    // running sum so that the debugging rectangle is not moved twice.
    boundingBox_.xMin += dx;
    boundingBox_.xMax += dx;
    boundingBox_.yMin += dy;
    boundingBox_.yMax += dy;
    boxOffset_.x += dx;
    boxOffset_.y += dy;
    if (debugBox_) placeDebugBox();
}

bool ImageButton::isInside(double screenX, double screenY) const {
    platform::Point content;
    // The scroll offset is read at each test, so the box itself need not change while scrolling. A
    // box from y 100 to 150 with content at y -40 and a header offset of 60 is hit from 120 to 170
    // on the screen. The header offset applies to y only.
    if (auto view = parentView_.lock()) content = view->contentPosition();
    const double h = headerOffset_;
    return boundingBox_.xMin + content.x <= screenX && screenX <= boundingBox_.xMax + content.x &&
           boundingBox_.yMin + content.y + h <= screenY && screenY <= boundingBox_.yMax + content.y + h;
}

void ImageButton::placeDebugBox() {
    // The box is compared with screen points; the group it is drawn in moves by the offsets the
    // caller reports, so it is drawn where it was before them.
    const platform::Bounds& box = boundingBox_;
    if (!debugBox_) {
        debugBox_ = std::make_shared<platform::Rect>(box.width(), box.height());
        debugBox_->setFillColor(TOUCH_BOX_COLOR);
        insert(debugBox_);
    }
    debugBox_->setSize(box.width(), box.height());
    const platform::Point c = box.center();
    debugBox_->setPosition(c.x - boxOffset_.x, c.y - boxOffset_.y);
}

void ImageButton::capture(const platform::TouchEvent& event, bool take) {
    platform::Stage& stage = platform::engine().stage();
    if (take) {
        // Focus is held per touch id, so a second finger does not disturb the first. It is
        // released only if this button still holds it; a scroll view that has taken the touch over
        // keeps it.
        stage.setFocus(shared_from_this(), event.id);
    } else if (stage.focus(event.id).get() == this) {
        stage.setFocus(nullptr, event.id);
    }
}

void ImageButton::callBack(const platform::TouchEvent& event) {
    if (!callback_) return;
    // The button is the event's target also when a scroll view handed the touch on.
    platform::TouchEvent named = event;
    named.target = this;
    callback_(named);
}

bool ImageButton::onTouch(const platform::TouchEvent& event) {
    // The callback may remove the button (a help overlay closing itself): keep it alive until done.
    auto self = shared_from_this();
    // Returns true, so an inactive or disabled button still consumes the touch instead of letting
    // it through to what lies below.
    if (!isActive_ || isDisabled_) return true;
    return isCheckbox_ ? onCheckboxTouch(event) : onPlainTouch(event);
}

bool ImageButton::onPlainTouch(const platform::TouchEvent& event) {
    switch (event.phase) {
        case platform::TouchPhase::Began:
            // Not consumed: a touch on the bitmap but outside the box may go on to other objects.
            if (!isInside(event.x, event.y)) return false;
            capture(event, true);
            setPressed(true);
            return true;
        case platform::TouchPhase::Moved:
            // Leaving the box ends the press for good: sliding back in does not press again, as
            // only Began does that, and the release then calls nothing.
            if (!isInside(event.x, event.y)) {
                capture(event, false);
                setPressed(false);
            }
            return true;
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Cancelled: {
            capture(event, false);
            // The frames go back to normal before the callback runs, but pressedState_ is cleared
            // after it, so isPressed() is still true inside the callback and a setPressed made
            // there does not last. A cancelled touch resets the look without calling back.
            const bool wasPressed = pressedState_;
            normal_->setAlpha(normalAlpha_);
            pressed_->setAlpha(0);
            if (wasPressed && event.phase == platform::TouchPhase::Ended && isInside(event.x, event.y)) {
                callBack(event);
            }
            pressedState_ = false;
            return true;
        }
    }
    return true;
}

bool ImageButton::onCheckboxTouch(const platform::TouchEvent& event) {
    if (event.phase != platform::TouchPhase::Began) return true;
    // Toggled before the callback, so isPressed() there gives the new state. The later phases of
    // the touch are consumed without effect.
    setPressed(!pressedState_);
    callBack(event);
    return true;
}

// ---------------------------------------------------------------- the kind

std::shared_ptr<ImageButton> makeImageButton(const WidgetSpec& specIn, double x, double y,
                                             const BuildContext& context) {
    const WidgetSpec spec = withDefaultId(specIn, "imageButton");
    const auto* style = styleOf<data::ImageButtonStyle>(spec);
    if (style == nullptr) {
        platform::log("ERROR - widget " + spec.id + " has no image button style (\"" + spec.style + "\")");
        return nullptr;
    }
    // The constructor relies on this check, because the normal bitmap is also the fallback for the
    // other frames.
    if (data::findAsset(style->normal.bitmap) == nullptr) {
        logMissingAsset(std::string(style->normal.bitmap), spec);
        return nullptr;
    }
    // Must be owned by a shared_ptr, since touch handling calls shared_from_this.
    auto button = std::make_shared<ImageButton>(spec, *style, x, y, context);
    finishWidget(button, spec);
    return button;
}

std::shared_ptr<ImageButton> imageButton(const WidgetSpec& spec, const BuildContext& context) {
    return makeImageButton(spec, relativeXOr(spec.x, layout::CX), relativeYOr(spec.y, layout::CY), context);
}

}  // namespace wtf_02
