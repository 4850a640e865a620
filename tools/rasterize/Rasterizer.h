#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Image.h"
#include "Lettering.h"
#include "Manifest.h"

namespace rasterize {

// The scales every asset is written at: name.png, name@2x.png, name@4x.png.
inline constexpr int OUTPUT_SCALES[] = {1, 2, 4};

// "img/a.png" at scale 2 is "img/a@2x.png"; scale 1 keeps the name.
std::string scaledPath(const std::string& path, int scale);

// Draws assets from the art folder; SVG files are read once and kept.
class Rasterizer {
public:
    Rasterizer(std::string artDir, FontBook& fonts) : artDir_(std::move(artDir)), fonts_(fonts) {}

    // Renders the asset at `scale` pixels per unit into out (width × scale by height × scale).
    [[nodiscard]] std::optional<std::string> render(const ResolvedAsset& asset, int scale, Image& out);

private:
    [[nodiscard]] std::optional<std::string> drawSvg(const ResolvedAsset& asset, const Layer& layer,
                                                     const Params& params, const Params& placement, int scale,
                                                     Image& canvas);
    [[nodiscard]] std::optional<std::string> readSource(const std::string& file, std::string& out);

    std::string artDir_;
    FontBook& fonts_;
    std::map<std::string, std::string> sources_;
};

// Lays every asset out twice, once on a dark and once on a light ground, each with its name and size.
Image contactSheet(FontBook& fonts, const std::vector<ResolvedAsset>& assets,
                   const std::vector<Image>& pictures, int pictureScale);

}  // namespace rasterize
