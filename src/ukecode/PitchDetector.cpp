#include "ukecode/PitchDetector.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>

#include "ukecode/MusicTables.h"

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
// Least lags either side of a dip that its final parabola is fitted through.
constexpr int FIT_REACH = 2;

// Complex product written out: std::complex's operator* guards against infinities and NaNs
// through a library call, several times slower in the FFT's inner loop.
inline std::complex<double> times(std::complex<double> a, std::complex<double> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

}  // namespace

void PitchDetector::fft(std::vector<std::complex<double>>& data, bool inverse) const {
    const std::size_t n = data.size();
    for (std::size_t i = 0; i < n; ++i)
        if (i < bitReversed_[i]) std::swap(data[i], data[bitReversed_[i]]);
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::size_t half = length / 2, stride = n / length;
        for (std::size_t start = 0; start < n; start += length) {
            for (std::size_t k = 0; k < half; ++k) {
                std::complex<double> twiddle = twiddles_[k * stride];
                if (inverse) twiddle = std::conj(twiddle);
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = times(data[start + k + half], twiddle);
                data[start + k] = even + odd;
                data[start + k + half] = even - odd;
            }
        }
    }
}

PitchDetector::PitchDetector(const PitchDetectorOptions& options) : options_(options) {
    assert(options.windowSize >= 64 && options.minHz > 0 && options.maxHz > options.minHz);
    minLag_ = std::max(2, static_cast<int>(std::floor(options.sampleRate / options.maxHz)));
    maxLag_ =
        std::min(options.windowSize / 2, static_cast<int>(std::ceil(options.sampleRate / options.minHz)));
    integration_ = options.windowSize - maxLag_;
    fftSize_ = 1;
    while (fftSize_ < static_cast<std::size_t>(options.windowSize)) fftSize_ <<= 1;
    whole_.resize(fftSize_);
    twiddles_.resize(fftSize_ / 2);
    for (std::size_t k = 0; k < fftSize_ / 2; ++k) {
        const double angle = -2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(fftSize_);
        twiddles_[k] = {std::cos(angle), std::sin(angle)};
    }
    bitReversed_.resize(fftSize_);
    int bits = 0;
    while ((std::size_t{1} << bits) < fftSize_) ++bits;
    for (std::size_t i = 0; i < fftSize_; ++i) {
        std::size_t reversed = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (std::size_t{1} << b)) reversed |= std::size_t{1} << (bits - 1 - b);
        bitReversed_[i] = reversed;
    }
    relative_.resize(static_cast<std::size_t>(maxLag_) + 1);
    normalised_.resize(static_cast<std::size_t>(maxLag_) + 1);
    squares_.resize(static_cast<std::size_t>(options.windowSize) + 1);
}

std::optional<PitchReading> PitchDetector::analyse(std::span<const float> window) {
    const auto size = static_cast<std::size_t>(options_.windowSize);
    if (window.size() < size) return std::nullopt;

    // Prefix sums of squares give each lag's energy terms; they also give the level.
    squares_[0] = 0;
    for (std::size_t i = 0; i < size; ++i) squares_[i + 1] = squares_[i] + double(window[i]) * window[i];
    if (std::sqrt(squares_[size] / static_cast<double>(size)) < options_.silenceRms) return std::nullopt;

    // The cross term sum x[j] x[j + lag] over the first `integration_` samples for every lag at
    // once, as a correlation through the FFT. No lag wraps round: j + lag stays below the window.
    // Both real sequences go through one complex FFT (the window as the real part, its head as the
    // imaginary part) and are told apart by the spectrum's symmetry.
    const auto integration = static_cast<std::size_t>(integration_);
    for (std::size_t i = 0; i < fftSize_; ++i)
        whole_[i] = {i < size ? double(window[i]) : 0.0, i < integration ? double(window[i]) : 0.0};
    fft(whole_, false);
    spectrum_.resize(fftSize_);
    windowSpectrum_.resize(fftSize_);
    for (std::size_t k = 0; k < fftSize_; ++k) {
        const std::complex<double> z = whole_[k], mirror = std::conj(whole_[(fftSize_ - k) % fftSize_]);
        const std::complex<double> all = 0.5 * (z + mirror);
        windowSpectrum_[k] = all;
        const std::complex<double> head = std::complex<double>(0, -0.5) * (z - mirror);
        spectrum_[k] = times(all, std::conj(head));
    }
    whole_.swap(spectrum_);
    fft(whole_, true);
    const double scale = 1.0 / static_cast<double>(fftSize_);

    // The difference function and its cumulative-mean normalisation.
    double running = 0;
    normalised_[0] = 1;
    for (int lag = 1; lag <= maxLag_; ++lag) {
        const auto l = static_cast<std::size_t>(lag);
        const double energy = squares_[integration] + squares_[integration + l] - squares_[l];
        const double value = std::max(0.0, energy - 2 * whole_[l].real() * scale);
        // The difference as a share of the energy of the two stretches compared: its dip is at
        // the period itself for a steady tone however many periods the sum covers, where the
        // raw difference's dip leans with the part-period at the end of the sum.
        relative_[l] = energy > 0 ? value / energy : 1;
        running += value;
        normalised_[l] = running > 0 ? value * lag / running : 1;
    }

    int best = -1;
    for (int lag = minLag_; lag < maxLag_; ++lag) {
        if (normalised_[lag] < options_.threshold) {
            while (lag + 1 < maxLag_ && normalised_[lag + 1] < normalised_[lag]) ++lag;
            best = lag;
            break;
        }
    }
    if (best < 0) return std::nullopt;
    // A dip still falling at the top of the lags searched has its minimum beyond them: the note is
    // lower than the window can hold two periods of, and a reading at the edge would be wrong.
    if (best + 1 >= maxLag_ && normalised_[static_cast<std::size_t>(maxLag_)] <= normalised_[best])
        return std::nullopt;

    // A first fit over about a tenth of a period on each side, which averages out the jaggedness
    // noise gives the difference from one lag to the next, finds the dip near the largest whole
    // number of periods the lags reach; that dip gives the period to a fraction of a sample divided
    // by that number. Near the top of the range the fits are narrowed to the lags computed.
    const int coarseReach = std::clamp(static_cast<int>(std::lround(best / 10.0)), 1, maxLag_ - best);
    double period = refinedLag(best, coarseReach);
    int lag = best, periods = 1;
    for (int k = static_cast<int>((maxLag_ - coarseReach) / period); k >= 2; --k) {
        const int centre = static_cast<int>(std::lround(period * k));
        int candidate = centre;
        for (int l = centre - coarseReach; l <= centre + coarseReach; ++l)
            if (relative_[static_cast<std::size_t>(l)] < relative_[static_cast<std::size_t>(candidate)])
                candidate = l;
        if (candidate + 1 > maxLag_ || normalised_[static_cast<std::size_t>(candidate)] >= options_.threshold)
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
    period = refinedLag(lag, std::clamp(wanted, 1, std::min(lag - 1, maxLag_ - lag))) / periods;
    if (!fundamentalPresent(options_.sampleRate / period) || !steadyOverPeriods(window.first(size), period))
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
    double atFundamental = 0, strongest = 0;
    for (std::size_t k = 1; k + 1 < half; ++k) {
        // The spectrum of the Hann-windowed signal, from the plain one by the window's three-tap
        // kernel: its leakage falls off fast enough to show a missing fundamental as missing.
        const double magnitude =
            std::abs(0.5 * windowSpectrum_[k] - 0.25 * (windowSpectrum_[k - 1] + windowSpectrum_[k + 1]));
        strongest = std::max(strongest, magnitude);
        if (k + 1 >= centre && k <= centre + 1) atFundamental = std::max(atFundamental, magnitude);
    }
    return atFundamental >= FUNDAMENTAL_FLOOR * strongest;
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
