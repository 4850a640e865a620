/*
 * Pairs tap times with click times, takes the signed differences and reduces them to their median.
 * Each check that fails returns early with a message and leaves ok false, so offsetMs means
 * something only when ok is true. The number of matches is stored before the later checks, so a
 * refused measurement still reports it.
 */
#include "ukecode/theory/LatencyCalibration.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ukecode {

LatencyResult measureLatency(const std::vector<double>& clickMs, const std::vector<double>& tapMs,
                             CalibrationInput input) {
    const bool taps = input == CalibrationInput::Taps;
    const std::string verb = taps ? "Tap" : "Strum";
    const std::string nouns = taps ? "taps" : "strums";
    LatencyResult result;
    if (clickMs.size() < 2) {
        result.message =
            taps ? "There were no clicks to tap along with." : "There were no clicks to strum along with.";
        return result;
    }
    // The mean gap, for which the two-click minimum above keeps the divisor from being zero.
    const double interval = (clickMs.back() - clickMs.front()) / static_cast<double>(clickMs.size() - 1);
    std::vector<bool> taken(clickMs.size(), false);
    std::vector<double> offsets;
    for (double tap : tapMs) {
        std::size_t best = 0;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (std::size_t c = 0; c < clickMs.size(); ++c) {
            const double distance = std::abs(tap - clickMs[c]);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = c;
            }
        }
        // Taps are taken in list order, so the first to reach a click keeps it, even if a later
        // one is nearer; the later one is dropped, not moved to another click. With clicks 500 ms
        // apart, a tap 250 ms off is already refused.
        if (bestDistance >= interval / 2 || taken[best]) continue;
        taken[best] = true;
        offsets.push_back(tap - clickMs[best]);
    }
    result.matched = static_cast<int>(offsets.size());
    if (result.matched < CALIBRATION_MIN_TAPS) {
        result.message = verb + " once with every click: " + std::to_string(result.matched) + " of " +
                         std::to_string(clickMs.size()) + " " + nouns + " were heard with one.";
        return result;
    }
    std::sort(offsets.begin(), offsets.end());
    const std::size_t n = offsets.size();
    const double median = n % 2 == 1 ? offsets[n / 2] : (offsets[n / 2 - 1] + offsets[n / 2]) / 2;
    int strays = 0;
    for (double offset : offsets) strays += std::abs(offset - median) > CALIBRATION_SPREAD_MS ? 1 : 0;
    // Strays are only counted; the median still includes them. Of eight matched taps two may
    // stray, but a third leaves five and is refused.
    if (static_cast<int>(n) - strays < CALIBRATION_MIN_TAPS) {
        result.message = "The " + nouns + " were too uneven to measure; try again, as steadily as you can.";
        return result;
    }
    if (std::abs(median) > CALIBRATION_MAX_MS) {
        // The timed screens choose what to draw next from what is drawn, so they cannot wait longer.
        result.message = "The " + nouns + " came " + std::to_string(std::lround(std::abs(median))) +
                         " ms from the clicks: more than the 150 ms the timed screens can make up for. "
                         "A wired output or the device's own speaker is quicker.";
        return result;
    }
    result.ok = true;
    result.offsetMs = median;
    return result;
}

}  // namespace ukecode
