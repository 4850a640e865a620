#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Events.h"
#include "platform/Geometry.h"

namespace platform {

class Group;
class RenderContext;  // the backend's drawing state (platform/sdl)

enum class DisplayKind { Group, Image, SheetImage, Text, Rect, RoundedRect, Circle, Line };

// The base of every display object. Objects are made with std::make_shared (or Group::make) and owned
// by the group they are inserted into; timers, tweens and the touch focus hold them weakly.
//
// Defaults: position (0, 0), anchor (0.5, 0.5), scale 1, rotation 0, alpha 1, visible, not
// hit-testable when invisible, no listeners, id "". The anchor is a fraction of the object's size:
// (0, 0) puts the top-left corner at the position, (0.5, 0.5) the centre. Groups ignore the anchor:
// their position is the origin of their children. A child is drawn at parent * translate(x, y) *
// scale(xScale, yScale); rotation (degrees, clockwise, about the anchor) applies to what a leaf
// draws only, not to hit tests or to groups.
//
// Hit tests: an object takes part when it is visible with alpha above 0, or is hit-testable, and
// so is every group above it. The hit box is the object's content bounds.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    // Return true when the event is handled: dispatch stops there.
    using TouchListener = std::function<bool(const TouchEvent&)>;
    using TapListener = std::function<bool(const TapEvent&)>;
    using WheelListener = std::function<bool(const WheelEvent&)>;

    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    DisplayKind kind() const { return kind_; }

    const std::string& id() const { return id_; }
    void setId(std::string id) { id_ = std::move(id); }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double x);
    void setY(double y);
    void setPosition(double x, double y);
    // Moves by (dx, dy).
    void translate(double dx, double dy) { setPosition(x_ + dx, y_ + dy); }

    double anchorX() const { return anchorX_; }
    double anchorY() const { return anchorY_; }
    void setAnchor(double anchorX, double anchorY);
    void setAnchorX(double a) { setAnchor(a, anchorY_); }
    void setAnchorY(double a) { setAnchor(anchorX_, a); }

    double xScale() const { return xScale_; }
    double yScale() const { return yScale_; }
    void setXScale(double s);
    void setYScale(double s);
    void setScale(double xs, double ys);
    void setScale(double s) { setScale(s, s); }

    double rotation() const { return rotation_; }
    void setRotation(double degrees);

    // Clamped to [0, 1]; multiplies with the alpha of every group above.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    // When true the object receives touches even while invisible (alpha 0 or not visible).
    bool isHitTestable() const { return hitTestable_; }
    void setHitTestable(bool hitTestable) { hitTestable_ = hitTestable; }

    // Size before scaling, in content units (a group: the box around its children).
    virtual double width() const;
    virtual double height() const;
    // The object's box in its own coordinates: the size placed by the anchor.
    virtual Bounds localBounds() const;
    // The box on the stage (content coordinates), through every group above.
    Bounds contentBounds() const;
    Point localToContent(Point p) const;
    Point contentToLocal(Point p) const;
    // The transform from this object's coordinates to content coordinates.
    Transform contentTransform() const;

    Group* parent() const { return parent_; }
    // Removes the object from its group (nothing when it has none).
    void removeSelf();
    // Moves the object above (toFront) or below (toBack) its siblings.
    void toFront();
    void toBack();
    // True when this object and every group above it are visible with alpha above 0.
    bool isEffectivelyVisible() const;

    void setTouchListener(TouchListener listener) { touchListener_ = std::move(listener); }
    void setTapListener(TapListener listener) { tapListener_ = std::move(listener); }
    void setWheelListener(WheelListener listener) { wheelListener_ = std::move(listener); }
    bool hasTouchListener() const { return static_cast<bool>(touchListener_); }
    bool hasTapListener() const { return static_cast<bool>(tapListener_); }
    bool hasWheelListener() const { return static_cast<bool>(wheelListener_); }
    // Calls the listener directly with target set to this object; false when there is none.
    bool dispatchTouch(TouchEvent event);
    bool dispatchTap(TapEvent event);
    bool dispatchWheel(WheelEvent event);

    // Draws the object under the parent's transform and alpha. Called by the renderer.
    virtual void draw(RenderContext& context, const Transform& parent, double parentAlpha) const = 0;
    // The last object drawn by this one (itself for a leaf) that paints every output pixel with
    // fully opaque pixels when drawn under the parent's transform and alpha; null when there is none.
    // The renderer skips everything drawn before it.
    virtual const DisplayObject* findCover(RenderContext& context, const Transform& parent,
                                           double parentAlpha) const;

protected:
    explicit DisplayObject(DisplayKind kind) : kind_(kind) {}
    // Records that something visible changed, so the next frame is drawn.
    static void changed();
    // The box of a leaf of the given size placed by its anchor.
    Bounds anchoredBox(double w, double h) const {
        return {-anchorX_ * w, -anchorY_ * h, (1 - anchorX_) * w, (1 - anchorY_) * h};
    }
    // The leaf's transform for drawing: parent * translate(x, y) * scale.
    Transform placed(const Transform& parent) const { return parent.child(x_, y_, xScale_, yScale_); }
    // Records the group child now belongs to (null: none). Only a group calls this, as it inserts
    // and removes children; the child list itself is the group's.
    static void setParentOf(DisplayObject& child, Group* parent) { child.parent_ = parent; }

private:
    DisplayKind kind_;
    std::string id_;
    double x_ = 0, y_ = 0;
    double anchorX_ = 0.5, anchorY_ = 0.5;
    double xScale_ = 1, yScale_ = 1;
    double rotation_ = 0;
    double alpha_ = 1;
    bool visible_ = true;
    bool hitTestable_ = false;
    Group* parent_ = nullptr;
    TouchListener touchListener_;
    TapListener tapListener_;
    WheelListener wheelListener_;
};

// A counter that grows whenever anything visible changes; the window backend draws a frame only when
// it moved (idle frames draw nothing).
std::uint64_t displayGeneration();

}  // namespace platform
