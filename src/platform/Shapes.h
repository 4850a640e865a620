#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/DisplayObject.h"

namespace platform {

class ImageSource;

// Filled shapes with an optional stroke. Defaults: white fill, no stroke (width 0, black when a width
// is set). The stroke lies inside the shape's edge, so the size is the drawn size. Edges of rounded
// rects and circles are anti-aliased.
class Shape : public DisplayObject {
public:
    const Color& fillColor() const { return fill_; }
    void setFillColor(Color color);
    const Color& strokeColor() const { return stroke_; }
    void setStrokeColor(Color color);
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double width);

protected:
    using DisplayObject::DisplayObject;

private:
    Color fill_{1, 1, 1, 1};
    Color stroke_{0, 0, 0, 1};
    double strokeWidth_ = 0;
};

class Rect : public Shape {
public:
    Rect(double width, double height);

    void setSize(double width, double height);
    double width() const override { return w_; }
    double height() const override { return h_; }
    Bounds localBounds() const override { return anchoredBox(w_, h_); }

    // Fills the rect with an image file (stretched to the rect, tinted by the fill colour); an empty
    // name goes back to a plain fill.
    void setFillImage(const std::string& file);
    bool hasFillImage() const { return fillImage_ != nullptr; }

    void draw(RenderContext& context, const Transform& parent, double parentAlpha) const override;
    const DisplayObject* findCover(RenderContext& context, const Transform& parent,
                                   double parentAlpha) const override;

private:
    double w_, h_;
    std::shared_ptr<ImageSource> fillImage_;
};

class RoundedRect : public Shape {
public:
    RoundedRect(double width, double height, double cornerRadius);

    void setSize(double width, double height);
    double cornerRadius() const { return radius_; }
    void setCornerRadius(double radius);
    double width() const override { return w_; }
    double height() const override { return h_; }
    Bounds localBounds() const override { return anchoredBox(w_, h_); }
    void draw(RenderContext& context, const Transform& parent, double parentAlpha) const override;

private:
    double w_, h_, radius_;
};

// Centred on its position with the default anchor; its size is the diameter.
class Circle : public Shape {
public:
    explicit Circle(double radius);

    double radius() const { return radius_; }
    void setRadius(double radius);
    double width() const override { return 2 * radius_; }
    double height() const override { return 2 * radius_; }
    Bounds localBounds() const override { return anchoredBox(2 * radius_, 2 * radius_); }
    void draw(RenderContext& context, const Transform& parent, double parentAlpha) const override;

private:
    double radius_;
};

// A straight line from (x1, y1) to (x2, y2) in its parent's coordinates: the object's position is the
// first point and the anchor is ignored. Defaults: white, 1 unit wide.
class Line : public DisplayObject {
public:
    Line(double x1, double y1, double x2, double y2);

    // The second point relative to the first.
    Point delta() const { return delta_; }
    void setEnd(double x2, double y2);

    const Color& strokeColor() const { return color_; }
    void setStrokeColor(Color color);
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double width);

    double width() const override;
    double height() const override;
    Bounds localBounds() const override;
    void draw(RenderContext& context, const Transform& parent, double parentAlpha) const override;

private:
    Point delta_;
    Color color_{1, 1, 1, 1};
    double strokeWidth_ = 1;
};

}  // namespace platform
