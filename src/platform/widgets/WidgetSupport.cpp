/*
 * Gives the widgets their shared touch, animation and drawing helpers. A touch passes through in
 * two steps: the listeners under a point are collected as weak references, topmost first, then the
 * event is offered along that list until one takes it. An object destroyed between the steps is
 * simply passed over. Animations run through FrameTicker, whose engine listener checks on each
 * frame that the owner still lives before it touches the ticker.
 */
#include "platform/widgets/WidgetSupport.h"

#include <algorithm>
#include <cmath>

#include "platform/widgets/WidgetTheme.h"

namespace platform::widgets_detail {

namespace {

bool takesPart(const DisplayObject& o) {
    return (o.isVisible() && o.alpha() > 0) || o.isHitTestable();
}

// Walks the children from last to first and returns whether anything lies under p, with a listener
// or not. That result lets a group count as hit through a plain child.
bool collect(const Group& g, const Transform& t, Point p, std::vector<std::weak_ptr<DisplayObject>>& out,
             const DisplayObject* skip) {
    bool any = false;
    const auto& children = g.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        DisplayObject& c = **it;
        if (&c == skip || !takesPart(c)) continue;
        const Transform ct = t.child(c.x(), c.y(), c.xScale(), c.yScale());
        bool hit = false;
        if (c.kind() == DisplayKind::Group) {
            const auto& group = static_cast<const Group&>(c);
            // A point outside the clip box drops the group with everything in it.
            if (group.clip() && !ct.apply(*group.clip()).contains(p)) continue;
            hit = collect(group, ct, p, out, skip);
        } else {
            hit = ct.apply(c.localBounds()).contains(p);
        }
        if (hit) {
            // Added after the recursion, so a group follows its own children in out.
            if (c.hasTouchListener()) out.push_back(c.weak_from_this());
            any = true;
        }
    }
    return any;
}

}  // namespace

void collectTouchTargets(const Group& g, Point p, std::vector<std::weak_ptr<DisplayObject>>& out,
                         const DisplayObject* skip) {
    out.clear();
    if (!takesPart(g)) return;
    const Transform parent = g.parent() ? g.parent()->contentTransform() : Transform{};
    const Transform t = parent.child(g.x(), g.y(), g.xScale(), g.yScale());
    if (g.clip() && !t.apply(*g.clip()).contains(p)) return;
    // Only descendants of g are collected; a listener on g itself is not.
    collect(g, t, p, out, skip);
}

std::shared_ptr<DisplayObject> offerTouch(const std::vector<std::weak_ptr<DisplayObject>>& targets,
                                          const TouchEvent& event) {
    for (const auto& ref : targets) {
        if (auto o = ref.lock()) {
            if (o->dispatchTouch(event)) return o;
        }
    }
    return nullptr;
}

bool isSelfOrAncestor(const DisplayObject* maybeAncestor, const DisplayObject* obj) {
    for (const DisplayObject* o = obj; o; o = o->parent()) {
        if (o == maybeAncestor) return true;
    }
    return false;
}

void FrameTicker::start(const std::shared_ptr<const DisplayObject>& owner, Tick tick) {
    tick_ = std::move(tick);
    ++generation_;
    // The registered listener reads tick_ afresh each frame, so replacing it is enough. The first
    // owner stays the one watched.
    if (id_ != 0) return;
    Engine& eng = engine();
    std::weak_ptr<const DisplayObject> weak = owner;
    // Shared because the lambda needs the id before addFrameListener has returned it.
    auto id = std::make_shared<Engine::ListenerId>(0);
    FrameTicker* self = this;
    // The ticker is a member of its owner: while the owner lives, self is valid.
    *id = eng.addFrameListener([weak, id, self, &eng](double now) {
        auto alive = weak.lock();
        if (!alive) {
            eng.removeFrameListener(*id);
            return;
        }
        if (self->id_ != *id) return;
        const std::uint64_t generation = self->generation_;
        // A copy, since the tick may call start or stop and so replace tick_ while it runs.
        Tick tick = self->tick_;
        const bool more = tick && tick(now);
        // A start from inside the tick raises generation_, so the ticker then stays registered
        // even if the old tick returned false.
        if (!more && self->generation_ == generation && self->id_ == *id) {
            eng.removeFrameListener(*id);
            self->id_ = 0;
        }
    });
    id_ = *id;
}

void FrameTicker::stop() {
    if (id_ == 0) return;
    if (Engine* eng = Engine::current()) eng->removeFrameListener(id_);
    id_ = 0;
    tick_ = nullptr;
}

double easeOutCubic(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double u = 1 - t;
    return 1 - u * u * u;
}

// The halves mirror each other: 0.25 gives 0.125 and 0.75 gives 0.875.
double easeInOutQuad(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

void addSoftShadow(Group& g, double cx, double cy, double w, double h, double radius, double strength) {
    // Outer layers are wider and fainter; together they read as a blurred shadow a little below.
    constexpr int LAYERS = 4;
    // Widest first: layer 4 grows by 6 on each side and sits 3.9 lower, layer 1 by 1.5 and 2.1.
    for (int i = LAYERS; i >= 1; --i) {
        const double grow = i * 1.5;
        auto layer = g.make<RoundedRect>(w + 2 * grow, h + 2 * grow, radius + grow);
        layer->setPosition(cx, cy + 1.5 + i * 0.6);
        layer->setFillColor(theme::withAlpha(theme::SHADOW, 0.07 * strength));
    }
}

std::shared_ptr<Rect> makeHitArea(double x, double y, double w, double h) {
    auto r = std::make_shared<Rect>(w, h);
    r->setAnchor(0, 0);
    r->setPosition(x, y);
    // Alpha 0 alone would drop the rect from takesPart; the hit-testable flag keeps it in.
    r->setAlpha(0);
    r->setHitTestable(true);
    return r;
}

}  // namespace platform::widgets_detail
