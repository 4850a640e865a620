#pragma once

// The image button: a group holding a normal, a pressed and an optional disabled frame, with its own
// touch handling against a rectangular touch box so that it works inside scroll views.

#include <memory>
#include <optional>

#include "data/appState.h"
#include "data/styles.h"
#include "modules/wtf_02/wtf_02_widget.h"

namespace wtf_02 {

// When true, every image button made afterwards shows its touch box as a translucent red rectangle
// (a debugging aid; the app's command line switches it on).
struct TouchBoxDebugging {
    bool SHOW_TOUCH_BOXES = false;
};
inline bool& SHOW_TOUCH_BOXES = appPart<TouchBoxDebugging>().SHOW_TOUCH_BOXES;

class ImageButton : public WidgetObject<platform::Group> {
public:
    // The frames are built from the style at the position (x, y) in the holding group's coordinates.
    // Use the imageButton kind function rather than this.
    ImageButton(WidgetSpec spec, const data::ImageButtonStyle& style, double x, double y,
                const BuildContext& context);

    bool isEnabled() const { return !isDisabled_; }
    // Disabled buttons ignore touches and show the style's disabled frame when it has one.
    void setDisabled(bool disabled);
    bool isPressed() const { return pressedState_; }
    void setPressed(bool pressed);
    bool isActive() const { return isActive_; }
    // An inactive button ignores touches without changing its look.
    void setActive(bool active) { isActive_ = active; }
    bool isCheckbox() const { return isCheckbox_; }
    // Moves the touch box; a caller that moves the button's group calls this by the same amount.
    void offsetBoundingBox(double dx, double dy);
    // Half the normal frame's drawn width and height.
    double getWidth() const { return halfWidth_; }
    double getHeight() const { return halfHeight_; }

    // The touch box (left, top, right, bottom) in the coordinates of the group holding the button.
    const platform::Bounds& boundingBox() const { return boundingBox_; }
    double headerOffsetForVerticalScrolling() const { return headerOffset_; }
    std::shared_ptr<platform::ScrollView> parentView() const { return parentView_.lock(); }
    // Whether a point on the screen lies in the touch box, allowing for the parent view's scroll
    // offset and the header offset. Edges count as inside.
    bool isInside(double screenX, double screenY) const;

    platform::Image& normalFrame() const { return *normal_; }
    platform::Image& pressedFrame() const { return *pressed_; }
    platform::Image* disabledFrame() const { return disabled_.get(); }

    // The callback a completed tap (or a checkbox toggle) calls; the widget spec's, else the list's.
    void setCallback(TouchCallback callback) { callback_ = std::move(callback); }

private:
    bool onTouch(const platform::TouchEvent& event);
    bool onPlainTouch(const platform::TouchEvent& event);
    bool onCheckboxTouch(const platform::TouchEvent& event);
    void callBack(const platform::TouchEvent& event);
    void showLook();
    void capture(const platform::TouchEvent& event, bool take);
    void placeDebugBox();

    std::shared_ptr<platform::Image> normal_, pressed_, disabled_;
    std::shared_ptr<platform::Rect> debugBox_;
    double normalAlpha_ = 1, pressedAlpha_ = 1;
    double halfWidth_ = 0, halfHeight_ = 0;
    platform::Bounds boundingBox_;
    platform::Point boxOffset_;  // the sum of offsetBoundingBox calls, for the debugging box
    std::weak_ptr<platform::ScrollView> parentView_;
    double headerOffset_ = 0;
    TouchCallback callback_;
    bool isCheckbox_ = false;
    bool pressedState_ = false;
    bool isActive_ = true;
    bool isDisabled_ = false;
    // The frames' visibility while disabled, to restore on enabling.
    bool savedNormalVisible_ = true, savedPressedVisible_ = true;
};

// Builds an image button from an image-button style: x, y (relative) default CX, CY; active, hidden,
// callback (else the context's), isCheckbox (spec, then style), isPressed (a checkbox's first state),
// parent. Default id "imageButton". A spec without an image-button style, or whose normal bitmap is
// not in data::ASSETS, is logged and gives null.
std::shared_ptr<ImageButton> imageButton(const WidgetSpec& spec, const BuildContext& context = {});

// The same at a position already resolved (not put through the relative rule).
std::shared_ptr<ImageButton> makeImageButton(const WidgetSpec& spec, double x, double y,
                                             const BuildContext& context);

}  // namespace wtf_02
