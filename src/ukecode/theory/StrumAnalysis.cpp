#include "ukecode/theory/StrumAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ukecode/theory/StringNumbers.h"
#include "ukecode/theory/UkeTables.h"

namespace ukecode {

namespace {

using music_tables::NUM_STRINGS;
using music_tables::OCTAVE;

// The notes a strum is fitted with (A2 to A6: a baritone's low D to fret 12 of the A string with
// a capo at 7, with room on both sides) and the semitone bands the fit reads, up to the partials of
// the highest note.
constexpr int LOWEST_NOTE = 45;
constexpr int HIGHEST_NOTE = 93;
constexpr int LOWEST_BAND = LOWEST_NOTE;
constexpr int HIGHEST_BAND = 124;

// Each fitted note's partials: the band each falls into (semitones above the fundamental) and its
// level against the fundamental, a plucked nylon string's usual fall-off.
constexpr int PARTIALS = 8;
constexpr std::array<int, PARTIALS> PARTIAL_BANDS = {0, 12, 19, 24, 28, 31, 34, 36};
constexpr std::array<double, PARTIALS> PARTIAL_LEVELS = {1.0, 0.6, 0.4, 0.3, 0.2, 0.15, 0.1, 0.08};

// The log compression of the onset detector's magnitudes (full scale = 1 in the time domain).
constexpr double FLUX_SCALE = 1;

// A note two strings play is missing one of them below this share of twice a single note's level.
constexpr double DOUBLED_SHARE = 0.0;

// How much a 32-sample block's energy must exceed the stretch before it to start a strum.
constexpr double RISE = 4;

// The share of the spectrum of the stretch before a strum taken off its own.
constexpr double RINGING_SHARE = 0.7;

constexpr int FIT_SWEEPS = 80;
// The fit's sparsity: a note must explain at least this share of the strongest band to be kept.
constexpr double FIT_PENALTY = 0.02;

// The expected chord's likeness is multiplied by this for the verdict alone.
constexpr double EXPECTED_BIAS = 1.05;
// Reduced forms of a chord (without root or fifth) count a little less than the full one, so that
// three notes are named by the chord they complete rather than by one they merely belong to.
constexpr double REDUCED_FORM = 0.98;

double midiHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

std::size_t powerOfTwoAtLeast(std::size_t n) {
    std::size_t size = 1;
    while (size < n) size <<= 1;
    return size;
}

std::vector<double> hannWindow(std::size_t n) {
    std::vector<double> window(n);
    for (std::size_t i = 0; i < n; ++i)
        window[i] =
            0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
    return window;
}

// The pitch classes of every form of every chord type, as bit sets (bit 0 = the root).
struct ChordTemplate {
    std::string_view type;
    std::vector<unsigned> forms;  // the full formula first
};

const std::vector<ChordTemplate>& chordTemplates() {
    static const std::vector<ChordTemplate> templates = [] {
        std::vector<ChordTemplate> list;
        for (const music_tables::ChordType& type : music_tables::CHORD_TYPES) {
            ChordTemplate entry{type.code, {}};
            for (const music_tables::Formula& formula : type.variants) {
                unsigned bits = 0;
                for (std::string_view code : formula)
                    for (const music_tables::IntervalCode& interval : music_tables::INTERVAL_SEMITONES)
                        if (interval.code == code) bits |= 1u << interval.semitones;
                entry.forms.push_back(bits);
            }
            list.push_back(std::move(entry));
        }
        return list;
    }();
    return templates;
}

double likeness(const std::array<double, 12>& chroma, double chromaNorm, unsigned bits, int root) {
    double dot = 0;
    int count = 0;
    for (int pc = 0; pc < OCTAVE; ++pc) {
        if (!(bits >> pc & 1u)) continue;
        dot += chroma[static_cast<std::size_t>((root + pc) % OCTAVE)];
        ++count;
    }
    if (count == 0 || chromaNorm <= 0) return 0;
    return dot / (chromaNorm * std::sqrt(static_cast<double>(count)));
}

// ---- The strings' attack order within a strum.
//
// The spectrum of a whole strum cannot tell which of two strings on one note is silent, nor
// whether a note an octave (or a twelfth, or two octaves) above another string's is its own or
// that string's partial. The order in which the strings start can: a strum sounds them one after
// another, string 1 to 4 (down) or 4 to 1 (up), a few milliseconds apart. Each expected note's
// level is followed through the first stretch of the strum; the strings whose note no other string
// shares or feeds give the strum's line (start, spacing, direction), and a string played before
// the one that shares or feeds its note is judged by when its note's level rises: at its own place
// in the line if it sounds, only at the other string's if it is silent. (A string played after
// cannot be told: its note already rings, and the two beat.) A note already ringing before the
// strum is left as the fit read it.

constexpr double ATTACK_WINDOW_MS = 46;  // the window a note's level is followed with
constexpr double ATTACK_STEP_MS = 2;
constexpr double ATTACK_SPAN_MS = 130;  // from the onset, past a slow strum's last string
constexpr double RISE_SHARE = 0.35;     // a note starts where its level reaches this share of its most
constexpr double LATE_SHARE = 0.5;      // of the way from its own place to the other string's
constexpr double RINGING_LIMIT = 0.05;  // of a note's most: more before the strum leaves it unread

// One frequency's windowed wave: the window times its cosine and sine, sample by sample.
struct Probe {
    std::vector<double> re, im;
};

Probe probeOf(double hz, double rate, const std::vector<double>& window) {
    Probe probe{std::vector<double>(window.size()), std::vector<double>(window.size())};
    const double step = 2 * std::numbers::pi * hz / rate;
    for (std::size_t i = 0; i < window.size(); ++i) {
        probe.re[i] = window[i] * std::cos(step * static_cast<double>(i));
        probe.im[i] = window[i] * std::sin(step * static_cast<double>(i));
    }
    return probe;
}

// The probe's level over the window centred on the sample at centre.
double levelAt(std::span<const float> samples, std::ptrdiff_t centre, const Probe& probe) {
    const auto size = static_cast<std::ptrdiff_t>(probe.re.size());
    const std::ptrdiff_t start = centre - size / 2;
    const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, -start);
    const std::ptrdiff_t to = std::min(size, static_cast<std::ptrdiff_t>(samples.size()) - start);
    double re = 0, im = 0;
    for (std::ptrdiff_t i = from; i < to; ++i) {
        const double v = samples[static_cast<std::size_t>(start + i)];
        re += v * probe.re[static_cast<std::size_t>(i)];
        im += v * probe.im[static_cast<std::size_t>(i)];
    }
    return std::hypot(re, im);
}

// Returns the strings found sounding that the fit had missed (their cents still to be measured).
std::array<bool, NUM_STRINGS> readAttackOrder(std::span<const float> samples, std::size_t onset, double rate,
                                              const ExpectedChord& expected, StrumReading& reading) {
    std::array<bool, NUM_STRINGS> recovered{};
    auto feeds = [](int lower, int upper) {
        const int d = upper - lower;
        return lower >= 0 && (d == 0 || d == 12 || d == 19 || d == 24);
    };
    // The strings whose note another string shares or feeds with a partial.
    std::array<bool, NUM_STRINGS> tangled{};
    for (int s = 0; s < NUM_STRINGS; ++s)
        for (int t = 0; t < NUM_STRINGS; ++t)
            if (s != t && expected.midi[static_cast<std::size_t>(s)] >= 0 &&
                (feeds(expected.midi[static_cast<std::size_t>(t)],
                       expected.midi[static_cast<std::size_t>(s)]) ||
                 feeds(expected.midi[static_cast<std::size_t>(s)],
                       expected.midi[static_cast<std::size_t>(t)])))
                tangled[static_cast<std::size_t>(s)] = tangled[static_cast<std::size_t>(t)] = true;
    if (std::none_of(tangled.begin(), tangled.end(), [](bool t) { return t; })) return recovered;

    const std::vector<double> window =
        hannWindow(powerOfTwoAtLeast(static_cast<std::size_t>(ATTACK_WINDOW_MS / 1000 * rate)));
    const auto steps = static_cast<int>(ATTACK_SPAN_MS / ATTACK_STEP_MS);
    auto sampleAt = [&](double ms) {
        return static_cast<std::ptrdiff_t>(onset) +
               static_cast<std::ptrdiff_t>(std::lround(ms / 1000 * rate));
    };
    // Each string's note followed from just before the onset.
    std::array<std::vector<double>, NUM_STRINGS> envelope;
    std::array<double, NUM_STRINGS> rise{};  // ms after the onset where the level starts rising
    std::array<bool, NUM_STRINGS> unreadable{};
    for (int s = 0; s < NUM_STRINGS; ++s) {
        const int e = expected.midi[static_cast<std::size_t>(s)];
        if (e < 0) continue;
        auto& env = envelope[static_cast<std::size_t>(s)];
        const Probe probe = probeOf(midiHz(e), rate, window);
        for (int k = 0; k <= steps; ++k)
            env.push_back(levelAt(samples, sampleAt(k * ATTACK_STEP_MS - 10), probe));
        const double most = *std::max_element(env.begin(), env.end());
        // A note still ringing from before the strum (the window wholly before the onset) beats
        // with its new string: when it starts cannot be read.
        if (most <= 0 ||
            levelAt(samples, sampleAt(-ATTACK_WINDOW_MS / 2 - 2), probe) > RINGING_LIMIT * most) {
            unreadable[static_cast<std::size_t>(s)] = true;
            continue;
        }
        int k = 0;
        while (k < steps && env[static_cast<std::size_t>(k)] < RISE_SHARE * most) ++k;
        rise[static_cast<std::size_t>(s)] = k * ATTACK_STEP_MS - 10;
    }

    // The strum's line from the free strings that sound: time = start + spacing * place, where the
    // place is the string's index down, or 3 less it up; the direction whose spacing fits better.
    struct Line {
        double start = 0, spacing = 0, error = 1e9;
        bool up = false;
    };
    std::vector<int> free;
    for (int s = 0; s < NUM_STRINGS; ++s)
        if (!tangled[static_cast<std::size_t>(s)] && !unreadable[static_cast<std::size_t>(s)] &&
            reading.strings[static_cast<std::size_t>(s)].verdict == StringVerdict::Ok)
            free.push_back(s);
    if (free.size() < 2) return recovered;
    Line best;
    for (bool up : {false, true}) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        const auto n = static_cast<double>(free.size());
        for (int s : free) {
            const double x = up ? NUM_STRINGS - 1 - s : s;
            const double y = rise[static_cast<std::size_t>(s)];
            sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        const double spread = n * sxx - sx * sx;
        if (spread <= 0) continue;
        Line line;
        line.up = up;
        line.spacing = (n * sxy - sx * sy) / spread;
        line.start = (sy - line.spacing * sx) / n;
        line.error = 0;
        for (int s : free) {
            const double x = up ? NUM_STRINGS - 1 - s : s;
            line.error += std::abs(rise[static_cast<std::size_t>(s)] - line.start - line.spacing * x);
        }
        if (line.spacing > 1.5 && line.error < best.error) best = line;
    }
    if (best.error > 1e8) return recovered;
    auto placeOf = [&](int s) { return best.start + best.spacing * (best.up ? NUM_STRINGS - 1 - s : s); };

    for (int s = 0; s < NUM_STRINGS; ++s) {
        if (!tangled[static_cast<std::size_t>(s)] || unreadable[static_cast<std::size_t>(s)]) continue;
        StringReading& string = reading.strings[static_cast<std::size_t>(s)];
        const int e = string.expectedMidi;
        // The earliest other string that sounds this note or feeds it.
        int other = -1;
        for (int t = 0; t < NUM_STRINGS; ++t)
            if (t != s && feeds(expected.midi[static_cast<std::size_t>(t)], e) &&
                (other < 0 || placeOf(t) < placeOf(other)))
                other = t;
        if (other < 0) continue;
        // Played first, its note rises at its own place, or only with the other string if silent.
        const double mine = placeOf(s), theirs = placeOf(other);
        if (mine >= theirs) continue;
        const bool own = rise[static_cast<std::size_t>(s)] <= mine + LATE_SHARE * (theirs - mine);
        if (string.verdict == StringVerdict::Ok && !own) {
            string.verdict = StringVerdict::Missing;
            string.heardMidi = -1;
        } else if (string.verdict == StringVerdict::Missing && own) {
            // The fit gave its note to the other string's partial.
            string.heardMidi = e;
            recovered[static_cast<std::size_t>(s)] = true;
        }
    }
    return recovered;
}

}  // namespace

std::vector<std::size_t> detectOnsets(std::span<const float> samples, const StrumAnalysisOptions& options) {
    const double rate = options.sampleRate;
    const std::size_t size = powerOfTwoAtLeast(static_cast<std::size_t>(rate * 0.02));
    const std::size_t hop = size / 4;
    std::vector<std::size_t> onsets;
    if (samples.size() < size) return onsets;
    const std::size_t frames = (samples.size() - size) / hop + 1;
    const std::vector<double> window = hannWindow(size);
    const auto firstBin = static_cast<std::size_t>(80 * static_cast<double>(size) / rate);
    const std::size_t lastBin =
        std::min(size / 2, static_cast<std::size_t>(8000 * static_cast<double>(size) / rate));

    // Spectral flux: the rise of the log magnitudes from each frame to the next, summed over bins.
    // Each bin is compared with the larger of its two frames before, so that noise flickering from
    // frame to frame adds little.
    // Two frames go through one transform, the first as its real part and the second as its
    // imaginary part, and are told apart by the symmetry of a real signal's spectrum.
    const Fft transform(size);
    std::vector<double> re(size), im(size), previous(size / 2 + 1, 0), older(size / 2 + 1, 0),
        flux(frames, 0);
    std::array<std::vector<double>, 2> magnitudes{std::vector<double>(size / 2 + 1),
                                                  std::vector<double>(size / 2 + 1)};
    for (std::size_t f = 0; f < frames; f += 2) {
        const bool pair = f + 1 < frames;
        for (std::size_t i = 0; i < size; ++i) {
            re[i] = samples[f * hop + i] * window[i];
            im[i] = pair ? samples[(f + 1) * hop + i] * window[i] : 0;
        }
        transform.transform(re, im);
        for (std::size_t bin = firstBin; bin < lastBin; ++bin) {
            const std::size_t mirror = (size - bin) % size;
            magnitudes[0][bin] = 0.5 * std::hypot(re[bin] + re[mirror], im[bin] - im[mirror]);
            magnitudes[1][bin] = 0.5 * std::hypot(re[bin] - re[mirror], im[bin] + im[mirror]);
        }
        for (std::size_t k = 0; k < (pair ? 2u : 1u); ++k) {
            double rise = 0;
            for (std::size_t bin = firstBin; bin < lastBin; ++bin) {
                const double level = std::log1p(FLUX_SCALE * magnitudes[k][bin]);
                if (f + k > 1) rise += std::max(0.0, level - std::max(previous[bin], older[bin]));
                older[bin] = previous[bin];
                previous[bin] = level;
            }
            flux[f + k] = rise;
        }
    }

    // Adaptive threshold: twice the median of the surrounding 100 ms, plus a twentieth of the loudest
    // rise in the recording, so steady noise and the ringing of earlier strums never count.
    const double loudest = *std::max_element(flux.begin(), flux.end());
    if (loudest <= 0) return onsets;
    const auto reach = static_cast<std::ptrdiff_t>(std::lround(0.05 * rate / static_cast<double>(hop)));
    const auto gap = static_cast<std::size_t>(options.minGapMs / 1000 * rate);
    std::vector<double> around;
    std::vector<double> blocks;
    constexpr std::size_t BLOCK = 32;
    std::optional<std::size_t> lastPeak;
    for (std::size_t f = 1; f + 1 < frames; ++f) {
        const auto at = static_cast<std::ptrdiff_t>(f);
        if (flux[f] < flux[f - 1] || flux[f] < flux[f + 1]) continue;
        const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, at - reach));
        const auto to = static_cast<std::size_t>(
            std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(frames), at + reach + 1));
        around.assign(flux.begin() + static_cast<std::ptrdiff_t>(from),
                      flux.begin() + static_cast<std::ptrdiff_t>(to));
        std::nth_element(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2),
                         around.end());
        const double threshold = 2 * around[around.size() / 2] + 0.05 * loudest;
        if (flux[f] < threshold) continue;
        if (lastPeak && f * hop < *lastPeak + gap) continue;
        lastPeak = f * hop;

        // The strum's first sample: in the stretch the rising frame and the one before cover, the
        // first 32-sample block whose energy stands clear of what came before it and reaches a
        // small share of the attack's.
        const std::size_t searchFrom = f * hop >= size ? f * hop - size : 0;
        const std::size_t searchTo = std::min(samples.size(), f * hop + size + size / 2);
        blocks.clear();
        for (std::size_t start = searchFrom; start + BLOCK <= searchTo; start += BLOCK) {
            double energy = 0;
            for (std::size_t i = start; i < start + BLOCK; ++i) energy += double(samples[i]) * samples[i];
            blocks.push_back(energy / BLOCK);
        }
        if (blocks.empty()) continue;
        const double attack = *std::max_element(blocks.begin(), blocks.end());
        // A block rises when it is RISE times the mean of the eight blocks that end two before it
        // (what was already ringing, a previous strum included).
        std::optional<std::size_t> onset;
        double trailing = 0;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            if (b >= 2) trailing += blocks[b - 2] / 8;
            if (b >= 10) trailing -= blocks[b - 10] / 8;
            if (b >= 10 && blocks[b] > std::max(RISE * trailing, 0.02 * attack)) {
                onset = searchFrom + b * BLOCK;
                break;
            }
        }
        if (!onset || (!onsets.empty() && *onset < onsets.back() + gap)) continue;
        onsets.push_back(*onset);
    }
    return onsets;
}

StrumAnalyser::StrumAnalyser(const StrumAnalysisOptions& options)
    : options_(options),
      windowSize_(std::max<std::size_t>(
          static_cast<std::size_t>((options.windowMs + options.leadMs) / 1000 * options.sampleRate), 64)),
      fftSize_(powerOfTwoAtLeast(2 * windowSize_)),
      transform_(fftSize_) {
    re_.resize(fftSize_);
    im_.resize(fftSize_);
    magnitude_.resize(fftSize_ / 2 + 1);
    hann_ = hannWindow(windowSize_);
    levels_.assign(HIGHEST_NOTE + 1, 0);
}

void StrumAnalyser::spectrum(std::span<const float> samples, std::size_t start) {
    std::fill(re_.begin(), re_.end(), 0.0);
    std::fill(im_.begin(), im_.end(), 0.0);
    for (std::size_t i = 0; i < windowSize_ && start + i < samples.size(); ++i)
        re_[i] = samples[start + i] * hann_[i];
    transform_.transform(re_, im_);
    for (std::size_t bin = 0; bin < magnitude_.size(); ++bin)
        magnitude_[bin] = std::hypot(re_[bin], im_[bin]);
}

double StrumAnalyser::peakNear(double hz, double cents, double* foundHz) const {
    const double binHz = options_.sampleRate / static_cast<double>(fftSize_);
    const double spread = std::pow(2.0, cents / 1200);
    const auto from = static_cast<std::size_t>(std::max(1.0, std::floor(hz / spread / binHz)));
    const auto to = std::min(magnitude_.size() - 2, static_cast<std::size_t>(std::ceil(hz * spread / binHz)));
    double best = 0;
    std::size_t at = from;
    for (std::size_t bin = from; bin <= to; ++bin)
        if (magnitude_[bin] > best) best = magnitude_[bin], at = bin;
    if (foundHz) {
        // A parabola through the peak's log magnitudes places it between bins.
        const double a = std::log(magnitude_[at - 1] + 1e-12), b = std::log(magnitude_[at] + 1e-12),
                     c = std::log(magnitude_[at + 1] + 1e-12);
        const double denominator = a - 2 * b + c;
        const double shift = denominator < 0 ? std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5) : 0;
        *foundHz = (static_cast<double>(at) + shift) * binHz;
    }
    return best;
}

StrumReading StrumAnalyser::analyse(std::span<const float> samples, std::size_t onset,
                                    const ExpectedChord& expected) {
    StrumReading reading;
    reading.onset = onset;
    for (int s = 0; s < NUM_STRINGS; ++s) {
        reading.strings[static_cast<std::size_t>(s)].string = s + 1;
        reading.strings[static_cast<std::size_t>(s)].expectedMidi =
            expected.midi[static_cast<std::size_t>(s)];
    }
    std::fill(levels_.begin(), levels_.end(), 0.0);
    const auto lead = static_cast<std::size_t>(options_.leadMs / 1000 * options_.sampleRate);
    const std::size_t start = onset > lead ? onset - lead : 0;
    double energy = 0;
    std::size_t count = 0;
    for (std::size_t i = start; i < std::min(samples.size(), start + windowSize_); ++i, ++count)
        energy += double(samples[i]) * samples[i];
    if (count == 0 || std::sqrt(energy / static_cast<double>(count)) < options_.quietRms) {
        reading.tooQuiet = true;
        return reading;
    }

    // Each semitone band's level: the highest magnitude within half a semitone of its note.
    const double nyquistNote = 69 + 12 * std::log2(0.45 * options_.sampleRate / 440);
    const int highestBand = std::min(HIGHEST_BAND, static_cast<int>(nyquistNote));
    constexpr int BANDS = HIGHEST_BAND - LOWEST_BAND + 1;
    // What rang before the strum (the previous chord, steady noise) is taken off, so that only the
    // notes the strum struck are read.
    std::array<double, BANDS> ringing{};
    if (start >= windowSize_) {
        spectrum(samples, start - windowSize_);
        for (int band = LOWEST_BAND; band <= highestBand; ++band)
            ringing[static_cast<std::size_t>(band - LOWEST_BAND)] = peakNear(midiHz(band), 50, nullptr);
    }
    spectrum(samples, start);
    std::array<double, BANDS> bands{};
    for (int band = LOWEST_BAND; band <= highestBand; ++band) {
        const auto b = static_cast<std::size_t>(band - LOWEST_BAND);
        bands[b] = std::max(0.0, peakNear(midiHz(band), 50, nullptr) - RINGING_SHARE * ringing[b]);
    }

    // The notes' levels: a non-negative least-squares fit of the bands by each note's partials,
    // by coordinate descent from the highest note down (so that an octave's own fundamental is
    // taken for it before a lower note's partial claims it), with a small penalty that keeps it sparse.
    constexpr int NOTES = HIGHEST_NOTE - LOWEST_NOTE + 1;
    std::array<std::array<double, PARTIALS>, NOTES> weights{};
    for (int n = 0; n < NOTES; ++n) {
        double norm = 0;
        for (int h = 0; h < PARTIALS; ++h) {
            const int band = LOWEST_NOTE + n + PARTIAL_BANDS[static_cast<std::size_t>(h)];
            const double w = band <= highestBand ? PARTIAL_LEVELS[static_cast<std::size_t>(h)] : 0;
            weights[static_cast<std::size_t>(n)][static_cast<std::size_t>(h)] = w;
            norm += w * w;
        }
        for (double& w : weights[static_cast<std::size_t>(n)]) w /= std::sqrt(norm);
    }
    auto bandOf = [](int n, int h) {
        return n + (LOWEST_NOTE - LOWEST_BAND) + PARTIAL_BANDS[static_cast<std::size_t>(h)];
    };
    std::array<double, NOTES> level{};
    std::array<double, BANDS> residual = bands;
    const double strongestBand = *std::max_element(bands.begin(), bands.end());
    const double penalty = FIT_PENALTY * strongestBand;
    for (int sweep = 0; sweep < FIT_SWEEPS; ++sweep) {
        for (int n = NOTES - 1; n >= 0; --n) {
            const auto& w = weights[static_cast<std::size_t>(n)];
            double dot = 0;
            for (int h = 0; h < PARTIALS; ++h) {
                const int b = bandOf(n, h);
                if (b < BANDS) dot += w[static_cast<std::size_t>(h)] * residual[static_cast<std::size_t>(b)];
            }
            double& x = level[static_cast<std::size_t>(n)];
            const double updated = std::max(0.0, x + dot - penalty);
            const double change = updated - x;
            if (change == 0) continue;
            for (int h = 0; h < PARTIALS; ++h) {
                const int b = bandOf(n, h);
                if (b < BANDS)
                    residual[static_cast<std::size_t>(b)] -= change * w[static_cast<std::size_t>(h)];
            }
            x = updated;
        }
    }
    double strongest = 0;
    for (int n = 0; n < NOTES; ++n) {
        levels_[static_cast<std::size_t>(LOWEST_NOTE + n)] = level[static_cast<std::size_t>(n)];
        strongest = std::max(strongest, level[static_cast<std::size_t>(n)]);
    }
    auto levelOf = [&](int midi) {
        return midi >= LOWEST_NOTE && midi <= HIGHEST_NOTE ? levels_[static_cast<std::size_t>(midi)] : 0.0;
    };
    const double sounding = options_.soundingShare * strongest;
    auto isExpected = [&](int midi, int exceptString) {
        for (int s = 0; s < NUM_STRINGS; ++s)
            if (s != exceptString && expected.midi[static_cast<std::size_t>(s)] == midi) return true;
        return false;
    };

    // Each string: its expected note if that is the strongest of the notes up to two frets either
    // side (those another string expects aside), else the strongest of those that sounds.
    bool allOk = true;
    for (int s = 0; s < NUM_STRINGS; ++s) {
        StringReading& string = reading.strings[static_cast<std::size_t>(s)];
        const int e = string.expectedMidi;
        if (e < 0) continue;
        int best = e;
        for (int d : {-2, -1, 1, 2})
            if (!isExpected(e + d, s) && levelOf(e + d) > levelOf(best)) best = e + d;
        if (levelOf(best) < sounding) {
            string.verdict = StringVerdict::Missing;
            allOk = false;
            continue;
        }
        string.heardMidi = best;
        double hz = 0;
        peakNear(midiHz(best), 50, &hz);
        string.cents = hz > 0 ? 1200 * std::log2(hz / midiHz(best)) : 0;
        string.verdict = best == e && std::abs(string.cents) <= options_.tuneCents ? StringVerdict::Ok
                                                                                   : StringVerdict::Wrong;
        if (string.verdict != StringVerdict::Ok) allOk = false;
    }

    // Two strings on one note sound as one. A neighbour of that note that sounds although no
    // string should play it is one of them a fret or two off (said of the later string, as the
    // spectrum cannot tell which); a note much quieter than the strum's single notes lacks one.
    std::vector<double> singles;
    for (int s = 0; s < NUM_STRINGS; ++s) {
        const int e = expected.midi[static_cast<std::size_t>(s)];
        if (e >= 0 && !isExpected(e, s)) singles.push_back(levelOf(e));
    }
    std::sort(singles.begin(), singles.end());
    const double single = singles.empty() ? 0 : singles[singles.size() / 2];
    for (int s = NUM_STRINGS - 1; s >= 0; --s) {
        StringReading& string = reading.strings[static_cast<std::size_t>(s)];
        const int e = string.expectedMidi;
        if (e < 0 || string.verdict != StringVerdict::Ok) continue;
        int sharing = 0, firstSharing = s;
        for (int t = 0; t < NUM_STRINGS; ++t)
            if (expected.midi[static_cast<std::size_t>(t)] == e) {
                ++sharing;
                firstSharing = std::min(firstSharing, t);
            }
        if (sharing < 2 || firstSharing == s) continue;
        bool othersOk = true;
        for (int t = 0; t < NUM_STRINGS; ++t)
            if (t != s && expected.midi[static_cast<std::size_t>(t)] == e &&
                reading.strings[static_cast<std::size_t>(t)].verdict != StringVerdict::Ok)
                othersOk = false;
        if (!othersOk) continue;
        int intruder = -1;
        for (int d : {-1, 1, -2, 2})
            if (!isExpected(e + d, -1) && levelOf(e + d) >= sounding &&
                (intruder < 0 || levelOf(e + d) > levelOf(intruder)))
                intruder = e + d;
        if (intruder >= 0) {
            string.verdict = StringVerdict::Wrong;
            string.heardMidi = intruder;
            double hz = 0;
            peakNear(midiHz(intruder), 50, &hz);
            string.cents = hz > 0 ? 1200 * std::log2(hz / midiHz(intruder)) : 0;
            allOk = false;
        } else if (single > 0 && levelOf(e) < DOUBLED_SHARE * sharing * single) {
            string.verdict = StringVerdict::Missing;
            string.heardMidi = -1;
            allOk = false;
        }
    }

    const std::array<bool, NUM_STRINGS> recovered =
        readAttackOrder(samples, onset, options_.sampleRate, expected, reading);
    for (int s = 0; s < NUM_STRINGS; ++s) {
        if (!recovered[static_cast<std::size_t>(s)]) continue;
        StringReading& string = reading.strings[static_cast<std::size_t>(s)];
        double hz = 0;
        peakNear(midiHz(string.heardMidi), 50, &hz);
        string.cents = hz > 0 ? 1200 * std::log2(hz / midiHz(string.heardMidi)) : 0;
        string.verdict =
            std::abs(string.cents) <= options_.tuneCents ? StringVerdict::Ok : StringVerdict::Wrong;
    }
    allOk = std::all_of(reading.strings.begin(), reading.strings.end(), [](const StringReading& string) {
        return string.expectedMidi < 0 || string.verdict == StringVerdict::Ok;
    });

    // The chord: the pitch classes of the notes that sound, against every chord of the book.
    std::array<double, 12> chroma{};
    // A note counts only above both its semitone neighbours: a low note's window spreads it into
    // theirs.
    for (int midi = LOWEST_NOTE; midi <= HIGHEST_NOTE; ++midi)
        if (levelOf(midi) >= sounding && levelOf(midi) > levelOf(midi - 1) &&
            levelOf(midi) > levelOf(midi + 1))
            chroma[static_cast<std::size_t>(midi % OCTAVE)] += levelOf(midi);
    // Square roots, so that a note two strings double does not outweigh the chord's others.
    for (double& value : chroma) value = std::sqrt(value);
    reading.heard = matchChord(chroma);
    const ChordReading weighted = matchChord(chroma, expected, EXPECTED_BIAS);
    reading.chordMatches = weighted.root == expected.root && weighted.type == expected.type;
    // Chords of the same notes are one sound: the heard one takes the expected chord's name.
    if (reading.chordMatches && std::abs(weighted.score - reading.heard.score) < 1e-9)
        reading.heard = weighted;
    reading.match = reading.chordMatches && allOk;
    return reading;
}

ChordReading matchChord(const std::array<double, 12>& chroma, std::optional<ExpectedChord> expected,
                        double bias) {
    double norm = 0;
    for (double value : chroma) norm += value * value;
    norm = std::sqrt(norm);
    ChordReading best;
    double bestWeighted = 0;
    if (norm <= 0) return best;
    for (int root = 0; root < OCTAVE; ++root) {
        for (const ChordTemplate& chord : chordTemplates()) {
            double score = 0;
            for (std::size_t form = 0; form < chord.forms.size(); ++form)
                score = std::max(
                    score, likeness(chroma, norm, chord.forms[form], root) * (form == 0 ? 1 : REDUCED_FORM));
            const bool isExpected = expected && expected->root == root && expected->type == chord.type;
            const double weighted = isExpected ? score * bias : score;
            if (weighted > bestWeighted + 1e-12) {
                bestWeighted = weighted;
                best = {root, chord.type, score};
            }
        }
    }
    return best;
}

std::string midiName(int midi) {
    if (midi < 0) return "";
    return std::string(uke_tables::KEY_NAMES[static_cast<std::size_t>(midi % OCTAVE)]) +
           std::to_string(midi / OCTAVE - 1);
}

int midiOf(std::string_view sharpName, int octave) {
    for (int pc = 0; pc < OCTAVE; ++pc)
        if (uke_tables::KEY_NAMES[static_cast<std::size_t>(pc)] == sharpName)
            return (octave + 1) * OCTAVE + pc;
    return -1;
}

std::string strumMessage(const StrumReading& reading, std::string_view chordName,
                         const std::array<std::string_view, music_tables::NUM_STRINGS>& stringNames,
                         std::string_view heardName) {
    if (reading.tooQuiet) return "Too quiet — move closer";
    const std::string head = std::string(chordName) + " — ";
    constexpr std::array<std::string_view, 5> COUNTS = {"no", "one", "two", "three", "four"};
    int played = 0, wrong = 0;
    std::vector<std::string> faults;
    for (const StringReading& string : reading.strings) {
        if (string.expectedMidi < 0) continue;
        ++played;
        const std::string name = "the " + std::string(ofString(stringNames, string.string)) + " string";
        if (string.verdict == StringVerdict::Missing) {
            faults.push_back(name + " is missing");
        } else if (string.verdict == StringVerdict::Wrong) {
            ++wrong;
            const int frets = string.heardMidi - string.expectedMidi;
            const std::string heard(
                uke_tables::KEY_NAMES[static_cast<std::size_t>(string.heardMidi % OCTAVE)]);
            if (frets == 0) {
                const long cents = std::lround(string.cents);
                faults.push_back(name + " sounds " + heard + ", " + std::to_string(std::abs(cents)) +
                                 " cents " + (cents > 0 ? "sharp" : "flat"));
            } else {
                const int distance = std::abs(frets);
                faults.push_back(name + " sounds " + heard + ": " +
                                 (distance < 5 ? std::string(COUNTS[static_cast<std::size_t>(distance)])
                                               : std::to_string(distance)) +
                                 (distance == 1 ? " fret" : " frets") +
                                 (frets > 0 ? " too high" : " too low"));
            }
        }
    }
    if (faults.empty() && reading.chordMatches)
        return head + "all " + std::string(COUNTS[static_cast<std::size_t>(played)]) + " strings";
    // A strum that is mostly other notes is another chord, said as such.
    if (faults.empty() || (wrong > 2 && !heardName.empty() && !reading.chordMatches))
        return head + (heardName.empty() ? std::string("no chord heard") : "heard " + std::string(heardName));
    std::string line = head;
    for (std::size_t i = 0; i < faults.size(); ++i)
        line += (i == 0 ? "" : i + 1 == faults.size() ? " and " : ", ") + faults[i];
    return line;
}

}  // namespace ukecode
