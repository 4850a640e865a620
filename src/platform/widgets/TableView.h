#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/widgets/ScrollView.h"
#include "platform/widgets/WidgetTheme.h"

namespace platform {

class TableView;

// How a touch on a row went. Every touch that stays on a row brings "press" (once the finger has
// rested PRESS_DELAY_MS, or when a quicker touch lifts) and then "release"; a short touch adds
// "tap" after the release. A sideways stroke gives "swipeLeft" or "swipeRight" instead of the
// release, and a touch that turns into a scroll ends with "cancelled" if its press was sent.
enum class RowTouchPhase { Press, Release, Tap, SwipeLeft, SwipeRight, Cancelled };
// "press", "release", "tap", "swipeLeft", "swipeRight", "cancelled".
std::string_view rowTouchPhaseName(RowTouchPhase phase);

struct TableRowOptions {
    double height = 40;
    bool isCategory = false;
    // None: the table's row (or category) colour.
    std::optional<Color> rowColor;
    // What the render callback draws the row from.
    std::any params;
};

// A row is drawn when it comes into view: row is an empty group of width by height (its top-left at
// (0, 0)) over the row's background; index counts from 1.
struct RowRenderEvent {
    TableView& table;
    Group& row;
    std::size_t index;
    double width;
    double height;
    bool isCategory;
    const std::any& params;

    template <class T>
    const T* paramsAs() const {
        return std::any_cast<T>(&params);
    }
};

struct RowTouchEvent {
    RowTouchPhase phase;
    TableView& table;
    std::size_t index;  // from 1
    const std::any& params;
    TouchEvent touch;

    std::string_view phaseName() const { return rowTouchPhaseName(phase); }
    template <class T>
    const T* paramsAs() const {
        return std::any_cast<T>(&params);
    }
};

struct TableViewOptions {
    std::string id;
    double left = 0;
    double top = 0;
    double width = 0;  // 0: the rest of the content area
    double height = 0;
    bool showScrollBar = true;
    Color scrollBarColor = theme::withAlpha(theme::CREAM, 0.6);
    bool bounce = true;
    bool locked = false;
    std::optional<Color> backgroundColor;
    Color rowColor = theme::CLEAR;
    Color rowOverColor = theme::withAlpha(theme::CREAM, 0.16);
    Color categoryColor = theme::darker(theme::TEAL, 0.3);
    // A hairline under every row; none draws none.
    std::optional<Color> lineColor;
    // The category of the rows at the top stays pinned there while they scroll under it (drawn
    // opaque, whatever the category colour).
    bool stickyCategories = true;
    std::function<void(const RowRenderEvent&)> onRowRender;
    std::function<void(const RowTouchEvent&)> onRowTouch;
};

// A scrolling list of rows of their own heights. Only rows in or near the view exist as display
// objects: they are drawn by the render callback when they come near and dropped when far away, so
// a long list costs little. Category rows head the rows after them and do not take touches.
class TableView : public ScrollView {
public:
    static constexpr double PRESS_DELAY_MS = 110;
    static constexpr double SWIPE_DISTANCE = 40;  // content units sideways
    static constexpr double TAP_FLASH_MS = 120;

    explicit TableView(TableViewOptions options);
    static std::shared_ptr<TableView> create(TableViewOptions options);

    // Appends a row; it is drawn at once when it is in view.
    void insertRow(TableRowOptions row);
    // Appends the rows in order with one layout pass at the end, so a long list costs no more than
    // its rows in view.
    void insertRows(std::vector<TableRowOptions> rows);
    void deleteAllRows();
    std::size_t rowCount() const { return rows_.size(); }
    // index from 1; null when out of range.
    const std::any* rowParams(std::size_t index) const;
    bool isCategory(std::size_t index) const;
    // The row's group while it is drawn, else null.
    std::shared_ptr<Group> rowGroup(std::size_t index) const;
    std::size_t renderedRowCount() const;
    // Draws the rows in view again from their parameters.
    void reloadData();
    // Brings the row to the top of the view.
    void scrollToIndex(std::size_t index, double timeMs = DEFAULT_SCROLL_MS);
    // The category pinned at the top (from 1), or 0.
    std::size_t stickyCategory() const { return stickyIndex_; }

protected:
    void ownTouchBegan(const TouchEvent& event) override;
    void ownTouchMoved(const TouchEvent& event) override;
    void ownTouchEnded(const TouchEvent& event) override;
    void ownTouchCancelled(const TouchEvent& event) override;
    void contentMoved() override;

private:
    struct Row {
        TableRowOptions options;
        double y = 0;
        std::shared_ptr<Group> view;
        std::shared_ptr<Rect> background;
    };
    struct RowTouch {
        std::size_t row = 0;  // from 0
        bool pressSent = false;
        bool done = false;  // swiped: nothing more for this touch
        double startTime = 0;
    };

    std::optional<std::size_t> rowAt(double contentY) const;
    std::size_t firstRowBelow(double contentY) const;
    void updateRows();
    void render(std::size_t i);
    void unrender(Row& row);
    void updateSticky();
    Color baseColor(const Row& row) const;
    void highlight(std::size_t i, bool on);
    // False when the callback changed the rows (the touch is then over).
    bool send(RowTouchPhase phase, std::size_t i, const TouchEvent& touch);
    void endRowTouch();

    TableViewOptions options_;
    std::vector<Row> rows_;
    std::vector<std::size_t> categories_;
    double total_ = 0;
    std::uint64_t generation_ = 0;
    std::shared_ptr<Group> sticky_;
    std::size_t stickyIndex_ = 0;
    std::optional<RowTouch> rowTouch_;
    TimerHandle pressTimer_;
    bool updating_ = false;
};

}  // namespace platform
