// The tuner's pitch detector on synthesized signals: tuning accuracy, silence and noise, strums of
// two strings, the octave guard, and note naming.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "ukecode/theory/PitchDetector.h"

namespace ukecode {
namespace {

// The detector is given samples and no rate, so the signals must be made at the rate it assumes;
// another value here would shift every reading.
constexpr double RATE = 48000;

double noteHz(int midi, double cents = 0) {
    // MIDI note 69 is A4 at 440 Hz and each semitone is a twelfth of an octave, so note 60 gives
    // 440 times 2 to the power -9/12, about 261.6 Hz.
    return 440 * std::exp2((midi - 69 + cents / 100) / 12);
}

std::vector<float> sine(double hz, double amplitude = 0.5, std::size_t count = 2048, double rate = RATE) {
    std::vector<float> x(count);
    for (std::size_t i = 0; i < count; ++i)
        x[i] = static_cast<float>(amplitude *
                                  std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return x;
}

TEST(PitchDetector, SinesFromC4ToA5ReadWithinAFiftiethOfACent) {
    PitchDetector detector;
    for (int midi = 60; midi <= 81; ++midi) {
        for (double cents : {0.0, 5.0, -5.0, 20.0, -20.0, 45.0, -45.0}) {
            const double hz = noteHz(midi, cents);
            const auto reading = detector.analyse(sine(hz));
            ASSERT_TRUE(reading) << midi << " " << cents;
            EXPECT_NEAR(centsBetween(reading->hz, hz), 0, 0.05) << midi << " " << cents;
        }
    }
}

// The lowest pitch a 2,048-sample window can hold two periods of is the options' 70 Hz up to
// 46.875 kHz and rate / 1,024 above. Around it at every common capture rate a tone reads as itself
// or not at all (a reading at the edge of the lags searched was off by up to 60 cents), and from
// a fifth of a semitone above it always reads.
TEST(PitchDetector, TonesAroundTheLowestPitchReadTrueOrNotAtAllAtEveryRate) {
    const double rates[] = {8000,  11025, 16000,  22050,  32000,  44100, 48000,
                            88200, 96000, 176400, 192000, 352800, 384000};
    for (double rate : rates) {
        PitchDetector detector({.sampleRate = rate});
        const double lowest = std::max(detector.options().minHz, rate / 1024);
        for (double cents : {-300.0, -120.0, -50.0, -20.0, -5.0, 0.0, 5.0, 20.0, 50.0, 80.0, 120.0, 300.0}) {
            const double hz = lowest * std::exp2(cents / 1200);
            const auto reading = detector.analyse(sine(hz, 0.5, 2048, rate));
            if (cents >= 20) {
                ASSERT_TRUE(reading) << rate << " Hz rate, " << hz << " Hz";
            }
            if (reading) {
                EXPECT_NEAR(centsBetween(reading->hz, hz), 0, 0.5) << rate << " Hz rate, " << hz << " Hz";
            }
        }
    }
}

// A window that holds the start of a note reads the note from that start on, once it holds a
// quarter of a window of it; noise before the note never reads.
TEST(PitchDetector, ANoteStartingWithinTheWindowReadsFromItsStart) {
    PitchDetector detector;
    std::mt19937 random(5);
    std::normal_distribution<double> gauss(0, 0.001);
    for (int midi : {50, 55, 60, 69, 71}) {
        const double hz = noteHz(midi, 13);
        for (double share : {0.0, 0.2, 0.5, 0.75}) {
            const auto start = static_cast<std::size_t>((1 - share) * 2048);
            std::vector<float> x(2048);
            for (std::size_t i = 0; i < x.size(); ++i) {
                const double t = static_cast<double>(i) - static_cast<double>(start);
                double v = 0;
                if (t >= 0)
                    for (int h = 1; h <= 4; ++h)
                        v += 0.3 / h * std::sin(2 * std::numbers::pi * hz * h * t / RATE);
                x[i] = static_cast<float>(v + gauss(random));
            }
            const auto reading = detector.analyse(x);
            if (share < 0.25) {
                EXPECT_FALSE(reading) << midi << " " << share << " read " << reading->hz;
                continue;
            }
            ASSERT_TRUE(reading) << midi << " " << share;
            EXPECT_NEAR(centsBetween(reading->hz, hz), 0, 0.5) << midi << " " << share;
        }
    }
}

TEST(PitchDetector, SilenceNoiseAndShortWindowsReadNothing) {
    PitchDetector detector;
    // The fixed seed repeats the same noise on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::normal_distribution<double> gauss(0, 0.3);
    std::vector<float> noise(2048);
    for (float& v : noise) v = static_cast<float>(gauss(random));
    EXPECT_FALSE(detector.analyse(std::vector<float>(2048, 0.0f)));
    // A peak of 0.0005 is about -66 dBFS.
    EXPECT_FALSE(detector.analyse(sine(440, 0.0005)));  // below -60 dBFS
    EXPECT_FALSE(detector.analyse(noise));
    // One sample short of a full window must already give no reading.
    EXPECT_FALSE(detector.analyse(sine(440, 0.5, 2047)));
}

TEST(PitchDetector, NoteInNoiseAtTenDecibelsReadsWithinThreeCents) {
    PitchDetector detector;
    std::mt19937 random(11);
    // A sine of amplitude 0.5 has an RMS of about 0.354. Ten decibels is a power ratio of 10, so
    // the noise RMS is that value divided by the root of 10, about 0.112.
    const double amplitude = 0.5, noiseRms = amplitude / std::sqrt(2.0) / std::sqrt(10.0);
    std::normal_distribution<double> gauss(0, noiseRms);
    for (int midi : {60, 64, 67, 69, 72, 76}) {
        for (int trial = 0; trial < 5; ++trial) {
            std::vector<float> x = sine(noteHz(midi), amplitude);
            // The generator carries on between trials, so each of the five windows for a note has
            // different noise.
            for (float& v : x) v += static_cast<float>(gauss(random));
            const auto reading = detector.analyse(x);
            ASSERT_TRUE(reading) << midi;
            EXPECT_NEAR(centsBetween(reading->hz, noteHz(midi)), 0, 3) << midi;
        }
    }
}

TEST(PitchDetector, TwoStringsTogetherReadNothingOrOneOfTheirNotes) {
    // Pairs of the open strings of the standard and the baritone tunings, and the close pair G4 A4.
    const std::pair<int, int> pairs[] = {{67, 60}, {60, 64}, {64, 69}, {67, 69},
                                         {60, 67}, {62, 67}, {59, 64}};
    PitchDetector detector;
    for (auto [low, high] : pairs) {
        for (double balance : {1.0, 0.7, 0.4}) {
            // The first note of a pair keeps amplitude 0.4 and the second is scaled by the
            // balance. The first isn't always the lower one: in {67, 60} it is the higher.
            std::vector<float> x = sine(noteHz(low), 0.4);
            const std::vector<float> other = sine(noteHz(high), 0.4 * balance);
            for (std::size_t i = 0; i < x.size(); ++i) x[i] += other[i];
            const auto reading = detector.analyse(x);
            // No reading is an accepted answer for a mixture. What must not appear is a third
            // note, such as the C3 whose harmonics include both C4 and G4.
            if (!reading) continue;
            const int midi = nearestNote(reading->hz).midi;
            EXPECT_TRUE(midi == low || midi == high) << low << "+" << high << " read " << reading->hz;
        }
    }
}

TEST(PitchTracker, AnOctaveJumpShowsOnlyOnceItPersists) {
    auto at = [](double hz) { return std::optional<PitchReading>(PitchReading{.hz = hz, .clarity = 0.9}); };
    PitchTracker tracker;
    EXPECT_EQ(tracker.update(at(392)), 392);
    EXPECT_EQ(tracker.update(at(784)), 392);  // one window on the second harmonic: held back
    // A reading near the shown pitch replaces it at once, and the jump to 784 has left no trace.
    EXPECT_EQ(tracker.update(at(393)), 393);
    // The loop sends one window fewer than the number needed to confirm, and each must still show
    // 393; the next window completes the count.
    for (int i = 1; i < PitchTracker::OCTAVE_CONFIRM_WINDOWS; ++i) EXPECT_EQ(tracker.update(at(196)), 393);
    EXPECT_EQ(tracker.update(at(196)), 196);  // persisted: shown
    EXPECT_EQ(tracker.update(at(262)), 262);  // any other change shows at once
    // A window without a pitch clears the display immediately instead of holding the old value.
    EXPECT_EQ(tracker.update(std::nullopt), std::nullopt);
    // 524 is an octave above 262, so the pitch from before the gap still counts in judging the
    // jump, even though it is no longer shown.
    EXPECT_EQ(tracker.update(at(524)), std::nullopt);  // after a gap, a held-back jump shows nothing
}

TEST(PitchDetector, NearestNoteNamesAndCents) {
    struct Case {
        double hz;
        const char* name;
        double cents;
    };
    // The -49 case lies just on the G4 side of the boundary with F#4, and 50 is the baritone's
    // lowest open string.
    const Case cases[] = {{440, "A4", 0},
                          {noteHz(60), "C4", 0},
                          {noteHz(70, 30), "A#4", 30},
                          {noteHz(67, -49), "G4", -49},
                          {noteHz(50), "D3", 0},
                          {noteHz(83, 12), "B5", 12}};
    for (const Case& c : cases) {
        const NoteOfPitch note = nearestNote(c.hz);
        EXPECT_EQ(note.name, c.name) << c.hz;
        EXPECT_NEAR(note.cents, c.cents, 1e-6) << c.hz;
        // And back: the named note's frequency.
        const std::string name = note.name;
        // The octave is the last character and must be a single digit: A#4 splits into A# and 4.
        const int octave = name.back() - '0';
        // centsBetween is positive when its first pitch is the higher, so the order of the
        // arguments has to match the sign of the expected cents.
        EXPECT_NEAR(centsBetween(c.hz, noteFrequency(name.substr(0, name.size() - 1), octave)), c.cents,
                    1e-6);
    }
}

}  // namespace
}  // namespace ukecode
