#pragma once

#include <vector>

#include "SynthSettings.h"

namespace synth {

// The sound of a small wooden body: the dry string plus a band-pass per body resonance, then a
// high-pass that takes out rumble and a gentle low-pass that rounds off the nylon's top end.
std::vector<double> applyBody(const std::vector<double>& string, const BodySettings& body, double sampleRate);

}  // namespace synth
