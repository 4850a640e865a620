/*
 * Finds a pitch by comparing a fixed window of the signal with itself at later lags. A scan over
 * the lags that the two frequency bounds allow gives a coarse period, and a second look at a few
 * lags many periods out turns it into a finer one. Both passes share the same correlation and
 * parabola fit, and both must reach the same minimum correlation, or the result is empty.
 */
#include "PitchEstimator.h"

#include <cmath>
#include <vector>

namespace synth_test {

namespace {

constexpr std::size_t WINDOW = 8192;     // samples compared at each lag
constexpr double REFINE_SPAN = 2048;     // samples: the refining lag spans this many periods' worth
constexpr double PEAK_SHARE = 0.9;       // a peak this close to the best counts as the fundamental
constexpr double MIN_CORRELATION = 0.5;  // below this the signal is not periodic

// Reads up to x[lag + window - 1] without a check, so the caller must make sure the signal is that
// long. A stretch with no energy gives 0, which later counts as not periodic.
double correlation(std::span<const double> x, std::size_t lag, std::size_t window) {
    double cross = 0, head = 0, tail = 0;
    for (std::size_t n = 0; n < window; ++n) {
        cross += x[n] * x[n + lag];
        head += x[n] * x[n];
        tail += x[n + lag] * x[n + lag];
    }
    const double norm = std::sqrt(head * tail);
    return norm > 0 ? cross / norm : 0;
}

// Offset in (-0.5, 0.5) of the vertex of the parabola through three equally spaced points.
double vertexOffset(double left, double centre, double right) {
    const double curve = left - 2 * centre + right;
    // Only a downward curve has a maximum, so flat or rising points keep the whole-sample lag.
    // Values 0.8, 1.0, 0.9 give 0.5 * -0.1 / -0.3, about 0.17 towards the right.
    return curve < 0 ? 0.5 * (left - right) / curve : 0;
}

}  // namespace

std::optional<double> estimatePitch(std::span<const double> signal, double sampleRate, double minHz,
                                    double maxHz) {
    const auto minLag = static_cast<std::size_t>(std::floor(sampleRate / maxHz));
    const auto maxLag = static_cast<std::size_t>(std::ceil(sampleRate / minHz));
    // The highest lag read is centre + 3 in the second pass, where centre is about REFINE_SPAN at
    // most, or one coarse period if that is longer.
    const std::size_t longestLag = static_cast<std::size_t>(REFINE_SPAN) + maxLag + 4;
    if (minLag < 2 || signal.size() < WINDOW + longestLag) return std::nullopt;

    std::vector<double> r(maxLag + 2, 0.0);
    double best = 0;
    // One extra lag on each side gives the peak test its neighbours at the edges, but these two do
    // not count towards the best value.
    for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        r[lag] = correlation(signal, lag, WINDOW);
        if (lag >= minLag && lag <= maxLag) best = std::max(best, r[lag]);
    }
    if (best < MIN_CORRELATION) return std::nullopt;
    std::size_t peak = 0;
    // Zero means "not found", which works because minLag is at least 2. With 0.95 at one period
    // and 0.99 at two, the shorter lag wins, as 0.95 exceeds 0.9 * 0.99.
    for (std::size_t lag = minLag; lag <= maxLag && peak == 0; ++lag)
        if (r[lag] >= PEAK_SHARE * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) peak = lag;
    if (peak == 0) return std::nullopt;
    const double coarse = static_cast<double>(peak) + vertexOffset(r[peak - 1], r[peak], r[peak + 1]);

    // At 44100 Hz a 440 Hz tone has a period of 100.23 samples, so 20 periods fit and centre is
    // 2005.
    const double periods = std::max(1.0, std::floor(REFINE_SPAN / coarse));
    const auto centre = static_cast<std::size_t>(std::lround(periods * coarse));
    std::size_t top = centre;
    double topValue = -2;
    for (std::size_t lag = centre - 2; lag <= centre + 2; ++lag) {
        const double value = correlation(signal, lag, WINDOW);
        if (value > topValue) {
            topValue = value;
            top = lag;
        }
    }
    if (topValue < MIN_CORRELATION) return std::nullopt;
    const double fine =
        static_cast<double>(top) +
        vertexOffset(correlation(signal, top - 1, WINDOW), topValue, correlation(signal, top + 1, WINDOW));
    return sampleRate * periods / fine;
}

}  // namespace synth_test
