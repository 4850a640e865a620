/*
 * Turns touch, tap and wheel input into listener calls on the display tree. A hit test collects
 * the candidates under the point, topmost first, and dispatch walks them until one returns true.
 * touch() keeps one table entry per active touch id, made by Began and removed by Ended or
 * Cancelled, and the phases in between depend on it. Ended may go on to dispatchTap, which
 * remembers the last tap's time, place and count to number repeated taps.
 */
#include "platform/Stage.h"

#include <cmath>

namespace platform {

namespace {

bool takesPart(const DisplayObject& o) {
    return (o.isVisible() && o.alpha() > 0) || o.isHitTestable();
}

bool listens(const DisplayObject& o, Stage::Listening listening) {
    switch (listening) {
        case Stage::Listening::Any:
            return true;
        case Stage::Listening::Touch:
            return o.hasTouchListener();
        case Stage::Listening::Tap:
            return o.hasTapListener();
        case Stage::Listening::Wheel:
            return o.hasWheelListener();
    }
    return false;
}

// Collects the objects of the group under p, top-down, each group after its children; returns
// whether anything in the group was hit.
bool collect(const Group& g, const Transform& t, Point p, std::vector<DisplayObject*>& out,
             Stage::Listening listening) {
    // Set by a hit on a child even if that child has no matching listener, so a group that has one
    // still gets events landing on its plain children.
    bool any = false;
    const auto& children = g.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        DisplayObject& c = **it;
        if (!takesPart(c)) continue;
        const Transform ct = t.child(c.x(), c.y(), c.xScale(), c.yScale());
        if (c.kind() == DisplayKind::Group) {
            const auto& group = static_cast<const Group&>(c);
            // The clip is in the group's own coordinates; a point outside it skips the whole
            // subtree.
            if (group.clip() && !ct.apply(*group.clip()).contains(p)) continue;
            if (collect(group, ct, p, out, listening)) {
                if (listens(c, listening)) out.push_back(&c);
                any = true;
            }
        } else if (ct.apply(c.localBounds()).contains(p)) {
            if (listens(c, listening)) out.push_back(&c);
            any = true;
        }
    }
    return any;
}

}  // namespace

Stage::Stage() : root_(std::make_shared<Group>()), top_(std::make_shared<Group>()) {
    root_->setId("stage");
    top_->setId("topLayer");
}

void Stage::hitTest(double x, double y, std::vector<DisplayObject*>& out, Listening listening) const {
    out.clear();
    const Point p{x, y};
    // The two layers themselves are never added to out, only objects inside them.
    for (const Group* layer : {top_.get(), root_.get()}) {
        if (!takesPart(*layer)) continue;
        collect(*layer, Transform{}.child(layer->x(), layer->y(), layer->xScale(), layer->yScale()), p, out,
                listening);
    }
}

bool Stage::dispatchToHits(const TouchEvent& event) {
    hitTest(event.x, event.y, hits_, Listening::Touch);
    // Listeners may remove or destroy objects (or dispatch again): hold them weakly, in a list of
    // this call's own, and skip the ones that died.
    std::vector<std::weak_ptr<DisplayObject>> refs;
    refs.reserve(hits_.size());
    for (DisplayObject* o : hits_) refs.push_back(o->weak_from_this());
    for (const auto& ref : refs) {
        if (auto o = ref.lock()) {
            if (o->dispatchTouch(event)) return true;
        }
    }
    return false;
}

bool Stage::touch(TouchPhase phase, double x, double y, std::int64_t id, double time) {
    if (blocked_ && phase != TouchPhase::Cancelled) return false;
    if (phase == TouchPhase::Began) {
        // Made before dispatch, so a Began listener can already call setFocus. A repeated Began
        // for the same id starts over without a focus.
        touches_[id] = ActiveTouch{x, y, time, false, {}, x, y};
    } else if (!touches_.count(id)) {
        // The rest of a touch whose start was dropped (or cancelled) is dropped too.
        return false;
    }
    ActiveTouch& at = touches_[id];
    at.lastX = x;
    at.lastY = y;
    TouchEvent event{phase, x, y, at.xStart, at.yStart, id, time, nullptr};
    // Stays set: a touch that drifts 11 units and comes back to its start is still no tap.
    if (std::hypot(x - at.xStart, y - at.yStart) > TAP_SLOP) at.movedTooFar = true;
    const bool tapCandidate =
        phase == TouchPhase::Ended && !at.movedTooFar && time - at.startTime <= TAP_MAX_MS;
    // A focus object that has died counts as none, and the phase falls back to the hit test.
    std::shared_ptr<DisplayObject> focused = at.focus.lock();
    // Listeners may change the touch table (focus, cancel all): do not hold the entry across them.
    const bool handled = focused ? focused->dispatchTouch(event) : dispatchToHits(event);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        touches_.erase(id);
        // The tap goes by a new hit test rather than the focus, whatever the Ended listeners
        // returned. They may have blocked input, hence the second check.
        if (tapCandidate && !blocked_) dispatchTap(x, y, time);
    }
    return handled;
}

void Stage::dispatchTap(double x, double y, double time) {
    // Compared with the previous tap, not the first: taps on one spot at 1000, 1300 and 1600 ms
    // count 1, 2 and 3, and one at 1951 ms starts again at 1.
    const bool follows =
        time - lastTapTime_ <= DOUBLE_TAP_MS && std::hypot(x - lastTapX_, y - lastTapY_) <= DOUBLE_TAP_SLOP;
    lastTapCount_ = follows ? lastTapCount_ + 1 : 1;
    lastTapTime_ = time;
    lastTapX_ = x;
    lastTapY_ = y;
    hitTest(x, y, hits_, Listening::Tap);
    std::vector<std::weak_ptr<DisplayObject>> refs;
    for (DisplayObject* o : hits_) refs.push_back(o->weak_from_this());
    const TapEvent event{x, y, lastTapCount_, time, nullptr};
    for (const auto& ref : refs) {
        if (auto o = ref.lock()) {
            if (o->dispatchTap(event)) return;
        }
    }
}

bool Stage::wheel(double x, double y, double dx, double dy) {
    if (blocked_) return false;
    hitTest(x, y, hits_, Listening::Wheel);
    std::vector<std::weak_ptr<DisplayObject>> refs;
    for (DisplayObject* o : hits_) refs.push_back(o->weak_from_this());
    const WheelEvent event{x, y, dx, dy, nullptr};
    for (const auto& ref : refs) {
        if (auto o = ref.lock()) {
            if (o->dispatchWheel(event)) return true;
        }
    }
    return false;
}

void Stage::setFocus(const std::shared_ptr<DisplayObject>& obj, std::int64_t touchId) {
    auto it = touches_.find(touchId);
    // Only an active touch can take a focus. The entry holds it weakly and does not keep the
    // object alive.
    if (it == touches_.end()) return;
    it->second.focus = obj;
}

std::shared_ptr<DisplayObject> Stage::focus(std::int64_t touchId) const {
    auto it = touches_.find(touchId);
    return it == touches_.end() ? nullptr : it->second.focus.lock();
}

void Stage::cancelAllTouches(double time) {
    // The table is emptied before any listener runs, so listeners can change it without disturbing
    // this loop, and later phases of these touches are dropped.
    auto touches = std::move(touches_);
    touches_.clear();
    for (auto& [id, at] : touches) {
        if (auto o = at.focus.lock()) {
            o->dispatchTouch(TouchEvent{TouchPhase::Cancelled, at.lastX, at.lastY, at.xStart, at.yStart, id,
                                        time, nullptr});
        }
    }
}

}  // namespace platform
