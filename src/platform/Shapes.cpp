/*
 * Holds the setters and plain geometry of the shapes. Every setter stores its value and then calls
 * changed(), even when the value is the same as before. Negative stroke widths and radii become 0,
 * while rect sizes are stored as given. Line differs from the others: it keeps its first point as
 * the object's position and the second as an offset from it.
 */
#include "platform/Shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/Image.h"

namespace platform {

void Shape::setFillColor(Color color) {
    fill_ = color;
    changed();
}

void Shape::setStrokeColor(Color color) {
    stroke_ = color;
    changed();
}

void Shape::setStrokeWidth(double width) {
    strokeWidth_ = std::max(0.0, width);
    changed();
}

Rect::Rect(double width, double height) : Shape(DisplayKind::Rect), w_(width), h_(height) {}

void Rect::setSize(double width, double height) {
    w_ = width;
    h_ = height;
    changed();
}

void Rect::setFillImage(const std::string& file) {
    fillImage_ = file.empty() ? nullptr : ImageSource::get(file);
    changed();
}

RoundedRect::RoundedRect(double width, double height, double cornerRadius)
    : Shape(DisplayKind::RoundedRect), w_(width), h_(height), radius_(std::max(0.0, cornerRadius)) {}

void RoundedRect::setSize(double width, double height) {
    w_ = width;
    h_ = height;
    changed();
}

void RoundedRect::setCornerRadius(double radius) {
    radius_ = std::max(0.0, radius);
    changed();
}

Circle::Circle(double radius) : Shape(DisplayKind::Circle), radius_(std::max(0.0, radius)) {}

void Circle::setRadius(double radius) {
    radius_ = std::max(0.0, radius);
    changed();
}

Line::Line(double x1, double y1, double x2, double y2)
    : DisplayObject(DisplayKind::Line), delta_{x2 - x1, y2 - y1} {
    setPosition(x1, y1);
}

void Line::setEnd(double x2, double y2) {
    // Measured from the current position: a line made at (10, 10) and since moved to (20, 10) gets
    // the offset (30, 0) for an end of (50, 10).
    delta_ = {x2 - x(), y2 - y()};
    changed();
}

void Line::setStrokeColor(Color color) {
    color_ = color;
    changed();
}

void Line::setStrokeWidth(double width) {
    strokeWidth_ = std::max(0.0, width);
    changed();
}

double Line::width() const {
    return std::abs(delta_.x);
}
double Line::height() const {
    return std::abs(delta_.y);
}

Bounds Line::localBounds() const {
    // The stroke's half width widens the box of an axis-aligned line so it can be hit.
    const double half = strokeWidth_ / 2;
    // Relative to the first point, with min and max against 0 so that a line may run in either
    // direction: an offset of (-40, 0) with stroke width 4 gives -42, -2, 2, 2.
    return {std::min(0.0, delta_.x) - half, std::min(0.0, delta_.y) - half, std::max(0.0, delta_.x) + half,
            std::max(0.0, delta_.y) + half};
}

}  // namespace platform
