/*
 * Builds each test strum by synthesizing four notes, mixing them one after another into a buffer,
 * adding room sound and noise, and scaling the result. Four tunings, twelve chords, two syntheses
 * and six cases (two correct, four faulty) give 576 strums. Each strum takes its random numbers
 * from a generator of its own, seeded by its place in the loops, so the order of the loops, of the
 * tables and of the draws is part of the result. Rendered sample notes are shared between strums.
 * The WAV writer stands apart and takes any mono samples.
 */
#include "ListenCorpus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <numbers>
#include <random>

#include "NoteSynth.h"
#include "SynthSettings.h"
#include "ukecode/theory/ChordNameReader.h"
#include "ukecode/theory/StrumAnalysis.h"
#include "ukecode/theory/Uke.h"

namespace listen_corpus {

namespace {

// Uniform numbers from the engine's raw output alone, so the corpus is the same everywhere.
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    // The shift keeps 27 bits, a value below 2^27 = 134217728. Adding 0.5 keeps the result off 0,
    // so the logarithm in gauss() stays finite.
    double uniform() { return (static_cast<double>(engine_() >> 5) + 0.5) / 134217728.0; }  // (0, 1)
    double between(double low, double high) { return low + (high - low) * uniform(); }
    // count must be at least 1: with 0 this would return -1, which is no index.
    int below(int count) { return std::min(count - 1, static_cast<int>(uniform() * count)); }
    // The Box-Muller transform: two uniform draws make one normal value with mean 0 and deviation
    // 1. Each call uses up exactly two draws.
    double gauss() {
        const double u = uniform(), v = uniform();
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
    }

private:
    // The C++ standard fixes this engine's output for a given seed, but not the algorithms of its
    // distributions, hence the hand-written ones above.
    std::mt19937 engine_;
};

constexpr double STRUM_SECONDS = 1.0;
constexpr double NOISE_DB = -20;  // noise RMS against the strum's RMS over its first 200 ms

// Adding or moving an entry changes the seeds, and so the sound, of the strums made after it.
const char* const CHORDS[] = {"C", "G7", "Am", "F", "G", "D", "Em", "Dm", "A7", "Bb", "E7", "Cmaj7"};
const char* const TUNINGS[] = {"standard", "low-g", "d-tuning", "baritone"};

// The second string: partials weighted by where it was plucked, the higher ones dying sooner and
// slightly sharp (a stiff string), and a few milliseconds of finger noise.
std::vector<double> additivePluck(double hz, Random& random) {
    const auto count = static_cast<std::size_t>(STRUM_SECONDS * RATE);
    std::vector<double> x(count, 0.0);
    // The pluck point as a fraction of the string's length. A partial with a node there gets no
    // weight: at 0.2, the fifth has sin(pi * 5 * 0.2) = 0.
    const double where = random.between(0.1, 0.25);
    const double decay = random.between(0.6, 1.2);
    const double stiffness = 0.0004;
    // At 440 Hz all 20 partials fit (20 * 440 = 8800); at 880 Hz only 10 do. The stretching below
    // raises the twentieth by about 8 percent, still far under half the sample rate.
    for (int n = 1; n * hz < 9000 && n <= 20; ++n) {
        const double weight = std::abs(std::sin(std::numbers::pi * n * where)) / std::pow(n, 1.3);
        // The time constant in seconds: the first partial keeps the whole decay, the third has
        // half of it.
        const double tau = decay / (1 + 0.5 * (n - 1));
        const double w = 2 * std::numbers::pi * hz * n * std::sqrt(1 + stiffness * n * n) / RATE;
        const double phase = 2 * std::numbers::pi * random.uniform();
        for (std::size_t i = 0; i < count; ++i)
            x[i] += weight * std::exp(-double(i) / (tau * RATE)) * std::sin(w * double(i) + phase);
    }
    // The sum's peak depends on the random phases, so it is measured and scaled to 0.5 before the
    // finger noise is added.
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    const double burstTau = 0.002 * RATE;
    for (std::size_t i = 0; i < count; ++i)
        x[i] = 0.5 * x[i] / peak + 0.05 * std::exp(-double(i) / burstTau) * random.gauss();
    return x;
}

// A note detuned by cents: read faster or slower by linear interpolation.
std::vector<double> detune(const std::vector<double>& note, double cents) {
    // 1200 cents are an octave, a step of 2; 10 cents give about 1.0058, so a sharper note also
    // comes out slightly shorter.
    const double step = std::pow(2.0, cents / 1200);
    std::vector<double> out;
    out.reserve(note.size());
    // The bound keeps note[i + 1] inside the note. Adding 1 on the left, rather than subtracting
    // from the size, also lets an empty note give an empty result.
    for (double at = 0; at + 1 < static_cast<double>(note.size()); at += step) {
        const auto i = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(i);
        out.push_back(note[i] * (1 - f) + note[i + 1] * f);
    }
    return out;
}

// A small room: four parallel feedback combs and two allpasses (Schroeder), mixed 12 dB down.
std::vector<double> reverberate(const std::vector<double>& dry) {
    std::vector<double> wet(dry.size(), 0.0);
    // The differing delays keep the combs' echoes from piling up at the same moments. Gains below
    // 1 make each feedback loop die away.
    for (const auto& [delayMs, gain] :
         std::array<std::pair<double, double>, 4>{{{29.7, 0.80}, {37.1, 0.78}, {41.1, 0.76}, {43.7, 0.74}}}) {
        const auto delay = static_cast<std::size_t>(delayMs / 1000 * RATE);
        std::vector<double> line(dry.size(), 0.0);
        for (std::size_t i = 0; i < dry.size(); ++i) {
            line[i] = dry[i] + (i >= delay ? gain * line[i - delay] : 0);
            wet[i] += line[i] / 4;
        }
    }
    // Unlike the combs, these run in series: the second reads the first's output, so wet is
    // replaced only after a whole pass.
    for (const auto& [delayMs, gain] : std::array<std::pair<double, double>, 2>{{{5.0, 0.7}, {1.7, 0.7}}}) {
        const auto delay = static_cast<std::size_t>(delayMs / 1000 * RATE);
        std::vector<double> out(wet.size(), 0.0);
        for (std::size_t i = 0; i < wet.size(); ++i)
            out[i] = -gain * wet[i] + (i >= delay ? wet[i - delay] + gain * out[i - delay] : 0);
        wet = std::move(out);
    }
    std::vector<double> mixed(dry.size());
    // A factor of 0.25 is about -12 dB; the dry strum keeps its full level.
    for (std::size_t i = 0; i < dry.size(); ++i) mixed[i] = dry[i] + 0.25 * wet[i];
    return mixed;
}

}  // namespace

// On success error is left untouched, so a caller that tests it must pass it in empty.
std::vector<Strum> makeCorpus(const std::string& synthSettings, std::string& error) {
    const synth::SettingsResult loaded = synth::loadSynthSettings(synthSettings);
    if (!loaded.settings) {
        error = loaded.error;
        return {};
    }
    std::map<int, std::vector<double>> samples;  // our synthesizer's note of each MIDI number
    // Renders a note once and reuses it for every later strum. The returned reference stays valid
    // as more notes are added, because a std::map does not move its elements.
    auto sampleNote = [&](int midi) -> const std::vector<double>& {
        auto found = samples.find(midi);
        if (found == samples.end())
            found = samples.emplace(midi, synth::renderNote(midi, *loaded.settings)).first;
        return found->second;
    };

    std::vector<Strum> corpus;
    std::uint32_t seed = 1;
    constexpr int CHORD_COUNT = static_cast<int>(std::size(CHORDS));
    for (const char* tuning : TUNINGS) {
        ukecode::Uke uke;
        (void)uke.applyTuning(tuning);
        // Index 0 holds string 1. Both results are dereferenced unchecked, so every symbol in
        // CHORDS must be readable and have a fingering in every tuning.
        auto voicing = [&](const char* symbol, std::array<int, 4>& frets, std::array<int, 4>& midi) {
            const std::optional<ukecode::ReadChordName> chord = ukecode::readChordName(symbol);
            frets = uke.fretsByString(*uke.shownFingering(chord->root, chord->type));
            for (int s = 1; s <= 4; ++s) {
                const ukecode::NoteWithOctave note = uke.getNote(s, frets[static_cast<std::size_t>(s - 1)]);
                midi[static_cast<std::size_t>(s - 1)] = ukecode::midiOf(note.name, note.octave);
            }
        };
        for (int c = 0; c < CHORD_COUNT; ++c) {
            for (bool additive : {false, true}) {
                int correctOnes = 0;
                // Fault::None stands twice to give one down and one up strum, told apart by
                // correctOnes.
                for (Fault fault : {Fault::None, Fault::None, Fault::Muted, Fault::FretHigh, Fault::FretLow,
                                    Fault::OtherChord}) {
                    Random random(seed++);
                    Strum strum;
                    strum.tuning = tuning;
                    strum.chord = CHORDS[c];
                    strum.additive = additive;
                    strum.fault = fault;
                    // The correct strums once down, once up; the faulty ones either way.
                    strum.up = fault == Fault::None ? correctOnes++ == 1 : random.uniform() < 0.5;
                    voicing(CHORDS[c], strum.frets, strum.expectedMidi);
                    // Faults change only playedMidi; frets and expectedMidi go on describing the
                    // correct chord.
                    strum.playedMidi = strum.expectedMidi;
                    std::string faultName;
                    if (fault == Fault::Muted || fault == Fault::FretHigh || fault == Fault::FretLow) {
                        std::vector<int> choices;
                        for (int s = 1; s <= 4; ++s)
                            if (fault != Fault::FretLow || strum.frets[static_cast<std::size_t>(s - 1)] > 0)
                                choices.push_back(s);
                        if (choices.empty()) {  // every string open: a fret high instead
                            strum.fault = Fault::FretHigh;
                            for (int s = 1; s <= 4; ++s) choices.push_back(s);
                        }
                        strum.faultString =
                            choices[static_cast<std::size_t>(random.below(static_cast<int>(choices.size())))];
                        int& played = strum.playedMidi[static_cast<std::size_t>(strum.faultString - 1)];
                        // Tests strum.fault, not the loop's fault, since the all-open case above
                        // may have turned a low fret into a high one. A 60 becomes 61, 59 or,
                        // muted, -1.
                        played = strum.fault == Fault::Muted
                                     ? -1
                                     : played + (strum.fault == Fault::FretHigh ? 1 : -1);
                        faultName = std::string(strum.fault == Fault::Muted      ? "-muted"
                                                : strum.fault == Fault::FretHigh ? "-high"
                                                                                 : "-low") +
                                    std::to_string(strum.faultString);
                    } else if (fault == Fault::OtherChord) {
                        // The offset runs from 1 to 11, so the chord itself is never picked: from
                        // the last, c = 11, a draw of 0 gives 12 % 12 = 0, "C".
                        const int other = (c + 1 + random.below(CHORD_COUNT - 1)) % CHORD_COUNT;
                        std::array<int, 4> frets{};
                        voicing(CHORDS[other], frets, strum.playedMidi);
                        faultName = std::string("-as-") + CHORDS[other];
                    }
                    strum.name = std::string(tuning) + "-" + CHORDS[c] + (strum.up ? "-up-" : "-down-") +
                                 (additive ? "additive" : "samples") + faultName;

                    // The strings one after another, then the room and the noise.
                    strum.onset = static_cast<std::size_t>(random.between(0.25, 0.4) * RATE);
                    const double stagger = random.between(0.005, 0.030) * RATE;
                    // The last string starts by 0.4 + 3 * 0.03 = 0.49 s, so a one-second note fits
                    // in the 1.5 s.
                    std::vector<double> mix(static_cast<std::size_t>((0.5 + STRUM_SECONDS) * RATE), 0.0);
                    for (int k = 0; k < 4; ++k) {
                        const int s = strum.up ? 3 - k : k;
                        const int midi = strum.playedMidi[static_cast<std::size_t>(s)];
                        // A muted string still takes its turn in time, so the others keep their
                        // places, and onset marks the first turn even when that string is silent.
                        if (midi < 0) continue;
                        // Named variables fix the order of the draws; as arguments of one call
                        // they could be evaluated in either order, and the corpus would differ
                        // between compilers.
                        const double cents = random.between(-10, 10);
                        const double level = random.between(0.6, 1.0);
                        const std::vector<double> note =
                            detune(additive ? additivePluck(440 * std::pow(2.0, (midi - 69) / 12.0), random)
                                            : sampleNote(midi),
                                   cents);
                        const auto start = strum.onset + static_cast<std::size_t>(k * stagger);
                        for (std::size_t i = 0; i < note.size() && start + i < mix.size(); ++i)
                            mix[start + i] += level * note[i];
                    }
                    mix = reverberate(mix);
                    double energy = 0;
                    // 8820 samples, measured after the room is added and before the noise, so the
                    // noise is set against the strum as heard in the room.
                    const auto reach = static_cast<std::size_t>(0.2 * RATE);
                    for (std::size_t i = strum.onset; i < strum.onset + reach; ++i) energy += mix[i] * mix[i];
                    const double noise = std::sqrt(energy / double(reach)) * std::pow(10, NOISE_DB / 20);
                    double peak = 0;
                    // Noise covers the whole buffer, the lead-in before the onset too. The peak
                    // includes it, so the final samples reach 0.5 at most.
                    for (double& v : mix) {
                        v += noise * random.gauss();
                        peak = std::max(peak, std::abs(v));
                    }
                    strum.samples.resize(mix.size());
                    for (std::size_t i = 0; i < mix.size(); ++i)
                        strum.samples[i] = static_cast<float>(0.5 * mix[i] / peak);
                    corpus.push_back(std::move(strum));
                }
            }
        }
    }
    return corpus;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, double rate) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // Writes the lowest byte first, as WAV requires, whatever the machine's own byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two bytes per sample.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // Clamping keeps the rounded value within -32767 to 32767, so it fits 16 bits. The cast to
    // unsigned keeps the bit pattern: -1 is written as 0xFFFF.
    for (float v : samples)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    return static_cast<bool>(out);
}

}  // namespace listen_corpus
