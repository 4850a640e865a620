/*
 * Lays out a set of rendered pictures as one overview image, five cells to a row, each picture
 * shown on a dark and on a light ground with its name, size and path below. Each picture is shrunk
 * if needed, centred on both grounds, and the finished panes are then copied to the sheet. Assets
 * and pictures are matched by index, so both lists must be in the same order.
 */
#include <algorithm>
#include <cmath>

#include "Rasterizer.h"

namespace rasterize {

namespace {

constexpr int PANE = 260;    // pixels of one ground (dark or light) in a cell
constexpr int GAP = 12;      // between cells
constexpr int CAPTION = 44;  // two caption lines under the panes
constexpr int COLUMNS = 5;
constexpr int HEADING = 70;

const Colour DARK_GROUND{0x2F / 255.0f, 0x4A / 255.0f, 0x50 / 255.0f, 1};
const Colour LIGHT_GROUND{0xF3 / 255.0f, 0xEB / 255.0f, 0xDD / 255.0f, 1};
const Colour SHEET{0x1A / 255.0f, 0x22 / 255.0f, 0x25 / 255.0f, 1};
const Colour CREAM{0xFA / 255.0f, 0xEB / 255.0f, 0xD7 / 255.0f, 1};
const Colour SAND{0xD3 / 255.0f, 0xA5 / 255.0f, 0x40 / 255.0f, 1};

Image pane(const Colour& ground) {
    Image image(PANE, PANE);
    fill(image, ground);
    return image;
}

// Fits a picture inside the pane, never enlarging it.
Image thumbnail(const Image& picture) {
    // Leaves a margin of at least 8 pixels on each side of the pane.
    const int room = PANE - 16;
    if (picture.width <= room && picture.height <= room) return picture;
    // The smaller ratio keeps the proportions: 488 x 100 gives 0.5 and becomes 244 x 50.
    const double factor =
        std::min(static_cast<double>(room) / picture.width, static_cast<double>(room) / picture.height);
    // A very thin picture would round down to zero, and resize returns an empty image for that.
    return resize(picture, std::max(1, static_cast<int>(picture.width * factor)),
                  std::max(1, static_cast<int>(picture.height * factor)));
}

}  // namespace

Image contactSheet(FontBook& fonts, const std::vector<ResolvedAsset>& assets,
                   const std::vector<Image>& pictures, int pictureScale) {
    const int cellWidth = 2 * PANE + GAP;
    const int cellHeight = PANE + CAPTION + GAP;
    // Rounds up, so 11 assets need (11 + 4) / 5 = 3 rows.
    const int rows = static_cast<int>((assets.size() + COLUMNS - 1) / COLUMNS);
    Image sheet(COLUMNS * cellWidth + GAP, HEADING + rows * cellHeight + GAP);
    fill(sheet, SHEET);
    drawCaption(fonts,
                "Strumora artwork: " + std::to_string(assets.size()) + " images, shown at " +
                    std::to_string(pictureScale) + "x on the dark and the light ground",
                28, CREAM, GAP, 18, sheet);

    // Stops at the shorter list; an asset without a picture leaves its cell blank.
    for (size_t i = 0; i < assets.size() && i < pictures.size(); ++i) {
        const int x = GAP + static_cast<int>(i % COLUMNS) * cellWidth;
        // Index 7 falls in column 2 of row 1, at x = 12 + 2 * 532 = 1076 and y = 70 + 316 = 386.
        const int y = HEADING + static_cast<int>(i / COLUMNS) * cellHeight;
        const Image thumb = thumbnail(pictures[i]);
        for (int side = 0; side < 2; ++side) {
            Image ground = pane(side == 0 ? DARK_GROUND : LIGHT_GROUND);
            drawOver(ground, thumb, (PANE - thumb.width) / 2, (PANE - thumb.height) / 2);
            drawOver(sheet, ground, x + side * PANE, y);
        }
        const ResolvedAsset& asset = assets[i];
        drawCaption(fonts,
                    asset.name + "  " + std::to_string(asset.width) + "x" + std::to_string(asset.height), 17,
                    CREAM, x + 2, y + PANE + 3, sheet);
        drawCaption(fonts, asset.path, 14, SAND, x + 2, y + PANE + 24, sheet);
    }
    return sheet;
}

}  // namespace rasterize
