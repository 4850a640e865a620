#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Group.h"

namespace platform {

// A gallery of the widget library for looking at and trying with the mouse. Each page fills the
// content area; the dialogs page also brings up an alert and the busy page the activity indicator.
enum class WidgetDemoPage { Controls, Lists, Picker, Dialogs, Busy };
std::string_view widgetDemoPageName(WidgetDemoPage page);

// Receives a line for every use of a widget on the page ("release play", "row 3 tap" ...).
using WidgetDemoReport = std::function<void(const std::string& line)>;

// Builds the page into a new group (the caller inserts it; on the stage root it fills the screen).
std::shared_ptr<Group> buildWidgetDemo(WidgetDemoPage page, WidgetDemoReport report = {});

}  // namespace platform
