#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Events.h"
#include "platform/Group.h"

namespace platform {

// The display tree of one engine and the touch dispatch over it. The stage has two layers: root
// (the app's objects and the scene manager's views) and, drawn above it and hit-tested first,
// topLayer (alerts, the activity indicator and other native controls).
//
// A touch phase goes to the object that has the focus of that touch when there is one; otherwise to
// the objects under the point, top-down (a group after its children), until a listener returns true.
// A touch that ends or is cancelled drops its focus. A tap is dispatched the same way after the
// "ended" phase of a touch that stayed within TAP_SLOP units of its start and lasted at most
// TAP_MAX_MS; a tap within DOUBLE_TAP_MS and DOUBLE_TAP_SLOP of the previous one counts up numTaps.
class Stage {
public:
    static constexpr double TAP_SLOP = 10;  // content units
    static constexpr double TAP_MAX_MS = 500;
    static constexpr double DOUBLE_TAP_MS = 350;   // from one tap to the next
    static constexpr double DOUBLE_TAP_SLOP = 30;  // content units

    Stage();

    Group& root() { return *root_; }
    const std::shared_ptr<Group>& rootPtr() const { return root_; }
    Group& topLayer() { return *top_; }
    const std::shared_ptr<Group>& topLayerPtr() const { return top_; }

    // Dispatches one touch phase at content coordinates; true when a listener handled it. Ignored
    // (false) while input is blocked, except "cancelled".
    bool touch(TouchPhase phase, double x, double y, std::int64_t id, double time);
    // Dispatches a wheel event to the objects under the point.
    bool wheel(double x, double y, double dx, double dy);

    // Gives the focus of touch id to obj (null releases it). Later phases of that touch go to obj only.
    void setFocus(const std::shared_ptr<DisplayObject>& obj, std::int64_t touchId);
    std::shared_ptr<DisplayObject> focus(std::int64_t touchId) const;
    // Sends "cancelled" to every focused object and to nothing else, then forgets all touches.
    void cancelAllTouches(double time);

    // While blocked, touches, taps and wheel events are dropped (scene transitions).
    void setInputBlocked(bool blocked) { blocked_ = blocked; }
    bool isInputBlocked() const { return blocked_; }

    // Objects under a content point that take part in hit tests, top-down (a group after its
    // children); with a listening kind other than Any, only those with a listener of that kind.
    enum class Listening { Any, Touch, Tap, Wheel };
    void hitTest(double x, double y, std::vector<DisplayObject*>& out,
                 Listening listening = Listening::Any) const;

private:
    struct ActiveTouch {
        double xStart = 0, yStart = 0, startTime = 0;
        bool movedTooFar = false;
        std::weak_ptr<DisplayObject> focus;
        double lastX = 0, lastY = 0;
    };
    bool dispatchToHits(const TouchEvent& event);
    void dispatchTap(double x, double y, double time);

    std::shared_ptr<Group> root_;
    std::shared_ptr<Group> top_;
    std::unordered_map<std::int64_t, ActiveTouch> touches_;
    std::vector<DisplayObject*> hits_;  // reused by dispatch
    bool blocked_ = false;
    double lastTapTime_ = -1e9, lastTapX_ = 0, lastTapY_ = 0;
    int lastTapCount_ = 0;
};

}  // namespace platform
