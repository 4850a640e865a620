/*
 * Checks the estimator against sums of sines whose frequency is known exactly, and against inputs
 * that must give no result. Errors are judged in cents, so the tolerance means the same at each
 * pitch.
 */
#include "PitchEstimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace synth_test {
namespace {

constexpr double FS = 44100;

struct Tone {
    const char* name;
    double frequency;
    int harmonics;           // partials with amplitude 1/k
    double decay;            // seconds to fall 60 dB; 0 = steady
    double fundamental = 1;  // amplitude of the first partial
};

// The phase 0.7 * k differs between partials, so they do not all start from zero together.
std::vector<double> makeTone(const Tone& tone, double seconds) {
    std::vector<double> x(static_cast<std::size_t>(seconds * FS));
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double t = static_cast<double>(n) / FS;
        double v = 0;
        for (int k = 1; k <= tone.harmonics; ++k)
            v += std::sin(2 * std::numbers::pi * k * tone.frequency * t + 0.7 * k) *
                 (k == 1 ? tone.fundamental : 1.0 / k);
        // At t = decay the factor is exp(-ln 1000) = 1/1000, which is -60 dB.
        x[n] = tone.decay > 0 ? v * std::exp(-std::log(1000.0) * t / tone.decay) : v;
    }
    return x;
}

double cents(double measured, double expected) {
    return 1200 * std::log2(measured / expected);
}

TEST(PitchEstimator, MeasuresKnownTonesToATenthOfACent) {
    // In the last tone the first partial (0.1) is weaker than the second (0.5), so following the
    // strongest partial would report 600 Hz instead of 300.
    const Tone tones[] = {
        {"pure C4", 261.6256, 1, 0},
        {"bright B5", 987.7666, 12, 0},
        {"decaying A4", 440.0, 8, 1.0},
        {"off-grid 333.3 Hz", 333.3, 5, 2.0},
        {"weak fundamental", 300.0, 6, 0, 0.1},
    };
    for (const Tone& tone : tones) {
        const auto f = estimatePitch(makeTone(tone, 0.5), FS, 200, 1200);
        ASSERT_TRUE(f.has_value()) << tone.name;
        EXPECT_NEAR(cents(*f, tone.frequency), 0, 0.1) << tone.name;
    }
}

TEST(PitchEstimator, GivesNothingForNoiseSilenceOrAShortSignal) {
    std::vector<double> noise(FS / 2);
    unsigned state = 12345;
    // The fixed seed and unsigned wrap-around repeat the same noise on each run, scaled to between
    // -0.5 and 0.5.
    for (double& v : noise) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<double>(state >> 8) / (1u << 24) - 0.5;
    }
    EXPECT_FALSE(estimatePitch(noise, FS, 200, 1200).has_value());
    EXPECT_FALSE(estimatePitch(std::vector<double>(FS / 2, 0.0), FS, 200, 1200).has_value());
    // 0.05 s is 2205 samples, fewer than the correlation window alone needs.
    EXPECT_FALSE(estimatePitch(makeTone({"short", 440, 1, 0}, 0.05), FS, 200, 1200).has_value());
}

}  // namespace
}  // namespace synth_test
