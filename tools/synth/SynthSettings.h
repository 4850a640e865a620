#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace synth {

// One resonance of the instrument body, applied as a band-pass beside the dry signal.
struct Resonance {
    double frequency = 0;  // Hz
    double q = 1;
    double gain = 0;  // linear, relative to the dry signal
};

struct StringSettings {
    double decayLow = 2.0;        // seconds for the fundamental of the lowest note to fall 60 dB
    double decayHigh = 1.2;       // the same for the highest note
    double highDecay = 0.3;       // seconds for partials at highFrequency to fall 60 dB
    double highFrequency = 2500;  // Hz
    double pluckPosition = 0.2;   // fraction of the string length from the bridge
    double pluckCutoff = 3000;    // Hz, low-pass of the excitation (lower = softer finger)
    double noise = 0.2;           // share of noise in the excitation, 0..1
};

struct BodySettings {
    double dry = 1.0;       // linear gain of the unfiltered string
    double highpass = 70;   // Hz
    double lowpass = 6000;  // Hz
    std::vector<Resonance> resonances;
};

struct OutputSettings {
    double lengthLow = 2.2;   // seconds, lowest note
    double lengthHigh = 1.8;  // seconds, highest note
    double fadeIn = 0.003;    // seconds
    double fadeOut = 0.3;     // seconds
    double peak = 0.45;       // peak level of every note, full scale = 1
};

// A damped sinusoid of the stick click.
struct StickMode {
    double frequency = 0;  // Hz
    double decay = 0.03;   // seconds to fall 60 dB
    double gain = 1;
};

struct StickSettings {
    double length = 0.06;       // seconds
    double fadeIn = 0.0005;     // seconds
    double noise = 0.3;         // level of the initial noise tick relative to the modes
    double noiseDecay = 0.004;  // seconds for the noise tick to fall 60 dB
    double peak = 0.7;
    std::vector<StickMode> modes;
};

struct SynthSettings {
    std::uint64_t seed = 1;
    StringSettings string;
    BodySettings body;
    OutputSettings output;
    StickSettings stick;
};

struct SettingsResult {
    std::optional<SynthSettings> settings;
    std::string error;  // set when settings is empty: what is wrong and on which line
};

// Reads an ini text of [section] headers and "key = value" lines; ';' and '#' start comments.
// Unknown sections or keys and out-of-range values are errors, so a typo never goes unnoticed.
SettingsResult parseSynthSettings(std::istream& in);
SettingsResult loadSynthSettings(const std::string& path);

}  // namespace synth
