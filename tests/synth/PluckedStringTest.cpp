#include "PluckedString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PitchEstimator.h"

namespace synth {
namespace {

constexpr double FS = 44100;

// Loop settings from a long bright ring to a short dull thud: the loss filter runs from a light
// touch to the plain average, and the loop gain reaches its cap.
struct Damping {
    const char* name;
    double fundamentalDecay;
    double highDecay;
    double highFrequency;
};

const Damping DAMPINGS[] = {
    {"bright", 4.0, 1.0, 3000},
    {"shipped-like", 2.0, 0.25, 2500},
    {"very dull", 1.0, 0.02, 1200},
    {"long ring", 10.0, 1.0, 5000},
};

TEST(PluckedString, StaysStableAndInTuneAcrossNotesAndDampings) {
    for (const Damping& d : DAMPINGS) {
        for (int midi = 60; midi <= 83; ++midi) {
            const double f = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
            const StringTuning tuning = tuneString(f, FS, d.fundamentalDecay, d.highDecay, d.highFrequency);
            SCOPED_TRACE(std::string(d.name) + ", MIDI " + std::to_string(midi));
            ASSERT_GT(tuning.delayLength, 1);
            ASSERT_LT(std::abs(tuning.allpass), 1.0);
            ASSERT_LT(tuning.loopGain, 1.0);

            Random random(7);
            const std::vector<double> x =
                pluck(tuning, makeExcitation(tuning.delayLength, StringSettings{}, FS, random), FS / 2);
            // The loop only loses energy: no 50 ms holds more than the 50 ms before (give or take
            // the part of a period that a window cuts off).
            constexpr std::size_t WINDOW = 2205;
            double previous = INFINITY;
            for (std::size_t from = 0; from + WINDOW <= x.size(); from += WINDOW) {
                double energy = 0;
                for (std::size_t i = from; i < from + WINDOW; ++i) energy += x[i] * x[i];
                ASSERT_LT(energy, 1.01 * previous) << "at sample " << from;
                previous = energy;
            }

            const auto pitch = synth_test::estimatePitch(std::span(x).subspan(FS / 20), FS, 200, 1200);
            ASSERT_TRUE(pitch.has_value());
            EXPECT_NEAR(1200 * std::log2(*pitch / f), 0, 0.5);
        }
    }
}

TEST(PluckedString, FundamentalFallsSixtyDecibelsInTheDecayTime) {
    // A4 with no high-frequency loss: the loop holds a pure decaying harmonic series.
    const StringTuning tuning = tuneString(440, FS, 1.0, 1.0, 3000);
    std::vector<double> sine(static_cast<std::size_t>(tuning.delayLength));
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::sin(2 * std::numbers::pi * static_cast<double>(i) / tuning.period);
    const std::vector<double> x = pluck(tuning, sine, FS + FS / 10);
    auto level = [&x](std::size_t from) {
        double sum = 0;
        for (std::size_t i = from; i < from + FS / 20; ++i) sum += x[i] * x[i];
        return std::sqrt(sum);
    };
    EXPECT_NEAR(20 * std::log10(level(FS) / level(0)), -60, 1.5);
}

}  // namespace
}  // namespace synth
