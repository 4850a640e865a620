#pragma once

// Helpers shared by the widgets; not part of the widget interface.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Shapes.h"

namespace platform::widgets_detail {

// The engine's service of type T, made on first use. T is constructed from the engine.
template <class T>
T& engineService(Engine& engine) {
    if (T* existing = engine.service<T>()) return *existing;
    return engine.setService(std::make_unique<T>(engine));
}

// Objects with a touch listener under content point p inside group g, top-down (a group after its
// children), following the stage's rules: only objects that are shown or hit-testable, clip boxes
// respected. skip (and everything in it) is left out.
void collectTouchTargets(const Group& g, Point p, std::vector<std::weak_ptr<DisplayObject>>& out,
                         const DisplayObject* skip = nullptr);

// Offers the event to the targets in order; returns the first that handled it (null when none).
std::shared_ptr<DisplayObject> offerTouch(const std::vector<std::weak_ptr<DisplayObject>>& targets,
                                          const TouchEvent& event);

// True when maybeAncestor is obj or one of the groups above it.
bool isSelfOrAncestor(const DisplayObject* maybeAncestor, const DisplayObject* obj);

// Calls a widget's tick on every frame while it returns true and its owner lives. Starting it
// again (also from inside the tick) replaces the tick and keeps the ticker running.
class FrameTicker {
public:
    using Tick = std::function<bool(double now)>;

    FrameTicker() = default;
    FrameTicker(const FrameTicker&) = delete;
    FrameTicker& operator=(const FrameTicker&) = delete;

    void start(const std::shared_ptr<const DisplayObject>& owner, Tick tick);
    void stop();
    bool running() const { return id_ != 0; }

private:
    Tick tick_;
    Engine::ListenerId id_ = 0;
    std::uint64_t generation_ = 0;
};

// Eases from 0 to 1: fast start, gentle landing.
double easeOutCubic(double t);
double easeInOutQuad(double t);

// A soft drop shadow under a rounded box of w by h centred at (cx, cy): a few stacked translucent
// rounded rects growing outwards, drawn into g.
void addSoftShadow(Group& g, double cx, double cy, double w, double h, double radius, double strength = 1);

// A transparent, hit-testable rect covering the box; it takes part in hit tests without drawing.
std::shared_ptr<Rect> makeHitArea(double x, double y, double w, double h);

}  // namespace platform::widgets_detail
