#pragma once

// What the tuner makes of a pitch heard: the note with its octave and cents (against a reference
// pitch for A4), and which string of the instrument it belongs to. A string whose note the pitch
// matches within half a semitone in its own octave is named with its cents; one it matches in
// another octave is named with the octave said (a low G heard by a tuner set to the re-entrant
// tuning); otherwise the string nearest in pitch within a fourth is named with its cents; beyond a
// fourth from every string, or in chromatic mode, the reading is the note alone. Also the needle's
// filter: readings jitter by a cent or so in a noisy room, and the needle should not.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ukecode/theory/MusicFunctions.h"

namespace ukecode {

inline constexpr double STANDARD_REFERENCE_HZ = 440;
inline constexpr int LOWEST_REFERENCE_HZ = 415;
inline constexpr int HIGHEST_REFERENCE_HZ = 466;

constexpr bool isReferencePitch(double hz) {
    return hz >= LOWEST_REFERENCE_HZ && hz <= HIGHEST_REFERENCE_HZ && hz == static_cast<int>(hz);
}

struct TunerString {
    std::string_view name;  // sharp name of the open note ("G")
    int octave = 0;
};

struct TunerReading {
    std::string note;           // the note heard with its octave ("G3")
    double cents = 0;           // off that note
    std::optional<int> string;  // 1 to 4 by physical string; none for a chromatic reading
    double stringCents = 0;     // off the string's open note, in its octave (when a string is named)
    int octavesOff = 0;         // the octaves between the note heard and the string's (-1: below)
    std::string message;        // what the octave off means, or ""
};

// The string's open frequency against a reference for A4.
double stringFrequency(const TunerString& string, double referenceHz);

// Reads hz against the open strings (string 1 first). standardTuning adds the question of whether
// the instrument is a low-G one when the G string is heard an octave below (and the reverse).
TunerReading readPitch(double hz, const std::array<TunerString, NUM_STRINGS>& strings, double referenceHz,
                       bool chromatic = false, std::string_view tuning = {});

// The text of a reading: "G3 +4 cents", "A4 0 cents".
std::string readingText(const std::string& note, double cents);

// Smooths readings for the needle and holds it still through jitter: each reading is taken in by
// a share, and the needle moves only once the smoothed value has left the band around where it
// stands. A jump of more than JUMP_CENTS (a new note, a turned peg) is followed at once.
class NeedleFilter {
public:
    static constexpr double SMOOTHING = 0.25;   // share of a new reading taken in
    static constexpr double HOLD_CENTS = 0.75;  // the needle stays put within this of where it is
    static constexpr double JUMP_CENTS = 15;

    double update(double cents);
    void reset() { value_.reset(); }
    std::optional<double> value() const { return shown_; }

private:
    std::optional<double> value_;
    std::optional<double> shown_;
};

}  // namespace ukecode
