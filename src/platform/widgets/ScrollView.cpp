/*
 * Shows a clipped group of content and moves it by the offsets of two scroll axes. A touch area
 * placed after the content receives the touches and first offers them to the content's children;
 * once a finger has moved far enough along a scrollable direction, the view cancels the child's
 * touch and drags the content itself. After release a ticker steps both axes until they rest, and
 * then the bars fade. Code that changes an axis must call applyPosition afterwards, since that is
 * what moves the content and the bars.
 */
#include "platform/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/widgets/WidgetSupport.h"
#include "platform/widgets/WidgetTheme.h"

namespace platform {

using widgets_detail::collectTouchTargets;
using widgets_detail::isSelfOrAncestor;
using widgets_detail::offerTouch;

namespace {
constexpr double MIN_BAR_LENGTH = 24;
constexpr double BAR_FADE_MS = 250;
}  // namespace

ScrollView::ScrollView(ScrollViewOptions options)
    : verticalScroll_(options.verticalScroll),
      horizontalScroll_(options.horizontalScroll),
      locked_(options.locked),
      showScrollBar_(options.showScrollBar),
      listener_(std::move(options.listener)) {
    setId(options.id);
    const ContentArea& area = engine().content();
    // Without a given size the view takes what the content area leaves to the right of its left
    // edge, and likewise below its top, but never less than 0.
    width_ = options.width > 0 ? options.width : std::max(0.0, area.width - options.left);
    height_ = options.height > 0 ? options.height : std::max(0.0, area.height - options.top);
    fixedScrollWidth_ = std::max(0.0, options.scrollWidth);
    fixedScrollHeight_ = std::max(0.0, options.scrollHeight);
    setPosition(options.left, options.top);
    setClip(Bounds{0, 0, width_, height_});
    axisX_.setBounce(options.bounce);
    axisY_.setBounce(options.bounce);

    if (options.backgroundColor) {
        background_ = Group::make<Rect>(width_, height_);
        background_->setAnchor(0, 0);
        background_->setFillColor(*options.backgroundColor);
    }
    content_ = Group::make<Group>();
    content_->setId("content");
    // Comes after the content and before the bars; insertOverlay relies on this place in the child
    // order.
    touchArea_ = Group::insert(widgets_detail::makeHitArea(0, 0, width_, height_));
    // The listeners capture a bare this, so they check a token that expires with the view and
    // answer false once it is gone.
    std::weak_ptr<char> alive = lifeToken_;
    touchArea_->setTouchListener(
        [this, alive](const TouchEvent& e) { return !alive.expired() && onTouch(e); });
    touchArea_->setWheelListener(
        [this, alive](const WheelEvent& e) { return !alive.expired() && onWheel(e); });

    const Color barColor = options.scrollBarColor;
    barY_ = Group::make<RoundedRect>(SCROLL_BAR_WIDTH, MIN_BAR_LENGTH, SCROLL_BAR_WIDTH / 2);
    barY_->setAnchor(0.5, 0);
    barY_->setFillColor(barColor);
    // Both bars start transparent and appear only when showScrollBars raises their alpha.
    barY_->setAlpha(0);
    barX_ = Group::make<RoundedRect>(MIN_BAR_LENGTH, SCROLL_BAR_WIDTH, SCROLL_BAR_WIDTH / 2);
    barX_->setAnchor(0, 0.5);
    barX_->setFillColor(barColor);
    barX_->setAlpha(0);
    // Has to follow the creation of content_, whose bounds are measured when no fixed scroll size
    // is set.
    updateExtent();
}

ScrollView::~ScrollView() = default;

std::shared_ptr<ScrollView> ScrollView::create(ScrollViewOptions options) {
    // The view must be owned by a shared_ptr: onTouch and onWheel refuse events without one, and
    // startMotion calls shared_from_this.
    return std::make_shared<ScrollView>(std::move(options));
}

double ScrollView::contentHeight() const {
    // Takes the far edge, not the span: children from y 50 to 400 give 400, so the gap above them
    // scrolls too. Parts above 0 add nothing.
    return std::max(0.0, content_->localBounds().yMax);
}
double ScrollView::contentWidth() const {
    return std::max(0.0, content_->localBounds().xMax);
}

double ScrollView::scrollHeight() const {
    return fixedScrollHeight_ > 0 ? fixedScrollHeight_ : contentHeight();
}
double ScrollView::scrollWidth() const {
    return fixedScrollWidth_ > 0 ? fixedScrollWidth_ : contentWidth();
}

void ScrollView::setScrollHeight(double height) {
    // A height of 0 or less goes back to measuring the content.
    fixedScrollHeight_ = std::max(0.0, height);
    contentChanged();
}

void ScrollView::setScrollWidth(double width) {
    fixedScrollWidth_ = std::max(0.0, width);
    contentChanged();
}

void ScrollView::contentChanged() {
    updateExtent();
    applyPosition();
}

void ScrollView::updateExtent() {
    // A disabled axis gets content as long as its view, which makes its range empty and canScroll
    // false.
    axisX_.setExtent(width_, horizontalScroll_ ? scrollWidth() : width_);
    axisY_.setExtent(height_, verticalScroll_ ? scrollHeight() : height_);
}

void ScrollView::setLocked(bool locked) {
    // Stops new drags and the wheel only. A drag already under way goes on, and scrollToPosition
    // and jumpTo still work.
    locked_ = locked;
}

void ScrollView::setScrollBarShown(bool shown) {
    showScrollBar_ = shown;
    // Sets visibility and place but not alpha, so a bar switched on stays transparent until the
    // next scroll shows it.
    updateScrollBars();
    if (!shown) {
        barX_->setAlpha(0);
        barY_->setAlpha(0);
    }
}

bool ScrollView::isScrolling() const {
    return axisX_.isMoving() || axisY_.isMoving() || axisX_.isDragging() || axisY_.isDragging();
}

void ScrollView::setKeepsTouch(const std::shared_ptr<DisplayObject>& child, bool keeps) {
    // Removes the child before it may be added again, which prevents duplicates, and clears out
    // entries whose object is gone.
    std::erase_if(keepers_, [&](const std::weak_ptr<DisplayObject>& k) {
        auto locked = k.lock();
        return !locked || locked == child;
    });
    if (keeps && child) keepers_.push_back(child);
}

bool ScrollView::keepsTouch(const DisplayObject* obj) const {
    for (const auto& k : keepers_) {
        // A keeper also covers its descendants, because the touch may be held by an object deep
        // inside it.
        if (auto locked = k.lock(); locked && isSelfOrAncestor(locked.get(), obj)) return true;
    }
    return false;
}

void ScrollView::scrollToPosition(ScrollToOptions options) {
    updateExtent();
    // An axis without a value is left alone, including any motion it has.
    if (options.time <= 0) {
        if (options.x) axisX_.setOffset(*options.x);
        if (options.y) axisY_.setOffset(*options.y);
        applyPosition();
        if (options.onComplete) options.onComplete();
        return;
    }
    const double now = engine().now();
    if (options.x && options.y) {
        axisX_.animateTo(*options.x, options.time, now);
        // With both axes given, the callback goes to y alone, so that it cannot run twice.
        axisY_.animateTo(*options.y, options.time, now, std::move(options.onComplete));
    } else if (options.x) {
        axisX_.animateTo(*options.x, options.time, now, std::move(options.onComplete));
    } else if (options.y) {
        axisY_.animateTo(*options.y, options.time, now, std::move(options.onComplete));
    } else if (options.onComplete) {
        options.onComplete();
        return;
    }
    applyPosition();
    showScrollBars();
    startMotion();
}

void ScrollView::jumpTo(Point position) {
    updateExtent();
    axisX_.setOffset(position.x);
    axisY_.setOffset(position.y);
    applyPosition();
}

void ScrollView::insertOverlay(const std::shared_ptr<DisplayObject>& part) {
    // Puts the part directly before the touch area, thus after the content, so the touch area
    // keeps its place over both.
    const auto at = indexOf(*touchArea_);
    Group::insert(at.value_or(numChildren()), part);
}

void ScrollView::applyPosition() {
    content_->setPosition(axisX_.offset(), axisY_.offset());
    updateScrollBars();
    contentMoved();
}

// ---- touches ----

bool ScrollView::onTouch(const TouchEvent& event) {
    // Holds the view for the whole call, since a child's handler or the listener may release the
    // last other reference to it.
    auto keep = weak_from_this().lock();
    if (!keep) return false;
    if (event.phase == TouchPhase::Began) {
        if (touch_) {
            // A second finger: its own business with the content, without scrolling.
            std::vector<std::weak_ptr<DisplayObject>> targets;
            collectTouchTargets(*content_, {event.x, event.y}, targets);
            return offerTouch(targets, event) != nullptr;
        }
        began(event);
        return true;
    }
    // Later events of a second finger are not handled here; only the tracked touch goes further.
    if (!touch_ || touch_->id != event.id) return false;
    if (event.phase == TouchPhase::Moved) {
        moved(event);
    } else {
        finished(event);
    }
    return true;
}

void ScrollView::began(const TouchEvent& event) {
    updateExtent();
    TrackedTouch t;
    t.id = event.id;
    t.xStart = event.x;
    t.yStart = event.y;
    const double now = engine().now();
    // A finger landing on moving content only catches it. Children are not offered this touch, so
    // stopping a scroll cannot press a button. The finger may still start a new drag.
    if (isScrolling() && !locked_) {
        axisX_.stop(now);
        axisY_.stop(now);
        t.stopper = true;
        touch_ = t;
        reassertFocus(event.id);
        // Needed because stop may have started a spring back or a snap, which the ticker has to
        // carry on.
        startMotion();
        if (listener_) listener_(event);
        return;
    }
    std::vector<std::weak_ptr<DisplayObject>> targets;
    collectTouchTargets(*content_, {event.x, event.y}, targets);
    // Stored before the offer because a child's handler can run code that ends or replaces the
    // touch; the check after it catches that.
    touch_ = t;
    if (auto handler = offerTouch(targets, event)) {
        if (touch_ && touch_->id == event.id) {
            touch_->delegate = handler;
            touch_->hasDelegate = true;
            // A child may have taken the focus while handling the event. Taking it back keeps the
            // moves coming through the view, which can then still turn them into a scroll.
            reassertFocus(event.id);
        }
        return;
    }
    reassertFocus(event.id);
    ownTouchBegan(event);
    if (listener_) listener_(event);
}

void ScrollView::reassertFocus(std::int64_t touchId) {
    engine().stage().setFocus(touchArea_, touchId);
}

void ScrollView::moved(const TouchEvent& event) {
    TrackedTouch& t = *touch_;
    const double dx = event.x - t.xStart;
    const double dy = event.y - t.yStart;
    if (!t.dragging && !t.crossAxis && !locked_ && std::hypot(dx, dy) > TAKE_OVER_DISTANCE) {
        const bool canX = horizontalScroll_ && axisX_.canScroll();
        const bool canY = verticalScroll_ && axisY_.canScroll();
        const bool alongY = std::abs(dy) >= std::abs(dx);
        bool scroll = false;
        if (canX && canY) {
            // When both directions can scroll, any movement past the distance starts the drag.
            scroll = true;
        } else if (canY) {
            // With only y scrollable, moving 0.8 of the distance on both axes gives 1.13 in total
            // but too little along y, so nothing is decided and the next move is tested again.
            scroll = alongY && std::abs(dy) > TAKE_OVER_DISTANCE;
        } else if (canX) {
            scroll = !alongY && std::abs(dx) > TAKE_OVER_DISTANCE;
        }
        const bool kept = t.hasDelegate && keepsTouch(t.delegate.lock().get());
        if (scroll && !kept) {
            takeOver(event);
        } else if (kept || (canY && !alongY) || (canX && alongY) || (!canX && !canY)) {
            // Decided for this touch: it does not scroll.
            t.crossAxis = true;
        }
    }
    // Taking over sends a cancel to other code, which may have ended the touch, so it is looked up
    // afresh.
    if (!touch_ || touch_->id != event.id) return;
    TrackedTouch& now = *touch_;
    if (now.dragging) {
        const double time = engine().now();
        // Both axes can be called: one for which takeOver began no drag ignores the move.
        axisX_.dragTo(event.x, time);
        axisY_.dragTo(event.y, time);
        applyPosition();
        if (listener_) listener_(event);
        return;
    }
    if (now.hasDelegate) {
        forwardToDelegate(event);
        return;
    }
    // A touch that stopped a scroll never had ownTouchBegan, so the other hooks are left out as
    // well. The listener still hears of it.
    if (!now.stopper) ownTouchMoved(event);
    if (listener_) listener_(event);
}

void ScrollView::takeOver(const TouchEvent& event) {
    TrackedTouch& t = *touch_;
    t.dragging = true;
    if (t.hasDelegate) {
        t.hasDelegate = false;
        if (auto d = t.delegate.lock()) {
            // The child gets a cancel in place of its release, so it can drop its pressed state
            // without acting as if tapped.
            TouchEvent cancel = event;
            cancel.phase = TouchPhase::Cancelled;
            d->dispatchTouch(cancel);
        }
        t.delegate.reset();
        reassertFocus(event.id);
    } else if (!t.stopper) {
        // Without a child the view itself had begun the touch, and its own hook is told that it is
        // over.
        TouchEvent cancel = event;
        cancel.phase = TouchPhase::Cancelled;
        ownTouchCancelled(cancel);
    }
    if (!touch_ || touch_->id != event.id) return;
    const double now = engine().now();
    // Scrolling starts from here, so the content does not jump by the distance already moved.
    if (horizontalScroll_) axisX_.beginDrag(event.x, now);
    if (verticalScroll_) axisY_.beginDrag(event.y, now);
    showScrollBars();
}

bool ScrollView::forwardToDelegate(const TouchEvent& event) {
    auto d = touch_->delegate.lock();
    if (!d) {
        touch_->hasDelegate = false;
        return false;
    }
    const std::int64_t id = event.id;
    const bool handled = d->dispatchTouch(event);
    // Only a move of the same touch can pass it on; after a release there is nothing left to
    // follow.
    if (!touch_ || touch_->id != id || event.phase != TouchPhase::Moved) return handled;
    // A child that let go of the touch is done with it; the rest of the touch is the view's.
    const auto focus = engine().stage().focus(id);
    if (!focus) {
        touch_->hasDelegate = false;
        touch_->delegate.reset();
    } else if (focus != touchArea_ && focus != d) {
        // The child handed the focus to another object, so further events go there.
        touch_->delegate = focus;
    }
    reassertFocus(id);
    return handled;
}

void ScrollView::finished(const TouchEvent& event) {
    // A copy, because touch_ is reset below while these flags are still read.
    TrackedTouch t = *touch_;
    if (t.dragging) {
        // Reset before startMotion, which leaves the bars showing for as long as a touch is
        // dragging.
        touch_.reset();
        const double now = engine().now();
        axisX_.endDrag(now);
        axisY_.endDrag(now);
        startMotion();
        if (listener_) listener_(event);
        return;
    }
    if (t.hasDelegate) {
        // Runs before the reset because it finds the child through touch_.
        forwardToDelegate(event);
        // The handler may have let a new touch begin, and that one must stay.
        if (touch_ && touch_->id == t.id) touch_.reset();
        return;
    }
    touch_.reset();
    if (!t.stopper) {
        if (event.phase == TouchPhase::Ended) {
            ownTouchEnded(event);
        } else {
            ownTouchCancelled(event);
        }
    }
    if (listener_) listener_(event);
}

bool ScrollView::onWheel(const WheelEvent& event) {
    if (locked_) return false;
    auto keep = weak_from_this().lock();
    if (!keep) return false;
    updateExtent();
    bool moved = false;
    const auto scrollAxis = [&](ScrollAxis& axis, bool enabled, double delta) {
        if (!enabled || delta == 0 || !axis.canScroll()) return;
        const double before = axis.offset();
        // A positive delta moves the content up: from -40 a delta of 30 gives -70. setOffset
        // clamps, so the wheel never stretches past an end, and it also stops any motion of this
        // axis.
        axis.setOffset(before - delta);
        moved = moved || axis.offset() != before;
    };
    scrollAxis(axisX_, horizontalScroll_, event.dx);
    scrollAxis(axisY_, verticalScroll_, event.dy);
    // At the end of the range nothing changes, and the event is reported as unused.
    if (!moved) return false;
    applyPosition();
    showScrollBars();
    startMotion();
    return true;
}

// ---- motion ----

void ScrollView::startMotion() {
    if (axisX_.isMoving() || axisY_.isMoving()) {
        ticker_.start(shared_from_this(), [this](double now) { return stepMotion(now); });
    } else if (!touch_ || !touch_->dragging) {
        // No motion follows, as after a wheel turn or a slow release, so the fade is scheduled
        // here and not by stepMotion.
        scheduleBarFade();
    }
}

bool ScrollView::stepMotion(double now) {
    // Both results are stored first; calling step within one || expression would skip y whenever x
    // still moves.
    const bool x = axisX_.step(now);
    const bool y = axisY_.step(now);
    applyPosition();
    // A completion may have started another scroll.
    if (x || y || axisX_.isMoving() || axisY_.isMoving()) return true;
    if (!touch_ || !touch_->dragging) scheduleBarFade();
    return false;
}

void ScrollView::scheduleBarFade() {
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    // Restarts the delay, so that repeated wheel turns leave one pending fade, counted from the
    // last of them.
    engine().timers().cancel(barFade_);
    barFade_ = engine().timers().after(
        SCROLL_BAR_FADE_DELAY_MS,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            auto& view = static_cast<ScrollView&>(*self);
            // A scroll that began during the delay keeps its bars and schedules a fade of its own
            // when it ends.
            if (view.isScrolling()) return;
            for (const auto& bar : {view.barX_, view.barY_}) {
                if (bar->alpha() > 0) engine().tweens().to(bar, {.time = BAR_FADE_MS, .alpha = 0.0});
            }
        },
        weak);
}

void ScrollView::showScrollBars() {
    engine().timers().cancel(barFade_);
    barFade_ = {};
    // Comes before the loop, which reads the visibility set here.
    updateScrollBars();
    for (const auto& bar : {barX_, barY_}) {
        // A fade already running would otherwise pull the alpha back down to 0.
        engine().tweens().cancelAll(bar.get());
        bar->setAlpha(bar->isVisible() ? 1 : 0);
    }
}

void ScrollView::updateScrollBars() {
    const auto place = [&](RoundedRect& bar, const ScrollAxis& axis, bool enabled, bool vertical) {
        const bool shown = showScrollBar_ && enabled && axis.canScroll();
        bar.setVisible(shown);
        if (!shown) return;
        const double view = axis.viewSize();
        const double track = view - 4;
        // The bar takes the same share of the track as the view takes of the content: a view of
        // 200 with 800 of content gives 196 * 200 / 800 = 49. With 3000 it would be 13 and is
        // raised to 24.
        double length = std::max(MIN_BAR_LENGTH, track * view / std::max(axis.contentSize(), 1.0));
        // Past an end the bar shrinks, as it does on phones.
        const double over =
            axis.offset() > 0 ? axis.offset() : std::max(0.0, axis.minOffset() - axis.offset());
        length = std::max(SCROLL_BAR_WIDTH * 2, length - over);
        const double range = -axis.minOffset();
        const double fraction = range > 0 ? std::clamp(-axis.offset() / range, 0.0, 1.0) : 0;
        // Halfway, at -300 of -600, a bar of 49 starts at 2 + 147 * 0.5 = 75.5. Past an end the
        // fraction stays at 0 or 1, so the shrinking bar remains against that end.
        const double start = 2 + (track - length) * fraction;
        if (vertical) {
            bar.setSize(SCROLL_BAR_WIDTH, length);
            // The bar is anchored at the middle of its width, hence the half width; 2 units stay
            // free at the edge.
            bar.setPosition(width_ - SCROLL_BAR_WIDTH / 2 - 2, start);
        } else {
            bar.setSize(length, SCROLL_BAR_WIDTH);
            bar.setPosition(start, height_ - SCROLL_BAR_WIDTH / 2 - 2);
        }
    };
    place(*barY_, axisY_, verticalScroll_, true);
    place(*barX_, axisX_, horizontalScroll_, false);
}

}  // namespace platform
