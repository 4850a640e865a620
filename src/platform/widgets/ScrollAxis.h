#pragma once

#include <deque>
#include <functional>

namespace platform {

// One axis of a scrolling surface: the content offset within its range, finger dragging with a
// rubber band past the ends, momentum after a fling, the spring back of a bounce, and animated
// moves. The offset is 0 at the start and negative once the content has moved up (or left), so
// its range is [minOffset(), 0]. Times are engine milliseconds.
class ScrollAxis {
public:
    // Momentum decays as exp(-t / DECAY_TAU_MS): a flick at v units per ms travels about v * 325.
    static constexpr double DECAY_TAU_MS = 325;
    // Past an end the content is braked much harder before it springs back.
    static constexpr double OVERSHOOT_TAU_MS = 45;
    static constexpr double SPRING_BACK_MS = 350;
    // Below this speed (units per ms) momentum stops.
    static constexpr double STOP_SPEED = 0.01;
    // Finger samples older than this are ignored when the release speed is measured.
    static constexpr double VELOCITY_WINDOW_MS = 100;

    // viewSize: the visible length; contentSize: the scrollable length.
    void setExtent(double viewSize, double contentSize);
    double viewSize() const { return view_; }
    double contentSize() const { return content_; }
    double minOffset() const;
    bool canScroll() const { return minOffset() < 0; }

    double offset() const { return offset_; }
    // Jumps to the offset (clamped to the range) and stops any motion.
    void setOffset(double offset);

    void setBounce(bool bounce) { bounce_ = bounce; }
    bool bounce() const { return bounce_; }
    // When above 0, a fling ends on a whole multiple of this interval (rows of a picker).
    void setSnap(double interval) { snap_ = interval; }

    void beginDrag(double finger, double now);
    void dragTo(double finger, double now);
    // Lets go: momentum, a snap, or the spring back from past an end.
    void endDrag(double now);
    bool isDragging() const { return mode_ == Mode::Dragging; }

    // Moves to target (clamped, snapped) over ms with a gentle landing; 0 ms jumps at once.
    // onComplete runs when the move ends, not when it is interrupted.
    void animateTo(double target, double ms, double now, std::function<void()> onComplete = {});

    // Advances the motion to now; true while it is still moving.
    bool step(double now);
    bool isMoving() const { return mode_ != Mode::Idle && mode_ != Mode::Dragging; }
    // Stops where it is (a finger landing on moving content). Past an end it springs back.
    void stop(double now);
    // Units per ms (positive when the offset grows), as measured at the last release or now.
    double velocity() const { return velocity_; }

private:
    enum class Mode { Idle, Dragging, Momentum, Animating };
    double clamp(double o) const;
    double snapped(double o) const;
    double rubber(double overshoot) const;
    void springBack(double now);

    double view_ = 0;
    double content_ = 0;
    double offset_ = 0;
    bool bounce_ = true;
    double snap_ = 0;
    Mode mode_ = Mode::Idle;

    // Dragging.
    double dragFinger_ = 0;
    double dragOffset_ = 0;
    struct Sample {
        double time;
        double finger;
    };
    std::deque<Sample> samples_;

    // Momentum and animation.
    double velocity_ = 0;
    double lastStep_ = 0;
    double animFrom_ = 0, animTo_ = 0, animStart_ = 0, animMs_ = 0;
    std::function<void()> onComplete_;
};

}  // namespace platform
