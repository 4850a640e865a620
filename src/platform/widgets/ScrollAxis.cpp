/*
 * Drives a single scroll offset that is in one mode at a time: idle, dragged, coasting or in a
 * timed move. beginDrag, dragTo and endDrag must come in that order, as the last two do nothing
 * outside a drag. endDrag then chooses a timed snap, a spring back or decaying momentum. From
 * there the owner calls step with the current time until it returns false, reading the offset
 * after each call.
 */
#include "platform/widgets/ScrollAxis.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/widgets/WidgetSupport.h"

namespace platform {

void ScrollAxis::setExtent(double viewSize, double contentSize) {
    view_ = std::max(0.0, viewSize);
    content_ = std::max(0.0, contentSize);
    // Only an idle axis is pulled into the new range, because a drag or a bounce may hold the
    // offset past an end on purpose.
    if (mode_ == Mode::Idle && offset_ != clamp(offset_)) offset_ = clamp(offset_);
}

double ScrollAxis::minOffset() const {
    return std::min(0.0, view_ - content_);
}

double ScrollAxis::clamp(double o) const {
    return std::clamp(o, minOffset(), 0.0);
}

double ScrollAxis::snapped(double o) const {
    o = clamp(o);
    if (snap_ <= 0) return o;
    // Clamped again because rounding can leave the range: with a minimum of -112 and a snap of 32,
    // -112 rounds to -128 and comes back to -112.
    return clamp(std::round(o / snap_) * snap_);
}

double ScrollAxis::rubber(double overshoot) const {
    // The further past the end, the less the content follows the finger; it never passes one view.
    const double dim = std::max(view_, 1.0);
    // With a view of 200, an overshoot of 100 moves the content by about 43. The overshoot must
    // not be negative.
    return (1 - 1 / (overshoot * 0.55 / dim + 1)) * dim;
}

void ScrollAxis::setOffset(double offset) {
    mode_ = Mode::Idle;
    velocity_ = 0;
    onComplete_ = nullptr;
    offset_ = snapped(offset);
}

void ScrollAxis::beginDrag(double finger, double now) {
    mode_ = Mode::Dragging;
    onComplete_ = nullptr;
    dragFinger_ = finger;
    dragOffset_ = offset_;
    velocity_ = 0;
    samples_.clear();
    samples_.push_back({now, finger});
}

void ScrollAxis::dragTo(double finger, double now) {
    if (mode_ != Mode::Dragging) return;
    // Measured from the start of the drag, not from the last move, so the rubber band does not
    // build up and a finger moving back retraces its path.
    const double raw = dragOffset_ + (finger - dragFinger_);
    if (!bounce_) {
        offset_ = clamp(raw);
    } else if (raw > 0) {
        offset_ = rubber(raw);
    } else if (raw < minOffset()) {
        offset_ = minOffset() - rubber(minOffset() - raw);
    } else {
        offset_ = raw;
    }
    samples_.push_back({now, finger});
    while (samples_.size() > 2 && now - samples_.front().time > VELOCITY_WINDOW_MS) samples_.pop_front();
}

void ScrollAxis::endDrag(double now) {
    if (mode_ != Mode::Dragging) return;
    velocity_ = 0;
    if (samples_.size() >= 2) {
        const Sample& first = samples_.front();
        const Sample& last = samples_.back();
        // A finger that rested before lifting throws nothing.
        if (now - last.time <= VELOCITY_WINDOW_MS / 2 && last.time > first.time) {
            // 30 units in 60 ms give 0.5 units per ms.
            velocity_ = (last.finger - first.finger) / (last.time - first.time);
        }
    }
    samples_.clear();
    const bool outside = offset_ > 0 || offset_ < minOffset();
    if (snap_ > 0) {
        // Aim where the momentum would have carried the content, land on a row, and start the
        // landing at the speed of the throw.
        const double projected = outside ? offset_ : offset_ + velocity_ * DECAY_TAU_MS;
        const double target = snapped(projected);
        const double distance = std::abs(target - offset_);
        const double speed = std::abs(velocity_);
        // An ease-out cubic starts at three times its average speed, so 3 * distance / speed
        // matches the finger's. From -40 at -0.5 per ms the aim is -202.5, which snaps to -192 for
        // rows of 32: 152 units in 912 ms.
        const double ms = speed > 0.05 ? std::clamp(3 * distance / speed, 180.0, 1000.0) : 220.0;
        animateTo(target, ms, now);
        return;
    }
    if (outside) {
        springBack(now);
        return;
    }
    if (std::abs(velocity_) < STOP_SPEED) {
        mode_ = Mode::Idle;
        velocity_ = 0;
        return;
    }
    mode_ = Mode::Momentum;
    lastStep_ = now;
}

void ScrollAxis::animateTo(double target, double ms, double now, std::function<void()> onComplete) {
    // Limited before the comparison below, so a target past an end counts as reached when the
    // offset is already at that end.
    target = snapped(target);
    if (ms <= 0 || target == offset_) {
        mode_ = Mode::Idle;
        velocity_ = 0;
        offset_ = target;
        onComplete_ = nullptr;
        if (onComplete) onComplete();
        return;
    }
    mode_ = Mode::Animating;
    animFrom_ = offset_;
    animTo_ = target;
    animStart_ = now;
    animMs_ = ms;
    // Replaces the callback of a move still under way, which is dropped without being called.
    onComplete_ = std::move(onComplete);
}

void ScrollAxis::springBack(double now) {
    animateTo(clamp(offset_), SPRING_BACK_MS, now);
}

void ScrollAxis::stop(double now) {
    if (!isMoving()) return;
    onComplete_ = nullptr;
    if (offset_ > 0 || offset_ < minOffset()) {
        springBack(now);
        return;
    }
    mode_ = Mode::Idle;
    velocity_ = 0;
    // Stopped between two rows, the axis still has to settle: animateTo snaps the current offset
    // to the nearest one.
    if (snap_ > 0 && offset_ != snapped(offset_)) animateTo(offset_, 150, now);
}

bool ScrollAxis::step(double now) {
    switch (mode_) {
        case Mode::Idle:
        case Mode::Dragging:
            return false;
        case Mode::Animating: {
            const double t = animMs_ > 0 ? (now - animStart_) / animMs_ : 1;
            if (t >= 1) {
                offset_ = animTo_;
                mode_ = Mode::Idle;
                velocity_ = 0;
                // Cleared before the call, so the callback can start a new move with its own
                // callback. The return value then reports that new move.
                if (auto done = std::exchange(onComplete_, nullptr)) done();
                return mode_ != Mode::Idle;
            }
            offset_ = animFrom_ + (animTo_ - animFrom_) * widgets_detail::easeOutCubic(t);
            return true;
        }
        case Mode::Momentum: {
            const double dt = std::max(0.0, now - lastStep_);
            lastStep_ = now;
            const bool outside = offset_ > 0 || offset_ < minOffset();
            const double tau = outside ? OVERSHOOT_TAU_MS : DECAY_TAU_MS;
            // Exact travel of an exponentially decaying speed over dt.
            const double decay = std::exp(-dt / tau);
            // Makes the distance independent of the frame rate: at 1 unit per ms, 16 ms travel
            // about 15.6 units, and the whole throw approaches 325.
            offset_ += velocity_ * tau * (1 - decay);
            velocity_ *= decay;
            const bool nowOutside = offset_ > 0 || offset_ < minOffset();
            if (nowOutside && !bounce_) {
                offset_ = clamp(offset_);
                mode_ = Mode::Idle;
                velocity_ = 0;
                return false;
            }
            if (nowOutside) {
                // Heading back inside, or nearly stopped outside: spring to the end.
                const bool returning =
                    (offset_ > 0 && velocity_ < 0) || (offset_ < minOffset() && velocity_ > 0);
                if (returning || std::abs(velocity_) < 0.05) springBack(now);
                return true;
            }
            if (std::abs(velocity_) < STOP_SPEED) {
                mode_ = Mode::Idle;
                velocity_ = 0;
                return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace platform
