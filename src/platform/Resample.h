#pragma once

// Pitch shifting of decoded sound by resampling: the samples are stretched (or squeezed) so that
// played at their own rate they sound `ratio` times as high, 0.9818 for A4 = 432 Hz against the
// 440 Hz the sound files are tuned to. Done once, as a sound is decoded, never in the mixer.

#include <cstdint>
#include <vector>

namespace platform {

// Interleaved signed 16-bit frames of `channels` channels at `rate` Hz, resampled by SDL's audio
// stream; the input itself for a ratio of 1, empty for a ratio that is not positive or when SDL
// cannot convert.
std::vector<std::int16_t> resampleForPitch(const std::vector<std::int16_t>& samples, int channels, int rate,
                                           double ratio);

}  // namespace platform
