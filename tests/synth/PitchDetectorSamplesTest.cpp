// The tuner's pitch detector on our own plucked-string notes: the synthesizer's notes tuned off by
// a few cents, and every shipped sample over its whole decay.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NoteSynth.h"
#include "SynthSettings.h"
#include "WavReader.h"
#include "ukecode/theory/PitchDetector.h"

namespace synth_test {
namespace {

using ukecode::nearestNote;

std::vector<float> toFloat(const std::vector<double>& samples) {
    return {samples.begin(), samples.end()};
}

synth::SynthSettings shippedSettings() {
    const synth::SettingsResult loaded = synth::loadSynthSettings(STRUMORA_SYNTH_SETTINGS);
    EXPECT_TRUE(loaded.settings) << loaded.error;
    return loaded.settings.value_or(synth::SynthSettings{});
}

TEST(PitchDetectorOnPluckedNotes, SynthesizedNotesOffByAFewCentsReadWithinAThirdOfACent) {
    const synth::SynthSettings settings = shippedSettings();
    for (int midi = 50; midi <= 81; ++midi) {
        const std::vector<float> note = toFloat(synth::renderNote(midi, settings));
        // Claiming another sample rate retunes the recording exactly by that ratio.
        for (double cents : {0.0, 5.0, -5.0, 20.0, -20.0, 45.0, -45.0}) {
            const double ratio = std::exp2(cents / 1200);
            ukecode::PitchDetectorOptions options{.sampleRate = synth::SAMPLE_RATE * ratio};
            ukecode::PitchDetector detector(options);
            // A window a tenth of a second into the note, past the pluck.
            const auto start = static_cast<std::size_t>(0.1 * options.sampleRate);
            const auto reading = detector.analyse(std::span<const float>(note).subspan(start, 2048));
            ASSERT_TRUE(reading) << midi << " " << cents;
            EXPECT_NEAR(ukecode::centsBetween(reading->hz, synth::noteFrequency(midi) * ratio), 0, 0.3)
                << midi << " " << cents;
        }
    }
}

TEST(PitchDetectorOnPluckedNotes, EveryShippedSampleReadsItsOwnNoteUntilItFades) {
    const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (int i = -10; i <= 28; ++i) {  // D3 to E6
        const std::string note = std::string(names[(i + 12) % 12]) + std::to_string(3 + (i + 12) / 12);
        const WavData wav = readWav(std::string(STRUMORA_AUDIO_DIR) + "/" + note + ".wav");
        ASSERT_TRUE(wav.error.empty()) << note << ": " << wav.error;
        const auto readings =
            ukecode::trackPitch(toFloat(wav.samples), {.sampleRate = double(wav.sampleRate)});
        // At most a few windows of pluck without a reading, then its own note, then nothing once
        // it has faded.
        std::size_t first = 0;
        while (first < readings.size() && !readings[first]) ++first;
        EXPECT_LE(first, 4u) << note;
        std::size_t read = first;
        while (read < readings.size() && readings[read]) {
            EXPECT_EQ(nearestNote(*readings[read]).name, note) << "window " << read;
            ++read;
        }
        EXPECT_GT(read - first, readings.size() / 4) << note << " faded after " << read << " windows";
        for (std::size_t rest = read; rest < readings.size(); ++rest)
            EXPECT_FALSE(readings[rest]) << note << " read " << *readings[rest] << " Hz in window " << rest;
    }
}

TEST(PitchDetectorOnPluckedNotes, TwoStringsStrummedReadNothingOrOneOfTheirNotes) {
    const synth::SynthSettings settings = shippedSettings();
    // Neighbouring strings of the standard tuning, and G with A.
    const std::pair<int, int> pairs[] = {{67, 60}, {60, 64}, {64, 69}, {67, 69}, {60, 67}};
    for (auto [first, second] : pairs) {
        const std::vector<double> a = synth::renderNote(first, settings),
                                  b = synth::renderNote(second, settings);
        std::vector<float> strum(std::min(a.size(), b.size()));
        // The second string a few milliseconds after the first, as a strum plays them.
        const std::size_t delay = 700;
        for (std::size_t i = 0; i < strum.size(); ++i)
            strum[i] = static_cast<float>(0.5 * (a[i] + (i >= delay ? b[i - delay] : 0)));
        for (const auto& reading : ukecode::trackPitch(strum, {.sampleRate = synth::SAMPLE_RATE})) {
            if (!reading) continue;
            const int midi = nearestNote(*reading).midi;
            EXPECT_TRUE(midi == first || midi == second) << first << "+" << second << " read " << *reading;
        }
    }
}

}  // namespace
}  // namespace synth_test
