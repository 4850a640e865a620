#pragma once

// Latency calibration from taps or strums: the player taps (or strums, heard by the microphone)
// along with eight clicks, and the offset between when each click was due to be heard and the tap
// or strum is what the output (and the player's ear and hand) adds. The offset is the median of the
// offsets, so one stray tap does not move it.

#include <string>
#include <string_view>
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

// How the player kept time, for the messages: taps on the screen or strums heard.
enum class CalibrationInput { Taps, Strums };

// Each tap is matched to the nearest click within half the interval between clicks; each click
// takes one tap at most. Times in ms on one clock.
LatencyResult measureLatency(const std::vector<double>& clickMs, const std::vector<double>& tapMs,
                             CalibrationInput input = CalibrationInput::Taps);

}  // namespace ukecode
