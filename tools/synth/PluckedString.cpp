#include "PluckedString.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// The loop gain at DC is g itself; it must stay below one or any offset would grow without bound.
constexpr double MAX_LOOP_GAIN = 0.99999;

double lossMagnitude(double loss, double w) {
    return std::sqrt(1 - 2 * loss * (1 - loss) * (1 - std::cos(w)));
}

double lossPhaseDelay(double loss, double w) {
    return std::atan2(loss * std::sin(w), (1 - loss) + loss * std::cos(w)) / w;
}

// The coefficient of the allpass (C + z^-1) / (1 + C z^-1) whose phase delay at w is delay samples:
// its phase is -2 atan(r tan(w/2)) with r = (1 - C) / (1 + C).
double allpassForDelay(double delay, double w) {
    const double r = std::tan(delay * w / 2) / std::tan(w / 2);
    return (1 - r) / (1 + r);
}

}  // namespace

StringTuning tuneString(double frequency, double sampleRate, double fundamentalDecay, double highDecay,
                        double highFrequency) {
    StringTuning t;
    t.period = sampleRate / frequency;
    const double w0 = 2 * std::numbers::pi * frequency / sampleRate;
    const double wh = 2 * std::numbers::pi * highFrequency / sampleRate;

    // Amplitude kept per trip round the loop, so that the partial falls 60 dB in the given time.
    const double keepFundamental = std::pow(0.001, 1 / (frequency * fundamentalDecay));
    const double keepHigh = std::pow(0.001, 1 / (frequency * std::min(highDecay, fundamentalDecay)));

    // The loss filter has |H(w)|^2 = 1 - 2 q (1 - cos w) with q = loss (1 - loss).
    // Solve for the q that makes |H(wh)| / |H(w0)| equal keepHigh / keepFundamental.
    const double ratio2 = std::pow(keepHigh / keepFundamental, 2);
    const double a0 = 1 - std::cos(w0);
    const double ah = 1 - std::cos(wh);
    const double q = std::clamp((1 - ratio2) / (2 * (ah - ratio2 * a0)), 0.0, 0.25);
    t.loss = (1 - std::sqrt(1 - 4 * q)) / 2;
    t.loopGain = std::min(keepFundamental / lossMagnitude(t.loss, w0), MAX_LOOP_GAIN);

    // Leave the allpass between 0.5 and 1.5 samples, where its coefficient stays well inside (-1, 1).
    // Both filters' delays are taken at the fundamental itself, not at DC: that keeps even B5 within
    // a few hundredths of a cent.
    const double rest = t.period - lossPhaseDelay(t.loss, w0);
    t.delayLength = static_cast<int>(std::floor(rest - 0.5));
    t.allpass = allpassForDelay(rest - t.delayLength, w0);
    assert(t.delayLength > 1 && std::abs(t.allpass) < 1);
    return t;
}

std::vector<double> makeExcitation(int length, const StringSettings& settings, double sampleRate,
                                   Random& random) {
    const auto n = static_cast<std::size_t>(length);
    const double peakAt = std::max(1.0, settings.pluckPosition * length);
    const auto combDelay = static_cast<std::size_t>(std::lround(peakAt));

    std::vector<double> noise(n);
    for (double& v : noise) v = random.bipolar();

    std::vector<double> shape(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The slope of a string pulled into a triangle at the pluck point: what the bridge feels,
        // with partials falling as 1/k rather than the 1/k^2 of the displacement.
        const double slope = static_cast<double>(i) < peakAt ? 1 / peakAt : -1 / (length - peakAt);
        // The comb removes from the noise the partials that a pluck at this point cannot excite.
        const double combed = noise[i] - noise[(i + n - combDelay % n) % n];
        shape[i] = (1 - settings.noise) * slope * peakAt + settings.noise * 0.5 * combed;
    }

    // A one-pole low-pass, run twice round the buffer because it holds one period of a periodic wave.
    const double a = std::exp(-2 * std::numbers::pi * settings.pluckCutoff / sampleRate);
    double state = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            state = (1 - a) * shape[i] + a * state;
            if (pass == 1) shape[i] = state;
        }
    }

    double mean = 0;
    for (double v : shape) mean += v;
    mean /= static_cast<double>(n);
    double largest = 0;
    for (double& v : shape) {
        v -= mean;
        largest = std::max(largest, std::abs(v));
    }
    if (largest > 0)
        for (double& v : shape) v /= largest;
    return shape;
}

std::vector<double> pluck(const StringTuning& tuning, const std::vector<double>& excitation,
                          std::size_t count) {
    assert(excitation.size() == static_cast<std::size_t>(tuning.delayLength));
    std::vector<double> line = excitation;
    std::vector<double> out(count);
    const double g = tuning.loopGain;
    const double s = tuning.loss;
    const double c = tuning.allpass;
    double previous = 0;    // last sample into the loss filter
    double allpassIn = 0;   // last input of the allpass
    double allpassOut = 0;  // last output of the allpass
    std::size_t index = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = line[index];
        out[i] = x;
        const double lossy = g * ((1 - s) * x + s * previous);
        previous = x;
        const double y = c * lossy + allpassIn - c * allpassOut;
        allpassIn = lossy;
        allpassOut = y;
        line[index] = y;
        if (++index == line.size()) index = 0;
    }
    return out;
}

}  // namespace synth
