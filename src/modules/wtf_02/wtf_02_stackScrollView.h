#pragma once

// The vertical stack scroll view: a scroll view that stacks objects from top to bottom.

#include <memory>
#include <optional>
#include <vector>

#include "modules/wtf_02/wtf_02_widget.h"
#include "platform/widgets/ScrollView.h"

namespace wtf_02 {

class StackScrollView : public WidgetObject<platform::ScrollView> {
public:
    StackScrollView(WidgetSpec spec, platform::ScrollViewOptions options)
        : WidgetObject(std::move(spec), std::move(options)) {}

    // Shows the object and inserts it. With y, places it there and leaves the next position alone;
    // otherwise places it at the next position and moves that down by its height plus spacing.
    void addElement(const std::shared_ptr<platform::DisplayObject>& object, double spacing = 0,
                    std::optional<double> y = {});
    // Sets the scroll height to the content height plus h and moves the next position down by h.
    void addSpacing(double h);
    double getNextPosition() const { return nextPosition_; }
    // Scrolls to the top at once; hides every added object and moves it to the top level of the
    // display (not deleted, so it may be added again); forgets them; next position 0.
    void clearAllElements();
    // clearAllElements, then removes the scroll view.
    void destroy();

    const std::vector<std::weak_ptr<platform::DisplayObject>>& elements() const { return elements_; }

private:
    std::vector<std::weak_ptr<platform::DisplayObject>> elements_;
    double nextPosition_ = 0;
};

// left, top (relative) default 0; width (relative) W; height (relative) REAL_HEIGHT; scrollWidth
// (relative) the width; showScrollbar false; horizontalScroll false; no background; scroll height 0
// to start (it follows what is added). Default id "verticalStackScrollView".
std::shared_ptr<StackScrollView> verticalStackScrollView(const WidgetSpec& spec,
                                                         const BuildContext& context = {});

}  // namespace wtf_02
