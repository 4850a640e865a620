/*
 * Builds the plain widgets (images, texts, rectangles and groups) and holds the helpers that other
 * kinds share. A builder first copies the spec with a default id, then settles each property in a
 * fixed order: the spec's value, then the style's where the kind has one, then a constant. It
 * configures the object completely before finishWidget hides it or inserts it into the spec's
 * parent. Of the four, image is the one that can return null, when its asset is not found.
 */
#include "modules/wtf_02/wtf_02_basic.h"

#include <cmath>

#include "data/settings.h"
#include "platform/Log.h"
#include "platform/widgets/ScrollView.h"

namespace wtf_02 {

namespace {

// A rect's touch swallower: nothing below it sees the touch.
bool swallow(const platform::TouchEvent&) {
    return true;
}

}  // namespace

std::string normalFont() {
    if (auto found = data::FONT.find("normal"); found != data::FONT.end()) return found->second;
    return platform::systemFont();
}

// Gives null for a null object as well as for one that is not a Widget, so callers need one check
// for both.
const WidgetSpec* widgetOf(const platform::DisplayObject* object) {
    const auto* widget = dynamic_cast<const Widget*>(object);
    return widget != nullptr ? &widget->widget() : nullptr;
}

void insertInto(platform::Group& group, const std::shared_ptr<platform::DisplayObject>& object) {
    if (auto* scrollView = dynamic_cast<platform::ScrollView*>(&group)) {
        scrollView->insert(object);
    } else {
        group.insert(object);
    }
}

// Builders call this last, so a parent receives an object that is already placed, coloured and
// hidden if asked. Without a parent the object stays uninserted and the caller has to place it.
void finishWidget(const std::shared_ptr<platform::DisplayObject>& object, const WidgetSpec& spec) {
    if (spec.hidden) object->setVisible(false);
    if (spec.parent != nullptr) insertInto(*spec.parent, object);
}

WidgetSpec withDefaultId(const WidgetSpec& spec, const char* defaultId) {
    // The caller's spec is left as it was; the id is filled in on the copy, which is also what
    // later error messages name.
    WidgetSpec copy = spec;
    if (copy.id.empty()) copy.id = defaultId;
    return copy;
}

void logMissingAsset(const std::string& asset, const WidgetSpec& spec) {
    platform::log("ERROR - asset \"" + asset + "\" of widget " + spec.id + " not found in ASSETS");
}

// ---------------------------------------------------------------- image

ImageWidget::ImageWidget(WidgetSpec spec, const data::Asset& asset)
    : WidgetObject(std::move(spec), asset.name, asset.size.width, asset.size.height) {}

std::shared_ptr<ImageWidget> image(const WidgetSpec& specIn, const BuildContext&) {
    const WidgetSpec spec = withDefaultId(specIn, "rect");
    const auto* style = styleOf<data::ImageStyle>(spec);

    data::Asset asset;
    // A record carried by the spec wins over any asset name and needs no lookup, so this path
    // cannot fail for a missing asset.
    if (spec.asset.record) {
        asset = *spec.asset.record;
    } else {
        const std::string name = !spec.asset.name.empty() ? spec.asset.name
                                 : style != nullptr       ? std::string(style->asset)
                                                          : std::string();
        const data::Asset* found = data::findAsset(name);
        if (found == nullptr) {
            logMissingAsset(name, spec);
            return nullptr;
        }
        asset = *found;
    }

    auto object = std::make_shared<ImageWidget>(spec, asset);
    const std::optional<double> noValue;
    double xScale = firstOf(spec.xScale, style ? style->xScale : noValue, 1.0);
    // Takes over xScale before the asset's scale is multiplied in below; afterwards that scale
    // would count twice for y. With xScale 2, no yScale and an asset scale of 0.5, both end at 1.
    double yScale = firstOf(spec.yScale, style ? style->yScale : noValue, xScale);
    if (spec.w) {
        // A given size replaces the scales; the asset's own scale is then not applied.
        const double w = *spec.w;
        const double h = spec.h.value_or(w);
        // The scale is the wanted size over the bitmap's size: an asset of 100 by 50 with w 200
        // and no h gets h 200, so xScale 2 and yScale 4, and is drawn square rather than in
        // proportion. A zero asset size falls back to 1 to avoid dividing by zero.
        xScale = asset.size.width != 0 ? w / asset.size.width : 1;
        yScale = asset.size.height != 0 ? h / asset.size.height : 1;
    } else {
        xScale *= asset.scale;
        yScale *= asset.scale;
    }
    object->setScale(xScale, yScale);
    object->setAnchor(firstOf(spec.anchorX, style ? style->anchorX : noValue, 0.5),
                      firstOf(spec.anchorY, style ? style->anchorY : noValue, 0.5));
    object->setPosition(spec.x.value_or(layout::CX) + spec.xOffset,
                        spec.y.value_or(layout::CY) + spec.yOffset);
    if (!spec.tint.empty()) {
        object->setTint(spec.tint.toColor());
    } else if (style != nullptr && style->tint) {
        // A style's tint has no alpha of its own here; transparency comes from the alpha set next.
        object->setTint(platform::Color{style->tint->r, style->tint->g, style->tint->b, 1});
    }
    object->setAlpha(firstOf(spec.alpha, style ? style->alpha : noValue, 1.0));
    if (spec.touchHandler) object->setTouchListener(spec.touchHandler);
    finishWidget(object, spec);
    return object;
}

// ---------------------------------------------------------------- text

std::shared_ptr<TextWidget> text(const WidgetSpec& specIn, const BuildContext&) {
    const WidgetSpec spec = withDefaultId(specIn, "text");
    const auto* style = styleOf<data::TextStyle>(spec);
    const std::optional<double> noValue;

    std::string font = spec.font;
    if (font.empty() && style != nullptr && style->font) font = std::string(*style->font);
    platform::TextOptions options;
    // The word "text" stands in only when no label was given; a label that is an empty string
    // stays empty.
    options.text = spec.label.value_or("text");
    options.font = resolveFont(font, normalFont());
    options.fontSize = firstOf(spec.size, style ? style->size : noValue, 16.0);
    // A negative size is raised to 0, which means no fixed box, so the text sets its own extent.
    options.width = std::max(0.0, relativeXOr(spec.w, 0));
    options.height = std::max(0.0, relativeYOr(spec.h, 0));

    auto object = std::make_shared<TextWidget>(spec, std::move(options));
    if (!spec.fill.empty()) {
        object->setFillColor(spec.fill.toColor());
    } else if (style != nullptr && style->fill) {
        // With a fill in neither the spec nor the style, no colour is set and the text keeps the
        // one it was created with.
        object->setFillColor(ColorSpec(*style->fill).toColor());
    }
    object->setAnchor(firstOf(spec.anchorX, style ? style->anchorX : noValue, 0.5),
                      firstOf(spec.anchorY, style ? style->anchorY : noValue, 0.5));
    const double dx = relativeX(firstOf(spec.labelXOffset, style ? style->labelXOffset : noValue, 0.0));
    const double dy = relativeY(firstOf(spec.labelYOffset, style ? style->labelYOffset : noValue, 0.0));
    // Position and label offset are each put through the relative rule on their own and then
    // added, so an offset is never judged by the size of the sum.
    object->setPosition(relativeXOr(spec.x, layout::CX) + dx, relativeYOr(spec.y, layout::CY) + dy);
    finishWidget(object, spec);
    return object;
}

// ---------------------------------------------------------------- rect

RectWidget::RectWidget(WidgetSpec spec, std::shared_ptr<platform::Shape> shape)
    : WidgetObject(std::move(spec)), shape_(std::move(shape)) {
    // The shape holds the size, anchor, fill and stroke, while the position is set on the widget
    // around it.
    insert(shape_);
}

void RectWidget::setHitTestable(bool hitTestable) {
    DisplayObject::setHitTestable(hitTestable);
    // The widget and its shape are switched together, so that the two cannot disagree about taking
    // touches.
    shape_->setHitTestable(hitTestable);
}

void RectWidget::setCapture(bool capture) {
    capturing_ = capture;
    // Turning capture off also turns hit testing off, even where isHitTestable had asked for it,
    // and clears the touch listener. Turning it on replaces any listener set before, so a caller
    // with its own listener must set it afterwards.
    setHitTestable(capture);
    if (capture) {
        setTouchListener(swallow);
    } else {
        setTouchListener({});
    }
}

std::shared_ptr<RectWidget> rect(const WidgetSpec& specIn, const BuildContext&) {
    const WidgetSpec spec = withDefaultId(specIn, "rect");
    const double w = relativeXOr(spec.w, layout::W);
    const double h = relativeYOr(spec.h, layout::REAL_HEIGHT);
    const double radius = spec.radius.value_or(0);

    std::shared_ptr<platform::Shape> shape;
    if (radius > 0) {
        shape = std::make_shared<platform::RoundedRect>(w, h, radius);
    } else {
        auto plain = std::make_shared<platform::Rect>(w, h);
        if (!spec.fillImage.empty()) plain->setFillImage(spec.fillImage);
        shape = plain;
    }
    shape->setAnchor(spec.anchorX.value_or(0.5), spec.anchorY.value_or(0.5));
    const ColorSpec defaultFill{1, 0, 0, 0.5};
    if (!spec.fill.empty()) {
        shape->setFillColor(spec.fill.toColor());
    } else if (spec.fillImage.empty()) {
        // The translucent red default appears only when neither a fill nor a fill image was given,
        // so it does not colour an image. A given fill is set even when there is an image.
        shape->setFillColor(defaultFill.toColor());
    }
    // The stroke colour decides whether there is an outline; a strokeWidth alone draws none.
    if (!spec.stroke.empty()) {
        shape->setStrokeColor(spec.stroke.toColor());
        shape->setStrokeWidth(spec.strokeWidth.value_or(3));
    }

    auto object = std::make_shared<RectWidget>(spec, shape);
    object->setPosition(relativeXOr(spec.x, layout::CX), relativeYOr(spec.y, layout::CY));
    if (spec.isHitTestable) object->setHitTestable(true);
    if (spec.capture) object->setCapture(true);
    finishWidget(object, spec);
    return object;
}

// ---------------------------------------------------------------- group

void GroupWidget::center(double w, double h, double x, double y) {
    // Uses the scaled size, so set the scale first. A group 100 wide at scale 0.5, in a box 200
    // wide starting at x 10, lands at 10 + (200 - 50) / 2 = 85. That centres content which starts
    // at the group's own origin. Content larger than the box sticks out equally on both sides.
    setPosition(x + (w - width() * xScale()) / 2, y + (h - height() * yScale()) / 2);
}

std::shared_ptr<GroupWidget> group(const WidgetSpec& specIn, const BuildContext&) {
    const WidgetSpec spec = withDefaultId(specIn, "group");
    auto object = std::make_shared<GroupWidget>(spec);
    // At the default 0, 0 the children's coordinates are the same as those of the group that holds
    // this one.
    object->setPosition(spec.x.value_or(0), spec.y.value_or(0));
    finishWidget(object, spec);
    return object;
}

}  // namespace wtf_02
