#pragma once

#include <algorithm>

namespace platform {

// Colours are red, green, blue and alpha from 0 to 1.
struct Color {
    double r = 1;
    double g = 1;
    double b = 1;
    double a = 1;

    friend bool operator==(const Color&, const Color&) = default;
};

struct Point {
    double x = 0;
    double y = 0;
};

// An axis-aligned box; edges are inclusive for hit tests.
struct Bounds {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;

    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    Point center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    Bounds united(const Bounds& o) const {
        return {std::min(xMin, o.xMin), std::min(yMin, o.yMin), std::max(xMax, o.xMax),
                std::max(yMax, o.yMax)};
    }
    Bounds intersected(const Bounds& o) const {
        Bounds r{std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax),
                 std::min(yMax, o.yMax)};
        if (r.xMax < r.xMin) r.xMax = r.xMin;
        if (r.yMax < r.yMin) r.yMax = r.yMin;
        return r;
    }
};

// Scale then translate (no rotation): p' = (p.x * sx + tx, p.y * sy + ty). Display objects compose
// these from the stage down: a child's transform is parent * (translate(x, y) * scale(xScale, yScale)).
struct Transform {
    double sx = 1;
    double sy = 1;
    double tx = 0;
    double ty = 0;

    Point apply(Point p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    Point inverse(Point p) const { return {sx != 0 ? (p.x - tx) / sx : 0, sy != 0 ? (p.y - ty) / sy : 0}; }
    // This transform followed by placing a child at (x, y) with scale (xs, ys).
    Transform child(double x, double y, double xs, double ys) const {
        return {sx * xs, sy * ys, tx + sx * x, ty + sy * y};
    }
    // The box of b after the transform (edges reordered when a scale is negative).
    Bounds apply(const Bounds& b) const {
        Point a = apply(Point{b.xMin, b.yMin});
        Point c = apply(Point{b.xMax, b.yMax});
        return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    }
};

}  // namespace platform
