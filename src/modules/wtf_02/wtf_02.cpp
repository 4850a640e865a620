/*
 * Turns lists of widget specs into display objects and finds the made objects again by id. A
 * spec's type string picks a builder from a static table, the builder makes the object, and the
 * list loop puts it into the caller's group. Specs are handled in list order, so later ones are
 * drawn over earlier ones. A spec that yields null is passed over and the loop goes on.
 */
#include "modules/wtf_02/wtf_02.h"

#include <functional>
#include <string>

#include "data/settings.h"
#include "platform/Log.h"
#include "platform/widgets/ScrollView.h"

namespace wtf_02 {

namespace {

using Kind = std::function<std::shared_ptr<platform::DisplayObject>(const WidgetSpec&, const BuildContext&)>;

template <class F>
Kind kind(F make) {
    return [make](const WidgetSpec& spec,
                  const BuildContext& context) -> std::shared_ptr<platform::DisplayObject> {
        return make(spec, context);
    };
}

const Kind* findKind(std::string_view type) {
    // Built on the first call and kept for the rest of the run, so the pointer handed out below
    // stays valid. Names must match exactly, case included.
    static const std::pair<std::string_view, Kind> KINDS[] = {
        {"imageButton", kind(imageButton)},
        {"image", kind(image)},
        {"text", kind(text)},
        {"rect", kind(rect)},
        {"group", kind(group)},
        {"richText", kind(richText)},
        {"textButton", kind(textButton)},
        {"pickerWheel", kind(pickerWheel)},
        {"verticalStackScrollView", kind(verticalStackScrollView)},
        {"popupSlider", kind([](const WidgetSpec& spec, const BuildContext&) { return popupSlider(spec); })},
    };
    for (const auto& [name, make] : KINDS) {
        if (name == type) return &make;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<platform::DisplayObject> makeWidget(const WidgetSpec& spec, const BuildContext& context) {
    const Kind* make = findKind(spec.type);
    if (make == nullptr) {
        platform::log("ERROR - widget " + spec.id + " has an unknown type \"" + spec.type + "\"");
        return nullptr;
    }
    return (*make)(spec, context);
}

void addWidgetList(platform::Group& group, std::vector<WidgetSpec>& list, const TouchCallback& callback,
                   const ListOptions& options) {
    const BuildContext context{callback, options.parentView, options.headerOffset};
    for (WidgetSpec& spec : list) {
        // RX and RY are resolved on a copy, so the caller's spec keeps its own x and y and can be
        // built again from the same values.
        WidgetSpec placed = spec;
        if (placed.RX) placed.x = layout::W * *placed.RX + placed.OX.value_or(0);
        if (placed.RY) placed.y = layout::H * *placed.RY + placed.OY.value_or(0);
        auto object = makeWidget(placed, context);
        if (!object) continue;
        // Goes on the caller's spec, because placed is gone after this pass.
        if (options.keepReferences) spec.widgetReference = object;
        insertInto(group, object);
    }
}

void addWidgetList(platform::Group& group, std::vector<WidgetSpec>&& list, const TouchCallback& callback,
                   const ListOptions& options) {
    // A named rvalue reference is an lvalue, so this reaches the other overload and does not call
    // itself.
    addWidgetList(group, list, callback, options);
}

std::shared_ptr<platform::DisplayObject> findWidgetById(const platform::Group& groupIn, std::string_view id) {
    // The widgets of a scroll view live in its content group.
    const auto* scrollView = dynamic_cast<const platform::ScrollView*>(&groupIn);
    const platform::Group& group = scrollView != nullptr ? scrollView->content() : groupIn;
    for (const auto& child : group.children()) {
        // Specs without an id share their kind's default, so of two unnamed rects just the first
        // can be found.
        if (child->id() == id) return child;
    }
    platform::log("ERROR - widget " + std::string(id) + " not found in group");
    return nullptr;
}

}  // namespace wtf_02
