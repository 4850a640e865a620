// Checks the built note samples and metronome click as the app will load them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PitchEstimator.h"
#include "WavReader.h"

namespace synth_test {
namespace {

// The rate the files must have, and the factor that turns seconds into sample indexes here: 0.1 s
// is sample 4410.
constexpr int SAMPLE_RATE = 44100;

struct Note {
    std::string file;  // as named in the sample table: "#" for a sharp
    double frequency;  // equal temperament, A4 = 440 Hz
};

std::vector<Note> allNotes() {
    const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::vector<Note> notes;
    // Adding 12 keeps the index positive, since % of a negative i would be negative. For i = -10
    // the name is names[2] and the octave 4 + 0 - 1 = 3; for i = 28 they are names[4] and 4 + 3 -
    // 1 = 6.
    for (int i = -10; i <= 28; ++i)  // semitones above C4, which lies 9 below A4: D3 to E6
        notes.push_back({std::string(names[(i + 12) % 12]) + std::to_string(4 + (i + 12) / 12 - 1),
                         440.0 * std::pow(2.0, (i - 9) / 12.0)});
    return notes;
}

WavData load(const std::string& name) {
    return readWav(std::string(STRUMORA_AUDIO_DIR) + "/" + name + ".wav");
}

double peakOf(const std::vector<double>& x) {
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    return peak;
}

// The window runs up to but not including toSeconds and is cut at the end of the data. An empty
// window, such as one that starts past the end, gives 0 and not a division by zero, so a check on
// a quiet window also passes when the file is too short to hold it.
double rms(const std::vector<double>& x, double fromSeconds, double toSeconds) {
    const auto from = static_cast<std::size_t>(fromSeconds * SAMPLE_RATE);
    const auto to = std::min(x.size(), static_cast<std::size_t>(toSeconds * SAMPLE_RATE));
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += x[i] * x[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// The ASSERT leaves just this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
// stop as well. A wrong rate, channel count or depth is recorded and the caller goes on.
void expectFormat(const WavData& wav) {
    ASSERT_TRUE(wav.error.empty()) << wav.error;
    EXPECT_EQ(wav.sampleRate, SAMPLE_RATE);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
}

class NoteSampleTest : public testing::TestWithParam<Note> {};

TEST_P(NoteSampleTest, IsInTuneWithinTwoCents) {
    const WavData wav = load(GetParam().file);
    ASSERT_NO_FATAL_FAILURE(expectFormat(wav));
    const auto start = static_cast<std::size_t>(0.1 * SAMPLE_RATE);  // past the attack
    // subspan below needs an offset that lies within the samples.
    ASSERT_GT(wav.samples.size(), start);
    const auto f = estimatePitch(std::span(wav.samples).subspan(start), SAMPLE_RATE, 120, 1400);
    ASSERT_TRUE(f.has_value());
    // In cents, 1200 to the octave, one limit suits low and high notes alike: at 440 Hz, 2 cents
    // is about 0.5 Hz.
    EXPECT_NEAR(1200 * std::log2(*f / GetParam().frequency), 0, 2.0) << "measured " << *f << " Hz";
}

TEST_P(NoteSampleTest, LastsOneAndAHalfToTwoAndAHalfSecondsAndDecays) {
    const WavData wav = load(GetParam().file);
    ASSERT_NO_FATAL_FAILURE(expectFormat(wav));
    const double seconds = static_cast<double>(wav.samples.size()) / SAMPLE_RATE;
    EXPECT_GE(seconds, 1.5);
    EXPECT_LE(seconds, 2.5);
    EXPECT_GT(peakOf(wav.samples), 0.2) << "too quiet";

    // A plucked string only fades: no 100 ms window is more than 1 dB louder than the one before,
    // and a second after the pluck the note is at least 12 dB down.
    for (double t = 0.1; t + 0.2 <= seconds; t += 0.1)
        EXPECT_LE(rms(wav.samples, t + 0.1, t + 0.2), 1.122 * rms(wav.samples, t, t + 0.1))
            << "at " << t << " s";
    // A factor of 0.25 is about -12 dB. A file shorter than a second gives an rms of 0 here and
    // passes; the length check above is what catches it.
    EXPECT_LT(rms(wav.samples, 1.0, 1.1), 0.25 * rms(wav.samples, 0.0, 0.1));
}

TEST_P(NoteSampleTest, StartsAndEndsWithoutAClick) {
    const WavData wav = load(GetParam().file);
    ASSERT_NO_FATAL_FAILURE(expectFormat(wav));
    const std::vector<double>& x = wav.samples;
    const double peak = peakOf(x);
    // With more than a second of samples, front(), back(), the onset range and the window starting
    // at seconds - 0.01 all exist.
    ASSERT_GT(x.size(), static_cast<std::size_t>(SAMPLE_RATE));

    EXPECT_LT(std::abs(x.front()), 1e-3);
    // Integer division: 44100 / 2000 is 22 samples.
    const std::vector<double> onset(x.begin(), x.begin() + SAMPLE_RATE / 2000);  // first 0.5 ms
    EXPECT_LT(peakOf(onset), 0.25 * peak) << "the attack jumps in";

    EXPECT_LT(std::abs(x.back()), 1e-3);
    const double seconds = static_cast<double>(x.size()) / SAMPLE_RATE;
    EXPECT_LT(rms(x, seconds - 0.01, seconds), 0.01 * peak) << "the tail is cut off";
}

INSTANTIATE_TEST_SUITE_P(AllNotes, NoteSampleTest, testing::ValuesIn(allNotes()),
                         [](const testing::TestParamInfo<Note>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so C#4 becomes Cs4, which stays distinct from C4.
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '#', 's');
                             return name;
                         });

TEST(StickSample, IsAShortDryClickWithoutSteps) {
    for (const char* name : {"stick", "stick_accent"}) {
        SCOPED_TRACE(name);
        const WavData wav = load(name);
        ASSERT_NO_FATAL_FAILURE(expectFormat(wav));
        const std::vector<double>& x = wav.samples;
        // front() and back() below need at least one sample.
        ASSERT_FALSE(x.empty());
        EXPECT_LT(static_cast<double>(x.size()) / SAMPLE_RATE, 0.080);
        const double peak = peakOf(x);
        EXPECT_GT(peak, 0.3) << "too quiet";
        EXPECT_LT(std::abs(x.front()), 1e-3);
        EXPECT_LT(std::abs(x.back()), 1e-3);
        // Dry: the second half holds little of the energy.
        const double seconds = static_cast<double>(x.size()) / SAMPLE_RATE;
        EXPECT_LT(rms(x, seconds / 2, seconds), 0.25 * rms(x, 0, seconds / 2));
    }
}

}  // namespace
}  // namespace synth_test
