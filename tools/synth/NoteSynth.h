#pragma once

#include <vector>

#include "SynthSettings.h"

namespace synth {

constexpr double SAMPLE_RATE = 44100;  // Hz
constexpr int LOWEST_NOTE = 50;        // MIDI number of D3, the low string of a baritone
constexpr int HIGHEST_NOTE = 88;       // MIDI number of E6, the 17th fret of a B4 string
// The settings give decay times and lengths at these two notes; the notes below C4 take C4's, the
// notes above B5 take B5's.
constexpr int SETTINGS_LOW_NOTE = 60;   // C4
constexpr int SETTINGS_HIGH_NOTE = 83;  // B5

// Equal temperament with A4 (MIDI 69) at 440 Hz.
double noteFrequency(int midiNote);

// A plucked note, finished: body, fades and level applied. Values lie in [-1, 1].
std::vector<double> renderNote(int midiNote, const SynthSettings& settings);

// The dry wooden click of the metronome.
std::vector<double> renderStick(const SynthSettings& settings);
// The metronome's accent: the same click with its modes a fifth higher, so that the first of a bar
// or group is told apart by its pitch as well as its level.
std::vector<double> renderAccentStick(const SynthSettings& settings);

}  // namespace synth
