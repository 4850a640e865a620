#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Clock;
class DisplayObject;

struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;
};

// What a tween changes and how. Every property left empty is untouched; the ones given move
// linearly from their value when the tween starts (after the delay) to the value here.
struct TweenParams {
    double time = 500;  // duration in ms; 0 jumps to the end on the next frame
    double delay = 0;   // ms before the tween starts
    std::optional<double> alpha;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> xScale;
    std::optional<double> yScale;
    std::function<void()> onComplete;  // after the final values are set
};

// Tweens of display objects, advanced once per frame by the engine. Several may run on one object at
// once (each writes only its own properties). A tween holds its target weakly: when the target dies
// the tween ends silently, without its completion.
class Tweens {
public:
    explicit Tweens(const Clock& clock) : clock_(clock) {}

    TweenHandle to(const std::shared_ptr<DisplayObject>& target, TweenParams params);
    // Stops the tween where it is, without its completion. False when it had already ended.
    bool cancel(TweenHandle handle);
    // Cancels every tween of the target.
    void cancelAll(const DisplayObject* target);
    void cancelAll();
    bool isRunning(TweenHandle handle) const;
    std::size_t runningCount() const { return tweens_.size(); }

    // Moves every tween to time now and completes those that reached their end. Called by the engine.
    void update(double now);

private:
    struct Tween {
        std::uint64_t id;
        std::weak_ptr<DisplayObject> target;
        const DisplayObject* rawTarget;
        TweenParams params;
        double startTime;
        bool started = false;
        double fromAlpha = 0, fromX = 0, fromY = 0, fromXScale = 0, fromYScale = 0;
    };
    static void capture(Tween& t, const DisplayObject& obj);

    const Clock& clock_;
    std::uint64_t nextId_ = 1;
    std::vector<Tween> tweens_;
};

}  // namespace platform
