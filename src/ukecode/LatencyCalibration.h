#pragma once

// Latency calibration from taps: the player taps along with eight clicks, and the offset between
// when each click was due to be heard and the tap is what the output (and the player's ear and
// finger) adds. The offset is the median of the taps' offsets, so one stray tap does not move it.

#include <string>
#include <vector>

namespace ukecode {

inline constexpr int CALIBRATION_BEATS = 8;
inline constexpr int CALIBRATION_MIN_TAPS = 6;       // taps matched to a click that a result needs
inline constexpr double CALIBRATION_SPREAD_MS = 60;  // the most the matched offsets may stray from the median
// Larger offsets are refused: the timed screens draw a tick that late before they queue the next.
inline constexpr double CALIBRATION_MAX_MS = 150;

struct LatencyResult {
    bool ok = false;
    double offsetMs = 0;  // positive: the click is heard (and tapped) later than the clock says
    int matched = 0;      // taps matched to a click
    std::string message;  // why there is no result, for the player
};

// Each tap is matched to the nearest click within half the interval between clicks; each click
// takes one tap at most. Times in ms on one clock.
LatencyResult measureLatency(const std::vector<double>& clickMs, const std::vector<double>& tapMs);

}  // namespace ukecode
