// Plucks, strums and chord and scale playback, heard through the recorded audio.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "FretboardFixture.h"

namespace fretboard_test {
namespace {

using ukecode::FretboardView;

// One call of a playback's completion callback: the virtual time it came and the flag it was
// given. The flag is true when a pause ended the playback, false when it ran out or was stopped.
struct Completion {
    double timeMs;
    bool paused;

    // Times are compared exactly, which works because the virtual clock lands on the due times
    // themselves.
    friend bool operator==(const Completion&, const Completion&) = default;
};

// Lets a failed comparison print readable values, such as 1@666 for a pause that took effect at
// 666 ms.
std::ostream& operator<<(std::ostream& out, const Completion& c) {
    return out << c.paused << "@" << c.timeMs;
}

class FretboardPlaybackTest : public FretboardFixture {
protected:
    // The base class is built first, so the harness and the instrument model already exist when
    // the board is made and put on the stage.
    FretboardPlaybackTest() { board = makeBoard(); }

    // Makes C major's first fingering the current one. The second call is made for that effect and
    // its result is dropped. A failed ASSERT here leaves only this helper, and the test goes on.
    void selectCMajor() {
        ASSERT_EQ(uke.setChord(1, 1), 32);
        uke.getCurrentChordDisplayPattern(1);
    }

    std::function<void(bool)> recordCompletion() {
        // The time is read when the callback runs, not when it is made. It holds the fixture, so
        // it must not outlive the test.
        return [this](bool paused) { completions.push_back({now(), paused}); };
    }

    // The column whose flash marker at fret started this instant (full opacity, before its fade).
    int freshMarkerColumn(int fret) const {
        // Gives 0 when no marker is fresh and -1 when more than one is, so neither can pass for a
        // column from 1 to 4.
        int found = 0;
        for (int column = 1; column <= 4; ++column) {
            const auto& marker = board->fingerMarker(fret, column);
            if (marker->isVisible() && marker->alpha() == 1) found = found == 0 ? column : -1;
        }
        return found;
    }

    std::shared_ptr<FretboardView> board;
    std::vector<Completion> completions;
};

const std::vector<std::string> C_MAJOR_NOTES = {"G4", "C4", "E4", "C5", "G4", "C4", "E4", "C5"};
// Picks are 333 ms apart. The strum follows the last pick after two such steps, 999 + 666 = 1665,
// and its strings are 16 ms apart.
const std::vector<double> FULL_CHORD_TIMES = {0, 333, 666, 999, 1665, 1681, 1697, 1713};

TEST_F(FretboardPlaybackTest, ChordPicksEachStringThenStrums) {
    selectCMajor();
    board->playCurrentChord({.onComplete = recordCompletion()});
    EXPECT_TRUE(board->isPlayingAChord());
    // Choosing another fingering meanwhile does not change what plays.
    uke.getCurrentChordDisplayPattern(2);
    // Running well past the end would show any extra note or second completion.
    advanceTo(3000);
    EXPECT_EQ(playedNames(), C_MAJOR_NOTES);
    EXPECT_EQ(playedTimes(), FULL_CHORD_TIMES);
    // Completion comes 1 ms after the last strum string, 1713 + 1.
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{1714, false}}));
    EXPECT_FALSE(board->isPlayingAChord());
    EXPECT_FALSE(board->playingChordIsPaused());
}

TEST_F(FretboardPlaybackTest, StartIndexFiveStrumsAlone) {
    selectCMajor();
    // Steps 1 to 4 are the single picks and step 5 is the strum, which starts at once here without
    // the 666 ms wait before it.
    board->playCurrentChord({.startIndex = 5, .onComplete = recordCompletion()});
    advanceTo(500);
    EXPECT_EQ(playedNames(), (std::vector<std::string>{"G4", "C4", "E4", "C5"}));
    EXPECT_EQ(playedTimes(), (std::vector<double>{0, 16, 32, 48}));
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{49, false}}));
}

TEST_F(FretboardPlaybackTest, LeftHandModeSoundsTheSameNotesWhileFlashingMirroredColumns) {
    // C major has three open strings, and without this option their steps would flash nothing to
    // look for.
    openStrings = true;
    struct Case {
        bool leftHanded;
        std::vector<int> flashedColumns;
        std::vector<int> flashedFrets;
    };
    // C major: frets 0, 0, 0, 3 by column, mirrored to 3, 0, 0, 0 in left-hand mode.
    const Case cases[] = {{false, {1, 2, 3, 4}, {0, 0, 0, 3}}, {true, {4, 3, 2, 1}, {0, 0, 0, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftHanded ? "left hand" : "right hand");
        played.clear();
        // The hand is set before the chord is selected, so that the fingering is taken in the mode
        // under test.
        uke.setLeftHandMode(c.leftHanded);
        selectCMajor();
        const double start = now();
        board->playCurrentChord();
        for (std::size_t step = 0; step < 4; ++step) {
            // The clock must stop exactly on the step, because the marker's opacity falls below 1
            // right after. For the first step it does not move at all: that flash happens inside
            // the play call.
            advanceTo(start + FULL_CHORD_TIMES[step]);
            EXPECT_EQ(freshMarkerColumn(c.flashedFrets[step]), c.flashedColumns[step]) << "step " << step + 1;
        }
        advanceTo(start + 3000);
        EXPECT_EQ(playedNames(), C_MAJOR_NOTES);
    }
}

TEST_F(FretboardPlaybackTest, OpenStringsSoundButFlashOnlyWithTheOption) {
    selectCMajor();
    board->playCurrentChord();
    bool openFlashed = false;
    bool frettedFlashed = false;
    // Looks about once a frame until after the strum ends, because a flash is gone again by the
    // end. The |= keeps any sighting.
    for (double t = 0; t <= 1800; t += 16) {
        advanceTo(t);
        for (int column = 1; column <= 3; ++column)
            openFlashed |= board->fingerMarker(0, column)->isVisible();
        frettedFlashed |= board->fingerMarker(3, 4)->isVisible();
    }
    EXPECT_FALSE(openFlashed);
    EXPECT_TRUE(frettedFlashed);
    EXPECT_EQ(playedNames(), C_MAJOR_NOTES);
    // The markers never leave a dot behind.
    EXPECT_FALSE(board->fingerDot(3, 4)->isVisible());
}

TEST_F(FretboardPlaybackTest, PauseEndsAtTheNextStepAndRestartPlaysTheRest) {
    selectCMajor();
    board->playCurrentChord({.onComplete = recordCompletion()});
    advanceTo(400);
    board->pauseCurrentChord();
    advanceTo(900);
    // The pause at 400 takes effect only when the next step falls due at 666, and that step's E4
    // is not played.
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{666, true}}));
    EXPECT_FALSE(board->isPlayingAChord());
    EXPECT_TRUE(board->playingChordIsPaused());
    EXPECT_EQ(playedNames(), (std::vector<std::string>{"G4", "C4"}));

    board->restartCurrentChord();
    advanceTo(4000);
    EXPECT_EQ(playedNames(), C_MAJOR_NOTES);
    // The restart at 900 plays the withheld E4 at once and counts on from there: 900 + 333 = 1233
    // for the last pick, then 1233 + 666 = 1899 for the strum.
    EXPECT_EQ(playedTimes(), (std::vector<double>{0, 333, 900, 1233, 1899, 1915, 1931, 1947}));
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{666, true}, Completion{1948, false}}));
}

TEST_F(FretboardPlaybackTest, StopEndsAtOnceAndPendingStepsNeverAdvanceALaterPlayback) {
    selectCMajor();
    board->playCurrentChord({.onComplete = recordCompletion()});
    advanceTo(400);
    board->stopCurrentChord();
    // Unlike a pause, a stop completes in the call itself, at 400 and with the flag false.
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{400, false}}));
    board->stopCurrentChord();
    EXPECT_EQ(completions.size(), 1u) << "stopping a stopped chord calls nothing";

    // A new playback started while the old step is still pending keeps its own timing.
    board->playCurrentChord({.startIndex = 5, .onComplete = recordCompletion()});
    advanceTo(1000);
    // The first playback's step was due at 666. It must add neither a note nor a completion to the
    // second one, which ends at 448 + 1.
    EXPECT_EQ(playedTimes(), (std::vector<double>{0, 333, 400, 416, 432, 448}));
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{400, false}, Completion{449, false}}));

    // Pausing and restarting before the pending step runs leaves a single chain.
    played.clear();
    board->playCurrentChord();
    advanceTo(1100);
    board->pauseCurrentChord();
    board->restartCurrentChord();
    advanceTo(4000);
    EXPECT_EQ(playedNames(), C_MAJOR_NOTES);
    // The restart plays the second note at 1100 instead of waiting for 1333. The step left from
    // before the pause must then do nothing, or notes would come twice.
    EXPECT_EQ(playedTimes(), (std::vector<double>{1000, 1100, 1433, 1766, 2432, 2448, 2464, 2480}));
}

TEST_F(FretboardPlaybackTest, EveryNoteIsQueuedOnItsFrameCountedFromTheFirst) {
    selectCMajor();
    uke.setScale(1, 1);
    // Started between two frames: the first note takes the next whole frame (10.01 ms is frame
    // 480.48 at 48 kHz), and every later one lies whole milliseconds of frames after it.
    struct Case {
        const char* name;
        std::function<void(std::optional<std::int64_t>)> play;
        std::optional<std::int64_t> startFrame;
        std::int64_t firstFrame;
        std::vector<double> offsetsMs;
    };
    // Scale steps are 500 ms apart, and the eight offsets cover one octave up.
    const std::vector<double> scaleOffsets = {0, 500, 1000, 1500, 2000, 2500, 3000, 3500};
    const auto chord = [this](int startIndex) {
        // startIndex is copied into the inner lambda, since that one is called long after the
        // outer call has returned.
        return [this, startIndex](std::optional<std::int64_t> at) {
            board->playCurrentChord({.startIndex = startIndex, .startFrame = at});
        };
    };
    const auto scale = [this](std::optional<std::int64_t> at) {
        board->playCurrentScale({.startFrame = at});
    };
    // Frames here are relative to the start of the current second. 96,000 frames are two seconds
    // at 48 kHz, so that strum must wait for its place. Frame 100 lies before the current 480.48,
    // so that scale begins at 481 as if no frame had been given.
    const Case cases[] = {
        {"chord", chord(1), {}, 481, FULL_CHORD_TIMES},
        {"strum alone", chord(5), {}, 481, {0, 16, 32, 48}},
        {"scale", scale, {}, 481, scaleOffsets},
        {"strum placed ahead", chord(5), 481 + 96'000, 481 + 96'000, {0, 16, 32, 48}},
        {"scale placed in the past starts now", scale, 100, 481, scaleOffsets},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.advance(10'000);
        // Drops the part of a second and adds 10.01 ms, so each case starts at the same offset
        // within a second. After the first 10,000 ms this gives 10,010.01.
        const double start = now() - std::fmod(now(), 1000) + 10.01;  // 10.01 ms into a second
        advanceTo(start);
        played.clear();
        // There are 48 frames to a millisecond, so a second that begins at 10,000 ms has the base
        // frame 480,000 and its first note is expected at 480,481.
        const std::int64_t base = std::llround((start - 10.01) * 48);
        c.play(c.startFrame ? std::optional<std::int64_t>(base + *c.startFrame) : std::nullopt);
        // Long enough for the last scale note at 3500 ms and for the strum placed two seconds
        // ahead.
        advanceTo(start + 6000);
        ASSERT_EQ(played.size(), c.offsetsMs.size());
        for (std::size_t i = 0; i < played.size(); ++i) {
            EXPECT_TRUE(played[i].queued) << i;
            // Offsets are added to the first note's whole frame, so rounding never builds up: 333
            // ms is exactly 15,984 frames.
            EXPECT_EQ(played[i].frame, base + c.firstFrame + std::llround(c.offsetsMs[i] * 48)) << i;
        }
    }
}

TEST_F(FretboardPlaybackTest, APauseOrStopTakesBackTheStrumNotesQueuedButNotBegun) {
    // At 1670 ms the strum's first string (1665) has sounded and the other three are queued.
    selectCMajor();
    board->playCurrentChord({.onComplete = recordCompletion()});
    advanceTo(1670);
    // Four picks and the first strum string. A queued note is recorded only when it begins.
    ASSERT_EQ(played.size(), 5u);
    board->pauseCurrentChord();
    advanceTo(1800);
    EXPECT_EQ(played.size(), 5u) << "the queued strings are taken back";
    // The pause completes at 1681, when the second strum string was due, but the queued strings
    // must be withdrawn before that or they would still sound.
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{1681, true}}));
    board->restartCurrentChord();
    advanceTo(2000);
    EXPECT_EQ(playedNames(), C_MAJOR_NOTES);
    const std::vector<double> times = playedTimes();
    // Only the three strings not yet heard are played, the first of them at the restart. The five
    // earlier notes are skipped in the comparison.
    EXPECT_EQ(std::vector<double>(times.begin() + 5, times.end()), (std::vector<double>{1800, 1816, 1832}));

    played.clear();
    completions.clear();
    board->playCurrentChord({.startIndex = 5, .onComplete = recordCompletion()});
    advanceTo(2020);
    board->stopCurrentChord();
    advanceTo(3000);
    // This strum began at 2000, so by 2020 the strings at 2000 and 2016 had sounded and those at
    // 2032 and 2048 were still queued.
    EXPECT_EQ(playedNames(), (std::vector<std::string>{"G4", "C4"}));
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{2020, false}}));
}

TEST_F(FretboardPlaybackTest, AfterAStopNothingIsDue) {
    selectCMajor();
    board->playCurrentChord({.onComplete = recordCompletion()});
    advanceTo(400);
    board->pauseCurrentChord();
    advanceTo(700);  // ended by the pause, E4 due
    ASSERT_TRUE(board->playingChordIsPaused());
    // The pause has already completed this playback, so the stop only clears the paused state. It
    // must not call the callback again, and it leaves the restart below nothing to resume.
    board->stopCurrentChord();
    EXPECT_FALSE(board->playingChordIsPaused());
    EXPECT_FALSE(board->isPlayingAChord());
    board->restartCurrentChord();
    advanceTo(3000);
    EXPECT_EQ(playedNames(), (std::vector<std::string>{"G4", "C4"})) << "the rest is never played";
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{666, true}}));

    uke.setScale(1, 1);
    board->playCurrentScale({.onComplete = recordCompletion()});
    advanceTo(3100);
    board->pauseCurrentScale();
    // The scale began at 3000 and its next step was due at 3500, so by now the pause has taken
    // effect.
    advanceTo(3600);
    board->stopCurrentScale();
    EXPECT_FALSE(board->playingScaleIsPaused());
    board->restartCurrentScale();
    advanceTo(6000);
    EXPECT_EQ(played.size(), 3u) << "C4 of the scale only";
}

TEST_F(FretboardPlaybackTest, StrumsPlayStringsInStringOrder) {
    struct Case {
        const char* name;
        bool leftHanded;
        std::function<void(FretboardView&)> strum;
        std::vector<std::string> notes;
    };
    // Notes are expected in string order, G C E A when open, whichever way the columns are drawn.
    // "D" runs from the first string to the last, "U" runs back, and a space is a rest that plays
    // nothing.
    const Case cases[] = {
        {"down",
         false,
         [](FretboardView& b) { b.strumStringsWithDirection(16, 0.5, "D"); },
         {"G4", "C4", "E4", "A4"}},
        {"up",
         false,
         [](FretboardView& b) { b.strumStringsWithDirection(16, 0.5, "U"); },
         {"A4", "E4", "C4", "G4"}},
        {"up, left hand",
         true,
         [](FretboardView& b) { b.strumStringsWithDirection(16, 0.5, "U"); },
         {"A4", "E4", "C4", "G4"}},
        {"rest", false, [](FretboardView& b) { b.strumStringsWithDirection(16, 0.5, " "); }, {}},
        {"silent",
         false,
         [](FretboardView& b) { b.strumStringsWithDirection(16, 0.5, "D", {.playSound = false}); },
         {}},
        // G major by column, so the first string sounds first in either hand.
        {"frets",
         false,
         [](FretboardView& b) {
             // The frets raise the open strings to G4, C4 + 2 = D4, E4 + 3 = G4 and A4 + 2 = B4.
             b.strumStrings(16, 0.5, {0, 2, 3, 2});
         },
         {"G4", "D4", "G4", "B4"}},
        {"frets, left hand",
         true,
         [](FretboardView& b) {
             // The same chord with its columns reversed: in left-hand mode the first string is
             // column 4, so its 0 comes last.
             b.strumStrings(16, 0.5, {2, 3, 2, 0});
         },
         {"G4", "D4", "G4", "B4"}},
    };
    for (const Case& c : cases) {
        played.clear();
        uke.setLeftHandMode(c.leftHanded);
        // The clock is not reset between cases, so times are taken from each strum's own start.
        const double start = now();
        c.strum(*board);
        advanceTo(start + 100);
        EXPECT_EQ(playedNames(), c.notes) << c.name;
        // The first number given to the strum is the gap between strings in milliseconds. Cases
        // without notes skip this loop.
        for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i].timeMs, start + 16 * i) << c.name;
    }
}

TEST_F(FretboardPlaybackTest, AStrumAnimatesEvenWhenSilent) {
    board->strumStringsWithDirection(16, 0.5, "D", {.showOpen = true, .playSound = false});
    // The fourth string is struck at 3 × 16 = 48 ms, so at 50 all four are in motion.
    advanceTo(50);
    for (int column = 1; column <= 4; ++column) {
        EXPECT_DOUBLE_EQ(board->stringLine(column)->alpha(), 0.25) << column;
        EXPECT_GT(board->pluckedString(column)->alpha(), 0) << column;
        EXPECT_TRUE(board->fingerMarker(0, column)->isVisible()) << column;
    }
    // Half speed: the line narrows in 250 ms, then the string returns in 125 ms.
    advanceTo(48 + 250 + 125 + 20);
    for (int column = 1; column <= 4; ++column) {
        EXPECT_DOUBLE_EQ(board->stringLine(column)->alpha(), FretboardView::STRING_ALPHA) << column;
        EXPECT_DOUBLE_EQ(board->pluckedString(column)->alpha(), 0) << column;
    }
    EXPECT_TRUE(played.empty());
}

TEST_F(FretboardPlaybackTest, PluckStringFlashesThePlaceOrThePeg) {
    board->pluckString(2, 5, {});
    // Column 2 is the C string, and five frets above C4 is F4. The note and the flash both happen
    // in the call, before the clock moves.
    EXPECT_EQ(playedNames(), (std::vector<std::string>{"F4"}));
    EXPECT_TRUE(board->fingerMarker(5, 2)->isVisible());
    EXPECT_TRUE(board->fingerDot(5, 2)->isVisible());
    EXPECT_EQ(board->dotImageName(5, 2), "dot_0");
    EXPECT_DOUBLE_EQ(board->stringLine(2)->alpha(), 0.25);
    // Plucking again restarts the animation instead of stacking a second one.
    advanceTo(300);
    board->pluckString(2, 5, {});
    // Full opacity and full width again show that the animation went back to its beginning.
    EXPECT_DOUBLE_EQ(board->fingerMarker(5, 2)->alpha(), 1);
    EXPECT_DOUBLE_EQ(board->pluckedString(2)->xScale(), 2.5);
    // Measured from the second pluck, at 300. This leaves the clock at 970, which the next checks
    // count from.
    advanceTo(300 + 650 + 20);
    EXPECT_FALSE(board->fingerMarker(5, 2)->isVisible());
    EXPECT_FALSE(board->fingerDot(5, 2)->isVisible());
    // A pluck while the string is still settling from the last one keeps it struck.
    board->pluckString(2, 5, {});
    advanceTo(970 + 580);
    board->pluckString(2, 5, {});
    advanceTo(970 + 680);
    // This is 680 ms after the first of these plucks but only 100 after the second. If the first
    // one's ending still took effect, the line would be back at its resting opacity.
    EXPECT_DOUBLE_EQ(board->stringLine(2)->alpha(), 0.25);

    played.clear();
    board->pluckString(4, 0, {.isPeg = true, .showOpen = true});
    EXPECT_TRUE(board->tunerMarker(4)->isVisible());
    EXPECT_FALSE(board->fingerDot(0, 4)->isVisible()) << "a peg shows no dot";
    // The note still sounds, as the names below show; only the marker is held back.
    board->pluckString(1, 0, {});
    EXPECT_FALSE(board->fingerMarker(0, 1)->isVisible()) << "open places flash only when asked";
    EXPECT_EQ(playedNames(), (std::vector<std::string>{"A4", "G4"}));
}

TEST_F(FretboardPlaybackTest, ScaleWalksUpAndOptionallyBackDown) {
    ASSERT_EQ(uke.setScale(1, 1), 5);
    const std::vector<std::string> up = {"C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5"};
    board->playCurrentScale({.onComplete = recordCompletion()});
    // Every place of each note flashes, and an all-positions step plucks nothing.
    const auto entries = uke.getScaleData(0);
    for (std::size_t step = 0; step < up.size(); ++step) {
        advanceTo(500.0 * step);
        int fresh = 0;
        for (int fret = 0; fret <= 12; ++fret)
            for (int column = 1; column <= 4; ++column) {
                const auto& marker = board->fingerMarker(fret, column);
                // Markers from earlier steps have begun to fade by now, so full opacity picks out
                // only those of this step.
                fresh += marker->isVisible() && marker->alpha() == 1 ? 1 : 0;
            }
        EXPECT_EQ(fresh, static_cast<int>(entries[step].positions.size())) << up[step];
        for (int column = 1; column <= 4; ++column)
            EXPECT_DOUBLE_EQ(board->pluckedString(column)->alpha(), 0);
    }
    advanceTo(5000);
    EXPECT_EQ(playedNames(), up);
    EXPECT_EQ(played.back().timeMs, 3500);
    // A scale completes a whole step after its last note, 3500 + 500, where a chord takes 1 ms.
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{4000, false}}));

    played.clear();
    completions.clear();
    const double start = now();
    board->playCurrentScale({.pingpong = true, .onComplete = recordCompletion()});
    advanceTo(start + 8000);
    std::vector<std::string> upAndDown = up;
    // The top note is not repeated on the way down, which makes 8 + 7 = 15 notes and a completion
    // at 15 × 500 = 7500.
    upAndDown.insert(upAndDown.end(), {"B4", "A4", "G4", "F4", "E4", "D4", "C4"});
    EXPECT_EQ(playedNames(), upAndDown);
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{start + 7500, false}}));
}

TEST_F(FretboardPlaybackTest, AScalePatternPlucksTheColumnOfEachPlace) {
    uke.setScale("A", "Minor Pentatonic");
    const auto pattern = uke.getScaleData(1);
    ASSERT_FALSE(pattern.empty());
    board->playCurrentScale({.variation = 1});
    ASSERT_EQ(board->playedScale().size(), pattern.size());
    EXPECT_EQ(board->playedScale().front().sampleKey, "C4") << "the open C string, the lowest place";
    for (std::size_t step = 0; step < pattern.size(); ++step) {
        // One millisecond past the step, so its pluck has surely begun.
        advanceTo(500.0 * step + 1);
        const ukecode::Position place = pattern[step].positions.front();
        // The column must come from the pattern's own place, since the same note can be played on
        // more than one string.
        EXPECT_EQ(board->playedScale()[step].column, place.column);
        EXPECT_DOUBLE_EQ(board->stringLine(place.column)->alpha(), 0.25) << step;
    }
    EXPECT_EQ(played.size(), pattern.size());
}

TEST_F(FretboardPlaybackTest, ScalePauseRestartAndStop) {
    uke.setScale(1, 1);
    board->playCurrentScale({.onComplete = recordCompletion()});
    advanceTo(700);
    board->pauseCurrentScale();
    advanceTo(1200);
    // The pause at 700 ends at the step due at 1000, before its E4. The restart at 1200 then plays
    // that E4 first.
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{1000, true}}));
    EXPECT_TRUE(board->playingScaleIsPaused());
    board->restartCurrentScale();
    advanceTo(1300);
    EXPECT_EQ(playedNames(), (std::vector<std::string>{"C4", "D4", "E4"}));
    board->stopCurrentScale();
    advanceTo(3000);
    EXPECT_EQ(played.size(), 3u);
    // The two playbacks end differently: the pause waits for its step and reports true, the stop
    // reports false at 1300 without waiting.
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{1000, true}, Completion{1300, false}}));
    EXPECT_FALSE(board->isPlayingAScale());
}

TEST_F(FretboardPlaybackTest, AScaleWithoutDataCompletesAtOnce) {
    uke.setScale(1, 1);
    board->playCurrentScale({.variation = 99, .onComplete = recordCompletion()});
    // The callback runs inside the play call, as the clock has not moved from 0. A caller must
    // therefore be ready for completion before the call returns.
    EXPECT_EQ(completions, (std::vector<Completion>{Completion{0, false}}));
    EXPECT_TRUE(played.empty());
}

TEST_F(FretboardPlaybackTest, StepsOfARemovedBoardDoNothing) {
    selectCMajor();
    board->playCurrentChord({.onComplete = recordCompletion()});
    board->strumStringsWithDirection(16, 1, "D");
    // Both the stage's hold on the board and the fixture's own are given up, while steps of the
    // chord and the strum are still pending.
    board->removeSelf();
    board.reset();
    advanceTo(3000);
    EXPECT_EQ(played.size(), 2u) << "only the first pick and the first strum string sounded";
    // Destroying the board is not a stop: the callback is never called, so a caller that waits for
    // it would wait forever.
    EXPECT_TRUE(completions.empty());
}

}  // namespace
}  // namespace fretboard_test
