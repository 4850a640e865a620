/*
 * Stacks objects by tracking the y where the next one goes, and remembers them through weak
 * pointers so that they can be taken out again together. addElement and addSpacing move that
 * position down, and clearAllElements resets it to 0.
 */
#include "modules/wtf_02/wtf_02_stackScrollView.h"

#include <cmath>

#include "data/settings.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "platform/Engine.h"

namespace wtf_02 {

void StackScrollView::addElement(const std::shared_ptr<platform::DisplayObject>& object, double spacing,
                                 std::optional<double> y) {
    object->setVisible(true);
    if (y) {
        object->setY(*y);
        insert(object);
    } else {
        object->setY(nextPosition_);
        insert(object);
        // The scale's sign is dropped so that a flipped object still moves the position down:
        // height 100, yScale -0.5 and spacing 10 add 60.
        nextPosition_ += object->height() * std::abs(object->yScale()) + spacing;
    }
    // Objects placed at an explicit y are recorded too, so clearAllElements also takes them out.
    elements_.push_back(object);
}

void StackScrollView::addSpacing(double h) {
    setScrollHeight(contentHeight() + h);
    nextPosition_ += h;
}

void StackScrollView::clearAllElements() {
    scrollToPosition({.x = 0.0, .y = 0.0, .time = 0});
    platform::Group& top = platform::engine().stage().root();
    for (const auto& weak : elements_) {
        // Objects that have been deleted since they were added are skipped.
        if (auto object = weak.lock()) {
            object->setVisible(false);
            top.insert(object);
        }
    }
    elements_.clear();
    nextPosition_ = 0;
    contentChanged();
}

void StackScrollView::destroy() {
    // The elements leave first, so they are not inside the view when it is removed.
    clearAllElements();
    removeSelf();
}

std::shared_ptr<StackScrollView> verticalStackScrollView(const WidgetSpec& specIn, const BuildContext&) {
    const WidgetSpec spec = withDefaultId(specIn, "verticalStackScrollView");
    platform::ScrollViewOptions options;
    options.id = spec.id;
    options.left = relativeXOr(spec.left, 0);
    options.top = relativeYOr(spec.top, 0);
    options.width = relativeXOr(spec.width, layout::W);
    options.height = relativeYOr(spec.height, layout::REAL_HEIGHT);
    // Must follow the width, whose resolved value is the default here and is not put through the
    // relative rule again.
    options.scrollWidth = relativeXOr(spec.scrollWidth, options.width);
    options.horizontalScroll = spec.horizontalScroll.value_or(false);
    options.showScrollBar = spec.showScrollbar.value_or(false);
    auto view = std::make_shared<StackScrollView>(spec, std::move(options));
    finishWidget(view, spec);
    return view;
}

}  // namespace wtf_02
