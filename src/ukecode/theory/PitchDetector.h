#pragma once

// Pitch detection for the tuner's listening mode: the YIN estimator on one analysis window, a
// tracker that turns the readings of successive windows into what the screen shows, and the
// equal-tempered note nearest a frequency. Pure code on the standard library alone.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ukecode/theory/Fft.h"

namespace ukecode {

struct PitchDetectorOptions {
    double sampleRate = 48000;  // Hz
    int windowSize = 2048;      // samples analysed at once
    double minHz = 70;          // below a baritone's low D with room to spare
    double maxHz = 1500;        // above fret 12 of the A string with a capo at 7
    // Highest normalised difference (0 = perfectly periodic, 1 = no periodicity) a window may have
    // at its period and still count as a pitch.
    double threshold = 0.2;
    double silenceRms = 0.001;  // windows quieter than this (-60 dBFS) have no pitch
};

struct PitchReading {
    double hz = 0;
    double clarity = 0;  // 1 - the normalised difference at the period: 1 is a pure tone
};

// YIN: the cumulative-mean-normalised difference function of the window, the first dip below the
// threshold taken down to its minimum, refined by a parabola through the difference relative to
// the energy of the two stretches compared, at the largest multiple of the period the lags reach.
// Taking the first dip rather than the deepest avoids reporting an octave below the note.
class PitchDetector {
public:
    explicit PitchDetector(const PitchDetectorOptions& options = {});

    const PitchDetectorOptions& options() const { return options_; }

    // Reads the first windowSize samples (fewer give no reading). A window in which a note starts
    // is read from the note's start, once a quarter of the window holds it.
    std::optional<PitchReading> analyse(std::span<const float> window);

private:
    PitchDetectorOptions options_;
    int minLag_ = 2;
    int maxLag_ = 2;
    std::size_t fftSize_ = 0;
    Fft transform_, halfTransform_;  // of fftSize_, and of half of it for the real inverse
    std::size_t onsetIn(std::span<const float> window) const;
    double refinedLag(int lag, int reach) const;
    bool fundamentalPresent(double hz) const;
    bool steadyOverPeriods(std::span<const float> window, double period) const;

    std::vector<double> re_, im_, spectrumRe_, spectrumIm_, correlationRe_, correlationIm_;
    std::vector<double> relative_, normalised_, squares_;
};

// Turns the readings of successive windows into the pitch to show. A reading about an octave from
// the last one shown is held back until it persists for OCTAVE_CONFIRM_WINDOWS windows in a row
// (until then the last pitch stays on show), so a window that locks on a harmonic does not make
// the display jump. After a window without a reading nothing is shown.
class PitchTracker {
public:
    static constexpr int OCTAVE_CONFIRM_WINDOWS = 3;
    // Windows without a reading after which the guard forgets the last pitch.
    static constexpr int FORGET_AFTER_WINDOWS = 8;

    std::optional<double> update(const std::optional<PitchReading>& reading);
    void reset();

private:
    std::optional<double> stableHz_;
    double octaveCandidateHz_ = 0;
    int octaveCount_ = 0;
    int quietWindows_ = 0;
    bool shown_ = false;  // whether the last update showed a pitch
};

struct NoteOfPitch {
    int midi = 0;      // MIDI note number (A4 = 69)
    std::string name;  // sharp name with octave, "A4", "C#5"
    double cents = 0;  // off the equal-tempered note, A4 = 440 Hz, in [-50, 50)
};

NoteOfPitch nearestNote(double hz);

// The equal-tempered frequency of a sharp-named note ("A", "C#") in an octave (A4 = 440 Hz).
double noteFrequency(std::string_view sharpName, int octave);

// Cents from reference to hz.
double centsBetween(double hz, double reference);

// Runs the detector and a tracker over a whole recording, one window every hop samples starting
// at sample 0 (the window reaching past the end is left out).
std::vector<std::optional<double>> trackPitch(std::span<const float> samples,
                                              const PitchDetectorOptions& options, int hop = 512);

}  // namespace ukecode
