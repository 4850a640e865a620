#pragma once

// The listening test corpus: strums of the chord book's shown voicings in the four tunings, played
// by our sample synthesizer (a Karplus-Strong string, the notes in the app's resources) and by a
// second, different plucked string (decaying partials, slightly stretched), down and up, each string 5 to 30
// ms after the one before, each detuned by up to 10 cents, in a room, with noise 20 dB below the strum; some
// with a fault: one string muted, one string a fret high or low, or another chord. One seeded generator makes
// the same corpus for the benchmark (in memory) and for the test fixture (WAV files, make_listen_corpus).

#include <array>
#include <string>
#include <vector>

namespace listen_corpus {

constexpr double RATE = 44100;

enum class Fault { None, Muted, FretHigh, FretLow, OtherChord };

struct Strum {
    std::string name;            // "standard-C-down-samples-muted2"
    std::string tuning;          // a named tuning
    std::string chord;           // the chord expected, a symbol ("C", "G7")
    std::array<int, 4> frets{};  // the expected voicing by string
    std::array<int, 4> expectedMidi{};
    std::array<int, 4> playedMidi{};  // -1 for a muted string
    Fault fault = Fault::None;
    int faultString = 0;  // 1 to 4 for a single-string fault
    bool up = false;
    bool additive = false;  // the second synthesis rather than our samples'
    std::size_t onset = 0;  // the first string's first sample
    std::vector<float> samples;
};

// synthSettings: the synthesizer's settings file (art/synth/ukulele.ini). Empty on a settings
// error, which error then holds.
std::vector<Strum> makeCorpus(const std::string& synthSettings, std::string& error);

// Writes a mono 16-bit PCM WAV file; false when it cannot.
bool writeWav(const std::string& path, const std::vector<float>& samples, double rate);

}  // namespace listen_corpus
