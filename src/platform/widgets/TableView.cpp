/*
 * Stacks rows down the scrolling content and builds display objects for those near the visible
 * part. Appending a row takes its y from the running total and sets the scroll height; position
 * changes arrive through contentMoved in updateRows, which draws, drops and then re-pins. The
 * touch overrides turn a touch into row events, with its state in rowTouch_ and a timer for the
 * delayed press. Rows are appended or all cleared together, so an index stays valid while
 * generation_ is unchanged, and code that runs after a callback or a delay compares it. Callers
 * count rows from 1, the code inside from 0.
 */
#include "platform/widgets/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace platform {

namespace {

// Rows are drawn up to half a view beyond the visible part and dropped once a view and a half away.
constexpr double DRAW_MARGIN = 0.5;
// The gap between the margins keeps a row near an edge from being built and dropped repeatedly
// during small scrolls. With a view 400 high and its top at 1000, rows reaching into 800 to 1600
// are drawn, and a drawn row goes once it lies wholly outside 400 to 2000.
constexpr double DROP_MARGIN = 1.5;

ScrollViewOptions scrollOptions(const TableViewOptions& o) {
    return {.id = o.id,
            .left = o.left,
            .top = o.top,
            .width = o.width,
            .height = o.height,
            .verticalScroll = true,
            .horizontalScroll = false,
            .locked = o.locked,
            .bounce = o.bounce,
            .showScrollBar = o.showScrollBar,
            .scrollBarColor = o.scrollBarColor,
            .backgroundColor = o.backgroundColor};
}

}  // namespace

std::string_view rowTouchPhaseName(RowTouchPhase phase) {
    switch (phase) {
        case RowTouchPhase::Press:
            return "press";
        case RowTouchPhase::Release:
            return "release";
        case RowTouchPhase::Tap:
            return "tap";
        case RowTouchPhase::SwipeLeft:
            return "swipeLeft";
        case RowTouchPhase::SwipeRight:
            return "swipeRight";
        case RowTouchPhase::Cancelled:
            return "cancelled";
    }
    return "";
}

TableView::TableView(TableViewOptions options)
    : ScrollView(scrollOptions(options)), options_(std::move(options)) {
    if (options_.stickyCategories) {
        sticky_ = std::make_shared<Group>();
        sticky_->setId("stickyCategory");
        sticky_->setVisible(false);
        insertOverlay(sticky_);
    }
}

std::shared_ptr<TableView> TableView::create(TableViewOptions options) {
    return std::make_shared<TableView>(std::move(options));
}

// Each row starts at the total so far: heights 40, 60 and 40 give y 0, 40 and 100 and a total of
// 140.
void TableView::insertRow(TableRowOptions row) {
    // A negative height would break the ascending order of row bottoms that the binary search in
    // firstRowBelow needs.
    row.height = std::max(0.0, row.height);
    Row& r = rows_.emplace_back();
    r.y = total_;
    total_ += row.height;
    if (row.isCategory) categories_.push_back(rows_.size() - 1);
    r.options = std::move(row);
    // The scroll size is the rows' total, drawn or not; setting it lays the new row out if in view.
    setScrollHeight(total_);
}

void TableView::insertRows(std::vector<TableRowOptions> rows) {
    rows_.reserve(rows_.size() + rows.size());
    for (TableRowOptions& row : rows) {
        row.height = std::max(0.0, row.height);
        Row& r = rows_.emplace_back();
        r.y = total_;
        total_ += row.height;
        if (row.isCategory) categories_.push_back(rows_.size() - 1);
        r.options = std::move(row);
    }
    setScrollHeight(total_);
}

void TableView::deleteAllRows() {
    // Raised first, so that a render pass, touch handler or timer already under way finds its
    // saved generation out of date and drops its old indexes.
    ++generation_;
    engine().timers().cancel(pressTimer_);
    rowTouch_.reset();
    for (Row& r : rows_) unrender(r);
    rows_.clear();
    categories_.clear();
    total_ = 0;
    if (sticky_) {
        sticky_->removeAll();
        sticky_->setVisible(false);
    }
    // Otherwise a new category at the same index would be taken as already drawn.
    stickyIndex_ = 0;
    setScrollHeight(0);
    jumpTo({0, 0});
}

const std::any* TableView::rowParams(std::size_t index) const {
    if (index < 1 || index > rows_.size()) return nullptr;
    return &rows_[index - 1].options.params;
}

bool TableView::isCategory(std::size_t index) const {
    return index >= 1 && index <= rows_.size() && rows_[index - 1].options.isCategory;
}

std::shared_ptr<Group> TableView::rowGroup(std::size_t index) const {
    if (index < 1 || index > rows_.size()) return nullptr;
    return rows_[index - 1].view;
}

std::size_t TableView::renderedRowCount() const {
    return static_cast<std::size_t>(
        std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.view; }));
}

void TableView::reloadData() {
    for (Row& r : rows_) unrender(r);
    stickyIndex_ = 0;
    updateRows();
}

void TableView::scrollToIndex(std::size_t index, double timeMs) {
    if (index < 1 || index > rows_.size()) return;
    scrollToPosition({.y = -rows_[index - 1].y, .time = timeMs});
}

// With three rows of 40, contentY 40 gives index 1, since a bottom edge belongs to the next row; a
// value past the last row gives rows_.size(). Rows of height 0 are passed over in the same way.
std::size_t TableView::firstRowBelow(double contentY) const {
    // The first row whose bottom edge lies below contentY.
    auto it = std::upper_bound(rows_.begin(), rows_.end(), contentY,
                               [](double y, const Row& r) { return y < r.y + r.options.height; });
    return static_cast<std::size_t>(it - rows_.begin());
}

std::optional<std::size_t> TableView::rowAt(double contentY) const {
    if (contentY < 0) return std::nullopt;
    const std::size_t i = firstRowBelow(contentY);
    if (i >= rows_.size() || contentY < rows_[i].y) return std::nullopt;
    return i;
}

void TableView::contentMoved() {
    updateRows();
}

void TableView::updateRows() {
    // A render callback may insert rows, which can lead back here. The nested call returns, and
    // the loop below still reaches the new rows because it reads rows_.size() at each step.
    if (updating_) return;
    updating_ = true;
    const double top = -contentPosition().y;
    const double view = viewHeight();
    const double drawFrom = top - view * DRAW_MARGIN, drawTo = top + view * (1 + DRAW_MARGIN);
    const double dropFrom = top - view * DROP_MARGIN, dropTo = top + view * (1 + DROP_MARGIN);
    const std::uint64_t generation = generation_;
    for (std::size_t i = firstRowBelow(drawFrom); i < rows_.size() && rows_[i].y <= drawTo; ++i) {
        if (!rows_[i].view) render(i);
        // A render callback that cleared the table ends this pass.
        if (generation != generation_) break;
    }
    if (generation == generation_) {
        for (Row& r : rows_) {
            if (r.view && (r.y + r.options.height < dropFrom || r.y > dropTo)) unrender(r);
        }
        updateSticky();
    }
    updating_ = false;
}

Color TableView::baseColor(const Row& row) const {
    if (row.options.rowColor) return *row.options.rowColor;
    return row.options.isCategory ? options_.categoryColor : options_.rowColor;
}

// Stacks background, canvas and line in that order, so the line stays visible over what the
// callback draws.
void TableView::render(std::size_t i) {
    Row& r = rows_[i];
    const double w = viewWidth();
    auto view = std::make_shared<Group>();
    view->setPosition(0, r.y);
    r.background = view->make<Rect>(w, r.options.height);
    r.background->setAnchor(0, 0);
    r.background->setFillColor(baseColor(r));
    auto canvas = view->make<Group>();
    if (options_.lineColor && !r.options.isCategory) {
        auto line = view->make<Rect>(w, 1);
        line->setAnchor(0, 1);
        line->setPosition(0, r.options.height);
        line->setFillColor(*options_.lineColor);
    }
    // Stored before the callback runs, so that rowGroup works inside it and a clear made there
    // also removes this view.
    r.view = view;
    content().insert(view);
    if (options_.onRowRender) {
        // The callback may insert rows (the vector may grow), so it works on copies it can keep.
        const std::any params = r.options.params;
        const double height = r.options.height;
        const bool category = r.options.isCategory;
        options_.onRowRender(RowRenderEvent{*this, *canvas, i + 1, w, height, category, params});
    }
}

void TableView::unrender(Row& row) {
    if (!row.view) return;
    row.view->removeSelf();
    row.view.reset();
    row.background.reset();
}

// The pinned category is a second drawing, separate from its row in the content, so the render
// callback can run twice for one index with different groups. The search works because categories_
// holds row indexes in ascending order.
void TableView::updateSticky() {
    if (!sticky_) return;
    const double top = -contentPosition().y;
    // The last category that starts above the top of the view.
    auto it = std::upper_bound(categories_.begin(), categories_.end(), top,
                               [&](double y, std::size_t i) { return y < rows_[i].y; });
    if (it == categories_.begin() || top <= 0) {
        sticky_->setVisible(false);
        return;
    }
    const std::size_t i = *(it - 1);
    const Row& r = rows_[i];
    // The search also admits r.y == top. The category's own row then sits exactly where the copy
    // would go, so the copy stays hidden.
    if (r.y >= top) {
        sticky_->setVisible(false);
        return;
    }
    // stickyIndex_ keeps its value while the group is hidden, so coming back to the same category
    // reuses the drawing.
    if (stickyIndex_ != i + 1) {
        stickyIndex_ = i + 1;
        sticky_->removeAll();
        const double w = viewWidth();
        auto back = sticky_->make<Rect>(w, r.options.height);
        back->setAnchor(0, 0);
        Color c = baseColor(r);
        c.a = 1;
        back->setFillColor(c);
        auto canvas = sticky_->make<Group>();
        if (options_.onRowRender) {
            const std::any params = r.options.params;
            options_.onRowRender(RowRenderEvent{*this, *canvas, i + 1, w, r.options.height, true, params});
        }
    }
    // The next category pushes the pinned one up and out.
    double y = 0;
    // With top at 480, a pinned height of 40 and the next category at 500, y is 500 - 480 - 40 =
    // -20, so the copy ends just where the next category begins.
    if (it != categories_.end()) y = std::min(0.0, rows_[*it].y - top - r.options.height);
    sticky_->setY(y);
    sticky_->setVisible(true);
}

void TableView::highlight(std::size_t i, bool on) {
    if (i >= rows_.size() || !rows_[i].background) return;
    rows_[i].background->setFillColor(on ? options_.rowOverColor : baseColor(rows_[i]));
}

// The parameters are copied because the listener may clear the table. Only deleteAllRows changes
// generation_, so appending rows from the listener still gives true; after false the caller must
// not use its row index again.
bool TableView::send(RowTouchPhase phase, std::size_t i, const TouchEvent& touch) {
    if (!options_.onRowTouch) return true;
    const std::uint64_t generation = generation_;
    const std::any params = rows_[i].options.params;
    options_.onRowTouch(RowTouchEvent{phase, *this, i + 1, params, touch});
    return generation == generation_;
}

void TableView::ownTouchBegan(const TouchEvent& event) {
    endRowTouch();
    // The pinned category covers the rows under it.
    if (sticky_ && sticky_->isVisible() && stickyIndex_ > 0) {
        // The copy's offset is taken off first: pushed up to -20 with a height of 40, it covers 0
        // to 20 of the view, and a touch at 25 goes to the row there.
        const double y = contentToLocal({event.x, event.y}).y - sticky_->y();
        if (y >= 0 && y <= rows_[stickyIndex_ - 1].options.height) return;
    }
    const auto i = rowAt(toContent({event.x, event.y}).y);
    if (!i || rows_[*i].options.isCategory) return;
    rowTouch_ = RowTouch{*i, false, false, event.time};
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    const std::uint64_t generation = generation_;
    pressTimer_ = engine().timers().after(
        PRESS_DELAY_MS,
        [weak, generation, event] {
            auto self = weak.lock();
            if (!self) return;
            auto& table = static_cast<TableView&>(*self);
            if (table.generation_ != generation || !table.rowTouch_ || table.rowTouch_->pressSent ||
                table.rowTouch_->done) {
                return;
            }
            // Set before the listener runs, because the lift and the cancel read it to decide
            // whether a press is still owed or a cancelled is due.
            table.rowTouch_->pressSent = true;
            table.highlight(table.rowTouch_->row, true);
            table.send(RowTouchPhase::Press, table.rowTouch_->row, event);
        },
        weak);
}

void TableView::ownTouchMoved(const TouchEvent& event) {
    if (!rowTouch_ || rowTouch_->done) return;
    const double dx = event.x - event.xStart;
    const double dy = event.y - event.yStart;
    // With dx -50 and dy 20 this is a left swipe, as 50 exceeds both 40 and 2 * 20. With dy 30 it
    // is not, as 60 exceeds 50.
    if (std::abs(dx) > SWIPE_DISTANCE && std::abs(dx) > 2 * std::abs(dy)) {
        // The entry stays until the touch is over but blocks further events, so no release or tap
        // follows. A fast swipe can come without any press, since the timer is cancelled here.
        rowTouch_->done = true;
        engine().timers().cancel(pressTimer_);
        highlight(rowTouch_->row, false);
        send(dx < 0 ? RowTouchPhase::SwipeLeft : RowTouchPhase::SwipeRight, rowTouch_->row, event);
    }
}

void TableView::ownTouchEnded(const TouchEvent& event) {
    engine().timers().cancel(pressTimer_);
    if (!rowTouch_ || rowTouch_->done) {
        endRowTouch();
        return;
    }
    // A copy, because a listener called below may clear the table and empty rowTouch_.
    const RowTouch t = *rowTouch_;
    const auto under = rowAt(toContent({event.x, event.y}).y);
    if (!under || *under != t.row) {
        // Lifted over another row: the touch does not count.
        if (t.pressSent) send(RowTouchPhase::Cancelled, t.row, event);
        endRowTouch();
        return;
    }
    rowTouch_->done = true;
    highlight(t.row, true);
    // A touch lifted after 80 ms beats the 110 ms timer, so its press is sent now to keep the
    // order press, release, tap. The sequence stops at the first send that reports a cleared
    // table.
    if (!t.pressSent && !send(RowTouchPhase::Press, t.row, event)) return;
    if (!send(RowTouchPhase::Release, t.row, event)) return;
    const bool quick = event.time - t.startTime <= Stage::TAP_MAX_MS;
    if (quick && !send(RowTouchPhase::Tap, t.row, event)) return;
    rowTouch_.reset();
    // Leave the highlight on a moment, so that a quick tap is seen.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    const std::uint64_t generation = generation_;
    const std::size_t row = t.row;
    engine().timers().after(
        TAP_FLASH_MS,
        [weak, generation, row] {
            auto self = weak.lock();
            if (!self) return;
            auto& table = static_cast<TableView&>(*self);
            // A new touch on the same row controls the highlight itself, so this timer then leaves
            // it alone.
            if (table.generation_ == generation && !(table.rowTouch_ && table.rowTouch_->row == row)) {
                table.highlight(row, false);
            }
        },
        weak);
}

void TableView::ownTouchCancelled(const TouchEvent& event) {
    engine().timers().cancel(pressTimer_);
    if (rowTouch_ && !rowTouch_->done && rowTouch_->pressSent) {
        const std::size_t row = rowTouch_->row;
        highlight(row, false);
        // Emptied before the listener is called, so that it finds no row touch in progress.
        rowTouch_.reset();
        send(RowTouchPhase::Cancelled, row, event);
        return;
    }
    endRowTouch();
}

void TableView::endRowTouch() {
    if (rowTouch_) highlight(rowTouch_->row, false);
    rowTouch_.reset();
}

}  // namespace platform
