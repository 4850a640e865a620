#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

class ImageSource;
class Text;
class Group;
class DisplayObject;

// The drawing state of one SDL renderer: the output scale, the clip stack and the caches of textures
// made from images, texts and shape masks. Textures are destroyed with the context (or when unused
// for a while), never by the display objects, so objects may outlive the renderer safely.
class RenderContext {
public:
    // What is drawn where an image has no pixels: a marked box (debug and test builds) or nothing.
    enum class MissingImages { Boxed, Blank };
    RenderContext(SDL_Renderer* renderer, MissingImages missingImages);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Output pixels per content unit of the frame being drawn.
    double scale() const { return scale_; }
    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }

    // Clears the output and draws both layers under the letterbox transform. With occlusion culling
    // on (the default), everything drawn before the top-most object that covers the whole output
    // with opaque pixels is skipped; the pixels are the same either way.
    void drawFrame(const Group& root, const Group& top, double scale, double offsetX, double offsetY);
    void setOcclusionCulling(bool on) { culling_ = on; }
    // The surface a software renderer draws into: translucent fills and tinted or faded copies are
    // then blended straight into it (the same pixels as SDL's, sooner). on: false for SDL's own paths.
    void setSoftwareTarget(SDL_Surface* surface);
    void setDirectBlending(bool on) { directOn_ = on; }
    // The cover the last frame started from (for tests); null when it drew everything.
    const DisplayObject* lastCover() const { return cover_; }
    // Draws one object over what is there, content origin at the output's top-left corner.
    void drawObject(const DisplayObject& object, double scale);

    // How a texture is turned and mirrored. pivot: the point (in output pixels) rotation turns about.
    struct Placement {
        double rotation = 0;
        Point pivot;
        bool flipX = false;
        bool flipY = false;
    };

    // Drawing helpers for the display kinds; boxes are in output pixels.
    bool visible(const Bounds& box) const;
    void fillBox(const Bounds& box, const Color& color, double alpha);
    // The part of a (rounded) box a mask covers: all of it, or a band outlinePx wide along its edge
    // (at least one pixel).
    struct Mask {
        enum class Part { Inside, Outline };
        double radiusPx = 0;
        Part part = Part::Inside;
        double outlinePx = 0;
    };
    void fillMask(const Bounds& box, const Mask& mask, const Color& color, double alpha,
                  const Placement& placement);
    void drawLine(Point a, Point b, double widthPx, const Color& color, double alpha);
    // opaque: the texture has no transparent pixel, so at full opacity it is copied unblended.
    void drawTexture(SDL_Texture* texture, const SDL_Rect* src, const Bounds& box, const Color& tint,
                     double alpha, const Placement& placement, bool opaque = false);
    // Draws an image, or the part of it in frame (in the base file's pixels; null for all of it),
    // into box; false when it has no pixels. With the software renderer an image drawn at another
    // size than its pixels' is stretched once (when drawn at the same size two frames running) and
    // kept: the same pixels as the renderer's own linear stretch of every frame.
    bool drawImage(const ImageSource& source, const SDL_Rect* frame, const Bounds& box, const Color& tint,
                   double alpha, const Placement& placement);
    void missingBox(const Bounds& box);

    // Occlusion culling. True when a box drawn snapped to pixels contains the whole output.
    bool coversOutput(const Bounds& box) const;
    // True while drawing what lies under the frame's cover (a group calls this for each child):
    // object is then neither the cover nor a group on the way to it.
    bool skipped(const DisplayObject& object) {
        if (!skipping_) return false;
        if (&object == cover_) {
            skipping_ = false;
            return false;
        }
        return std::find(coverPath_.begin(), coverPath_.end(), &object) == coverPath_.end();
    }

    // Cached textures; null when there is nothing to draw.
    // True when the image's texture for this output has no transparent pixel (decided once, when
    // the texture is made); false when there is none.
    bool imageIsOpaque(const ImageSource& source);
    // Draws the text's lines (white glyphs tinted with fill) from box's top-left corner, box being the
    // text's box in output pixels and (sx, sy) the scale of its transform. The lines are drawn in
    // tiles of whole lines within the renderer's texture limits, and only the tiles that reach the
    // visible part of the output are made, so a text of any length draws only what is seen.
    void drawText(const Text& text, const Bounds& box, double sx, double sy, const Color& fill, double alpha,
                  const Placement& placement);
    // The most pixels a text tile has across and down (the renderer's limits, or less).
    int textTileMaxWidth() const { return maxTileW_; }
    int textTileMaxHeight() const { return maxTileH_; }

    // Returns false when the clip left nothing to draw (pop it all the same).
    bool pushClip(const Bounds& box);
    void popClip();

    // Destroys textures unused for a while; called after each frame.
    void endFrame();
    // Number of cached textures (for tests of the caches).
    std::size_t cachedTextures() const {
        return images_.size() + texts_.size() + masks_.size() + scaled_.size();
    }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int pixelSize = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false;
        bool dropWhenUnseen = false;  // a tile of a text of several tiles
    };
    struct MaskKey {
        int w, h, radius, stroke;
        Mask::Part part;
        bool operator==(const MaskKey&) const = default;
    };
    // An image's pixels stretched once to the size it is drawn at (software renderer only).
    struct ScaledKey {
        std::uint64_t image;
        int sx, sy, sw, sh, dw, dh;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledHash {
        std::size_t operator()(const ScaledKey& k) const {
            std::size_t h = static_cast<std::size_t>(k.image) * 0x9e3779b97f4a7c15ull;
            for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh})
                h = (h ^ static_cast<std::size_t>(v)) * 1099511628211ull;
            return h;
        }
    };
    struct MaskHash {
        std::size_t operator()(const MaskKey& k) const {
            std::size_t h = static_cast<std::size_t>(k.w) * 73856093u;
            h ^= static_cast<std::size_t>(k.h) * 19349663u;
            h ^= static_cast<std::size_t>(k.radius) * 83492791u;
            h ^= static_cast<std::size_t>(k.stroke) * 2654435761u;
            return h ^ (k.part == Mask::Part::Outline ? 0x9e3779b9u : 0u);
        }
    };
    // How a text is cut into tiles at one pixel size (made once per layout and size).
    struct TextTiles {
        int pixelSize = 0;
        int boxW = 0;          // pixels across every tile
        int height = 0;        // pixels down all the lines
        int skip = 0;          // pixels from one line's top to the next
        int fontHeight = 0;    // pixels of one line
        int linesPerTile = 1;  // whole lines in each tile (the last may have fewer)
        int tileCount = 0;
        std::uint64_t lastUsed = 0;
    };
    struct TileKey {
        std::uint64_t revision;
        int tile;
        bool operator==(const TileKey&) const = default;
    };
    struct TileHash {
        std::size_t operator()(const TileKey& k) const {
            return std::hash<std::uint64_t>()(k.revision * 0x9E3779B97F4A7C15ull +
                                              static_cast<std::uint64_t>(k.tile));
        }
    };
    const TextTiles* textTiles(const Text& text, int px);
    SDL_Texture* textTile(const Text& text, const TextTiles& tiles, int tile, int& width, int& height);
    SDL_Texture* makeTextTile(const Text& text, const TextTiles& tiles, int tile, int& height);
    Bounds visibleArea() const;
    Entry* imageEntry(const ImageSource& source, int& factor);
    SDL_Texture* maskTexture(int w, int h, int radius, int stroke, Mask::Part part);
    Entry* scaledEntry(const ImageSource& source, const Entry& image, std::uint64_t imageKey,
                       const SDL_Rect& src, int dw, int dh);
    SDL_Texture* whiteTexture();
    SDL_Texture* makeTexture(SDL_Surface* pixels);
    bool blendDirect(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, Uint8 r, Uint8 g,
                     Uint8 b, Uint8 a);
    bool visibleRect(const SDL_Rect& rect, SDL_Rect& out) const;
    void applyClip();
    bool insideClip(const SDL_Rect& r) const;
    // The parts of the source and of the destination the renderer's scaled blit of src into to
    // keeps under the clip (to is the whole destination on the way in); false when nothing shows.
    bool clippedStretch(const SDL_Rect& src, int texW, int texH, SDL_Rect& from, SDL_Rect& to) const;
    template <class Map>
    void evict(Map& map);

    SDL_Renderer* renderer_;
    MissingImages missingImages_;
    double scale_ = 1;
    int outputW_ = 0, outputH_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::uint64_t, Entry> images_;     // by image id * 8 + factor
    std::unordered_map<std::uint64_t, int> variants_;     // the factor drawn, by image id * 4 + scale step
    std::unordered_map<TileKey, Entry, TileHash> texts_;  // text tiles, by layout revision and tile
    std::unordered_map<std::uint64_t, TextTiles> textLayouts_;  // by text layout revision
    int maxTileW_ = 8192;
    int maxTileH_ = 2048;
    std::unordered_map<MaskKey, Entry, MaskHash> masks_;
    std::unordered_map<ScaledKey, Entry, ScaledHash> scaled_;
    std::unordered_map<ScaledKey, std::uint64_t, ScaledHash>
        scaleRequests_;  // the frame each was last asked for
    bool software_ = false;
    SDL_Surface* target_ = nullptr;  // set when blending straight into it is possible
    bool directOn_ = true;
    SDL_Texture* white_ = nullptr;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> vertices_;
    bool culling_ = true;
    bool skipping_ = false;
    const DisplayObject* cover_ = nullptr;
    std::vector<const DisplayObject*> coverPath_;  // the cover and the groups above it
};

}  // namespace platform
