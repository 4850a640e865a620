#pragma once

// The widget toolkit: screens declare their display objects as ordered lists of widget specs and hand
// each list to addWidgetList, which makes one object per widget spec (by its kind), inserts it into the
// screen's group and wires image buttons' touches to the list's callback. findWidgetById finds them
// again.
//
// A spec whose kind does not exist, or that needs an asset missing from data::ASSETS, is logged with
// its id and makes nothing; the rest of the list is still built.

#include <memory>
#include <string_view>
#include <vector>

#include "modules/wtf_02/wtf_02_basic.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_log.h"
#include "modules/wtf_02/wtf_02_popupSlider.h"
#include "modules/wtf_02/wtf_02_richText.h"
#include "modules/wtf_02/wtf_02_spec.h"
#include "modules/wtf_02/wtf_02_stackScrollView.h"
#include "modules/wtf_02/wtf_02_widget.h"
#include "modules/wtf_02/wtf_02_widgets.h"

namespace wtf_02 {

struct ListOptions {
    std::shared_ptr<platform::ScrollView> parentView;  // the scroll view the widgets live in
    double headerOffset = 0;                           // that scroll view's top edge on the screen
    bool keepReferences = false;                       // store each object in its spec's widgetReference
};

// Makes the object of the widget spec's kind, or null (logged) for an unknown kind or a missing asset.
std::shared_ptr<platform::DisplayObject> makeWidget(const WidgetSpec& spec, const BuildContext& context);

// For each spec in order: applies RX/RY (x = W * RX + OX, y = H * RY + OY), makes the object with the
// callback, the parent view and the header offset, keeps a reference on the widget spec when asked, and
// inserts the object on top of group.
void addWidgetList(platform::Group& group, std::vector<WidgetSpec>& list, const TouchCallback& callback = {},
                   const ListOptions& options = {});
void addWidgetList(platform::Group& group, std::vector<WidgetSpec>&& list, const TouchCallback& callback = {},
                   const ListOptions& options = {});

// The first direct child of group, in drawing order, whose id is id. When none matches, logs
// "ERROR - widget <id> not found in group" and returns null. Deeper objects are not searched; for a
// scroll view, its content's children are searched.
std::shared_ptr<platform::DisplayObject> findWidgetById(const platform::Group& group, std::string_view id);

template <class T>
std::shared_ptr<T> findWidgetById(const platform::Group& group, std::string_view id) {
    return std::dynamic_pointer_cast<T>(findWidgetById(group, id));
}

}  // namespace wtf_02
