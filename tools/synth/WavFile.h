#pragma once

#include <string>
#include <vector>

namespace synth {

// Writes mono 16-bit PCM; values are clamped to [-1, 1] and rounded. Returns "" or what failed.
std::string writeWav(const std::string& path, const std::vector<double>& samples, int sampleRate);

}  // namespace synth
