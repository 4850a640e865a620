#pragma once

#include <string>
#include <vector>

namespace synth {

struct NoteSample {
    int midiNote;
    std::string name;  // note with "#" for a sharp and the octave: "C4", "C#4", ... "B5"
};

// The 24 notes the app plays, C4 to B5, in rising order.
std::vector<NoteSample> noteSamples();

// Sample file names: the note name or "stick", and this extension.
inline constexpr const char* SAMPLE_EXTENSION = ".wav";
inline constexpr const char* STICK_NAME = "stick";

}  // namespace synth
