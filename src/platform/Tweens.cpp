#include "platform/Tweens.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/DisplayObject.h"

namespace platform {

namespace {
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
}  // namespace

void Tweens::capture(Tween& t, const DisplayObject& obj) {
    t.fromAlpha = obj.alpha();
    t.fromX = obj.x();
    t.fromY = obj.y();
    t.fromXScale = obj.xScale();
    t.fromYScale = obj.yScale();
    t.started = true;
}

TweenHandle Tweens::to(const std::shared_ptr<DisplayObject>& target, TweenParams params) {
    if (!target) return {};
    Tween t;
    t.id = nextId_++;
    t.target = target;
    t.rawTarget = target.get();
    t.startTime = clock_.now() + std::max(0.0, params.delay);
    t.params = std::move(params);
    t.params.time = std::max(0.0, t.params.time);
    // Without a delay the start values are those at the call; with one, those when it starts.
    if (t.params.delay <= 0) capture(t, *target);
    tweens_.push_back(std::move(t));
    return TweenHandle{tweens_.back().id};
}

bool Tweens::cancel(TweenHandle handle) {
    auto it = std::find_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == handle.id; });
    if (it == tweens_.end()) return false;
    tweens_.erase(it);
    return true;
}

void Tweens::cancelAll(const DisplayObject* target) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.rawTarget == target; });
}

void Tweens::cancelAll() {
    tweens_.clear();
}

bool Tweens::isRunning(TweenHandle handle) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == handle.id; });
}

void Tweens::update(double now) {
    // Completions may start or cancel tweens, so walk by id: a tween started during this update waits
    // for the next one, and one cancelled is simply not found.
    if (tweens_.empty()) return;
    const std::uint64_t firstNew = nextId_;
    std::size_t i = 0;
    while (i < tweens_.size()) {
        Tween& t = tweens_[i];
        if (t.id >= firstNew || now < t.startTime) {
            ++i;
            continue;
        }
        auto target = t.target.lock();
        if (!target) {
            tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!t.started) capture(t, *target);
        const double progress = t.params.time <= 0 ? 1.0 : std::min(1.0, (now - t.startTime) / t.params.time);
        const TweenParams& p = t.params;
        if (p.alpha) target->setAlpha(lerp(t.fromAlpha, *p.alpha, progress));
        if (p.x || p.y)
            target->setPosition(p.x ? lerp(t.fromX, *p.x, progress) : target->x(),
                                p.y ? lerp(t.fromY, *p.y, progress) : target->y());
        if (p.xScale || p.yScale)
            target->setScale(p.xScale ? lerp(t.fromXScale, *p.xScale, progress) : target->xScale(),
                             p.yScale ? lerp(t.fromYScale, *p.yScale, progress) : target->yScale());
        if (progress < 1.0) {
            ++i;
            continue;
        }
        const std::uint64_t id = t.id;
        std::function<void()> done = std::move(t.params.onComplete);
        tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
        if (done) {
            done();
            // The completion may have changed the list; resume after the tweens older than this one.
            i = static_cast<std::size_t>(
                std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& o) { return o.id < id; }));
        }
    }
}

}  // namespace platform
