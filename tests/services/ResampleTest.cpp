// Pitch shifting by resampling: a tone made 432/440 as high, measured by its zero crossings.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/Resample.h"

namespace {

constexpr int RATE = 48000;

// One second of a stereo sine at hz.
std::vector<std::int16_t> stereoSine(double hz) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < RATE; ++i) {
        const auto v = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * hz * i / RATE));
        samples.push_back(v);
        samples.push_back(v);
    }
    return samples;
}

// The left channel's frequency from its rising zero crossings, interpolated.
double frequencyOf(const std::vector<std::int16_t>& stereo) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = 2; i + 1 < stereo.size(); i += 2) {
        const double a = stereo[i - 2], b = stereo[i];
        if (a < 0 && b >= 0) {
            const double at = static_cast<double>(i / 2 - 1) + a / (a - b);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * RATE / (last - first) : 0;
}

}  // namespace

TEST(Resample, ATonePlaysAtTheRatioAndOnlyTheRatioChangesIt) {
    const std::vector<std::int16_t> a4 = stereoSine(440);
    struct Case {
        double ratio;
        double hz;
    };
    for (const Case c : {Case{432.0 / 440, 432}, Case{466.0 / 440, 466}, Case{415.0 / 440, 415}}) {
        const std::vector<std::int16_t> out = platform::resampleForPitch(a4, 2, RATE, c.ratio);
        ASSERT_FALSE(out.empty());
        EXPECT_NEAR(1200 * std::log2(frequencyOf(out) / c.hz), 0, 1) << c.ratio;
        // Longer for a lower pitch; SDL's filter keeps back a few milliseconds of the tail.
        EXPECT_NEAR(static_cast<double>(out.size()) / static_cast<double>(a4.size()), 1 / c.ratio, 0.02);
        EXPECT_EQ(out.size() % 2, 0u) << "whole frames";
    }
    EXPECT_EQ(platform::resampleForPitch(a4, 2, RATE, 1), a4);
    EXPECT_TRUE(platform::resampleForPitch(a4, 2, RATE, 0).empty());
}
