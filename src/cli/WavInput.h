#pragma once

// Reading a recording for the pitch command: RIFF/WAVE files of integer PCM (8, 16, 24 or 32
// bits) or 32-bit float, any number of channels, mixed down to one.

#include <string>
#include <vector>

namespace cli {

struct MonoRecording {
    double sampleRate = 0;       // Hz
    std::vector<float> samples;  // full scale = 1
    std::string error;           // why the file could not be read; empty on success
};

MonoRecording readMonoWav(const std::string& path);

}  // namespace cli
