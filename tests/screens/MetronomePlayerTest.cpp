// The metronome player's recorded audio: every meter x subdivision x swing lands on the model's
// grid to the frame, accents pick the accent click and mutes sound nothing, count-in, and changes
// while playing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/headless/Harness.h"
#include "scenes/metronomePlayer.h"

namespace {

using namespace ukecode;

// Plays the metronome on the harness's virtual clock and compares what the audio service reports
// with the model's click grid or with frames worked out by hand. The fixture's observer adds
// queued plays to a shared list while a test starts the player, advances the clock and stops it;
// the comparison comes after that. Positions are mostly taken relative to startFrame(), as playing
// need not begin at frame 0.
struct Heard {
    std::int64_t frame;
    std::string name;
    double volume;
};

class MetronomePlayerTest : public ::testing::Test {
protected:
    // The harness must be declared before the audio reference, since members are set up in that
    // order and the service comes from the harness. Both sounds load the same file, so only their
    // names tell an accent from a click.
    MetronomePlayerTest() : audio(*harness.engine().service<platform::Audio>()) {
        sounds.click = audio.load("audio/stick.wav", "click");
        sounds.accent = audio.load("audio/stick.wav", "accent");
        audio.setPlayObserver([this](const platform::AudioPlay& play) {
            if (play.queued) heard.push_back({play.frame, play.name, play.volume});
        });
    }

    platform::testing::Harness harness;
    platform::Audio& audio;
    MetronomeSounds sounds;
    std::vector<Heard> heard;
};

TEST_F(MetronomePlayerTest, EveryCombinationSoundsOnTheGridToTheFrame) {
    MetronomePlayer player(&audio, sounds);
    for (const Meter& m : meters()) {
        for (Subdivision sub : subdivisions(m)) {
            for (int swing : {50, 62, 75}) {
                // Swing 50 is straight and is tried everywhere; 62 and 75 only where the meter and
                // subdivision allow swing.
                if (swing != 50 && !swingApplies(m, sub)) continue;
                const MetronomeSettings s{.bpm = 137, .meter = m, .subdivision = sub, .swing = swing};
                const std::string name = meterName(m) + " " + std::string(subdivisionName(sub)) + " swing " +
                                         std::to_string(swing);
                heard.clear();
                player.start(s);
                const std::vector<Click> grid = clickGrid(s, 3);
                // One millisecond past the last click lets it sound and stops before another is
                // due.
                harness.advance(grid.back().ms(s.bpm) + 1);
                player.stop();
                ASSERT_EQ(heard.size(), grid.size()) << name;
                for (std::size_t i = 0; i < grid.size(); ++i) {
                    ASSERT_EQ(heard[i].frame - player.startFrame(), grid[i].frame(s.bpm, audio.frameRate()))
                        << name << ", click " << i;
                    // Only a click on the beat itself (sub 0) can be accented; the subdivisions of
                    // an accented beat use the plain click.
                    const bool accent = grid[i].sub == 0 && grid[i].accent == Accent::Accent;
                    ASSERT_EQ(heard[i].name, accent ? "accent" : "click") << name << ", click " << i;
                }
                // Anything still due after the stop would fall in this second, ahead of the
                // clear() that begins the next round.
                harness.advance(1000);
            }
        }
    }
}

TEST_F(MetronomePlayerTest, AccentsSetTheClickAndItsVolumeAndMutesAreSilent) {
    MetronomePlayer player(&audio, sounds);
    const MetronomeSettings s{.bpm = 120,
                              .meter = *parseMeter("4/4"),
                              .accents = {Accent::Accent, Accent::Soft, Accent::Mute, Accent::Normal},
                              .subdivision = Subdivision::Eighths};
    player.start(s);
    // A bar of 4/4 at 120 bpm lasts 4 x 500 = 2000 ms; one less keeps out the next bar. Its eight
    // eighths minus the muted beat leave seven sounds.
    harness.advance(2000 - 1);
    player.stop();
    std::vector<std::string> got;
    // Cuts the volume to one decimal: 0.300000 becomes "0.3".
    for (const Heard& h : heard) got.push_back(h.name + " " + std::to_string(h.volume).substr(0, 3));
    EXPECT_EQ(got, (std::vector<std::string>{"accent 1.0", "click 0.3", "click 0.4", "click 0.3", "click 0.3",
                                             "click 0.8", "click 0.3"}))
        << "the muted third beat is silent, its subdivision is not";
}

TEST_F(MetronomePlayerTest, CountInThenTheBarsAndNotesReportedOnTheAudioClock) {
    MetronomePlayer player(&audio, sounds);
    std::vector<std::string> notes;
    // The clock is read inside the callback, so the list shows when a note is reported and not
    // just which one. Bar numbers begin at 1 again after the count-in.
    player.setNoteCallback([&](const Click& c) {
        notes.push_back((c.countIn ? "in " : "") + std::to_string(c.bar) + "." + std::to_string(c.beat) +
                        "@" + std::to_string(std::lround(harness.now())));
    });
    const double start = harness.now();
    player.start({.bpm = 120, .meter = *parseMeter("3/4"), .countInBars = 1});
    harness.advance(3000 - 1);
    player.stop();
    std::vector<std::string> expected;
    const long t0 = std::lround(start);
    for (const char* n : {"in 1.1", "in 1.2", "in 1.3", "1.1", "1.2", "1.3"}) expected.push_back(n);
    // Notes are 500 ms apart at 120 bpm, and the count-in bar plus one bar of 3/4 make the six
    // expected.
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] += "@" + std::to_string(t0 + 500 * static_cast<long>(i));
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[3].name, "accent") << "the first bar after the count-in starts accented";
}

TEST_F(MetronomePlayerTest, ATempoChangeGoesOnFromTheNextNoteAndAStopCancels) {
    MetronomePlayer player(&audio, sounds);
    player.start({.bpm = 60, .meter = *parseMeter("4/4")});
    const std::int64_t first = player.startFrame();
    // At 1500 ms the notes at 0 and 1000 have sounded. The one at 2000 keeps its place from 60
    // bpm, and only the next follows after 500 ms.
    harness.advance(1500);
    player.change({.bpm = 120, .meter = *parseMeter("4/4")});
    harness.advance(1400);  // to 2900 ms: notes at 2000, 2500
    player.stop();
    harness.advance(2000);
    std::vector<std::int64_t> frames;
    for (const Heard& h : heard) frames.push_back(h.frame - first);
    // At 48 frames per millisecond, 2500 ms is frame 120000. Nothing follows in the two seconds
    // after the stop.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 48'000, 96'000, 120'000}));
    EXPECT_EQ(heard[2].name, "click") << "beat 3 of the bar, not a new bar";
}

TEST_F(MetronomePlayerTest, AChangeLetsTheNoteUnderWayPlayOutWithItsSubdivisions) {
    MetronomePlayer player(&audio, sounds);
    player.start({.bpm = 60, .meter = *parseMeter("4/4"), .subdivision = Subdivision::Eighths});
    const std::int64_t first = player.startFrame();
    harness.advance(1200);  // in the second note, its "and" at 1500 ms not queued yet
    player.change({.bpm = 120, .meter = *parseMeter("4/4"), .subdivision = Subdivision::Triplets});
    harness.advance(1800 - 1);  // to 3000 ms
    player.stop();
    std::vector<std::int64_t> frames;
    // The last triplet is at 136000 frames, about 2833 ms; the next would be at 3000, just beyond
    // the time advanced.
    for (const Heard& h : heard) frames.push_back(h.frame - first);
    // 0, 500 and 1000, 1500 ms at 60 bpm; from 2000 ms triplets at 120 bpm (a third of 500 ms).
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 24'000, 48'000, 72'000, 96'000, 104'000, 112'000, 120'000,
                                                 128'000, 136'000}));
}

}  // namespace
