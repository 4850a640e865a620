#pragma once

#include <string>
#include <vector>

namespace synth {

struct NoteSample {
    int midiNote;
    std::string name;  // note with "#" for a sharp and the octave: "D3", "D#3", ... "B5"
};

// The 34 notes the app plays, D3 to B5, in rising order: every note of every tuning on frets 0 to
// 12, with or without a capo.
std::vector<NoteSample> noteSamples();

// Sample file names: the note name, "stick" or "stick_accent", and this extension.
inline constexpr const char* SAMPLE_EXTENSION = ".wav";
inline constexpr const char* STICK_NAME = "stick";
inline constexpr const char* ACCENT_STICK_NAME = "stick_accent";

}  // namespace synth
