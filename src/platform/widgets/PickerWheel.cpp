/*
 * Builds a drum picker from clipped columns of text and turns each column with its own ScrollAxis.
 * The axis offset is the one source of truth: the row under the band is worked out from it, and
 * layoutLabels has to run after an offset changes, because the axis knows nothing of the labels.
 * Touches reach one area on top of the wheel, which drags the column under the finger. Releases
 * and animated selections then hand over to a frame ticker, whose step moves the axes, redraws the
 * columns and reports a newly settled row.
 */
#include "platform/widgets/PickerWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/WidgetTheme.h"

namespace platform {

namespace {

constexpr double CENTER_Y = PickerWheel::HEIGHT / 2;
// The drum's radius: rows bend away from the band and vanish where the drum turns edge-on.
constexpr double DRUM_RADIUS = PickerWheel::HEIGHT / 2;
// Just short of a quarter turn (about 1.571), where a label's height would shrink to nothing. A
// row 5 away from the band sits at 160 / 111 = 1.44 and still shows; one 6 away, at 1.73, is
// hidden.
constexpr double MAX_ANGLE = 1.45;  // radians
constexpr double LABEL_MARGIN = 12;
constexpr double TAP_TURN_MS = 250;
// With FADE_STEP_HEIGHT this covers 7 * 8 = 56 units at the top and as much at the bottom.
constexpr int FADE_STEPS = 7;
constexpr double FADE_STEP_HEIGHT = 8;

}  // namespace

// The width is read here, before the body moves options away. Layout must use width_, since
// options_.width keeps the raw value even when it is 0 or less.
PickerWheel::PickerWheel(PickerWheelOptions options) : width_(options.width > 0 ? options.width : 320) {
    options_ = std::move(options);
    setId(options_.id);
    setPosition(options_.left, options_.top);
    setClip(Bounds{0, 0, width_, HEIGHT});
    const std::string font = options_.font.empty() ? theme::FONT_ROUNDED : options_.font;

    // Without a background colour no backing is drawn, yet the fade strips below still need a
    // colour and take CREAM_LIGHT.
    const Color base = options_.backgroundColor.value_or(theme::CREAM_LIGHT);
    if (options_.backgroundColor) {
        auto back = Group::make<Rect>(width_, HEIGHT);
        back->setAnchor(0, 0);
        back->setFillColor(base);
    }
    // The band that marks the chosen rows.
    auto band = Group::make<RoundedRect>(width_ - 16, ROW_HEIGHT + 2, 9);
    band->setPosition(width_ / 2, CENTER_Y);
    band->setFillColor(theme::withAlpha(theme::SKY, 0.14));
    band->setStrokeColor(theme::withAlpha(theme::SKY, 0.45));
    band->setStrokeWidth(1);

    // Columns: sized ones first, the rest share what is left.
    double sized = 0;
    int unsized = 0;
    for (const auto& spec : options_.columns) {
        if (spec.width > 0) {
            sized += spec.width;
        } else {
            ++unsized;
        }
    }
    // In a wheel 320 wide with one column sized 100, two unsized columns get 110 each. When the
    // sized ones already use up the width the share is 0, not negative.
    const double share = unsized > 0 ? std::max(0.0, width_ - sized) / unsized : 0;
    double x = 0;
    columns_.reserve(options_.columns.size());
    for (const auto& spec : options_.columns) {
        Column& c = columns_.emplace_back();
        c.spec = spec;
        c.x = x;
        c.width = spec.width > 0 ? spec.width : share;
        x += c.width;
        c.group = Group::make<Group>();
        c.group->setPosition(c.x, 0);
        c.group->setClip(Bounds{0, 0, c.width, HEIGHT});
        for (const auto& label : spec.labels) {
            // A label wider than its column is cut with an ellipsis, so that it neither runs under
            // the next column nor loses its start to the column's clip.
            const double room =
                std::max(1.0, spec.align == PickerAlign::Center ? c.width : c.width - LABEL_MARGIN);
            auto text = c.group->make<Text>(cutTextToLines(label, font, options_.fontSize, room, 1), font,
                                            options_.fontSize);
            text->setFillColor(theme::INK);
            switch (spec.align) {
                case PickerAlign::Left:
                    text->setAnchor(0, 0.5);
                    text->setX(LABEL_MARGIN);
                    break;
                case PickerAlign::Center:
                    text->setAnchor(0.5, 0.5);
                    text->setX(c.width / 2);
                    break;
                case PickerAlign::Right:
                    text->setAnchor(1, 0.5);
                    text->setX(c.width - LABEL_MARGIN);
                    break;
            }
            c.labels.push_back(text);
        }
        const double rows = static_cast<double>(spec.labels.size());
        // The axis sees a view one row high, not HEIGHT, so that the last row can travel up to the
        // band: 5 rows make 160 units of content, and row 5 rests at offset -128.
        c.axis.setExtent(ROW_HEIGHT, rows * ROW_HEIGHT);
        c.axis.setSnap(ROW_HEIGHT);
        // The upper bound is kept at 1 or more because std::clamp needs its bounds in order, which
        // a column without labels would break.
        const int start = std::clamp(spec.startIndex, 1, std::max(1, static_cast<int>(spec.labels.size())));
        c.axis.setOffset(-(start - 1) * ROW_HEIGHT);
        c.restingRow = start;
        layoutLabels(c);
    }

    // Rows fade into the wheel's colour towards its top and bottom edges.
    for (int i = 0; i < FADE_STEPS; ++i) {
        // The strips weaken inwards: 0.72 for the outermost pair at y 0 and 214, about 0.10 for
        // the innermost at y 48 and 166.
        const double alpha = 0.72 * (1 - static_cast<double>(i) / FADE_STEPS);
        for (const double y : {i * FADE_STEP_HEIGHT, HEIGHT - (i + 1) * FADE_STEP_HEIGHT}) {
            auto strip = Group::make<Rect>(width_, FADE_STEP_HEIGHT);
            strip->setAnchor(0, 0);
            strip->setPosition(0, y);
            strip->setFillColor(theme::withAlpha(base, alpha));
        }
    }

    touchArea_ = Group::insert(widgets_detail::makeHitArea(0, 0, width_, HEIGHT));
    std::weak_ptr<char> alive = lifeToken_;
    // The token is tested first, so a listener that outlives the wheel returns false without using
    // this.
    touchArea_->setTouchListener(
        [this, alive](const TouchEvent& e) { return !alive.expired() && onTouch(e); });
}

std::shared_ptr<PickerWheel> PickerWheel::create(PickerWheelOptions options) {
    return std::make_shared<PickerWheel>(std::move(options));
}

// Rounds to the nearest row, so at offset -70 the result is lround(2.19) + 1 = 3. A drag can pull
// the offset past either end, hence the clamp: +20 would give row 0 and becomes 1. A result of 0
// therefore means only that the column has no labels.
int PickerWheel::rowUnderBand(const Column& c) const {
    if (c.labels.empty()) return 0;
    const int row = static_cast<int>(std::lround(-c.axis.offset() / ROW_HEIGHT)) + 1;
    return std::clamp(row, 1, static_cast<int>(c.labels.size()));
}

std::vector<PickerValue> PickerWheel::values() const {
    std::vector<PickerValue> out;
    out.reserve(columns_.size());
    for (int i = 1; i <= columnCount(); ++i) out.push_back(value(i));
    return out;
}

PickerValue PickerWheel::value(int column) const {
    if (column < 1 || column > columnCount()) return {};
    const Column& c = columns_[static_cast<std::size_t>(column - 1)];
    const int row = rowUnderBand(c);
    if (row == 0) return {};
    return {row, c.spec.labels[static_cast<std::size_t>(row - 1)]};
}

void PickerWheel::selectRow(int column, int row, PickerSelectOptions options) {
    if (column < 1 || column > columnCount()) return;
    Column& c = columns_[static_cast<std::size_t>(column - 1)];
    if (c.labels.empty()) return;
    row = std::clamp(row, 1, static_cast<int>(c.labels.size()));
    const double target = -(row - 1) * ROW_HEIGHT;
    if (!options.animated) {
        c.axis.setOffset(target);
        c.restingRow = row;
        layoutLabels(c);
        return;
    }
    // Recording the row before the turn makes step find nothing new when the column lands, so a
    // selection made by code does not call onChange.
    c.restingRow = row;
    c.axis.animateTo(target, TAP_TURN_MS, engine().now());
    startMotion();
}

bool PickerWheel::isMoving() const {
    return std::any_of(columns_.begin(), columns_.end(),
                       [](const Column& c) { return c.axis.isMoving() || c.axis.isDragging(); });
}

void PickerWheel::layoutLabels(Column& c) {
    for (std::size_t i = 0; i < c.labels.size(); ++i) {
        Text& label = *c.labels[i];
        const double along = static_cast<double>(i) * ROW_HEIGHT + c.axis.offset();
        const double angle = along / DRUM_RADIUS;
        if (std::abs(angle) > MAX_ANGLE) {
            label.setVisible(false);
            continue;
        }
        label.setVisible(true);
        label.setY(CENTER_Y + DRUM_RADIUS * std::sin(angle));
        const double facing = std::cos(angle);
        label.setScale(1, facing);
        label.setAlpha(0.25 + 0.75 * facing * facing * facing);
    }
}

// Returns an index from 0, unlike the public methods, which count columns from 1. A point outside
// all columns goes to the last one; -1 means the wheel has none.
int PickerWheel::columnAt(double stageX) const {
    const double x = contentToLocal({stageX, 0}).x;
    for (int i = 0; i < columnCount(); ++i) {
        const Column& c = columns_[static_cast<std::size_t>(i)];
        if (x >= c.x && x < c.x + c.width) return i;
    }
    return columns_.empty() ? -1 : columnCount() - 1;
}

// Runs as each drag begins, not at construction, because the wheel has no parent until it is
// inserted and may be moved later. It marks touchArea_, the object that handles the touch.
void PickerWheel::keepTouchesFromScrollViews() {
    // Inside a scroll view, a spin must not turn into a scroll of the view.
    for (Group* g = parent(); g; g = g->parent()) {
        if (auto* view = dynamic_cast<ScrollView*>(g)) {
            view->setKeepsTouch(std::static_pointer_cast<DisplayObject>(touchArea_), true);
        }
    }
}

bool PickerWheel::onTouch(const TouchEvent& event) {
    // Holds the wheel for the length of the handler. Locking the weak pointer gives null, where
    // shared_from_this would throw, if no shared_ptr owns the wheel.
    auto keep = weak_from_this().lock();
    if (!keep) return false;
    const double now = engine().now();
    switch (event.phase) {
        case TouchPhase::Began: {
            // One finger at a time: a second touch is refused until the first has ended or been
            // cancelled.
            if (drag_) return false;
            const int column = columnAt(event.x);
            if (column < 0) return false;
            keepTouchesFromScrollViews();
            engine().stage().setFocus(touchArea_, event.id);
            Column& c = columns_[static_cast<std::size_t>(column)];
            // Read before stop changes the axis, then stored as the drag's moved flag: a finger
            // that lands on a turning column only catches it, and lifting it does not count as a
            // tap.
            const bool wasMoving = c.axis.isMoving();
            c.axis.stop(now);
            c.axis.beginDrag(event.y, now);
            drag_ = Drag{event.id, column, event.y, wasMoving};
            return true;
        }
        case TouchPhase::Moved: {
            if (!drag_ || drag_->id != event.id) return false;
            Column& c = columns_[static_cast<std::size_t>(drag_->column)];
            // Once set, the flag stays, so a finger that wanders off and returns to its start is
            // still a drag.
            if (std::abs(event.y - drag_->yStart) > Stage::TAP_SLOP) drag_->moved = true;
            c.axis.dragTo(event.y, now);
            layoutLabels(c);
            return true;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!drag_ || drag_->id != event.id) return false;
            // Copied because the reset that frees the wheel for the next touch also destroys the
            // stored drag.
            const Drag d = *drag_;
            drag_.reset();
            Column& c = columns_[static_cast<std::size_t>(d.column)];
            c.axis.endDrag(now);
            if (!d.moved && event.phase == TouchPhase::Ended && !c.labels.empty()) {
                // A tap on a row above or below the band turns that row into it.
                const double local = contentToLocal({event.x, event.y}).y;
                // Counts whole rows from the centre line: a tap at y 150 gives lround(39 / 32) =
                // 1, so with row 3 under the band row 4 is chosen. The animation replaces whatever
                // endDrag began, and restingRow is left alone so that step reports the change.
                const int steps = static_cast<int>(std::lround((local - CENTER_Y) / ROW_HEIGHT));
                const int row = std::clamp(rowUnderBand(c) + steps, 1, static_cast<int>(c.labels.size()));
                c.axis.animateTo(-(row - 1) * ROW_HEIGHT, TAP_TURN_MS, now);
            }
            startMotion();
            return true;
        }
    }
    return false;
}

// shared_from_this needs a shared_ptr owner, so this cannot be called from the constructor.
void PickerWheel::startMotion() {
    ticker_.start(shared_from_this(), [this](double now) { return step(now); });
}

// Advances the columns that turn by themselves, skipping idle and dragged ones; true while at
// least one has further to go. Each column reports as it settles, without waiting for the others.
bool PickerWheel::step(double now) {
    bool moving = false;
    for (int i = 0; i < columnCount(); ++i) {
        Column& c = columns_[static_cast<std::size_t>(i)];
        if (!c.axis.isMoving()) continue;
        c.axis.step(now);
        layoutLabels(c);
        if (c.axis.isMoving()) {
            moving = true;
            continue;
        }
        const int row = rowUnderBand(c);
        // Coming back to the row it last rested on is no change. The new row is stored before the
        // callback, so a handler that calls selectRow has its own row kept.
        if (row != c.restingRow) {
            c.restingRow = row;
            if (options_.onChange) options_.onChange(i + 1, row);
        }
    }
    return moving;
}

}  // namespace platform
