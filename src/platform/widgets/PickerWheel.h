#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Group.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/widgets/ScrollAxis.h"
#include "platform/widgets/WidgetSupport.h"

namespace platform {

enum class PickerAlign { Left, Center, Right };

// One column of labels. Rows count from 1; startIndex is the row chosen at first (clamped).
struct PickerColumn {
    std::vector<std::string> labels;
    int startIndex = 1;
    double width = 0;  // 0: an equal share of the width the sized columns leave
    PickerAlign align = PickerAlign::Center;
};

struct PickerWheelOptions {
    std::string id;
    double left = 0;
    double top = 0;
    double width = 320;
    std::string font;  // "" = the widgets' rounded font
    double fontSize = 20;
    std::vector<PickerColumn> columns;
    // None: transparent, for a wheel laid on a backing of its own.
    std::optional<Color> backgroundColor;
    // After a column comes to rest on a row by touch: the column and the row (both from 1).
    std::function<void(int column, int row)> onChange;
};

// The chosen row of a column (from 1; 0 for a column without labels) and its label.
struct PickerValue {
    int index = 0;
    std::string value;
};

struct PickerSelectOptions {
    bool animated = false;
};

// A drum of columns that the finger spins: each column follows a drag, keeps turning after a
// fling and always comes to rest with a row in the middle band. A tap above or below the band turns
// that row into it. The wheel is HEIGHT units high and placed by its top-left corner.
class PickerWheel : public Group {
public:
    static constexpr double HEIGHT = 222;
    static constexpr double ROW_HEIGHT = 32;

    explicit PickerWheel(PickerWheelOptions options);
    static std::shared_ptr<PickerWheel> create(PickerWheelOptions options);

    int columnCount() const { return static_cast<int>(columns_.size()); }
    // Every column's row under the band (the row a moving column is passing).
    std::vector<PickerValue> values() const;
    PickerValue value(int column) const;
    // Turns a column to a row (clamped); at once unless animated. Unknown columns are ignored.
    void selectRow(int column, int row, PickerSelectOptions options = {});
    bool isMoving() const;
    double wheelWidth() const { return width_; }

private:
    struct Column {
        PickerColumn spec;
        double x = 0;
        double width = 0;
        std::shared_ptr<Group> group;
        std::vector<std::shared_ptr<Text>> labels;
        ScrollAxis axis;
        int restingRow = 1;
    };

    bool onTouch(const TouchEvent& event);
    int columnAt(double stageX) const;
    int rowUnderBand(const Column& c) const;
    void layoutLabels(Column& c);
    void startMotion();
    bool step(double now);
    void keepTouchesFromScrollViews();

    double width_;
    PickerWheelOptions options_;
    std::vector<Column> columns_;
    std::shared_ptr<Rect> touchArea_;
    widgets_detail::FrameTicker ticker_;
    struct Drag {
        std::int64_t id = 0;
        int column = -1;
        double yStart = 0;
        bool moved = false;
    };
    std::optional<Drag> drag_;
    std::shared_ptr<char> lifeToken_ = std::make_shared<char>();
};

}  // namespace platform
