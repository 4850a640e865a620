#pragma once

// Play-along scoring: strums heard over a count-in and a grid of beats (and of strum slots within
// each beat), each placed on the slot nearest it after the output and input latency, judged
// against the chord due in its bar (one chord a bar, the progression looping), and summed up:
// chords right, timing (mean and spread), the timing of every strum, and the chord changes missed
// (a bar bringing a new chord whose first strum does not sound it). Pure code on the standard
// library alone.

#include <cstddef>
#include <optional>
#include <vector>

#include "ukecode/theory/StrumAnalysis.h"

namespace ukecode {

struct PlayAlongPlan {
    double beatMs = 1000;  // one beat
    int beatsPerBar = 4;
    int countIn = 0;     // beats before bar 1
    double startMs = 0;  // where the count-in's first beat sounds, in the listened timeline
    // The output and the input latency together: a strum on a click the player hears is heard
    // this much after the click's own time.
    double latencyMs = 0;
    // Where strums are due within a beat, as shares of it ({0}: on the beat; {0, 0.5}: eighths).
    std::vector<double> slots{0};
    // The progression, one chord a bar, looping: the same number is the same chord.
    std::vector<int> chords{0};
    // Our own click reaches the microphone too: an onset this close to one that sounds none of the
    // expected notes, or no chord at all, is the click.
    bool clicks = true;
    double clickMs = 30;
};

// A strum placed on the grid.
struct PlacedStrum {
    double ms = 0;        // its onset, in the listened timeline
    long beat = 0;        // from bar 1's first beat
    int slot = 0;         // index into the plan's slots
    int chord = 0;        // index into the plan's chords of the chord due
    double offsetMs = 0;  // early below 0, late above, after the latency
    bool chordRight = false;
    bool match = false;  // the chord and every string
};

struct PlayAlongSummary {
    int strums = 0;
    double chordsRightPct = 0;  // of the strums whose chord and strings were all right
    double meanOffsetMs = 0;
    double sdOffsetMs = 0;
    std::vector<int> missedChanges;  // bars (from 1) that brought a new chord without it
};

class PlayAlongScore {
public:
    explicit PlayAlongScore(PlayAlongPlan plan);

    // The grid place of an onset: its beat (from bar 1), slot and offset; none in the count-in.
    std::optional<PlacedStrum> place(double ms) const;
    // Keeps a strum heard at ms and read against the chord place() gives as due; false (and
    // nothing kept) for the count-in and for our own click.
    bool add(double ms, const StrumReading& reading);

    const std::vector<PlacedStrum>& strums() const { return strums_; }
    const PlayAlongPlan& plan() const { return plan_; }
    // bars: how many bars were played (for the changes); 0 = up to the last strum's.
    PlayAlongSummary summary(int bars = 0) const;

private:
    PlayAlongPlan plan_;
    std::vector<PlacedStrum> strums_;
};

}  // namespace ukecode
