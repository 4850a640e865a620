#pragma once

// What every object made from a widget spec has in common, and the simple kinds: image, text, rect
// and group. Each kind is built by the function of the same name (wtf_02_basic.h).

#include <memory>
#include <string>
#include <utility>

#include "modules/wtf_02/wtf_02_spec.h"
#include "platform/Display.h"

namespace wtf_02 {

// The widget spec an object was built from, carried by every object the toolkit makes.
class Widget {
public:
    virtual ~Widget() = default;

    // The widget spec after the list builder's RX/RY step (its widgetReference is not kept).
    const WidgetSpec& widget() const { return spec_; }
    const std::string& type() const { return spec_.type; }

protected:
    explicit Widget(WidgetSpec spec) : spec_(std::move(spec)) {
        spec_.widgetReference.reset();
        spec_.parent = nullptr;
    }

private:
    WidgetSpec spec_;
};

// The widget spec of an object the toolkit made, or null (GOTO reads the goTo key of a touched widget here).
const WidgetSpec* widgetOf(const platform::DisplayObject* object);

// A display object of kind Base that carries its spec, with the operations every kind shares.
template <class Base>
class WidgetObject : public Base, public Widget {
public:
    template <class... Args>
    explicit WidgetObject(WidgetSpec spec, Args&&... args)
        : Base(std::forward<Args>(args)...), Widget(std::move(spec)) {
        this->setId(widget().id);
    }

    bool isHidden() const { return !this->isVisible(); }
    void setHidden(bool hidden) { this->setVisible(!hidden); }
};

// The arguments every kind takes besides its spec: the list's touch callback, and the scroll view the
// widgets live in with its top edge on the screen (image buttons and rich text use them).
struct BuildContext {
    TouchCallback callback;
    std::shared_ptr<platform::ScrollView> parentView;
    double headerOffset = 0;
};

class ImageWidget : public WidgetObject<platform::Image> {
public:
    ImageWidget(WidgetSpec spec, const data::Asset& asset);

    // The drawn size: the asset's size times the current scale.
    double getWidth() const { return width() * xScale(); }
    double getHeight() const { return height() * yScale(); }
};

class TextWidget : public WidgetObject<platform::Text> {
public:
    TextWidget(WidgetSpec spec, platform::TextOptions options)
        : WidgetObject(std::move(spec), std::move(options)) {}
};

// A rectangle (rounded when its radius is above 0), held in a group placed at the rect's position.
class RectWidget : public WidgetObject<platform::Group> {
public:
    RectWidget(WidgetSpec spec, std::shared_ptr<platform::Shape> shape);

    platform::Shape& shape() const { return *shape_; }
    // The plain rectangle, or null for a rounded one.
    platform::Rect* plainRect() const { return dynamic_cast<platform::Rect*>(shape_.get()); }

    // Lets the rectangle receive touches while invisible.
    void setHitTestable(bool hitTestable);
    // True makes it hit-testable and swallow every touch on it; false undoes both.
    void setCapture(bool capture);
    bool isCapturing() const { return capturing_; }

private:
    std::shared_ptr<platform::Shape> shape_;
    bool capturing_ = false;
};

class GroupWidget : public WidgetObject<platform::Group> {
public:
    explicit GroupWidget(WidgetSpec spec) : WidgetObject(std::move(spec)) {}

    // Places the group so that its drawn size sits centred in the box at (x, y) of w by h.
    void center(double w, double h, double x, double y);
};

}  // namespace wtf_02
