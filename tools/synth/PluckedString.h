#pragma once

#include <cstddef>
#include <vector>

#include "Random.h"
#include "SynthSettings.h"

namespace synth {

// The loop of a Karplus-Strong string: a delay line of delayLength samples, a two-point loss filter
// g * ((1 - loss) * x[n] + loss * x[n-1]) and a first-order allpass for the fraction of a sample
// that the integer delay cannot give. Their phase delays at the fundamental add up to one period.
struct StringTuning {
    double period = 0;  // samples per cycle of the fundamental
    int delayLength = 0;
    double loss = 0;      // 0 (no low-pass) to 0.5 (plain two-point average)
    double loopGain = 0;  // g, always below 1
    double allpass = 0;   // allpass coefficient C, in (-1, 1)
};

// Tunes a string to the frequency (Hz) so that its fundamental falls 60 dB in fundamentalDecay
// seconds and its partials around highFrequency in highDecay seconds (as far as the loss filter can).
StringTuning tuneString(double frequency, double sampleRate, double fundamentalDecay, double highDecay,
                        double highFrequency);

// One period of the initial wave: the slope of a string plucked at the pluck position with some
// noise, softened by a low-pass and with no DC offset; the largest magnitude is 1.
std::vector<double> makeExcitation(int length, const StringSettings& settings, double sampleRate,
                                   Random& random);

// Runs the string loop, filled with the excitation, for count samples.
std::vector<double> pluck(const StringTuning& tuning, const std::vector<double>& excitation,
                          std::size_t count);

}  // namespace synth
