#pragma once

#include <vector>

#include "SynthSettings.h"

namespace synth {

constexpr double SAMPLE_RATE = 44100;  // Hz
constexpr int LOWEST_NOTE = 60;        // MIDI number of C4
constexpr int HIGHEST_NOTE = 83;       // MIDI number of B5

// Equal temperament with A4 (MIDI 69) at 440 Hz.
double noteFrequency(int midiNote);

// A plucked note, finished: body, fades and level applied. Values lie in [-1, 1].
std::vector<double> renderNote(int midiNote, const SynthSettings& settings);

// The dry wooden click of the metronome.
std::vector<double> renderStick(const SynthSettings& settings);

}  // namespace synth
