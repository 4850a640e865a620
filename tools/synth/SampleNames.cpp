/*
 * Lists the notes from LOWEST_NOTE to HIGHEST_NOTE with their names.
 */
#include "SampleNames.h"

#include "NoteSynth.h"

namespace synth {

std::vector<NoteSample> noteSamples() {
    static const char* const NAMES[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::vector<NoteSample> samples;
    // MIDI 61 gives 61 % 12 = 1 and 61 / 12 - 1 = 4, so "C#4".
    for (int midi = LOWEST_NOTE; midi <= HIGHEST_NOTE; ++midi)
        samples.push_back({midi, NAMES[midi % 12] + std::to_string(midi / 12 - 1)});
    return samples;
}

}  // namespace synth
