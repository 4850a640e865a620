/*
 * Composes one asset at one scale by drawing its layers in order onto a canvas. render works out a
 * layer's attributes, then hands SVG layers to drawSvg and the others to the text functions.
 * drawSvg takes the source through a cache, fills in the parameters, rasterizes, flips, blurs and
 * draws the result over what is already there. Errors come back as text and nullopt means success;
 * the first error ends the render and leaves the canvas partly drawn.
 */
#include "Rasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace rasterize {

namespace {

// Blank space may stand before a number but not after it, because stof skips leading space and the
// size check rejects leftovers: "0, 5" passes, "0 ,5" and "5px" fail. Empty text succeeds with no
// numbers, so callers check the count as well.
bool parseNumbers(const std::string& text, std::vector<float>& out) {
    out.clear();
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        try {
            size_t used = 0;
            out.push_back(std::stof(part, &used));
            if (used != part.size()) return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string scaledPath(const std::string& path, int scale) {
    if (scale == 1) return path;
    const auto dot = path.rfind('.');
    const std::string suffix = "@" + std::to_string(scale) + "x";
    if (dot == std::string::npos) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

// The cache holds the text before substitution, so layers with different parameters share one
// read. A file that cannot be opened adds no entry.
std::optional<std::string> Rasterizer::readSource(const std::string& file, std::string& out) {
    const auto found = sources_.find(file);
    if (found != sources_.end()) {
        out = found->second;
        return std::nullopt;
    }
    std::ifstream in(artDir_ + "/" + file, std::ios::binary);
    if (!in) return "cannot read " + artDir_ + "/" + file;
    std::ostringstream text;
    text << in.rdbuf();
    out = sources_[file] = text.str();
    return std::nullopt;
}

// params is substituted into the file name and the SVG text, while placement, the layer's own
// attributes alone, decides box, opacity, blur and flip. An asset parameter named "blur" therefore
// does not soften the layer by itself.
std::optional<std::string> Rasterizer::drawSvg(const ResolvedAsset& asset, const Layer& layer,
                                               const Params& params, const Params& placement, int scale,
                                               Image& canvas) {
    std::string file;
    if (auto error = substitute(layer.argument, params, file)) return *error;
    std::string source;
    if (auto error = readSource(file, source)) return error;
    std::string svg;
    if (auto error = substitute(source, params, svg)) return file + ": " + *error;

    std::vector<float> at{0, 0, static_cast<float>(asset.width), static_cast<float>(asset.height)};
    if (auto found = placement.find("at"); found != placement.end()) {
        if (!parseNumbers(found->second, at) || at.size() != 4 || at[2] <= 0 || at[3] <= 0) {
            return "at=\"" + found->second + "\" (expected x,y,w,h)";
        }
    }
    float opacity = 1;
    float blurUnits = 0;
    for (auto [key, target] : {std::pair{"opacity", &opacity}, std::pair{"blur", &blurUnits}}) {
        if (auto found = placement.find(key); found != placement.end()) {
            std::vector<float> value;
            if (!parseNumbers(found->second, value) || value.size() != 1)
                return std::string(key) + " is not a number";
            *target = value[0];
        }
    }

    const int w = static_cast<int>(std::lround(at[2] * scale));
    const int h = static_cast<int>(std::lround(at[3] * scale));
    // The stream reads svg's memory without copying it, so svg must stay alive and unchanged until
    // the close. The SVG loader leaves closing the stream to its caller.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!surface) return file + ": " + IMG_GetError();
    Image picture = fromSurface(surface);
    SDL_FreeSurface(surface);

    if (auto found = placement.find("flip"); found != placement.end()) {
        if (found->second == "none") {
        } else if (found->second == "h") {
            flipHorizontal(picture);
        } else if (found->second == "v") {
            flipVertical(picture);
        } else if (found->second == "hv") {
            flipHorizontal(picture);
            flipVertical(picture);
        } else {
            return "flip=\"" + found->second + "\" (expected none, h, v or hv)";
        }
    }
    Box ink;
    // An SVG that parses but draws nothing usually uses a feature the renderer ignores.
    if (!inkBounds(picture, ink, 0.0f)) return file + " draws nothing";

    // The renderer keeps the drawing's aspect ratio; centre it in the box it was given.
    int x = static_cast<int>(std::lround(at[0] * scale)) + (w - picture.width) / 2;
    // With at="0,5,20,20" at scale 2 the box is 40 by 40 pixels; a 40 by 20 picture gets y = 10 +
    // (40 - 20) / 2 = 20.
    int y = static_cast<int>(std::lround(at[1] * scale)) + (h - picture.height) / 2;
    if (blurUnits > 0) {
        // Softened layers (shadows) spread beyond their box, so blur them on a margin.
        const int radius = std::max(1, static_cast<int>(std::lround(blurUnits * scale * 0.5f)));
        // A blur of 4 units at scale 2 gives radius 4 and margin 13. Taking the margin off x and y
        // below keeps the drawing where it was.
        const int margin = radius * 3 + 1;
        Image soft(picture.width + 2 * margin, picture.height + 2 * margin);
        drawOver(soft, picture, margin, margin);
        blur(soft, radius);
        picture = std::move(soft);
        x -= margin;
        y -= margin;
    }
    drawOver(canvas, picture, x, y, opacity);
    return std::nullopt;
}

std::optional<std::string> Rasterizer::render(const ResolvedAsset& asset, int scale, Image& out) {
    out = Image(asset.width * scale, asset.height * scale);
    for (const auto& layer : asset.layers) {
        // A layer's own attributes may use the asset's parameters, and override them for this layer.
        Params attributes;
        // Values are substituted from the asset's parameters alone, so one attribute cannot refer
        // to another of the same layer.
        for (const auto& [key, value] : layer.attributes) {
            if (auto error = substitute(value, asset.params, attributes[key]))
                return layer.pos.str() + ": " + *error;
        }
        if (layer.kind == Layer::Kind::Svg) {
            // A fresh copy per layer keeps one layer's overrides out of the next.
            Params params = asset.params;
            for (const auto& [key, value] : attributes) params[key] = value;
            if (auto error = drawSvg(asset, layer, params, attributes, scale, out)) {
                return layer.pos.str() + ": " + *error;
            }
            continue;
        }
        std::string text;
        // Unlike an SVG layer, lettering sees only the asset's parameters in its argument; the
        // attributes go to parseTextStyle separately.
        if (auto error = substitute(layer.argument, asset.params, text))
            return layer.pos.str() + ": " + *error;
        TextStyle style;
        if (auto error = parseTextStyle(text, attributes, asset.width, asset.height, style)) {
            return layer.pos.str() + ": " + *error;
        }
        if (auto error = drawText(fonts_, style, static_cast<float>(scale), out)) {
            return layer.pos.str() + ": " + *error;
        }
    }
    return std::nullopt;
}

}  // namespace rasterize
