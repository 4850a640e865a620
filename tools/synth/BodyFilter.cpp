/*
 * Shapes a string signal sample by sample through parallel resonators, then a high-pass and a
 * low-pass in series.
 */
#include "BodyFilter.h"

#include "Biquad.h"

namespace synth {

namespace {

// 1 / sqrt(2), the Q at which a second-order filter has no peak at its corner.
constexpr double BUTTERWORTH_Q = 0.70710678118654752;

}  // namespace

std::vector<double> applyBody(const std::vector<double>& string, const BodySettings& body,
                              double sampleRate) {
    std::vector<Biquad> resonators;
    for (const Resonance& r : body.resonances)
        resonators.push_back(Biquad::bandpass(r.frequency, r.q, sampleRate));
    Biquad highpass = Biquad::highpass(body.highpass, BUTTERWORTH_Q, sampleRate);
    Biquad lowpass = Biquad::lowpass(body.lowpass, BUTTERWORTH_Q, sampleRate);

    std::vector<double> out(string.size());
    for (std::size_t i = 0; i < string.size(); ++i) {
        const double x = string[i];
        double y = body.dry * x;
        // Resonators are fed x, not the growing sum y, so their order does not matter.
        // resonators[k] belongs to body.resonances[k].
        for (std::size_t k = 0; k < resonators.size(); ++k)
            y += body.resonances[k].gain * resonators[k].process(x);
        out[i] = lowpass.process(highpass.process(y));
    }
    return out;
}

}  // namespace synth
