#pragma once

// The tuner's test corpus: 120 recordings of the notes of the four tunings (D3 G3 B3 C4 D4 E4 F#4
// G4 A4 B4), each as a steady sine and as a pluck, six offsets from -49 to +49 cents, with noise
// and reverberation, and the scoring of a detector's readings of it. The same corpus is written to
// WAV files for the peers (pitch_corpus) and generated in memory by the benchmark; both come from
// one seeded generator whose arithmetic does not depend on the standard library's distributions.

#include <optional>
#include <string>
#include <vector>

namespace pitch_corpus {

constexpr double RATE = 48000;
constexpr int WINDOW = 2048;  // samples a reading looks at
constexpr int HOP = 256;      // samples between readings
constexpr double STABLE_CENTS = 5;
constexpr int STABLE_READINGS = 3;
constexpr double ROOM_SECONDS = 0.3;  // the reverberation's length: how long the room takes to fill

struct Recording {
    std::string name;  // "pluck-D3-49", "sine-A4+10"
    bool pluck = false;
    int midi = 0;
    double cents = 0;       // off the equal-tempered note
    double hz = 0;          // the true pitch
    std::size_t onset = 0;  // first sample of the note
    std::vector<float> samples;
};

std::vector<Recording> makeCorpus();

// Writes a mono 32-bit float WAV file; false when it cannot.
bool writeWav(const std::string& path, const std::vector<float>& samples, double rate);

// One reading per window starting at sample i * HOP (the window reaching past the end left out);
// nothing where the detector gave no pitch.
using Readings = std::vector<std::optional<double>>;

struct Score {
    double worstPluckCents = 0;  // worst |error| of a pluck's readings from its first stable one on
    double worstSineCents = 0;   // the same over the sines
    // Worst |error| over the windows that start once the room has filled (ROOM_SECONDS after the
    // onset), when the sound holds its pitch exactly: the reverberation building up before that
    // shifts the phase of what is heard and so its pitch by a few cents over a window.
    double settledPluckCents = 0;
    double settledSineCents = 0;
    double meanStableMs = 0;   // first stable reading after the onset, mean over the recordings
    double worstStableMs = 0;  // ... and the latest
    int neverStable = 0;       // recordings with no stable reading at all
    int beforeNote = 0;        // readings of windows that end before the onset
    int gross = 0;             // readings after the onset off by more than 50 cents
};

// readings[i] belongs to corpus[i]. The time of a reading is the end of its window.
Score score(const std::vector<Recording>& corpus, const std::vector<Readings>& readings);

}  // namespace pitch_corpus
