#include "PitchCorpus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <random>

namespace pitch_corpus {

namespace {

// mt19937's sequence is fixed by the standard; the distributions are not, so they are written
// out here to give the same corpus on every standard library.
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    double uniform() { return (static_cast<double>(engine_() >> 5) + 0.5) / 134217728.0; }  // (0, 1)
    double gauss() {
        const double u = uniform(), v = uniform();
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
    }

private:
    std::mt19937 engine_;
};

constexpr double NOTE_SECONDS = 1.0;
constexpr double LEAD_SECONDS = 0.25;  // noise before the note, plus up to a hop more
constexpr double PEAK = 0.3;           // the note's amplitude at its start
constexpr double NOISE_DB = -50;       // noise RMS against the note's starting RMS
constexpr double REVERB_DB = -15;      // the reverberation's energy against the direct sound

// The notes of the standard, low-G, D and baritone tunings, each once.
constexpr int NOTES[] = {50, 55, 59, 60, 62, 64, 66, 67, 69, 71};
constexpr double OFFSETS[] = {-49, -29.4, -9.8, 9.8, 29.4, 49};
constexpr const char* NAMES[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

std::vector<double> sine(double hz, std::size_t count, Random& random) {
    std::vector<double> x(count);
    const double phase = 2 * std::numbers::pi * random.uniform();
    const std::size_t fade = static_cast<std::size_t>(0.002 * RATE);
    for (std::size_t i = 0; i < count; ++i) {
        const double ramp = i < fade ? 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fade)) : 1;
        x[i] = PEAK * ramp * std::sin(2 * std::numbers::pi * hz * double(i) / RATE + phase);
    }
    return x;
}

// A plucked string: harmonics weighted by where it was plucked, the higher ones dying sooner, and a
// few milliseconds of finger noise at the start.
std::vector<double> pluck(double hz, std::size_t count, Random& random) {
    std::vector<double> x(count, 0.0);
    const double where = 0.12 + 0.1 * random.uniform();  // share of the string from the bridge
    const double decay = 0.5 + 0.5 * random.uniform();   // s for the fundamental to fall to 1/e
    double total = 0;
    for (int n = 1; n * hz < 8000 && n <= 24; ++n) {
        const double weight = std::abs(std::sin(std::numbers::pi * n * where)) / std::pow(n, 1.5);
        const double tau = decay / (1 + 0.35 * (n - 1));
        const double phase = 2 * std::numbers::pi * random.uniform();
        const double w = 2 * std::numbers::pi * hz * n / RATE;
        for (std::size_t i = 0; i < count; ++i)
            x[i] += weight * std::exp(-double(i) / (tau * RATE)) * std::sin(w * double(i) + phase);
        total += weight * weight / 2;
    }
    const double scale = PEAK / std::sqrt(2 * total);  // the same starting RMS as the sine's
    const std::size_t attack = static_cast<std::size_t>(0.001 * RATE);
    const double burstTau = 0.003 * RATE;
    for (std::size_t i = 0; i < count; ++i) {
        const double ramp =
            i < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(attack)) : 1;
        x[i] = ramp * (x[i] * scale + 0.3 * PEAK * std::exp(-double(i) / burstTau) * random.gauss());
    }
    return x;
}

// A room: the direct sound and a sparse noise tail (a tap every 20 samples or so) decaying
// exponentially to -60 dB over ROOM_SECONDS after a 5 ms gap.
std::vector<double> reverberate(const std::vector<double>& dry, Random& random) {
    struct Tap {
        std::size_t delay;
        double gain;
    };
    std::vector<Tap> taps;
    const auto length = static_cast<std::size_t>(ROOM_SECONDS * RATE);
    double energy = 0;
    for (std::size_t at = static_cast<std::size_t>(0.005 * RATE); at < length;
         at += 10 + static_cast<std::size_t>(20 * random.uniform())) {
        const double gain = (random.uniform() < 0.5 ? -1 : 1) *
                            std::exp(-6.9 * static_cast<double>(at) / static_cast<double>(length));
        taps.push_back({at, gain});
        energy += gain * gain;
    }
    const double scale = std::sqrt(std::pow(10, REVERB_DB / 10) / energy);
    std::vector<double> wet = dry;
    for (const Tap& tap : taps)
        for (std::size_t i = tap.delay; i < wet.size(); ++i) wet[i] += scale * tap.gain * dry[i - tap.delay];
    return wet;
}

}  // namespace

std::vector<Recording> makeCorpus() {
    std::vector<Recording> corpus;
    std::uint32_t seed = 1;
    for (bool isPluck : {false, true}) {
        for (int midi : NOTES) {
            for (double cents : OFFSETS) {
                Random random(seed++);
                Recording r;
                r.pluck = isPluck;
                r.midi = midi;
                r.cents = cents;
                r.hz = 440 * std::exp2((midi - 69 + cents / 100) / 12);
                char offset[16];
                std::snprintf(offset, sizeof offset, "%+g", cents);
                r.name = std::string(isPluck ? "pluck-" : "sine-") + NAMES[midi % 12] +
                         std::to_string(midi / 12 - 1) + offset;
                r.onset = static_cast<std::size_t>(LEAD_SECONDS * RATE) +
                          static_cast<std::size_t>(HOP * random.uniform());
                const auto noteLength = static_cast<std::size_t>(NOTE_SECONDS * RATE);
                std::vector<double> note =
                    isPluck ? pluck(r.hz, noteLength, random) : sine(r.hz, noteLength, random);
                std::vector<double> signal(r.onset, 0.0);
                signal.insert(signal.end(), note.begin(), note.end());
                signal = reverberate(signal, random);
                const double noise = PEAK / std::sqrt(2.0) * std::pow(10, NOISE_DB / 20);
                r.samples.resize(signal.size());
                for (std::size_t i = 0; i < signal.size(); ++i)
                    r.samples[i] = static_cast<float>(signal[i] + noise * random.gauss());
                corpus.push_back(std::move(r));
            }
        }
    }
    return corpus;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, double rate) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) {
        const char bytes[] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(bytes, 4);
    };
    auto u16 = [&out](std::uint16_t v) {
        const char bytes[] = {char(v), char(v >> 8)};
        out.write(bytes, 2);
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 4);
    const auto r = static_cast<std::uint32_t>(rate);
    // A format chunk with its (empty) extension and a fact chunk, as the format has it for samples
    // that are not integers.
    out.write("RIFF", 4);
    u32(50 + bytes);
    out.write("WAVEfmt ", 8);
    u32(18);
    u16(3);  // IEEE float
    u16(1);
    u32(r);
    u32(r * 4);
    u16(4);
    u16(32);
    u16(0);
    out.write("fact", 4);
    u32(4);
    u32(static_cast<std::uint32_t>(samples.size()));
    out.write("data", 4);
    u32(bytes);
    for (float v : samples) {  // little-endian, as the format has it
        std::uint32_t bits;
        static_assert(sizeof bits == sizeof v);
        std::memcpy(&bits, &v, sizeof v);
        u32(bits);
    }
    return static_cast<bool>(out);
}

Score score(const std::vector<Recording>& corpus, const std::vector<Readings>& readings) {
    Score s;
    double stableTotal = 0;
    int stableCount = 0;
    for (std::size_t r = 0; r < corpus.size() && r < readings.size(); ++r) {
        const Recording& rec = corpus[r];
        const Readings& read = readings[r];
        auto endMs = [&](std::size_t i) {
            return (static_cast<double>(i * HOP + WINDOW) - static_cast<double>(rec.onset)) * 1000 / RATE;
        };
        auto error = [&](std::size_t i) { return std::abs(1200 * std::log2(*read[i] / rec.hz)); };
        auto close = [&](std::size_t i) { return i < read.size() && read[i] && error(i) <= STABLE_CENTS; };
        const auto settledFrom = static_cast<double>(rec.onset) + ROOM_SECONDS * RATE;
        std::optional<std::size_t> stable;
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (!read[i]) continue;
            if (endMs(i) <= 0) {
                ++s.beforeNote;
                continue;
            }
            if (error(i) > 50) ++s.gross;
            if (!stable) {
                bool run = true;
                for (int k = 0; k < STABLE_READINGS; ++k) run = run && close(i + static_cast<std::size_t>(k));
                if (run) stable = i;
            }
            if (stable) {
                double& worst = rec.pluck ? s.worstPluckCents : s.worstSineCents;
                worst = std::max(worst, error(i));
            }
            if (static_cast<double>(i * HOP) >= settledFrom) {
                double& worst = rec.pluck ? s.settledPluckCents : s.settledSineCents;
                worst = std::max(worst, error(i));
            }
        }
        if (!stable) {
            ++s.neverStable;
            continue;
        }
        stableTotal += endMs(*stable);
        s.worstStableMs = std::max(s.worstStableMs, endMs(*stable));
        ++stableCount;
    }
    s.meanStableMs = stableCount > 0 ? stableTotal / stableCount : 0;
    return s;
}

}  // namespace pitch_corpus
