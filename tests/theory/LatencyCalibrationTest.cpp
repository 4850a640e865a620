// Latency from taps along with eight clicks: the median offset, and the tap sequences refused.

#include <gtest/gtest.h>

#include <vector>

#include "ukecode/theory/LatencyCalibration.h"

using ukecode::measureLatency;

namespace {

// The clicks fall at 1000, 1600 and so on up to 5200 ms.
std::vector<double> clicks() {
    std::vector<double> times;
    for (int i = 0; i < 8; ++i) times.push_back(1000 + i * 600.0);
    return times;
}

// Offset i, in milliseconds, belongs to click i, and a negative one is an early tap. A shorter
// list leaves the last clicks without a tap; a list longer than eight would index past the clicks.
std::vector<double> tapsAt(const std::vector<double>& offsets) {
    std::vector<double> taps;
    const std::vector<double> c = clicks();
    for (std::size_t i = 0; i < offsets.size(); ++i) taps.push_back(c[i] + offsets[i]);
    return taps;
}

}  // namespace

TEST(LatencyCalibration, TheMedianOffsetOfTheMatchedTaps) {
    struct Case {
        const char* name;
        std::vector<double> taps;
        bool ok;
        double offset;
    };
    const std::vector<double> c = clicks();
    // The stray 250 would pull the mean to 66.25, but the median stays at 40. Six matched taps are
    // enough and five are not. The uneven taps have a median of just 25, so it is their scatter
    // that must refuse them, while the steady 200 is refused for its size.
    const Case cases[] = {
        {"steady", tapsAt({40, 40, 40, 40, 40, 40, 40, 40}), true, 40},
        {"early", tapsAt({-20, -25, -15, -20, -20, -22, -18, -20}), true, -20},
        {"one stray tap does not move it", tapsAt({40, 42, 38, 250, 40, 41, 39, 40}), true, 40},
        {"two missed beats", tapsAt({30, 30, 30, 30, 30, 30}), true, 30},
        {"a double tap counts once",
         {c[0] + 30, c[0] + 60, c[1] + 30, c[2] + 30, c[3] + 30, c[4] + 30, c[5] + 30},
         true,
         30},
        {"too few taps", tapsAt({30, 30, 30, 30, 30}), false, 0},
        {"no taps", {}, false, 0},
        {"uneven", tapsAt({-200, 150, -100, 200, 0, -150, 100, 50}), false, 0},
        {"further than can be made up for", tapsAt({200, 200, 200, 200, 200, 200, 200, 200}), false, 0},
    };
    for (const Case& k : cases) {
        const ukecode::LatencyResult result = measureLatency(c, k.taps);
        EXPECT_EQ(result.ok, k.ok) << k.name << ": " << result.message;
        if (k.ok) {
            EXPECT_NEAR(result.offsetMs, k.offset, 1e-9) << k.name;
        }
        // A message is present exactly when the measurement is refused.
        EXPECT_EQ(result.message.empty(), k.ok) << k.name;
    }
    // Without clicks no tap can be matched, so this has to fail cleanly as well.
    EXPECT_FALSE(measureLatency({}, {1, 2, 3}).ok);
}
