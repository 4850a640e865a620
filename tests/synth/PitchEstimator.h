#pragma once

#include <optional>
#include <span>

namespace synth_test {

// Estimates the fundamental frequency (Hz) of a steady or decaying periodic signal between minHz
// and maxHz. The normalised cross-correlation is not biased by the decay; the coarse period is the
// first peak near the best one (which avoids octave errors), and it is refined on the peak near
// many periods, so a sub-sample error of the parabolic fit is divided by their number.
// Gives nothing when the signal is too short or not periodic.
std::optional<double> estimatePitch(std::span<const double> signal, double sampleRate, double minHz,
                                    double maxHz);

}  // namespace synth_test
