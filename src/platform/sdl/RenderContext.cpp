/*
 * Turns the drawing calls of display objects into SDL renderer work and keeps the textures this
 * needs. Objects pass boxes in output pixels; masks, images and text tiles come from caches and
 * end in drawTexture. With a software target set, some blends are written straight into its
 * surface, after a flush so that earlier drawing lies beneath. drawFrame and drawObject set the
 * frame number, scale and output size that the rest relies on. The frame number also stamps cache
 * entries, and drawFrame ends by dropping stale ones.
 */
#include "platform/sdl/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/sdl/Blend.h"
#include "platform/sdl/Fonts.h"

namespace platform {

namespace {

constexpr std::uint64_t EVICT_AFTER_FRAMES = 600;  // about 10 s of drawing at 60 frames per second

// Clamping first keeps a colour out of range from wrapping: 1.2 gives 255, and 0.5 gives 128.
Uint8 channel(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// Rounds the edges and not the size, so boxes that share an edge meet without gap or overlap: 0 to
// 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21. A thin box may end up 0 wide.
SDL_Rect snap(const Bounds& b) {
    const int x0 = static_cast<int>(std::lround(b.xMin));
    const int y0 = static_cast<int>(std::lround(b.yMin));
    const int x1 = static_cast<int>(std::lround(b.xMax));
    const int y1 = static_cast<int>(std::lround(b.yMax));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Signed distance from a pixel centre to a rounded box of half size (hx, hy) and corner radius r,
// centred at (cx, cy); negative inside.
double roundedBoxDistance(double px, double py, double cx, double cy, double hx, double hy, double r) {
    // qx and qy tell how far the pixel lies past the centre of the nearest corner's arc. With half
    // size 10 by 10 and r 4, a pixel 9 to the right of the centre has qx = 3 and qy = -6, so the
    // result is 3 - 4 = -1: one pixel inside the edge.
    const double qx = std::abs(px - cx) - (hx - r);
    const double qy = std::abs(py - cy) - (hy - r);
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// Gives an edge one pixel wide: 0.5 outside is 0, on the edge 0.5, and 0.5 inside is 1.
double coverage(double distance) {
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

// True when every pixel of the surface is fully opaque. Formats other than plain 32-bit ones count
// as transparent: a palette or colour key may hide transparent pixels.
bool opaqueSurface(SDL_Surface* s) {
    if (SDL_HasColorKey(s) || s->format->palette) return false;
    const Uint32 mask = s->format->Amask;
    // There is no alpha channel, and palettes and colour keys are ruled out above, so no pixel can
    // be transparent.
    if (mask == 0) return true;
    if (s->format->BytesPerPixel != 4) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, MissingImages missingImages)
    : renderer_(renderer), missingImages_(missingImages) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // Lowers the tile limits to what the renderer accepts; a reported 0 leaves them as they
        // are.
        if (info.max_texture_width > 0) maxTileW_ = std::min(maxTileW_, info.max_texture_width);
        if (info.max_texture_height > 0) maxTileH_ = std::min(maxTileH_, info.max_texture_height);
    }
}

// Direct blending is on only for a software renderer and an ARGB8888 surface, the layout the blend
// functions write. The surface must be the one the renderer draws into. Call this before drawing,
// since textures made earlier keep the access mode they were made with.
void RenderContext::setSoftwareTarget(SDL_Surface* surface) {
    target_ = software_ && surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr;
}

SDL_Texture* RenderContext::makeTexture(SDL_Surface* pixels) {
    if (!target_) return SDL_CreateTextureFromSurface(renderer_, pixels);
    // A software renderer's streaming texture can be read in place, for the blends done here.
    SDL_Texture* t = SDL_CreateTexture(renderer_, pixels->format->format, SDL_TEXTUREACCESS_STREAMING,
                                       pixels->w, pixels->h);
    // When the upload fails, the plain way below is tried; blendDirect refuses such a texture, so
    // it is drawn by the renderer.
    if (t && SDL_UpdateTexture(t, nullptr, pixels->pixels, pixels->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    return t ? t : SDL_CreateTextureFromSurface(renderer_, pixels);
}

// Cuts rect to the output and the current clip; false means that nothing is left. An empty clip
// counts as none, as in applyClip.
bool RenderContext::visibleRect(const SDL_Rect& rect, SDL_Rect& out) const {
    SDL_Rect area{0, 0, outputW_, outputH_};
    if (!clips_.empty() && clips_.back().w > 0 && clips_.back().h > 0 &&
        !SDL_IntersectRect(&area, &clips_.back(), &area))
        return false;
    return SDL_IntersectRect(&rect, &area, &out) == SDL_TRUE;
}

// Blends an unscaled texture into the target by hand. False means that the caller must use the
// renderer; true means done, also when nothing of dst is in view. The source must have dst's size
// and lie within the texture, because the blend loop reads its pixels without checking bounds.
bool RenderContext::blendDirect(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, Uint8 r,
                                Uint8 g, Uint8 b, Uint8 a) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    const SDL_Rect from = src ? *src : SDL_Rect{0, 0, tw, th};
    if (from.w != dst.w || from.h != dst.h || from.x < 0 || from.y < 0 || from.x + from.w > tw ||
        from.y + from.h > th)
        return false;
    SDL_Rect shown;
    if (!visibleRect(dst, shown)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(renderer_);  // what was drawn before lies under this
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    // Skips the source pixels that were cut off: with dst.x at -10 and the visible part starting
    // at 0, reading begins 10 pixels into the row.
    const Uint8* at = static_cast<const Uint8*>(pixels) + (from.y + shown.y - dst.y) * pitch +
                      (from.x + shown.x - dst.x) * 4;
    sdl::blendModulated(at, pitch, target_, shown, r, g, b, a);
    SDL_UnlockTexture(texture);
    return true;
}

// The cached textures are owned here, so this object must go while the renderer still exists.
RenderContext::~RenderContext() {
    for (auto& [k, e] : images_) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : texts_) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : masks_) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : scaled_) SDL_DestroyTexture(e.texture);
    if (white_) SDL_DestroyTexture(white_);
}

void RenderContext::drawFrame(const Group& root, const Group& top, double scale, double offsetX,
                              double offsetY) {
    ++frame_;
    scale_ = scale;
    // Read before the search for a cover, because coversOutput compares boxes with this size.
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Transform base{scale, scale, offsetX, offsetY};
    cover_ = nullptr;
    coverPath_.clear();
    if (culling_) {
        // The top layer is drawn last, so a cover found there hides the root layer as well and is
        // looked for first.
        cover_ = top.findCover(*this, base, 1);
        if (!cover_) cover_ = root.findCover(*this, base, 1);
        // Lists the cover itself, then its ancestors up to an object without a parent.
        for (const DisplayObject* o = cover_; o; o = o->parent()) coverPath_.push_back(o);
        skipping_ = cover_ != nullptr;
    }
    if (!skipped(root)) root.draw(*this, base, 1);
    if (!skipped(top)) top.draw(*this, base, 1);
    skipping_ = false;
    endFrame();
}

// Draws an object at the output's origin without clearing first, so the caller prepares the
// background. It does not call endFrame, so the caches are not trimmed here.
void RenderContext::drawObject(const DisplayObject& object, double scale) {
    ++frame_;
    scale_ = scale;
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    clips_.clear();
    object.draw(*this, Transform{scale, scale, 0, 0}, 1);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Rounds as the drawing does: a box from 0.4 to 799.6 covers an output of 800 pixels, as it snaps
// to 0 and 800.
bool RenderContext::coversOutput(const Bounds& box) const {
    const SDL_Rect r = snap(box);
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= outputW_ && r.y + r.h >= outputH_;
}

bool RenderContext::visible(const Bounds& box) const {
    return box.xMax >= 0 && box.yMax >= 0 && box.xMin <= outputW_ && box.yMin <= outputH_;
}

void RenderContext::fillBox(const Bounds& box, const Color& color, double alpha) {
    const SDL_Rect r = snap(box);
    if (r.w <= 0 || r.h <= 0) return;
    const double a = color.a * alpha;
    // A see-through fill is blended straight into the target once queued drawing is flushed. An
    // opaque one needs no blending and stays with SDL's fill.
    if (target_ && directOn_ && a < 1) {
        SDL_Rect shown;
        if (!visibleRect(r, shown)) return;
        SDL_RenderFlush(renderer_);
        sdl::blendFill(target_, shown, channel(color.r), channel(color.g), channel(color.b), channel(a));
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), channel(a));
    SDL_RenderFillRect(renderer_, &r);
}

// One white pixel, which stretched and tinted draws a solid box, turned or not. A failure is not
// remembered, so the next call tries again.
SDL_Texture* RenderContext::whiteTexture() {
    if (!white_) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        *static_cast<Uint32*>(s->pixels) = 0xFFFFFFFFu;
        white_ = makeTexture(s);
        SDL_FreeSurface(s);
    }
    return white_;
}

// Masks are white with the coverage in alpha, so one texture serves all colours by tinting, and
// shapes with the same size, radius, stroke and part share it.
SDL_Texture* RenderContext::maskTexture(int w, int h, int radius, int stroke, Mask::Part part) {
    const MaskKey key{w, h, radius, stroke, part};
    auto it = masks_.find(key);
    if (it != masks_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const double hx = w / 2.0, hy = h / 2.0;
    // The radius cannot pass half the shorter side: a 40 by 20 box holds it to 10.
    const double r = std::min<double>(radius, std::min(hx, hy));
    const double ihx = hx - stroke, ihy = hy - stroke;
    // The inner edge runs parallel to the outer one, so its radius is smaller by the stroke: 10
    // with a stroke of 3 leaves 7.
    const double ir = std::max(0.0, r - stroke);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double c = coverage(roundedBoxDistance(px, py, hx, hy, hx, hy, r));
            if (part == Mask::Part::Outline) {
                // An outline is the outer shape's coverage less the inner one's. When the stroke
                // fills the box there is no inner shape, and the whole shape is drawn: a box 10
                // wide with a stroke of 5 has ihx = 0.
                const double inner = ihx > 0 && ihy > 0
                                         ? coverage(roundedBoxDistance(px, py, hx, hy, ihx, ihy,
                                                                       std::min(ir, std::min(ihx, ihy))))
                                         : 0;
                c = std::max(0.0, c - inner);
            }
            row[x] = (static_cast<Uint32>(std::lround(c * 255)) << 24) | 0x00FFFFFFu;
        }
    }
    SDL_Texture* t = makeTexture(s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A failed texture is stored too, so the mask is not computed again for each draw.
    masks_.emplace(key, Entry{t, w, h, 0, frame_});
    return t;
}

void RenderContext::fillMask(const Bounds& box, const Mask& mask, const Color& color, double alpha,
                             const Placement& placement) {
    const SDL_Rect r = snap(box);
    if (r.w <= 0 || r.h <= 0 || color.a * alpha <= 0) return;
    const bool outline = mask.part == Mask::Part::Outline;
    // A thin outline must not vanish at small scales: 0.3 rounds to 0 and is raised to 1.
    const int stroke = outline ? std::max(1, static_cast<int>(std::lround(mask.outlinePx))) : 0;
    // A solid box with square corners needs no mask; an outline gets one even at radius 0.
    SDL_Texture* t =
        mask.radiusPx <= 0 && !outline
            ? whiteTexture()
            : maskTexture(r.w, r.h, static_cast<int>(std::lround(mask.radiusPx)), stroke, mask.part);
    drawTexture(t, nullptr, box, color, alpha, placement);
}

void RenderContext::drawLine(Point a, Point b, double widthPx, const Color& color, double alpha) {
    const double opacity = color.a * alpha;
    if (opacity <= 0 || widthPx <= 0) return;
    const double half = std::max(widthPx, 1.0) / 2;
    // Level and upright lines become boxes, widened only across the line: (10, 5) to (50, 5) at
    // width 4 fills 10 to 50 by 3 to 7. Two equal points also end here, so len below is not 0.
    if (a.x == b.x || a.y == b.y) {
        fillBox({std::min(a.x, b.x) - (a.x == b.x ? half : 0), std::min(a.y, b.y) - (a.y == b.y ? half : 0),
                 std::max(a.x, b.x) + (a.x == b.x ? half : 0), std::max(a.y, b.y) + (a.y == b.y ? half : 0)},
                color, alpha);
        return;
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // The line's direction turned a quarter and scaled to half the width; added and subtracted at
    // both ends, it gives the four corners. From (0, 0) to (30, 40) at width 10, len is 50 and the
    // offset is (-4, 3).
    const float nx = static_cast<float>(-dy / len * half), ny = static_cast<float>(dx / len * half);
    const SDL_Color c{channel(color.r), channel(color.g), channel(color.b), channel(opacity)};
    const auto fa = SDL_FPoint{static_cast<float>(a.x), static_cast<float>(a.y)};
    const auto fb = SDL_FPoint{static_cast<float>(b.x), static_cast<float>(b.y)};
    vertices_.assign(
        {SDL_Vertex{{fa.x + nx, fa.y + ny}, c, {0, 0}}, SDL_Vertex{{fa.x - nx, fa.y - ny}, c, {0, 0}},
         SDL_Vertex{{fb.x - nx, fb.y - ny}, c, {0, 0}}, SDL_Vertex{{fb.x + nx, fb.y + ny}, c, {0, 0}}});
    static const int indices[] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), 4, indices, 6);
}

// The common end of masks, images and text tiles: blends by hand, copies, or copies turned and
// mirrored. Pass opaque as true only for a texture without see-through pixels, since at full alpha
// it is copied without blending.
void RenderContext::drawTexture(SDL_Texture* texture, const SDL_Rect* src, const Bounds& box,
                                const Color& tint, double alpha, const Placement& placement, bool opaque) {
    if (!texture) return;
    const SDL_Rect dst = snap(box);
    if (dst.w <= 0 || dst.h <= 0) return;
    const Uint8 alphaMod = channel(tint.a * alpha);
    const Uint8 r = channel(tint.r), g = channel(tint.g), b = channel(tint.b);
    const bool turned = placement.rotation != 0 || placement.flipX || placement.flipY;
    const bool copy = opaque && alphaMod == 255;
    // SDL's fast blended copy is for untinted, unfaded pixels; the rest are blended here.
    if (target_ && directOn_ && !turned && !copy && (alphaMod != 255 || (r & g & b) != 255) &&
        blendDirect(texture, src, dst, r, g, b, alphaMod))
        return;
    // Modulation stays set on a texture, and cached textures are shared between draws, so it is
    // set anew each time.
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, alphaMod);
    // Blending a fully opaque pixel gives that pixel: an opaque texture at full opacity is copied.
    SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (!turned) {
        SDL_RenderCopy(renderer_, texture, src, &dst);
        return;
    }
    // SDL wants the centre of rotation relative to dst: a pivot at x 120 with dst.x at 100 gives
    // 20.
    const SDL_Point centre{static_cast<int>(std::lround(placement.pivot.x)) - dst.x,
                           static_cast<int>(std::lround(placement.pivot.y)) - dst.y};
    const int flip = (placement.flipX ? SDL_FLIP_HORIZONTAL : 0) | (placement.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer_, texture, src, &dst, placement.rotation, &centre,
                     static_cast<SDL_RendererFlip>(flip));
}

void RenderContext::missingBox(const Bounds& box) {
    if (missingImages_ == MissingImages::Blank) return;
    const Color magenta{1, 0, 1, 0.8};
    fillBox({box.xMin, box.yMin, box.xMax, box.yMin + 2}, magenta, 1);
    fillBox({box.xMin, box.yMax - 2, box.xMax, box.yMax}, magenta, 1);
    fillBox({box.xMin, box.yMin, box.xMin + 2, box.yMax}, magenta, 1);
    fillBox({box.xMax - 2, box.yMin, box.xMax, box.yMax}, magenta, 1);
    drawLine({box.xMin, box.yMin}, {box.xMax, box.yMax}, 2, magenta, 1);
    drawLine({box.xMin, box.yMax}, {box.xMax, box.yMin}, 2, magenta, 1);
}

// False means that there is no texture, and the caller marks the box; true includes an image that
// the clip hides entirely. In software, a resized image is drawn from a cached copy of the final
// size when there is one, and otherwise the renderer stretches it.
bool RenderContext::drawImage(const ImageSource& source, const SDL_Rect* frame, const Bounds& box,
                              const Color& tint, double alpha, const Placement& placement) {
    int factor = 1;
    Entry* e = imageEntry(source, factor);
    if (!e || !e->texture) return false;
    SDL_Rect src{0, 0, e->w, e->h};
    // A variant has factor times the pixels along each side: a frame at x 10 and 20 wide is read
    // at factor 2 from x 20, 40 wide.
    if (frame) src = {frame->x * factor, frame->y * factor, frame->w * factor, frame->h * factor};
    const SDL_Rect dst = snap(box);
    const bool turned = placement.rotation != 0 || placement.flipX || placement.flipY;
    if (software_ && !turned && dst.w > 0 && dst.h > 0 && (dst.w != src.w || dst.h != src.h)) {
        // What the renderer stretches: all of it when the image crosses the output's edges (into a
        // surface of its own) or lies inside the clip; else the part that the clip leaves.
        SDL_Rect from = src, to = dst;
        const bool crossesOutput =
            dst.x < 0 || dst.y < 0 || dst.x + dst.w > outputW_ || dst.y + dst.h > outputH_;
        // clippedStretch changes from and to, so it runs last, and only for an image inside the
        // output that the clip cuts. When it returns false nothing is left to draw, which counts
        // as drawn.
        if (!crossesOutput && !insideClip(dst) && !clippedStretch(src, e->w, e->h, from, to)) return true;
        const std::uint64_t key = source.uniqueId() * 8 + static_cast<std::uint64_t>(factor);
        // The copy is already to.w by to.h, so it is drawn unscaled; null falls through to the
        // ordinary draw.
        if (Entry* stretched = scaledEntry(source, *e, key, from, to.w, to.h)) {
            const Bounds at{static_cast<double>(to.x), static_cast<double>(to.y),
                            static_cast<double>(to.x + to.w), static_cast<double>(to.y + to.h)};
            drawTexture(stretched->texture, nullptr, at, tint, alpha, placement, e->opaque);
            return true;
        }
    }
    drawTexture(e->texture, frame ? &src : nullptr, box, tint, alpha, placement, e->opaque);
    return true;
}

bool RenderContext::clippedStretch(const SDL_Rect& src, int texW, int texH, SDL_Rect& from,
                                   SDL_Rect& to) const {
    // SDL's scaled blit into a clipped surface: the destination cut to the clip, the source cut in
    // proportion, both rounded to whole pixels.
    SDL_Rect clip{0, 0, outputW_, outputH_};
    if (!clips_.empty() && clips_.back().w > 0 && clips_.back().h > 0 &&
        !SDL_IntersectRect(&clip, &clips_.back(), &clip))
        return false;
    // Output pixels per source pixel. A source 100 wide drawn 200 wide with 50 cut off on the left
    // gives scaleW = 2, so 50 / 2 = 25 source pixels go on that side.
    const double scaleW = static_cast<double>(to.w) / src.w, scaleH = static_cast<double>(to.h) / src.h;
    double sx0 = src.x, sy0 = src.y, sx1 = src.x + src.w, sy1 = src.y + src.h;
    // Measured from the clip's corner, so the cuts compare with 0 and the clip's size; the corner
    // is added back when rounding.
    double dx0 = to.x - clip.x, dy0 = to.y - clip.y, dx1 = dx0 + to.w, dy1 = dy0 + to.h;
    if (dx0 < 0) {
        sx0 -= dx0 / scaleW;
        dx0 = 0;
    }
    if (dx1 > clip.w) {
        sx1 -= (dx1 - clip.w) / scaleW;
        dx1 = clip.w;
    }
    if (dy0 < 0) {
        sy0 -= dy0 / scaleH;
        dy0 = 0;
    }
    if (dy1 > clip.h) {
        sy1 -= (dy1 - clip.h) / scaleH;
        dy1 = clip.h;
    }
    const auto round = [](double v) { return static_cast<int>(std::round(v)); };
    from = {round(sx0), round(sy0), round(sx1 - sx0), round(sy1 - sy0)};
    to = {round(dx0 + clip.x), round(dy0 + clip.y), round(dx1 - dx0), round(dy1 - dy0)};
    // Rounding can push a rectangle past its limits, so both are cut once more.
    const SDL_Rect texture{0, 0, texW, texH};
    SDL_IntersectRect(&texture, &from, &from);
    SDL_IntersectRect(&clip, &to, &to);
    return to.w > 0 && to.h > 0 && from.w > 0 && from.h > 0;
}

// Gives a cached copy of src stretched to dw by dh, or null when the renderer should do the
// stretching. The copy is made from the source's pixels, which imageEntry releases only when the
// renderer is not a software one.
RenderContext::Entry* RenderContext::scaledEntry(const ImageSource& source, const Entry& image,
                                                 std::uint64_t imageKey, const SDL_Rect& src, int dw,
                                                 int dh) {
    // Large stretches are left to the renderer: a cached one would hold more than a few screens.
    if (static_cast<std::int64_t>(dw) * dh > 4 * static_cast<std::int64_t>(outputW_) * outputH_)
        return nullptr;
    const ScaledKey key{imageKey, src.x, src.y, src.w, src.h, dw, dh};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // A size seen in one frame only (an image being zoomed, say) is not worth keeping.
    auto [request, first] = scaleRequests_.try_emplace(key, frame_);
    // A request noted in frame 10 leads to a copy when it comes again in frame 10 or 11; in frame
    // 12, 10 + 1 < 12 starts the wait afresh.
    if (first || request->second + 1 < frame_) {
        request->second = frame_;
        return nullptr;
    }
    scaleRequests_.erase(request);
    int factor = 1;
    // The pixels must match the texture in format and size, or src would pick out another part of
    // the picture.
    SDL_Surface* pixels = source.surfaceFor(scale_, factor);
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (!pixels || SDL_QueryTexture(image.texture, &format, &access, &tw, &th) != 0 ||
        pixels->format->format != format || tw != pixels->w || th != pixels->h)
        return nullptr;
    // The renderer stretches a blended or tinted image linearly into a surface of the texture's
    // format and then blits that unscaled; this is the same stretch, done once.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, format);
    if (!s) return nullptr;
    SDL_Texture* t = nullptr;
    if (SDL_SoftStretchLinear(pixels, &src, s, nullptr) == 0) t = makeTexture(s);
    SDL_FreeSurface(s);
    Uint32 made = 0;
    // makeTexture may settle for another format; only a copy in the image's own format is kept.
    if (t && (SDL_QueryTexture(t, &made, nullptr, nullptr, nullptr) != 0 || made != format)) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (!t) return nullptr;
    return &scaled_.emplace(key, Entry{t, dw, dh, image.pixelSize, frame_, image.opaque}).first->second;
}

bool RenderContext::imageIsOpaque(const ImageSource& source) {
    int factor = 1;
    Entry* e = imageEntry(source, factor);
    return e && e->texture && e->opaque;
}

// Finds or makes the texture of the variant for the current scale and sets factor to match. Null
// means that the source gave no surface, but an entry can also hold a null texture, so callers
// test both.
RenderContext::Entry* RenderContext::imageEntry(const ImageSource& source, int& factor) {
    // Once the variant this scale draws is known, its texture is found without the source's pixels,
    // which a GPU renderer releases once they are in the texture.
    const std::uint64_t wanted = source.uniqueId() * 4 + (scale_ >= 2.1 ? 2 : scale_ >= 1.1 ? 1 : 0);
    if (!source.awaitsFiles()) {
        if (auto known = variants_.find(wanted); known != variants_.end()) {
            auto it = images_.find(source.uniqueId() * 8 + static_cast<std::uint64_t>(known->second));
            if (it != images_.end()) {
                it->second.lastUsed = frame_;
                factor = known->second;
                return &it->second;
            }
        }
    }
    SDL_Surface* s = source.surfaceFor(scale_, factor);
    if (!s) return nullptr;
    variants_[wanted] = factor;
    // Leaves room for factors 0 to 7; a factor of 8 would run into the next source's keys.
    const std::uint64_t key = source.uniqueId() * 8 + static_cast<std::uint64_t>(factor);
    // Two scale classes can lead to the same factor, so the texture may exist already.
    auto it = images_.find(key);
    if (it != images_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    SDL_Texture* t = makeTexture(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    // Whether the image is opaque is worked out once, here, before its pixels may be released.
    Entry* e =
        &images_.emplace(key, Entry{t, s->w, s->h, factor, frame_, t && opaqueSurface(s)}).first->second;
    // The software renderer stretches images from their pixels; a GPU renderer has its own copy.
    if (t && !software_) source.releasePixels(factor);
    return e;
}

Bounds RenderContext::visibleArea() const {
    if (!clips_.empty() && clips_.back().w > 0 && clips_.back().h > 0) {
        const SDL_Rect& c = clips_.back();
        return {static_cast<double>(c.x), static_cast<double>(c.y), static_cast<double>(c.x + c.w),
                static_cast<double>(c.y + c.h)};
    }
    return {0, 0, static_cast<double>(outputW_), static_cast<double>(outputH_)};
}

// Plans how a text is divided into textures within the tile limits. The plan is cached by layout
// revision and replaced when the pixel size changes. Null means that no font could be opened, and
// a tileCount of 0 that there is nothing to draw.
const RenderContext::TextTiles* RenderContext::textTiles(const Text& text, int px) {
    auto it = textLayouts_.find(text.layoutRevision());
    if (it != textLayouts_.end() && it->second.pixelSize == px) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* primary = sdl::openFont(sdl::resolveFontFile(text.font()), px);
    TTF_Font* fallback = sdl::fallbackFont(px);
    TTF_Font* metrics = primary ? primary : fallback;
    if (!metrics) return nullptr;
    TextTiles tiles;
    tiles.pixelSize = px;
    tiles.lastUsed = frame_;
    const auto& lines = text.lines();
    if (text.wrapWidth() > 0) {
        // The full wrap width is used, however short the lines, so centred and right-aligned lines
        // keep their place.
        tiles.boxW = static_cast<int>(std::min<double>(std::ceil(text.wrapWidth() * scale_), maxTileW_));
    } else {
        for (const auto& l : lines) {
            tiles.boxW = std::max(
                tiles.boxW,
                sdl::lineWidth(sdl::prefixWithin(l, primary, fallback, maxTileW_), primary, fallback));
            if (tiles.boxW >= maxTileW_) break;
        }
        tiles.boxW = std::min(tiles.boxW, maxTileW_);
    }
    tiles.skip = std::max(1, TTF_FontLineSkip(metrics));
    tiles.fontHeight = std::max(1, TTF_FontHeight(metrics));
    // The last line in a tile needs the font height and each line before it one skip. With
    // maxTileH_ 100, font height 20 and skip 18, 80 / 18 + 1 = 5 lines take 20 + 4 * 18 = 92
    // pixels.
    tiles.linesPerTile = std::max(1, (maxTileH_ - tiles.fontHeight) / tiles.skip + 1);
    const auto count = static_cast<std::int64_t>(lines.size());
    // Rounds up: 11 lines at 5 to a tile give 15 / 5 = 3 tiles.
    tiles.tileCount = static_cast<int>((count + tiles.linesPerTile - 1) / tiles.linesPerTile);
    // Computed in 64 bits, so a very long text is caught by the test below and does not overflow
    // an int.
    const std::int64_t height = tiles.fontHeight + (count - 1) * tiles.skip;
    if (tiles.boxW <= 0 || count == 0 || height > std::numeric_limits<int>::max()) {
        tiles.tileCount = 0;  // nothing to draw
    } else {
        tiles.height = static_cast<int>(height);
    }
    return &(textLayouts_[text.layoutRevision()] = tiles);
}

SDL_Texture* RenderContext::textTile(const Text& text, const TextTiles& tiles, int tile, int& width,
                                     int& height) {
    const TileKey key{text.layoutRevision(), tile};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        // A tile made for another pixel size is out of date and is replaced, so each tile keeps
        // one texture.
        if (it->second.pixelSize == tiles.pixelSize) {
            it->second.lastUsed = frame_;
            width = it->second.w;
            height = it->second.h;
            return it->second.texture;
        }
        SDL_DestroyTexture(it->second.texture);
        texts_.erase(it);
    }
    SDL_Texture* t = makeTextTile(text, tiles, tile, height);
    width = tiles.boxW;
    // Entries are kept without a texture too (a tile of blank lines), so it is not made again.
    Entry entry{t, width, height, tiles.pixelSize, frame_};
    entry.dropWhenUnseen = tiles.tileCount > 1;
    texts_.emplace(key, entry);
    return t;
}

SDL_Texture* RenderContext::makeTextTile(const Text& text, const TextTiles& tiles, int tile, int& height) {
    TTF_Font* primary = sdl::openFont(sdl::resolveFontFile(text.font()), tiles.pixelSize);
    TTF_Font* fallback = sdl::fallbackFont(tiles.pixelSize);
    const auto& lines = text.lines();
    const std::size_t first = static_cast<std::size_t>(tile) * static_cast<std::size_t>(tiles.linesPerTile);
    const std::size_t end = std::min(lines.size(), first + static_cast<std::size_t>(tiles.linesPerTile));
    height = tiles.fontHeight + static_cast<int>(end - first - 1) * tiles.skip;
    bool blank = true;
    for (std::size_t i = first; i < end && blank; ++i) blank = lines[i].empty();
    // The height is already set, so the caller can store the blank tile with its size.
    if (blank) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, tiles.boxW, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    std::vector<sdl::Run> runs;
    std::string piece;
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = first; i < end; ++i) {
        const std::string_view line = sdl::prefixWithin(lines[i], primary, fallback, tiles.boxW);
        int x = 0;
        if (text.align() != TextAlign::Left) {
            // All the spare width goes before a right-aligned line and half of it before a centred
            // one: 30 spare pixels give x = 30 or 15.
            const double free = tiles.boxW - sdl::lineWidth(line, primary, fallback);
            x = static_cast<int>(std::lround(text.align() == TextAlign::Center ? free / 2 : free));
        }
        const int y = static_cast<int>(i - first) * tiles.skip;
        sdl::splitRuns(line, primary, fallback, runs);
        for (const auto& run : runs) {
            if (x >= tiles.boxW) break;
            piece.assign(run.text);
            if (piece.empty()) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, piece.c_str(), white);
            if (!glyphs) continue;
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
            SDL_Rect at{x, y, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, surface, &at);
            x += glyphs->w;
            SDL_FreeSurface(glyphs);
        }
    }
    // Blending onto a transparent surface darkens the colour channels at the edges; the texture is
    // tinted later, so keep it pure white with the coverage in alpha.
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) row[x] |= 0x00FFFFFFu;
    }
    SDL_Texture* t = makeTexture(surface);
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

bool RenderContext::insideClip(const SDL_Rect& r) const {
    if (clips_.empty()) return true;
    const SDL_Rect& c = clips_.back();
    return r.x >= c.x && r.y >= c.y && r.x + r.w <= c.x + c.w && r.y + r.h <= c.y + c.h;
}

void RenderContext::drawText(const Text& text, const Bounds& box, double sx, double sy, const Color& fill,
                             double alpha, const Placement& placement) {
    // Uses the output scale and not the object's own, so a text being zoomed keeps its tiles: size
    // 20 at scale 1.5 is rasterised at 30 pixels.
    const int px = std::max(1, static_cast<int>(std::lround(text.fontSize() * scale_)));
    const TextTiles* tiles = textTiles(text, px);
    if (!tiles || tiles->tileCount == 0) return;
    // The tiles were drawn at the output scale; further scaling of the object stretches them.
    const double kx = std::abs(sx) / scale_, ky = std::abs(sy) / scale_;
    // A text with a box height shows the lines within it.
    int shownH = tiles->height;
    // Dividing by ky goes back to tile pixels: a box 90 high at ky 1.5 shows 60 of them.
    if (text.boxHeight() > 0) shownH = std::min(shownH, static_cast<int>(std::ceil(box.height() / ky)));
    const Bounds area = visibleArea();
    const double turn = placement.rotation * std::numbers::pi / 180;
    const double cosR = std::cos(turn), sinR = std::sin(turn);
    // Keeps tiles out of view from being made or drawn. Without rotation only the vertical range
    // is tested, since the tiles are stacked downwards and share their left and right edges.
    const auto reaches = [&](const Bounds& dst) {
        if (placement.rotation == 0) return dst.yMax >= area.yMin && dst.yMin <= area.yMax;
        // The box of the tile turned about the pivot.
        Bounds turned{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                      std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
        for (const Point c : {Point{dst.xMin, dst.yMin}, Point{dst.xMax, dst.yMin}, Point{dst.xMin, dst.yMax},
                              Point{dst.xMax, dst.yMax}}) {
            const double dx = c.x - placement.pivot.x, dy = c.y - placement.pivot.y;
            const double x = placement.pivot.x + dx * cosR - dy * sinR;
            const double y = placement.pivot.y + dx * sinR + dy * cosR;
            turned = {std::min(turned.xMin, x), std::min(turned.yMin, y), std::max(turned.xMax, x),
                      std::max(turned.yMax, y)};
        }
        return turned.xMax >= area.xMin && turned.xMin <= area.xMax && turned.yMax >= area.yMin &&
               turned.yMin <= area.yMax;
    };
    for (int tile = 0; tile < tiles->tileCount; ++tile) {
        // Where the tile starts in the whole text: at 5 lines to a tile and a skip of 18, tile 2
        // starts at 180.
        const int top = tile * tiles->linesPerTile * tiles->skip;
        if (top >= shownH) break;
        const int tileH =
            std::min(tiles->fontHeight + (tiles->linesPerTile - 1) * tiles->skip, tiles->height - top);
        // The shown height may end inside this tile: with shownH 200 and top 180, at most 20 rows
        // are drawn.
        const int srcH = std::min(tileH, shownH - top);
        // Mirrored upside down, the tiles change places too.
        const int at = placement.flipY ? shownH - top - srcH : top;
        const Bounds dst{box.xMin, box.yMin + at * ky, box.xMin + tiles->boxW * kx,
                         box.yMin + (at + srcH) * ky};
        if (!reaches(dst)) continue;
        int tw = 0, th = 0;
        SDL_Texture* texture = textTile(text, *tiles, tile, tw, th);
        if (!texture) continue;
        const SDL_Rect src{0, 0, tw, std::min(th, srcH)};
        drawTexture(texture, &src, dst, fill, alpha, placement);
    }
}

// Pushes the overlap of the box with the clip in force, so a nested clip can only shrink the area.
// An entry is pushed even when nothing is left, so each call pairs with one popClip; false tells
// the caller to draw nothing.
bool RenderContext::pushClip(const Bounds& box) {
    SDL_Rect r = snap(box);
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back(), &r, &out)) out = {r.x, r.y, 0, 0};
        r = out;
    }
    clips_.push_back(r);
    applyClip();
    return r.w > 0 && r.h > 0;
}

void RenderContext::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

// The renderer holds one clip rectangle, taken from the top of the stack. An empty one turns
// clipping off, which is why nothing may be drawn after pushClip returns false.
void RenderContext::applyClip() {
    if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, &clips_.back());
    }
}

// An entry last used in frame 100 goes in frame 720, the first multiple of 120 past 700. The sum
// is on the left because frame_ - EVICT_AFTER_FRAMES would wrap around in the first frames.
template <class Map>
void RenderContext::evict(Map& map) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.lastUsed + EVICT_AFTER_FRAMES < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

// Runs after the layers are drawn, when what the frame used carries its number, so textures on
// screen are kept.
void RenderContext::endFrame() {
    // Stretched images are many screens' worth at most: they go once off the screen for a second.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->second.lastUsed + 60 < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    // The tiles of a text of several tiles are made again when seen again, so that scrolling
    // through a long page keeps only the tiles on screen.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.dropWhenUnseen && it->second.lastUsed < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // Requests older than the previous frame can no longer lead to a copy, so they are forgotten.
    for (auto it = scaleRequests_.begin(); it != scaleRequests_.end();) {
        it = it->second + 1 < frame_ ? scaleRequests_.erase(it) : std::next(it);
    }
    if (frame_ % 120 != 0) return;
    evict(images_);
    evict(texts_);
    evict(masks_);
    // Layouts own no texture, so they are dropped here and not through evict, which destroys one.
    for (auto it = textLayouts_.begin(); it != textLayouts_.end();) {
        it = it->second.lastUsed + EVICT_AFTER_FRAMES < frame_ ? textLayouts_.erase(it) : std::next(it);
    }
}

}  // namespace platform
