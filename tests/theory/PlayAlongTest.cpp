// Play-along scoring on the grid: where each onset lands after the count-in and the latency, on
// strum slots within a beat, our own clicks told from the player's strums, and the summary's
// timing and missed changes.

#include <gtest/gtest.h>

#include "ukecode/theory/PlayAlong.h"

namespace {

using ukecode::PlayAlongPlan;
using ukecode::PlayAlongScore;
using ukecode::StringVerdict;
using ukecode::StrumReading;

// A strum read as the given chord-right and strings-right, every string sounding.
StrumReading strum(bool chordRight, bool match = true) {
    StrumReading reading;
    for (auto& string : reading.strings) string.verdict = match ? StringVerdict::Ok : StringVerdict::Wrong;
    reading.heard.root = 0;  // heard as a chord, the right one or not
    reading.chordMatches = chordRight;
    reading.match = chordRight && match;
    return reading;
}

// Nothing sounding: a click, or a thump.
StrumReading silence() {
    StrumReading reading;
    for (auto& string : reading.strings) string.verdict = StringVerdict::Missing;
    return reading;
}

TEST(PlayAlong, OnsetsLandOnTheNearestSlotAfterTheCountInAndTheLatency) {
    // 120 bpm: 500 ms a beat, four beats of count-in from 1000 ms, heard 80 ms late; eighths.
    const PlayAlongScore score(PlayAlongPlan{.beatMs = 500,
                                             .beatsPerBar = 4,
                                             .countIn = 4,
                                             .startMs = 1000,
                                             .latencyMs = 80,
                                             .slots = {0, 0.5},
                                             .chords = {0, 1}});
    struct Case {
        double ms;
        long beat;
        int slot;
        double offset;
        int chord;
    };
    const Case cases[] = {
        {3080, 0, 0, 0, 0},    // bar 1's first beat, on time once the latency is taken off
        {3050, 0, 0, -30, 0},  // early
        {3370, 0, 1, +40, 0},  // the "and" of beat 1, late
        {3320, 0, 1, -10, 0}, {3570, 1, 0, -10, 0},  // early for beat 2, not late for the "and"
        {5075, 4, 0, -5, 1},                         // bar 2: the second chord
        {7080, 8, 0, 0, 0},                          // bar 3: the progression loops
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        const auto placed = score.place(c.ms);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->beat, c.beat);
        EXPECT_EQ(placed->slot, c.slot);
        EXPECT_NEAR(placed->offsetMs, c.offset, 1e-9);
        EXPECT_EQ(placed->chord, c.chord);
    }
    EXPECT_FALSE(score.place(2500)) << "the count-in's last beat";
    EXPECT_FALSE(score.place(1080)) << "the count-in's first beat";
}

TEST(PlayAlong, OurClickIsNotThePlayersStrumButAStrumOnTheClickIs) {
    PlayAlongScore score(PlayAlongPlan{.beatMs = 500, .countIn = 2, .latencyMs = 60});
    EXPECT_FALSE(score.add(1060, silence())) << "the click on bar 1's beat, heard back";
    EXPECT_FALSE(score.add(1585, silence())) << "within the click's reach";
    EXPECT_TRUE(score.add(1060, strum(true))) << "a strum right on the click";
    EXPECT_TRUE(score.add(1560, strum(false, false))) << "a wrong chord on the click is still a strum";
    // The click on a rest while the last strum rings: strings sound, off pitch, but no chord.
    StrumReading ringing = strum(false, false);
    ringing.heard.root = -1;
    EXPECT_FALSE(score.add(2060, ringing)) << "our click over a ringing strum";
    EXPECT_TRUE(score.add(1800, silence())) << "a thump between clicks is the player's";
    EXPECT_FALSE(score.add(300, strum(true))) << "the count-in";
    EXPECT_EQ(score.strums().size(), 3u);

    PlayAlongScore silent(PlayAlongPlan{.beatMs = 500, .latencyMs = 60, .clicks = false});
    EXPECT_TRUE(silent.add(1060, silence())) << "no click played: everything heard is the player";
}

TEST(PlayAlong, TheSummaryTimesTheStrumsAndNamesTheChangesMissed) {
    // "C C G F", two beats a bar, no count-in.
    PlayAlongScore score(PlayAlongPlan{.beatMs = 1000, .beatsPerBar = 2, .chords = {0, 0, 1, 2}});
    score.add(0, strum(true));  // bar 1: C
    score.add(1020, strum(true));
    score.add(2000, strum(false));  // bar 2: C again, wrong, but no change was due
    score.add(3000, strum(true));
    score.add(4060, strum(false));  // bar 3: G late and wrong: a change missed
    score.add(5000, strum(true));
    // bar 4's first beat is not played at all: the change to F is missed too.
    score.add(7000, strum(true, false));  // a right chord with a wrong string
    const ukecode::PlayAlongSummary summary = score.summary(4);
    EXPECT_EQ(summary.strums, 7);
    EXPECT_NEAR(summary.chordsRightPct, 100.0 * 4 / 7, 1e-9);
    EXPECT_NEAR(summary.meanOffsetMs, 80.0 / 7, 1e-9);
    EXPECT_GT(summary.sdOffsetMs, 0);
    EXPECT_EQ(summary.missedChanges, (std::vector<int>{3, 4}));
    EXPECT_EQ(PlayAlongScore({}).summary().strums, 0);
}

}  // namespace
