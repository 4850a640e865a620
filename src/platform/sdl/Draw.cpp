// How each display kind draws itself through the SDL renderer.
#include <cmath>

#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/sdl/RenderContext.h"

namespace platform {

namespace {

constexpr auto Outline = RenderContext::Mask::Part::Outline;

// Strokes and corner radii have one size for both axes, so the smaller scale is used: at scales 2
// and -3 a stroke of 4 becomes 8 pixels. The sign only says that the object is mirrored.
double minScale(const Transform& t) {
    return std::min(std::abs(t.sx), std::abs(t.sy));
}

// The pivot is where the object's local origin lands in output pixels. Rotation travels beside the
// transform, and the drawing code turns the box about the pivot.
RenderContext::Placement placementOf(const Transform& t, double rotation) {
    return {rotation, t.apply(Point{0, 0}), t.sx < 0, t.sy < 0};
}

// True when a leaf drawn under the transform and alpha would paint its box unblended: fully opaque,
// not turned or mirrored (those draw through other paths), and its box over the whole output.
bool coversAsLeaf(const DisplayObject& object, const RenderContext& context, const Transform& t,
                  double parentAlpha) {
    return object.isVisible() && object.alpha() * parentAlpha >= 1 && object.rotation() == 0 && t.sx > 0 &&
           t.sy > 0 && context.coversOutput(t.apply(object.localBounds()));
}

}  // namespace

// A kind without its own override reports no cover, so nothing beneath it is left out on its
// account.
const DisplayObject* DisplayObject::findCover(RenderContext&, const Transform&, double) const {
    return nullptr;
}

// Searches the children from last to first, the reverse of drawing order, so the topmost cover is
// found first. The group must be visible and fully opaque and its clip must span the output, or
// something beneath could show.
const DisplayObject* Group::findCover(RenderContext& context, const Transform& parent,
                                      double parentAlpha) const {
    if (!isVisible() || alpha() * parentAlpha < 1) return nullptr;
    const Transform t = placed(parent);
    if (clip_ && !context.coversOutput(t.apply(*clip_))) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (const DisplayObject* cover = (*it)->findCover(context, t, 1)) return cover;
    }
    return nullptr;
}

// The cheap tests come first, since asking whether the image is opaque may load it and make its
// texture.
const DisplayObject* Rect::findCover(RenderContext& context, const Transform& parent,
                                     double parentAlpha) const {
    if (fillColor().a < 1 || !coversAsLeaf(*this, context, placed(parent), parentAlpha)) return nullptr;
    if (fillImage_ && !context.imageIsOpaque(*fillImage_)) return nullptr;
    return this;
}

const DisplayObject* Image::findCover(RenderContext& context, const Transform& parent,
                                      double parentAlpha) const {
    if (tint_ && tint_->a < 1) return nullptr;
    if (!coversAsLeaf(*this, context, placed(parent), parentAlpha)) return nullptr;
    return context.imageIsOpaque(*source_) ? this : nullptr;
}

// Opacity multiplies on the way down: a group at 0.5 inside another at 0.5 draws its children at
// 0.25. Each child is faded by itself, so overlapping children show through one another.
void Group::draw(RenderContext& context, const Transform& parent, double parentAlpha) const {
    if (!isVisible()) return;
    const double a = alpha() * parentAlpha;
    if (a <= 0) return;
    const Transform t = placed(parent);
    if (clip_) {
        const bool any = context.pushClip(t.apply(*clip_));
        // pushClip adds an entry even when the area is empty, so popClip must run either way. The
        // children must be left out then, because an empty area leaves the renderer without a
        // clip.
        if (any) {
            for (const auto& c : children_) {
                if (!context.skipped(*c)) c->draw(context, t, a);
            }
        }
        context.popClip();
        return;
    }
    for (const auto& c : children_) {
        if (!context.skipped(*c)) c->draw(context, t, a);
    }
}

// Draws the fill, then the stroke inside the box's edges. Unturned shapes use plain box fills;
// turned ones go through mask textures, which can be rotated.
void Rect::draw(RenderContext& context, const Transform& parent, double parentAlpha) const {
    if (!isVisible()) return;
    const double a = alpha() * parentAlpha;
    if (a <= 0) return;
    const Transform t = placed(parent);
    const Bounds box = t.apply(localBounds());
    if (!context.visible(box)) return;
    const auto placement = placementOf(t, rotation());
    if (fillImage_) {
        // The fill colour acts as the image's tint. False means that there is no texture, so the
        // box is marked as missing.
        if (!context.drawImage(*fillImage_, nullptr, box, fillColor(), a, placement)) context.missingBox(box);
    } else if (rotation() != 0) {
        context.fillMask(box, {}, fillColor(), a, placement);
    } else {
        context.fillBox(box, fillColor(), a);
    }
    if (strokeWidth() <= 0) return;
    const double sw = strokeWidth() * minScale(t);
    if (rotation() != 0) {
        context.fillMask(box, {.part = Outline, .outlinePx = sw}, strokeColor(), a, placement);
        return;
    }
    // The side strips stop short of the top and bottom ones, so a see-through stroke is not
    // blended twice in the corners. For a box from 0 to 100 with a 5 pixel stroke they run from 5
    // to 95.
    context.fillBox({box.xMin, box.yMin, box.xMax, box.yMin + sw}, strokeColor(), a);
    context.fillBox({box.xMin, box.yMax - sw, box.xMax, box.yMax}, strokeColor(), a);
    context.fillBox({box.xMin, box.yMin + sw, box.xMin + sw, box.yMax - sw}, strokeColor(), a);
    context.fillBox({box.xMax - sw, box.yMin + sw, box.xMax, box.yMax - sw}, strokeColor(), a);
}

void RoundedRect::draw(RenderContext& context, const Transform& parent, double parentAlpha) const {
    if (!isVisible()) return;
    const double a = alpha() * parentAlpha;
    if (a <= 0) return;
    const Transform t = placed(parent);
    const Bounds box = t.apply(localBounds());
    if (!context.visible(box)) return;
    const auto placement = placementOf(t, rotation());
    // At least 0.5, which fillMask rounds to 1, so the shape still gets a mask and not the plain
    // white texture.
    const double r = std::max(radius_ * minScale(t), 0.5);
    context.fillMask(box, {.radiusPx = r}, fillColor(), a, placement);
    if (strokeWidth() > 0)
        context.fillMask(box, {.radiusPx = r, .part = Outline, .outlinePx = strokeWidth() * minScale(t)},
                         strokeColor(), a, placement);
}

void Circle::draw(RenderContext& context, const Transform& parent, double parentAlpha) const {
    if (!isVisible()) return;
    const double a = alpha() * parentAlpha;
    if (a <= 0) return;
    const Transform t = placed(parent);
    const Bounds box = t.apply(localBounds());
    if (!context.visible(box)) return;
    const auto placement = placementOf(t, rotation());
    // A circle is a rounded box whose radius is half the shorter side: a 40 by 40 box gets radius
    // 20.
    const double r = std::min(box.width(), box.height()) / 2;
    context.fillMask(box, {.radiusPx = r}, fillColor(), a, placement);
    if (strokeWidth() > 0)
        context.fillMask(box, {.radiusPx = r, .part = Outline, .outlinePx = strokeWidth() * minScale(t)},
                         strokeColor(), a, placement);
}

void Line::draw(RenderContext& context, const Transform& parent, double parentAlpha) const {
    if (!isVisible()) return;
    const double a = alpha() * parentAlpha;
    if (a <= 0) return;
    const Transform t = placed(parent);
    // The width follows the mean of both scales: 3 units at scales 1 and 2 give 4.5 pixels.
    const double widthPx = strokeWidth_ * (std::abs(t.sx) + std::abs(t.sy)) / 2;
    context.drawLine(t.apply(Point{0, 0}), t.apply(delta_), widthPx, color_, a);
}

void Image::draw(RenderContext& context, const Transform& parent, double parentAlpha) const {
    if (!isVisible()) return;
    const double a = alpha() * parentAlpha;
    if (a <= 0) return;
    const Transform t = placed(parent);
    const Bounds box = t.apply(localBounds());
    if (!context.visible(box)) return;
    if (!context.drawImage(*source_, nullptr, box, tint_.value_or(Color{}), a, placementOf(t, rotation())))
        context.missingBox(box);
}

void SheetImage::draw(RenderContext& context, const Transform& parent, double parentAlpha) const {
    if (!isVisible()) return;
    const double a = alpha() * parentAlpha;
    if (a <= 0) return;
    const Transform t = placed(parent);
    const Bounds box = t.apply(localBounds());
    if (!context.visible(box)) return;
    // The frame is looked up only once validFrame has accepted its number.
    if (!validFrame(frame_)) {
        context.missingBox(box);
        return;
    }
    const ImageSheet::Frame& f = sheet_->frame(frame_);
    // Still in the sheet's base units; drawImage multiplies it by the factor of the variant it
    // draws.
    const SDL_Rect frame{f.x, f.y, f.width, f.height};
    if (!context.drawImage(*sheet_->source(), &frame, box, tint_.value_or(Color{}), a,
                           placementOf(t, rotation())))
        context.missingBox(box);
}

void Text::draw(RenderContext& context, const Transform& parent, double parentAlpha) const {
    if (!isVisible()) return;
    const double a = alpha() * parentAlpha;
    if (a <= 0 || fill_.a <= 0) return;
    const Transform t = placed(parent);
    const Bounds box = t.apply(localBounds());
    if (!context.visible(box)) return;
    // The scales go along with the box because text is rasterised at the output scale, and
    // drawText works out any further stretch from them.
    context.drawText(*this, box, t.sx, t.sy, fill_, a, placementOf(t, rotation()));
}

}  // namespace platform
