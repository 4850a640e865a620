#pragma once

#include <string>
#include <vector>

namespace synth_test {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<double> samples;  // first channel, full scale = 1
    std::string error;            // set when the file could not be read
};

// Reads a RIFF/WAVE file of 16-bit PCM; anything else, or a truncated file, gives an error.
WavData readWav(const std::string& path);

}  // namespace synth_test
