#pragma once

// Hearing a strummed chord: where strums start in a recording (spectral flux against an adaptive
// threshold), which notes a strum sounds (a note-by-note fit of its spectrum), whether each string
// sounds the note a known voicing expects, which of the chord book's chords the strum is, and the
// line that tells the player. Pure code on the standard library alone.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ukecode/theory/MusicTables.h"

#include "ukecode/theory/Fft.h"

namespace ukecode {

struct StrumAnalysisOptions {
    double sampleRate = 48000;  // Hz
    // The stretch of a strum that is read, from just before its onset. A strum spreads its strings
    // over up to about 90 ms, so the window reaches well past its last string.
    double windowMs = 200;
    double leadMs = 5;  // the window starts this long before the onset
    // Strums closer than this to the one before are taken as its later strings.
    double minGapMs = 120;
    // A strum whose window is quieter than this (RMS, full scale = 1) is too quiet to judge.
    double quietRms = 0.003;
    // A note sounds when its fitted level is at least this share of the strum's strongest note.
    double soundingShare = 0.12;
    // A string is in tune within this many cents of its expected note.
    double tuneCents = 30;
};

// The first sample of each strum, in order.
std::vector<std::size_t> detectOnsets(std::span<const float> samples,
                                      const StrumAnalysisOptions& options = {});

enum class StringVerdict { Ok, Wrong, Missing };

struct StringReading {
    int string = 0;         // 1 to 4, as the instrument numbers them
    int expectedMidi = -1;  // -1: the voicing leaves the string unplayed
    int heardMidi = -1;     // -1: nothing sounds there
    double cents = 0;       // of the heard note, off equal temperament
    StringVerdict verdict = StringVerdict::Missing;
};

struct ChordReading {
    int root = -1;  // pitch class, 0 = C; -1 when no chord is heard
    std::string_view type;
    double score = 0;  // the template's likeness to the heard pitch classes, 0 to 1
};

struct StrumReading {
    std::size_t onset = 0;
    bool tooQuiet = false;
    std::array<StringReading, music_tables::NUM_STRINGS> strings{};
    ChordReading heard;  // the chord book's closest chord, unweighted
    // The expected chord wins the comparison when weighted towards it, and every string is ok.
    bool chordMatches = false;
    bool match = false;
};

struct ExpectedChord {
    int root = 0;  // pitch class, 0 = C
    std::string_view type;
    // MIDI note of each string (by string, 1 to 4 in order); -1 for an unplayed string.
    std::array<int, music_tables::NUM_STRINGS> midi{-1, -1, -1, -1};
};

// Reads the strum starting at onset against the expected chord.
class StrumAnalyser {
public:
    explicit StrumAnalyser(const StrumAnalysisOptions& options = {});

    StrumReading analyse(std::span<const float> samples, std::size_t onset, const ExpectedChord& expected);

    // The fitted level of each MIDI note of the last strum read (index = MIDI number).
    const std::vector<double>& noteLevels() const { return levels_; }

private:
    StrumAnalysisOptions options_;
    std::size_t windowSize_ = 0;
    std::size_t fftSize_ = 0;
    Fft transform_;
    std::vector<double> re_, im_, magnitude_, hann_;
    std::vector<double> levels_;
    void spectrum(std::span<const float> samples, std::size_t start);
    double peakNear(double hz, double cents, double* foundHz) const;
};

// The closest chord of the book (12 roots, every chord type) to a pitch-class profile, with the
// expected chord's likeness multiplied by bias (1 = no weight).
ChordReading matchChord(const std::array<double, 12>& chroma, std::optional<ExpectedChord> expected = {},
                        double bias = 1);

// "C4", "A#4"; "" for -1.
std::string midiName(int midi);
// The MIDI note of a sharp name and octave; -1 for a name that is not a note.
int midiOf(std::string_view sharpName, int octave);

// The player's line: "C major — all four strings", "C major — the E string is missing",
// "C major — the A string sounds A#: one fret too high", "Too quiet — move closer".
// stringNames holds each string's open note by string ("G", "C", "E", "A").
std::string strumMessage(const StrumReading& reading, std::string_view chordName,
                         const std::array<std::string_view, music_tables::NUM_STRINGS>& stringNames,
                         std::string_view heardName = "");

}  // namespace ukecode
