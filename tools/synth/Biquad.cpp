/*
 * Turns a frequency, a Q and a sample rate into filter coefficients, which the Biquad constructor
 * divides by the fourth one, 1 + alpha.
 */
#include "Biquad.h"

#include <cmath>
#include <numbers>

namespace synth {

namespace {

struct Prewarp {
    double cosW;
    double alpha;
};

// The frequency becomes an angle per sample: 11025 Hz at 44100 Hz gives pi / 2, so cosW is 0 and
// alpha is 1 / (2q). q must not be zero.
Prewarp prewarp(double frequency, double q, double sampleRate) {
    const double w = 2 * std::numbers::pi * frequency / sampleRate;
    return {std::cos(w), std::sin(w) / (2 * q)};
}

}  // namespace

Biquad Biquad::lowpass(double frequency, double q, double sampleRate) {
    const auto [c, alpha] = prewarp(frequency, q, sampleRate);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highpass(double frequency, double q, double sampleRate) {
    const auto [c, alpha] = prewarp(frequency, q, sampleRate);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandpass(double frequency, double q, double sampleRate) {
    const auto [c, alpha] = prewarp(frequency, q, sampleRate);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

}  // namespace synth
