/*
 * Turns the synthesizer settings into finished samples for plucked notes and stick clicks. A
 * note's pitch and its place between the two settings notes give a tuned string loop, which is
 * filled with a seeded excitation, run for the note's length and passed through the body filter. A
 * click is a sum of decaying sines and a burst of noise. Both end with fades and then normalising,
 * in that order, so that a fade cannot lower the final peak. No state survives a call, so samples
 * can be rendered in any order with the same result.
 */
#include "NoteSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "BodyFilter.h"
#include "PluckedString.h"
#include "Random.h"

namespace synth {

namespace {

// Raised-cosine fades, so the sample starts and ends at exactly zero without a step.
void applyFades(std::vector<double>& x, double fadeIn, double fadeOut) {
    // Capped at the sample's length; 0.003 s gives 132 samples. A fade of zero samples skips its
    // loop, so there is no division by zero.
    const auto in = std::min(x.size(), static_cast<std::size_t>(fadeIn * SAMPLE_RATE));
    const auto out = std::min(x.size(), static_cast<std::size_t>(fadeOut * SAMPLE_RATE));
    for (std::size_t i = 0; i < in; ++i) x[i] *= 0.5 * (1 - std::cos(std::numbers::pi * i / in));
    for (std::size_t i = 0; i < out; ++i)
        x[x.size() - 1 - i] *= 0.5 * (1 - std::cos(std::numbers::pi * i / out));
    if (!x.empty()) {
        x.front() = 0;
        x.back() = 0;
    }
}

// Scales by one factor so that the largest magnitude becomes peak: 1.8 with a peak of 0.45 gives a
// factor of 0.25. Silence is left as it is.
void normalise(std::vector<double>& x, double peak) {
    double largest = 0;
    for (double v : x) largest = std::max(largest, std::abs(v));
    if (largest > 0)
        for (double& v : x) v *= peak / largest;
}

// 0 at C4 and below, 1 at B5 and above: where the note lies between the two notes the settings describe.
double notePosition(int midiNote) {
    // The cast keeps this from being an integer division: note 69 gives 9 / 23, about 0.39. Note
    // 50 gives a negative value, which the clamp turns into 0.
    const double t =
        static_cast<double>(midiNote - SETTINGS_LOW_NOTE) / (SETTINGS_HIGH_NOTE - SETTINGS_LOW_NOTE);
    return std::clamp(t, 0.0, 1.0);
}

}  // namespace

double noteFrequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

std::vector<double> renderNote(int midiNote, const SynthSettings& settings) {
    const StringSettings& str = settings.string;
    const OutputSettings& output = settings.output;
    const double t = notePosition(midiNote);
    // Decay times change geometrically up the neck, lengths linearly.
    const double decay = str.decayLow * std::pow(str.decayHigh / str.decayLow, t);
    // With the default settings and t = 0.5 the length is 2.0 s and the decay about 1.55 s.
    const double length = output.lengthLow + (output.lengthHigh - output.lengthLow) * t;

    const StringTuning tuning =
        tuneString(noteFrequency(midiNote), SAMPLE_RATE, decay, str.highDecay, str.highFrequency);
    // Each note has its own generator, so its noise depends on the seed and the note alone.
    Random random(settings.seed * 1000003u + static_cast<std::uint64_t>(midiNote));
    // Must have exactly delayLength samples, because pluck uses it as the initial content of its
    // delay line.
    const std::vector<double> excitation = makeExcitation(tuning.delayLength, str, SAMPLE_RATE, random);
    const auto count = static_cast<std::size_t>(std::lround(length * SAMPLE_RATE));

    std::vector<double> note = applyBody(pluck(tuning, excitation, count), settings.body, SAMPLE_RATE);
    applyFades(note, output.fadeIn, output.fadeOut);
    normalise(note, output.peak);
    return note;
}

std::vector<double> renderStick(const SynthSettings& settings) {
    const StickSettings& stick = settings.stick;
    const auto count = static_cast<std::size_t>(std::lround(stick.length * SAMPLE_RATE));
    Random random(settings.seed * 1000003u + 1);
    // Makes exp(-ln1000 * time / decay) equal 0.001, a fall of 60 dB, when time reaches decay.
    const double ln1000 = std::log(1000.0);
    std::vector<double> click(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double time = static_cast<double>(i) / SAMPLE_RATE;
        double v = stick.noise * random.bipolar() * std::exp(-ln1000 * time / stick.noiseDecay);
        for (const StickMode& m : stick.modes)
            v += m.gain * std::sin(2 * std::numbers::pi * m.frequency * time) *
                 std::exp(-ln1000 * time / m.decay);
        click[i] = v;
    }
    // The tail after the modes have died away is kept short so the click stays dry.
    applyFades(click, stick.fadeIn, std::min(0.01, stick.length / 4));
    normalise(click, stick.peak);
    return click;
}

std::vector<double> renderAccentStick(const SynthSettings& settings) {
    // A copy, so the caller's settings stay unchanged. The seed is the same, so the noise burst
    // draws the same random values as the plain click.
    SynthSettings raised = settings;
    for (StickMode& m : raised.stick.modes) m.frequency *= 1.5;
    return renderStick(raised);
}

}  // namespace synth
