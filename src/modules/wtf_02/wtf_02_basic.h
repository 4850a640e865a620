#pragma once

// The simple kinds of the widget toolkit. Each takes its spec and the build context and returns the
// object it made, or null (logged with the widget's id) when an asset it needs is missing. Objects
// are inserted into the widget spec's parent when one is given.

#include <memory>

#include "modules/wtf_02/wtf_02_widget.h"

namespace wtf_02 {

// The platform's normal text face: data::FONT "normal", else the system font.
std::string normalFont();

// asset (spec, then style); x, y default CX, CY and are not relative; anchors 0.5; xScale 1, yScale
// the resolved xScale, both times the asset's scale; w and h (h defaults to w) replace the scales;
// xOffset, yOffset added to the position; tint, alpha, touchHandler. Default id "rect".
std::shared_ptr<ImageWidget> image(const WidgetSpec& spec, const BuildContext& context = {});

// x, y (relative) default CX, CY; label "text"; font (a FONT role) the normal font; size 16; fill
// white; anchors 0.5; labelXOffset, labelYOffset (relative) added to the position; w, h (relative)
// the text box, 0 for as wide or high as the text. Default id "text".
std::shared_ptr<TextWidget> text(const WidgetSpec& spec, const BuildContext& context = {});

// x, y (relative) default CX, CY; w (relative) W; h (relative) REAL_HEIGHT; anchors 0.5; fill
// {1, 0, 0, 0.5} or fillImage; stroke with strokeWidth 3; radius; isHitTestable; capture. Default
// id "rect".
std::shared_ptr<RectWidget> rect(const WidgetSpec& spec, const BuildContext& context = {});

// x, y default 0, not relative. Default id "group".
std::shared_ptr<GroupWidget> group(const WidgetSpec& spec, const BuildContext& context = {});

// Inserts on top of group; into a scroll view's content when group is a scroll view.
void insertInto(platform::Group& group, const std::shared_ptr<platform::DisplayObject>& object);

// Hides the object when the widget spec says so and inserts it into the widget spec's parent.
void finishWidget(const std::shared_ptr<platform::DisplayObject>& object, const WidgetSpec& spec);

// The widget spec with the kind's default id filled in when it has none.
WidgetSpec withDefaultId(const WidgetSpec& spec, const char* defaultId);

// Logs a missing asset with the widget's id.
void logMissingAsset(const std::string& asset, const WidgetSpec& spec);

}  // namespace wtf_02
