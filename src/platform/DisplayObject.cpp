/*
 * Implements the placement, visibility, stacking and event dispatch that display objects share.
 * Setters that alter the picture go through changed(), which raises one process-wide counter that
 * the engine compares with its value at the last render to decide whether to draw. Transforms are
 * worked out on demand along the parent links, so moving a group takes effect for its descendants
 * at once.
 */
#include "platform/DisplayObject.h"

#include <algorithm>

#include "platform/Group.h"

namespace platform {

namespace {
// Shared by all display objects and not synchronised, so they must be changed from one thread.
std::uint64_t generation = 1;
}  // namespace

std::uint64_t displayGeneration() {
    return generation;
}

void DisplayObject::changed() {
    ++generation;
}

DisplayObject::~DisplayObject() = default;

void DisplayObject::setX(double x) {
    if (x_ == x) return;
    x_ = x;
    changed();
}

void DisplayObject::setY(double y) {
    if (y_ == y) return;
    y_ = y;
    changed();
}

// Compares and stores both coordinates together, so a diagonal move counts as one change.
void DisplayObject::setPosition(double x, double y) {
    if (x_ == x && y_ == y) return;
    x_ = x;
    y_ = y;
    changed();
}

void DisplayObject::setAnchor(double anchorX, double anchorY) {
    anchorX_ = anchorX;
    anchorY_ = anchorY;
    changed();
}

void DisplayObject::setXScale(double s) {
    setScale(s, yScale_);
}
void DisplayObject::setYScale(double s) {
    setScale(xScale_, s);
}

void DisplayObject::setScale(double xs, double ys) {
    if (xScale_ == xs && yScale_ == ys) return;
    xScale_ = xs;
    yScale_ = ys;
    changed();
}

void DisplayObject::setRotation(double degrees) {
    rotation_ = degrees;
    changed();
}

void DisplayObject::setAlpha(double alpha) {
    // Clamping comes before the comparison, so setAlpha(2) on an opaque object changes nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha_ == alpha) return;
    alpha_ = alpha;
    changed();
}

void DisplayObject::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    changed();
}

double DisplayObject::width() const {
    return localBounds().width();
}
double DisplayObject::height() const {
    return localBounds().height();
}
// width() and height() are derived from this box, so a subclass that overrides it gets matching
// sizes without overriding them.
Bounds DisplayObject::localBounds() const {
    return {};
}

Transform DisplayObject::contentTransform() const {
    // Recurses up to the topmost group, so the cost grows with the nesting depth.
    const Transform parentTransform = parent_ ? parent_->contentTransform() : Transform{};
    return parentTransform.child(x_, y_, xScale_, yScale_);
}

Bounds DisplayObject::contentBounds() const {
    return contentTransform().apply(localBounds());
}
Point DisplayObject::localToContent(Point p) const {
    return contentTransform().apply(p);
}
Point DisplayObject::contentToLocal(Point p) const {
    return contentTransform().inverse(p);
}

void DisplayObject::removeSelf() {
    // The group may hold the last owning pointer, so the object can be destroyed during this call
    // unless the caller keeps one.
    if (parent_) parent_->remove(*this);
}

void DisplayObject::toFront() {
    if (!parent_) return;
    parent_->moveChildToFront(*this);
    changed();
}

void DisplayObject::toBack() {
    if (!parent_) return;
    parent_->moveChildToBack(*this);
    changed();
}

bool DisplayObject::isEffectivelyVisible() const {
    for (const DisplayObject* o = this; o; o = o->parent_) {
        // Alphas are tested one by one, not multiplied: a single zero anywhere up the chain hides
        // the object.
        if (!o->visible_ || o->alpha_ <= 0) return false;
    }
    return true;
}

// The event is taken by value, so setting its target does not alter the caller's copy.
bool DisplayObject::dispatchTouch(TouchEvent event) {
    if (!touchListener_) return false;
    event.target = this;
    // Keep the listener alive while it runs, even if it replaces itself.
    TouchListener listener = touchListener_;
    return listener(event);
}

bool DisplayObject::dispatchTap(TapEvent event) {
    if (!tapListener_) return false;
    event.target = this;
    TapListener listener = tapListener_;
    return listener(event);
}

bool DisplayObject::dispatchWheel(WheelEvent event) {
    if (!wheelListener_) return false;
    event.target = this;
    WheelListener listener = wheelListener_;
    return listener(event);
}

}  // namespace platform
