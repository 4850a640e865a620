#include "ukecode/theory/PitchDetector.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "ukecode/theory/MusicTables.h"

namespace ukecode {

namespace {

constexpr double A4_HZ = 440;
constexpr int A4_MIDI = 69;
constexpr double CENTS_PER_OCTAVE = 1200;
// How near a whole number of octaves a jump must be to count as an octave error, in cents.
constexpr double OCTAVE_TOLERANCE_CENTS = 100;
// Least magnitude of the spectrum at a pitch's fundamental, as a share of its strongest component.
constexpr double FUNDAMENTAL_FLOOR = 0.1;
// Greatest ratio of the loudest to the quietest period's energy within one window.
constexpr double MAX_LEVEL_SWING = 2.5;
// A note's start: a block (a window has ONSET_BLOCKS) whose energy is ONSET_RISE times the mean of
// the blocks before it, looked for from block ONSET_MIN_BLOCKS; read once at least a share
// 1 / ONSET_LEAST_SHARE of the window holds the note.
constexpr std::size_t ONSET_BLOCKS = 32;
constexpr std::size_t ONSET_MIN_BLOCKS = 4;
constexpr double ONSET_RISE = 30;  // 15 dB
constexpr std::size_t ONSET_LEAST_SHARE = 4;
// Least lags either side of a dip that its final parabola is fitted through.
constexpr int FIT_REACH = 2;

// The transform's size: the window's, rounded up to a power of two.
std::size_t transformSizeFor(int windowSize) {
    std::size_t size = 1;
    while (size < static_cast<std::size_t>(windowSize)) size <<= 1;
    return size;
}

}  // namespace

PitchDetector::PitchDetector(const PitchDetectorOptions& options)
    : options_(options),
      fftSize_(transformSizeFor(options.windowSize)),
      transform_(fftSize_),
      halfTransform_(fftSize_ / 2) {
    assert(options.windowSize >= 64 && options.minHz > 0 && options.maxHz > options.minHz);
    minLag_ = std::max(2, static_cast<int>(std::floor(options.sampleRate / options.maxHz)));
    maxLag_ =
        std::min(options.windowSize / 2, static_cast<int>(std::ceil(options.sampleRate / options.minHz)));
    re_.resize(fftSize_);
    im_.resize(fftSize_);
    spectrumRe_.resize(fftSize_ / 2 + 1);
    spectrumIm_.resize(fftSize_ / 2 + 1);
    correlationRe_.resize(fftSize_ / 2);
    correlationIm_.resize(fftSize_ / 2);
    relative_.resize(static_cast<std::size_t>(maxLag_) + 1);
    normalised_.resize(static_cast<std::size_t>(maxLag_) + 1);
    squares_.resize(static_cast<std::size_t>(options.windowSize) + 1);
}

std::size_t PitchDetector::onsetIn(std::span<const float> window) const {
    // The first block much louder than the mean of the blocks before it, after a few blocks to
    // take that mean over (a block of a low note across a zero crossing is quiet, but not beside a
    // quarter of its period); then the first eighth of that block that is as loud, and the note
    // is read from half a block after it (its attack, rising over the first millisecond or so, is
    // not yet steady). 0 when there is none, the window's size when too little of the note has
    // come. squares_ holds the window's prefix sums of squares.
    const std::size_t size = window.size(), block = size / ONSET_BLOCKS,
                      part = std::max<std::size_t>(1, block / 8);
    auto energy = [&](std::size_t from, std::size_t to) { return squares_[to] - squares_[from]; };
    for (std::size_t b = ONSET_MIN_BLOCKS; b < ONSET_BLOCKS; ++b) {
        const double before = energy(0, b * block) / static_cast<double>(b);
        if (energy(b * block, (b + 1) * block) <= ONSET_RISE * before) continue;
        if (size - b * block < size / ONSET_LEAST_SHARE) return size;  // too little of the note yet
        const double perPart = before * static_cast<double>(part) / static_cast<double>(block);
        for (std::size_t at = b * block; at + part <= (b + 1) * block; at += part)
            if (energy(at, at + part) > ONSET_RISE * perPart) return std::min(size, at + part + block / 2);
        return b * block;
    }
    return 0;
}

std::optional<PitchReading> PitchDetector::analyse(std::span<const float> window) {
    if (window.size() < static_cast<std::size_t>(options_.windowSize)) return std::nullopt;
    window = window.first(static_cast<std::size_t>(options_.windowSize));

    // Prefix sums of squares give each lag's energy terms; they also give the level.
    squares_[0] = 0;
    for (std::size_t i = 0; i < window.size(); ++i)
        squares_[i + 1] = squares_[i] + double(window[i]) * window[i];
    if (std::sqrt(squares_[window.size()] / static_cast<double>(window.size())) < options_.silenceRms)
        return std::nullopt;

    // A window that holds the start of a note is read from that start on: what comes before it
    // is not the note, and waiting for a window full of the note would hold the first reading
    // back by most of a window.
    if (const std::size_t onset = onsetIn(window); onset > 0) {
        window = window.subspan(onset);
        const double base = squares_[onset];
        for (std::size_t i = 0; i <= window.size(); ++i) squares_[i] = squares_[onset + i] - base;
    }
    const std::size_t size = window.size();
    const int maxLag = std::min(maxLag_, static_cast<int>(size / 2));
    if (maxLag < minLag_ + 2) return std::nullopt;

    // The cross term sum x[j] x[j + lag] over the first `integration` samples for every lag at
    // once, as a correlation through the FFT. No lag wraps round: j + lag stays below the window.
    // Both real sequences go through one complex FFT (the window as the real part, its head as the
    // imaginary part) and are told apart by the spectrum's symmetry. A window shorter than the
    // transform sits in its middle, where the fundamental check's Hann window is centred; the
    // shift changes no correlation.
    const auto integration = size - static_cast<std::size_t>(maxLag);
    const std::size_t n = fftSize_, half = n / 2, offset = (n - size) / 2;
    std::fill(re_.begin(), re_.end(), 0.0);
    std::fill(im_.begin(), im_.end(), 0.0);
    for (std::size_t i = 0; i < size; ++i) {  // in the bit-reversed order the transform takes
        const std::size_t at = transform_.reversed(offset + i);
        re_[at] = double(window[i]);
        if (i < integration) im_[at] = double(window[i]);
    }
    transform_.transformReordered(re_.data(), im_.data());
    // The window's spectrum A and its head's H from the halves of the spectrum's symmetry, and the
    // correlation's spectrum C = A conj(H) for k = 0 ... n / 2 (the rest mirrors it: C is real).
    for (std::size_t k = 0; k <= half; ++k) {
        const std::size_t m = (n - k) & (n - 1);
        const double zr = re_[k], zi = im_[k], mr = re_[m], mi = -im_[m];
        const double ar = 0.5 * (zr + mr), ai = 0.5 * (zi + mi);
        const double hr = 0.5 * (zi - mi), hi = -0.5 * (zr - mr);
        spectrumRe_[k] = ar;
        spectrumIm_[k] = ai;
        re_[k] = ar * hr + ai * hi;  // C[k], kept in re_/im_ up to n / 2
        im_[k] = ai * hr - ar * hi;
    }
    // The real inverse through a complex one of half the size: the even samples are the inverse
    // of E[k] = C[k] + C[k + n/2], the odd ones of O[k] = (C[k] - C[k + n/2]) exp(2 pi i k / n),
    // taken together as E + iO, with C[k + n/2] = conj(C[n/2 - k]). Run as a forward transform
    // of the conjugate.
    std::vector<double>& er = correlationRe_;
    std::vector<double>& ei = correlationIm_;
    for (std::size_t k = 0; k < half; ++k) {
        const double cr = re_[k], ci = im_[k], dr = re_[half - k], di = -im_[half - k];
        const double sumR = cr + dr, sumI = ci + di, diffR = cr - dr, diffI = ci - di;
        // exp(2 pi i k / n) = conj of the forward twiddle of block length n.
        const double wr = transform_.twiddleRe(k), wi = -transform_.twiddleIm(k);
        const double oR = diffR * wr - diffI * wi, oI = diffR * wi + diffI * wr;
        er[halfTransform_.reversed(k)] = sumR - oI;  // E + iO, conjugated for the forward transform
        ei[halfTransform_.reversed(k)] = -(sumI + oR);
    }
    halfTransform_.transformReordered(er.data(), ei.data());
    const double scale = 1.0 / static_cast<double>(n);
    auto correlation = [&](std::size_t lag) { return (lag % 2 == 0 ? er[lag / 2] : -ei[lag / 2]) * scale; };

    // The difference function and its cumulative-mean normalisation.
    double running = 0;
    normalised_[0] = 1;
    for (int lag = 1; lag <= maxLag; ++lag) {
        const auto l = static_cast<std::size_t>(lag);
        const double energy = squares_[integration] + squares_[integration + l] - squares_[l];
        const double value = std::max(0.0, energy - 2 * correlation(l));
        // The difference as a share of the energy of the two stretches compared: its dip is at
        // the period itself for a steady tone however many periods the sum covers, where the
        // raw difference's dip leans with the part-period at the end of the sum.
        relative_[l] = energy > 0 ? value / energy : 1;
        running += value;
        normalised_[l] = running > 0 ? value * lag / running : 1;
    }

    int best = -1;
    for (int lag = minLag_; lag < maxLag; ++lag) {
        if (normalised_[lag] < options_.threshold) {
            while (lag + 1 < maxLag && normalised_[lag + 1] < normalised_[lag]) ++lag;
            best = lag;
            break;
        }
    }
    if (best < 0) return std::nullopt;
    // A dip still falling at the top of the lags searched has its minimum beyond them: the note is
    // lower than the window can hold two periods of, and a reading at the edge would be wrong.
    if (best + 1 >= maxLag && normalised_[static_cast<std::size_t>(maxLag)] <= normalised_[best])
        return std::nullopt;

    // A first fit over about a tenth of a period on each side, which averages out the jaggedness
    // noise gives the difference from one lag to the next, finds the dip near the largest whole
    // number of periods the lags reach; that dip gives the period to a fraction of a sample divided
    // by that number. Near the top of the range the fits are narrowed to the lags computed.
    const int coarseReach = std::clamp(static_cast<int>(std::lround(best / 10.0)), 1, maxLag - best);
    double period = refinedLag(best, coarseReach);
    int lag = best, periods = 1;
    for (int k = static_cast<int>((maxLag - 1) / period); k >= 2; --k) {
        const int centre = static_cast<int>(std::lround(period * k));
        const int top = std::min(centre + coarseReach, maxLag - 1);
        int candidate = centre;
        for (int l = centre - coarseReach; l <= top; ++l)
            if (relative_[static_cast<std::size_t>(l)] < relative_[static_cast<std::size_t>(candidate)])
                candidate = l;
        // A dip still falling where the lags end may have its bottom beyond them.
        if ((candidate == top && top < centre + coarseReach) ||
            normalised_[static_cast<std::size_t>(candidate)] >= options_.threshold)
            continue;
        lag = candidate;
        periods = k;
        break;
    }
    // The final fit is as wide as the noise needs: a wide fit leans with the dip's own asymmetry,
    // and the jaggedness grows with the noise, whose share of the energy the dip's depth is.
    const double depth = relative_[static_cast<std::size_t>(lag)];
    const int wanted = std::clamp(static_cast<int>(std::lround(lag * std::sqrt(depth) / 8)), FIT_REACH,
                                  std::max(FIT_REACH, static_cast<int>(std::lround(lag / 10.0))));
    period = refinedLag(lag, std::clamp(wanted, 1, std::min(lag - 1, maxLag - lag))) / periods;
    if (!fundamentalPresent(options_.sampleRate / period) || !steadyOverPeriods(window, period))
        return std::nullopt;
    return PitchReading{.hz = options_.sampleRate / period,
                        .clarity = 1 - normalised_[static_cast<std::size_t>(best)]};
}

double PitchDetector::refinedLag(int lag, int reach) const {
    // Least-squares parabola through the relative difference at lag - reach ... lag + reach; its
    // vertex is the dip's place between samples.
    double s2 = 0, s4 = 0, sy = 0, sxy = 0, sx2y = 0;
    for (int offset = -reach; offset <= reach; ++offset) {
        const double x = offset, y = relative_[static_cast<std::size_t>(lag + offset)];
        s2 += x * x;
        s4 += x * x * x * x;
        sy += y;
        sxy += x * y;
        sx2y += x * x * y;
    }
    const double n = 2.0 * reach + 1;
    const double slope = sxy / s2;
    const double curvature = (n * sx2y - s2 * sy) / (n * s4 - s2 * s2);
    if (curvature <= 0) return lag;
    return lag +
           std::clamp(-slope / (2 * curvature), -static_cast<double>(reach), static_cast<double>(reach));
}

bool PitchDetector::fundamentalPresent(double hz) const {
    // Two strings a fifth or a third apart repeat together at a common period far below both; a
    // plucked string always sounds its fundamental, so a period with no energy at its own
    // frequency is such a pair, not a note.
    const double binHz = options_.sampleRate / static_cast<double>(fftSize_);
    const auto centre = static_cast<std::size_t>(std::lround(hz / binHz));
    const std::size_t half = fftSize_ / 2;
    double atFundamental = 0, strongest = 0;  // squared magnitudes
    for (std::size_t k = 1; k + 1 < half; ++k) {
        // The spectrum of the Hann-windowed signal, from the plain one by the window's three-tap
        // kernel: its leakage falls off fast enough to show a missing fundamental as missing.
        const double re = 0.5 * spectrumRe_[k] - 0.25 * (spectrumRe_[k - 1] + spectrumRe_[k + 1]);
        const double im = 0.5 * spectrumIm_[k] - 0.25 * (spectrumIm_[k - 1] + spectrumIm_[k + 1]);
        const double power = re * re + im * im;
        strongest = std::max(strongest, power);
        if (k + 1 >= centre && k <= centre + 1) atFundamental = std::max(atFundamental, power);
    }
    return atFundamental >= FUNDAMENTAL_FLOOR * FUNDAMENTAL_FLOOR * strongest;
}

bool PitchDetector::steadyOverPeriods(std::span<const float> window, double period) const {
    // Two strings close together beat: their sum is periodic at a pitch between them whose level
    // swells and fades within the window. A note's level only decays slowly, and a window that
    // holds the start of a note is not yet a reading either.
    const auto length = static_cast<std::size_t>(std::max(1.0, std::round(period)));
    double loudest = 0, quietest = std::numeric_limits<double>::max();
    for (std::size_t start = 0; start + length <= window.size(); start += length) {
        const double energy = squares_[start + length] - squares_[start];
        loudest = std::max(loudest, energy);
        quietest = std::min(quietest, energy);
    }
    return quietest * MAX_LEVEL_SWING >= loudest;
}

std::optional<double> PitchTracker::update(const std::optional<PitchReading>& reading) {
    if (!reading) {
        if (++quietWindows_ >= FORGET_AFTER_WINDOWS) reset();
        octaveCount_ = 0;
        shown_ = false;
        return std::nullopt;
    }
    quietWindows_ = 0;
    const double hz = reading->hz;
    if (stableHz_) {
        const double cents = centsBetween(hz, *stableHz_);
        const double octaves = std::round(cents / CENTS_PER_OCTAVE);
        if (octaves != 0 && std::abs(cents - octaves * CENTS_PER_OCTAVE) < OCTAVE_TOLERANCE_CENTS) {
            const bool sameCandidate =
                octaveCount_ > 0 && std::abs(centsBetween(hz, octaveCandidateHz_)) < OCTAVE_TOLERANCE_CENTS;
            octaveCount_ = sameCandidate ? octaveCount_ + 1 : 1;
            octaveCandidateHz_ = hz;
            if (octaveCount_ < OCTAVE_CONFIRM_WINDOWS) {
                if (!shown_) return std::nullopt;
                return stableHz_;
            }
        }
    }
    octaveCount_ = 0;
    stableHz_ = hz;
    shown_ = true;
    return hz;
}

void PitchTracker::reset() {
    stableHz_.reset();
    octaveCount_ = 0;
    quietWindows_ = 0;
    shown_ = false;
}

double centsBetween(double hz, double reference) {
    return CENTS_PER_OCTAVE * std::log2(hz / reference);
}

double noteFrequency(std::string_view sharpName, int octave) {
    int fromA = 0;
    for (std::size_t i = 0; i < music_tables::NOTES.size(); ++i)
        if (music_tables::NOTES[i] == sharpName) fromA = static_cast<int>(i);
    // NOTES runs from A; C starts each octave, so A to B belong to the octave's upper end.
    const int fromC = (fromA + 9) % music_tables::OCTAVE;
    const int midi = (octave + 1) * music_tables::OCTAVE + fromC;
    return A4_HZ * std::exp2((midi - A4_MIDI) / double(music_tables::OCTAVE));
}

NoteOfPitch nearestNote(double hz) {
    const double exact = A4_MIDI + std::log2(hz / A4_HZ) * music_tables::OCTAVE;
    const int midi = static_cast<int>(std::lround(exact));
    const double reference = A4_HZ * std::exp2((midi - A4_MIDI) / double(music_tables::OCTAVE));
    const int fromA = ((midi - A4_MIDI) % music_tables::OCTAVE + music_tables::OCTAVE) % music_tables::OCTAVE;
    const int octave = midi / music_tables::OCTAVE - 1;  // MIDI 60 is C4
    return {
        .midi = midi,
        .name = std::string(music_tables::NOTES[static_cast<std::size_t>(fromA)]) + std::to_string(octave),
        .cents = centsBetween(hz, reference)};
}

std::vector<std::optional<double>> trackPitch(std::span<const float> samples,
                                              const PitchDetectorOptions& options, int hop) {
    assert(hop > 0);
    PitchDetector detector(options);
    PitchTracker tracker;
    std::vector<std::optional<double>> readings;
    const auto window = static_cast<std::size_t>(options.windowSize);
    for (std::size_t start = 0; start + window <= samples.size(); start += static_cast<std::size_t>(hop))
        readings.push_back(tracker.update(detector.analyse(samples.subspan(start, window))));
    return readings;
}

}  // namespace ukecode
