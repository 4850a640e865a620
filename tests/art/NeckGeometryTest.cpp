#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "ArtFiles.h"

namespace {

// The fretboard view's geometry in design units: dot rows (frets 0 to 12) from the top of the
// view, string columns and peg markers from the middle of the screen.
constexpr std::array<double, 13> ROWS = {264, 320, 368, 415, 461, 511, 558, 606, 653, 702, 750, 799, 846};
constexpr std::array<double, 4> COLUMNS = {-58.5, -18.5, 21.5, 61.5};
constexpr std::array<std::array<double, 2>, 4> PEGS = {
    {{-48.5, 211}, {-55.5, 108}, {57.5, 108}, {51.5, 211}}};
constexpr double SLICE_HEIGHT = 360;
constexpr int SCALE = 4;

// The three slices as the view stacks them: each one's top is the previous top plus the slice
// height less half a unit; the second and third sit one unit further left.
class Neck {
public:
    Neck() {
        for (int k = 0; k < 3; ++k)
            slices_[k] = art_test::loadAt4x("img/fret_" + std::to_string(k + 1) + ".png");
    }
    bool loaded() const {
        for (const auto& s : slices_) {
            if (s.width != 320 * SCALE || s.height != SLICE_HEIGHT * SCALE) return false;
        }
        return true;
    }

    // The pixel at neck coordinates (x from the screen's middle, y from the view's top).
    const float* at(double x, double y) const {
        int k = y < SLICE_HEIGHT - 0.5 ? 0 : (y < 2 * SLICE_HEIGHT - 1 ? 1 : 2);
        const double top = k * (SLICE_HEIGHT - 0.5);
        const double left = k == 0 ? -160 : -161;
        const int px = static_cast<int>(std::floor((x - left) * SCALE));
        const int py = static_cast<int>(std::floor((y - top) * SCALE));
        const auto& image = slices_[k];
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) return nullptr;
        return image.at(px, py);
    }

    // Straight-alpha lightness of an opaque pixel, or nothing where the neck is see-through.
    std::optional<double> lightness(double x, double y) const {
        const float* p = at(x, y);
        if (!p || p[3] < 0.9f) return std::nullopt;
        return (p[0] + p[1] + p[2]) / (3.0 * p[3]);
    }

    // Centres of the light bands crossing the vertical line at x between y0 and y1.
    std::vector<double> lightBands(double x, double y0, double y1) const {
        std::vector<double> centres;
        double start = -1;
        for (double y = y0; y <= y1; y += 1.0 / SCALE) {
            const auto l = lightness(x, y);
            const bool light = l && *l > 0.55;
            if (light && start < 0) start = y;
            if (!light && start >= 0) {
                centres.push_back((start + y - 1.0 / SCALE) / 2 + 0.5 / SCALE);
                start = -1;
            }
        }
        return centres;
    }

private:
    std::array<rasterize::Image, 3> slices_;
};

// Each fret wire lies midway between two dot rows (the nut between the open-string row and fret
// 1), so every dot is centred in its fret space; wire 12 lies as far below row 12.
std::vector<double> expectedWires() {
    std::vector<double> wires;
    for (size_t n = 1; n + 1 < ROWS.size(); ++n) wires.push_back((ROWS[n] + ROWS[n + 1]) / 2);
    wires.push_back(ROWS[12] + (ROWS[12] - ROWS[11]) / 2);
    return wires;
}

TEST(NeckGeometry, NutAndFretWiresFallBetweenTheDotRows) {
    const Neck neck;
    ASSERT_TRUE(neck.loaded());
    // A line between the first two strings that misses the string shadows and the inlays.
    const double x = -30;
    const auto nut = neck.lightBands(x, 275, 305);
    ASSERT_EQ(nut.size(), 1u);
    EXPECT_NEAR(nut[0], (ROWS[0] + ROWS[1]) / 2, 1.0);

    const auto wires = neck.lightBands(x, 305, 890);
    const auto expected = expectedWires();
    ASSERT_EQ(wires.size(), expected.size());
    for (size_t i = 0; i < wires.size(); ++i) EXPECT_NEAR(wires[i], expected[i], 0.5) << "fret " << i + 1;
}

TEST(NeckGeometry, EverySliceIsCentredOnTheStrings) {
    const Neck neck;
    ASSERT_TRUE(neck.loaded());
    // The strings are centred 1.5 units right of the screen's middle; so must the fretboard be,
    // in each slice (the view shifts the lower two one unit left).
    for (double y : {330.0, 540.0, 800.0}) {
        double left = 0, right = 0;
        for (double x = 0; x > -120; x -= 0.25) {
            if (neck.lightness(x, y)) left = x;
        }
        for (double x = 0; x < 120; x += 0.25) {
            if (neck.lightness(x, y)) right = x;
        }
        EXPECT_NEAR((left + right) / 2, 1.5, 0.5) << "at y " << y;
        for (double column : COLUMNS) {
            EXPECT_GT(column, left + 8) << "string outside the board at y " << y;
            EXPECT_LT(column, right - 8) << "string outside the board at y " << y;
        }
    }
}

TEST(NeckGeometry, StringsLeaveTheNutAtTheirColumnsForTheirPegs) {
    const Neck neck;
    ASSERT_TRUE(neck.loaded());
    const double nutTop = 288, y = 280;
    for (size_t c = 0; c < COLUMNS.size(); ++c) {
        const double expectedX =
            COLUMNS[c] + (PEGS[c][0] - COLUMNS[c]) * (nutTop - y) / (nutTop - PEGS[c][1]);
        double brightest = -1, at = 0;
        for (double x = expectedX - 5; x <= expectedX + 5; x += 0.25) {
            const auto l = neck.lightness(x, y);
            if (l && *l > brightest) {
                brightest = *l;
                at = x;
            }
        }
        EXPECT_GT(brightest, 0.8) << "column " << c + 1;
        EXPECT_NEAR(at, expectedX, 1.0) << "column " << c + 1;
        // The peg post under the tuner marker: opaque nickel grey.
        const float* post = neck.at(PEGS[c][0], PEGS[c][1]);
        ASSERT_NE(post, nullptr);
        EXPECT_GT(post[3], 0.95f);
        const float r = post[0] / post[3], g = post[1] / post[3], b = post[2] / post[3];
        EXPECT_LT(std::max({r, g, b}) - std::min({r, g, b}), 0.12f) << "peg " << c + 1 << " is not grey";
    }
}

}  // namespace
