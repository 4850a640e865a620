#include <gtest/gtest.h>

#include <cmath>

#include "ArtFiles.h"

namespace {

constexpr int SCALE = 4;
constexpr int CELL = 50 * SCALE;

struct Strip {
    const char* file;
    bool blue;  // else red
};
const Strip STRIPS[] = {{"img/finger_dot_master_strip_blue.png", true},
                        {"img/finger_dot_master_strip_red.png", false}};

// Cells are numbered 1 to 24, four a row.
int cellLeft(int cell) {
    return ((cell - 1) % 4) * CELL;
}
int cellTop(int cell) {
    return ((cell - 1) / 4) * CELL;
}
bool unused(int cell) {
    return cell == 23 || cell == 24;
}

// The white of the lettering in a cell, as a mask.
std::vector<bool> lettering(const rasterize::Image& strip, int cell) {
    std::vector<bool> mask;
    for (int y = 0; y < CELL; ++y) {
        for (int x = 0; x < CELL; ++x) {
            const float* p = strip.at(cellLeft(cell) + x, cellTop(cell) + y);
            mask.push_back(p[3] > 0.5f && p[0] / p[3] > 0.9f && p[1] / p[3] > 0.9f && p[2] / p[3] > 0.9f);
        }
    }
    return mask;
}

int count(const std::vector<bool>& mask) {
    return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

TEST(DotStrips, EachUsedCellHoldsOneDotInsideItAndTheUnusedOnesAreEmpty) {
    for (const auto& strip : STRIPS) {
        SCOPED_TRACE(strip.file);
        const auto image = art_test::loadAt4x(strip.file);
        ASSERT_EQ(image.width, 4 * CELL);
        ASSERT_EQ(image.height, 6 * CELL);
        for (int cell = 1; cell <= 24; ++cell) {
            SCOPED_TRACE("cell " + std::to_string(cell));
            rasterize::Box ink;
            rasterize::Image part(CELL, CELL);
            for (int y = 0; y < CELL; ++y) {
                for (int x = 0; x < CELL; ++x) {
                    std::copy_n(image.at(cellLeft(cell) + x, cellTop(cell) + y), 4, part.at(x, y));
                }
            }
            if (unused(cell)) {
                EXPECT_FALSE(rasterize::inkBounds(part, ink, 0.0f));
                continue;
            }
            ASSERT_TRUE(rasterize::inkBounds(part, ink, 0.5f));
            // Centred (its shadow falls a little right and down) and clear of the cell's edges.
            EXPECT_NEAR((ink.left + ink.right) / 2.0, CELL / 2.0, 1.5 * SCALE);
            EXPECT_NEAR((ink.top + ink.bottom) / 2.0, CELL / 2.0, 1.5 * SCALE);
            EXPECT_GT(ink.left, 0);
            EXPECT_GT(ink.top, 0);
            EXPECT_LT(ink.right, CELL);
            EXPECT_LT(ink.bottom, CELL);
            // The face below the lettering shows the strip's colour.
            const float* face = part.at(CELL / 2, CELL / 2 + 13 * SCALE);
            const float red = face[0] / face[3], blue = face[2] / face[3];
            EXPECT_EQ(blue > red, strip.blue);
        }
    }
}

TEST(DotStrips, LabelsDifferPerCellAndMatchBetweenTheStrips) {
    const auto blue = art_test::loadAt4x(STRIPS[0].file);
    const auto red = art_test::loadAt4x(STRIPS[1].file);
    ASSERT_FALSE(blue.empty());
    ASSERT_FALSE(red.empty());
    // Cell 1 is the plain dot; every other used cell carries a numeral or a note name.
    EXPECT_EQ(count(lettering(blue, 1)), 0);
    std::vector<std::vector<bool>> seen;
    for (int cell = 2; cell <= 24; ++cell) {
        if (unused(cell)) continue;
        SCOPED_TRACE("cell " + std::to_string(cell));
        const auto mask = lettering(blue, cell);
        EXPECT_GT(count(mask), 100);
        for (const auto& other : seen) EXPECT_TRUE(mask != other) << "two cells carry the same label";
        seen.push_back(mask);
        // Same label, same place on the red strip: the white covers nearly the same pixels.
        const auto redMask = lettering(red, cell);
        int differ = 0;
        for (size_t i = 0; i < mask.size(); ++i) differ += mask[i] != redMask[i];
        EXPECT_LT(differ, count(mask) / 5);
    }
}

}  // namespace
