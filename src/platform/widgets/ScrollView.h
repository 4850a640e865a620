#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Shapes.h"
#include "platform/Stage.h"
#include "platform/widgets/ScrollAxis.h"
#include "platform/widgets/WidgetSupport.h"
#include "platform/widgets/WidgetTheme.h"

namespace platform {

struct ScrollViewOptions {
    std::string id;
    // The view's top-left corner in its parent's coordinates, and its visible size (0 = the rest of
    // the content area to the right of left or below top).
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    // The scrollable size; 0 follows the content (the bottom or right edge of what was inserted).
    double scrollWidth = 0;
    double scrollHeight = 0;
    bool verticalScroll = true;
    bool horizontalScroll = false;
    // A locked view never scrolls by touch; scrollToPosition still moves it.
    bool locked = false;
    bool bounce = true;
    bool showScrollBar = true;
    // Light by default: the app's pages are dark.
    Color scrollBarColor = theme::withAlpha(theme::CREAM, 0.6);
    // None: the view draws no background (what lies below shows through).
    std::optional<Color> backgroundColor;
    // Every touch that reaches the view itself (not one a child inside handles), each phase.
    std::function<void(const TouchEvent&)> listener;
};

struct ScrollToOptions {
    // Content position to reach (0 at the start, negative further on); an axis left empty stays.
    std::optional<double> x;
    std::optional<double> y;
    double time = 400;  // ms; 0 jumps at once
    std::function<void()> onComplete;
};

// A clipped view onto a larger content group that scrolls by dragging, with momentum after a fling
// and a bounce at the ends; the mouse wheel scrolls it too. insert() and make() put objects into
// the content (use content() for the content group itself).
//
// Touches inside the view go first to the content's own listeners, as if the view were not there:
// a touch that begins on a button goes to the button. Once the finger has moved TAKE_OVER_DISTANCE
// units along a scrolling direction, the view takes the touch over: the child that had it gets a
// "cancelled" phase and the content follows the finger from then on. Children marked with
// setKeepsTouch (drag handles) are never interrupted. A touch that lands on moving content only
// stops it. Content positions are (0, 0) at the top-left and negative when scrolled down or right.
class ScrollView : public Group {
public:
    static constexpr double TAKE_OVER_DISTANCE = Stage::TAP_SLOP;  // content units
    static constexpr double DEFAULT_SCROLL_MS = 400;
    static constexpr double SCROLL_BAR_WIDTH = 4;
    static constexpr double SCROLL_BAR_FADE_DELAY_MS = 600;

    explicit ScrollView(ScrollViewOptions options);
    ~ScrollView() override;
    static std::shared_ptr<ScrollView> create(ScrollViewOptions options);

    Group& content() const { return *content_; }
    const std::shared_ptr<Group>& contentPtr() const { return content_; }

    // Inserts into the content group (on top, or at index).
    template <class T>
    std::shared_ptr<T> insert(std::shared_ptr<T> child) {
        content_->insert(child);
        contentChanged();
        return child;
    }
    template <class T>
    std::shared_ptr<T> insert(std::size_t index, std::shared_ptr<T> child) {
        content_->insert(index, child);
        contentChanged();
        return child;
    }
    template <class T, class... Args>
    std::shared_ptr<T> make(Args&&... args) {
        return insert(std::make_shared<T>(std::forward<Args>(args)...));
    }

    double viewWidth() const { return width_; }
    double viewHeight() const { return height_; }

    Point contentPosition() const { return {axisX_.offset(), axisY_.offset()}; }
    void scrollToPosition(ScrollToOptions options);
    // The scrollable size: the one set, else the content's own extent.
    double scrollHeight() const;
    double scrollWidth() const;
    // 0 goes back to following the content.
    void setScrollHeight(double height);
    void setScrollWidth(double width);
    // The bottom (right) edge of the content's children, at least 0.
    double contentHeight() const;
    double contentWidth() const;

    bool isLocked() const { return locked_; }
    void setLocked(bool locked);
    void setScrollBarShown(bool shown);
    bool isScrollBarShown() const { return showScrollBar_; }
    // True while the content moves by itself (momentum, bounce, an animated scroll) or a finger drags it.
    bool isScrolling() const;

    // A child that keeps its touches (a drag handle): the view never takes over a touch it handles.
    void setKeepsTouch(const std::shared_ptr<DisplayObject>& child, bool keeps);

    // Call after moving or resizing content by hand when the scroll size follows the content.
    void contentChanged();

protected:
    // Touches the view handles itself (none of its content took them). Called in order; cancelled
    // arrives instead of ended when the view starts to scroll or the touch is cancelled.
    virtual void ownTouchBegan(const TouchEvent&) {}
    virtual void ownTouchMoved(const TouchEvent&) {}
    virtual void ownTouchEnded(const TouchEvent&) {}
    virtual void ownTouchCancelled(const TouchEvent&) {}
    // After every change of the content position.
    virtual void contentMoved() {}
    // Moves the content to a position without animation (for subclasses that page or snap).
    void jumpTo(Point position);
    // Adds a part of the view's own above the content and below the touch handling (sticky headers).
    void insertOverlay(const std::shared_ptr<DisplayObject>& part);
    // Content coordinates of a point given in stage coordinates.
    Point toContent(Point stagePoint) const { return content_->contentToLocal(stagePoint); }

private:
    struct TrackedTouch {
        std::int64_t id = 0;
        double xStart = 0, yStart = 0;
        std::weak_ptr<DisplayObject> delegate;  // the child that handled "began", until released
        bool hasDelegate = false;
        bool dragging = false;   // the view scrolls with this touch
        bool crossAxis = false;  // moved along a direction that does not scroll: never scrolls
        bool stopper = false;    // landed on moving content: only stops it
    };

    bool onTouch(const TouchEvent& event);
    bool onWheel(const WheelEvent& event);
    void began(const TouchEvent& event);
    void moved(const TouchEvent& event);
    void finished(const TouchEvent& event);
    bool forwardToDelegate(const TouchEvent& event);
    void reassertFocus(std::int64_t touchId);
    void takeOver(const TouchEvent& event);
    bool keepsTouch(const DisplayObject* obj) const;
    void updateExtent();
    void applyPosition();
    void startMotion();
    bool stepMotion(double now);
    void scheduleBarFade();
    void updateScrollBars();
    void showScrollBars();

    double width_ = 0;
    double height_ = 0;
    double fixedScrollWidth_ = 0;
    double fixedScrollHeight_ = 0;
    bool verticalScroll_ = true;
    bool horizontalScroll_ = false;
    bool locked_ = false;
    bool showScrollBar_ = true;
    std::function<void(const TouchEvent&)> listener_;

    std::shared_ptr<Rect> background_;
    std::shared_ptr<Group> content_;
    std::shared_ptr<Rect> touchArea_;
    std::shared_ptr<RoundedRect> barY_;
    std::shared_ptr<RoundedRect> barX_;
    ScrollAxis axisX_;
    ScrollAxis axisY_;
    std::optional<TrackedTouch> touch_;
    std::vector<std::weak_ptr<DisplayObject>> keepers_;
    widgets_detail::FrameTicker ticker_;
    TimerHandle barFade_;
    // The touch listeners hold this weakly, so they do nothing once the view is gone.
    std::shared_ptr<char> lifeToken_ = std::make_shared<char>();
};

}  // namespace platform
