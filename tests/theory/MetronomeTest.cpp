// The metronome's numbers: meters, groupings, accents, subdivisions, swing, count-in and tap tempo,
// against grids worked out by hand and against the frame grid of every combination.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ukecode/theory/Metronome.h"

namespace {

using namespace ukecode;

// value() throws when parseMeter refuses the text, so a mistyped meter in a table stops the test
// instead of running it on some other meter.
Meter meter(const char* text) {
    return parseMeter(text).value();
}

// Rounding to a thousandth of a millisecond lets the results be compared exactly with decimal
// literals; a sum that lands a hair beside 660 would otherwise fail.
std::vector<double> msOf(const std::vector<Click>& grid, int bpm) {
    std::vector<double> ms;
    for (const Click& c : grid) ms.push_back(std::round(c.ms(bpm) * 1000) / 1000);
    return ms;
}

// One character per click, so a position in the string is also the index in the grid. A
// subdivision gives '.' whatever accent it carries.
std::string accentsOf(const std::vector<Click>& grid) {
    std::string letters;
    for (const Click& c : grid) letters += c.sub == 0 ? accentLetter(c.accent) : '.';
    return letters;
}

// Grouping drives the accents: the first note of each group is accented and the rest are normal,
// so 2+2+3 reads "an" "an" "ann".
TEST(Metronome, MetersGroupingsAndTheirDefaultAccents) {
    struct Case {
        const char* meter;
        std::string grouping, accents;
    };
    const Case cases[] = {
        {"2/4", "2", "an"},
        {"3/4", "3", "ann"},
        {"4/4", "4", "annn"},
        {"5/4", "5", "annnn"},
        {"6/8", "3+3", "annann"},
        {"7/8", "2+2+3", "ananann"},
        {"9/8", "3+3+3", "annannann"},
        {"12/8", "3+3+3+3", "annannannann"},
    };
    // A meter added to meters() fails here until it gets a row of its own above.
    ASSERT_EQ(meters().size(), std::size(cases));
    for (const Case& c : cases) {
        const std::vector<int> grouping = defaultGrouping(meter(c.meter));
        EXPECT_EQ(groupingName(grouping), c.grouping) << c.meter;
        std::string accents;
        for (Accent a : defaultAccents(grouping)) accents += accentLetter(a);
        EXPECT_EQ(accents, c.accents) << c.meter;
        EXPECT_EQ(meterName(meter(c.meter)), c.meter);
    }
    // The order matters as well as the content, since 2+2+3, the default for 7/8, has to come
    // first.
    std::vector<std::string> sevens;
    for (const auto& g : groupings(meter("7/8"))) sevens.push_back(groupingName(g));
    EXPECT_EQ(sevens, (std::vector<std::string>{"2+2+3", "2+3+2", "3+2+2"}));
    EXPECT_EQ(groupings(meter("4/4")).front(), (std::vector<int>{4})) << "the default first";
    // 4/3 and 8/8 are well formed but not among the meters; the rest lack a number, hold a letter,
    // are out of range or have a part too many.
    for (const char* bad : {"4/3", "8/8", "4", "/4", "4/", "a/4", "1000/4", "4/4/4", ""})
        EXPECT_FALSE(parseMeter(bad)) << bad;
    EXPECT_EQ(parseGrouping("3+2+2", meter("7/8")), (std::vector<int>{3, 2, 2}));
    // For 7/8 the groups must add up to 7: 3+3 gives 6 and 2+2+2+2 gives 8. 0+7 does add up, but
    // is refused for its empty group.
    for (const char* bad : {"3+3", "2+2+2+2", "7+", "+7", "0+7", "2++5", "x"})
        EXPECT_FALSE(parseGrouping(bad, meter("7/8"))) << bad;
}

TEST(Metronome, GridsWorkedOutByHand) {
    struct Case {
        const char* name;
        MetronomeSettings settings;
        int bars;
        // Passed to clickGrid apart from settings.countInBars; the row with a count-in sets both.
        bool countIn;
        std::vector<double> ms;
        std::string accents;  // letters on counted notes, '.' on subdivisions
    };
    // A counted note lasts 60000 / bpm ms, and in 6/8 or 7/8 it is the eighth. Swing is the
    // off-beat's place in percent of that note: at 60 bpm and 66 it falls at 660 of 1000 ms, at
    // 120 bpm and 75 at 375 of 500. In the last row the count-in takes 2 bars x 2 beats x 500 =
    // 2000 ms and clicks on counted notes alone; the sixteenths, 125 ms apart, start after it.
    const Case cases[] = {
        {"6/8 at 120: eighths half a second apart, accents on 1 and 4",
         {.bpm = 120, .meter = meter("6/8")},
         1,
         false,
         {0, 500, 1000, 1500, 2000, 2500},
         "annann"},
        {"4/4 eighths swung 2:1 at 60",
         {.bpm = 60, .meter = meter("4/4"), .subdivision = Subdivision::Eighths, .swing = 66},
         1,
         false,
         {0, 660, 1000, 1660, 2000, 2660, 3000, 3660},
         "a.n.n.n."},
        {"6/8 sixteenths swung 75 % at 120",
         {.bpm = 120, .meter = meter("6/8"), .subdivision = Subdivision::Sixteenths, .swing = 75},
         1,
         false,
         {0, 375, 500, 875, 1000, 1375, 1500, 1875, 2000, 2375, 2500, 2875},
         "a.n.n.a.n.n."},
        {"3/4 triplets at 100",
         {.bpm = 100, .meter = meter("3/4"), .subdivision = Subdivision::Triplets},
         1,
         false,
         {0, 200, 400, 600, 800, 1000, 1200, 1400, 1600},
         "a..n..n.."},
        {"7/8 as 3+2+2 with a soft and a muted note, two bars",
         {.bpm = 240,
          .meter = meter("7/8"),
          .grouping = {3, 2, 2},
          .accents = {Accent::Accent, Accent::Normal, Accent::Soft, Accent::Accent, Accent::Mute,
                      Accent::Accent, Accent::Normal}},
         2,
         false,
         {0, 250, 500, 750, 1000, 1250, 1500, 1750, 2000, 2250, 2500, 2750, 3000, 3250},
         "ansamanansaman"},
        {"2/4 with a count-in of two bars, then one bar of sixteenths",
         {.bpm = 120, .meter = meter("2/4"), .subdivision = Subdivision::Sixteenths, .countInBars = 2},
         1,
         true,
         {0, 500, 1000, 1500, 2000, 2125, 2250, 2375, 2500, 2625, 2750, 2875},
         "anana...n..."},
    };
    for (const Case& c : cases) {
        const std::vector<Click> grid = clickGrid(c.settings, c.bars, c.countIn);
        // Whole vectors are compared, so a missing or an extra click fails as surely as a
        // misplaced one.
        EXPECT_EQ(msOf(grid, c.settings.bpm), c.ms) << c.name;
        EXPECT_EQ(accentsOf(grid), c.accents) << c.name;
    }
    // Bars and beats count from 1; the count-in is marked and numbers its own bars.
    const std::vector<Click> grid = clickGrid({.bpm = 120, .meter = meter("3/4"), .countInBars = 1}, 2, true);
    // Three count-in clicks and two bars of three. The size is asserted first because the lines
    // below index up to 8: click 2 ends the count-in, click 3 opens bar 1 and click 8 is the last
    // beat of bar 2.
    ASSERT_EQ(grid.size(), 9u);
    EXPECT_TRUE(grid[2].countIn);
    EXPECT_FALSE(grid[3].countIn);
    EXPECT_EQ(grid[3].bar, 1);
    EXPECT_EQ(grid[8].bar, 2);
    EXPECT_EQ(grid[8].beat, 3);
}

// Every meter x subdivision x swing: the grid's frames at 48 kHz over 50 bars at an awkward tempo
// lie on the ideal times to one frame, counted from the start (no drift), in order.
TEST(Metronome, EveryCombinationLiesOnTheFrameGrid) {
    constexpr int RATE = 48'000;
    constexpr int BARS = 50;
    for (const Meter& m : meters()) {
        for (Subdivision sub : subdivisions(m)) {
            for (int swing : {50, 58, 66, 75}) {
                // 50 is straight time and valid for every subdivision; other values are tried just
                // where the notes split into pairs, as checkSettings refuses them elsewhere.
                if (swing != 50 && !swingApplies(m, sub)) continue;
                // The two ends of the tempo range, and 133, where a note lasts 21654.135...
                // frames, so a grid that added up rounded steps would drift.
                for (int bpm : {20, 133, 300}) {
                    const MetronomeSettings s{.bpm = bpm, .meter = m, .subdivision = sub, .swing = swing};
                    ASSERT_FALSE(checkSettings(s)) << *checkSettings(s);
                    const std::vector<Click> grid = clickGrid(s, BARS);
                    const int per = clicksPerNote(m, sub);
                    const std::string name = meterName(m) + " " + std::string(subdivisionName(sub)) +
                                             " swing " + std::to_string(swing) + " at " + std::to_string(bpm);
                    // For example, 4/4 in eighths gives 50 x 4 x 2 = 400 clicks.
                    ASSERT_EQ(grid.size(), static_cast<std::size_t>(BARS * m.beats * per)) << name;
                    const double framesPerNote = 60.0 * RATE / bpm;
                    for (std::size_t i = 0; i < grid.size(); ++i) {
                        const auto note = static_cast<double>(i / static_cast<std::size_t>(per));
                        const int k = static_cast<int>(i % static_cast<std::size_t>(per));
                        // Swing shifts the second click of a pair and nothing else. With four
                        // clicks to a note, click 1 stays at 0.25; with two and swing 66 it sits
                        // at 0.66.
                        const double within =
                            per == 2 && k == 1 ? swing / 100.0 : static_cast<double>(k) / per;
                        const double ideal = (note + within) * framesPerNote;
                        // Half a frame is the most that rounding to the nearest frame can be off.
                        // The ideal is worked out from the click's index, not from the click
                        // before, so the bound holds for the last bar as tightly as for the first.
                        ASSERT_LE(std::abs(static_cast<double>(grid[i].frame(bpm, RATE)) - ideal), 0.5)
                            << name << ", click " << i;
                        if (i > 0) {
                            // Strictly greater, so two clicks may not share a frame either.
                            ASSERT_GT(grid[i].frame(bpm, RATE), grid[i - 1].frame(bpm, RATE)) << name;
                        }
                    }
                    EXPECT_EQ(grid.back().bar, BARS);
                }
            }
        }
    }
}

TEST(Metronome, SettingsThatCannotSoundAreRefusedWithAReason) {
    const Meter four = meter("4/4");
    struct Case {
        MetronomeSettings settings;
        // A fragment searched for in the reason, so the wording around it can change without
        // breaking the test.
        const char* says;
    };
    // Each row breaks one rule and keeps the others, so that the expected reason is the one
    // reported. {4, 3} is built directly because meter() would throw on it, and swing 76 comes
    // with eighths so that its range is at fault, not the lack of pairs.
    const Case cases[] = {
        {{.bpm = 19}, "20 to 300"},
        {{.bpm = 301}, "20 to 300"},
        {{.meter = {4, 3}}, "not one of"},
        {{.meter = meter("6/8"), .subdivision = Subdivision::Triplets}, "has no triplets"},
        {{.meter = four, .subdivision = Subdivision::Eighths, .swing = 76}, "50 to 75"},
        {{.meter = four, .subdivision = Subdivision::Triplets, .swing = 60}, "needs pairs"},
        {{.meter = four, .swing = 60}, "needs pairs"},
        {{.meter = four, .grouping = {2, 3}}, "does not add up"},
        {{.meter = four, .accents = {Accent::Accent}}, "one accent per counted note"},
        {{.meter = four, .countInBars = 3}, "0, 1 or 2"},
    };
    for (const Case& c : cases) {
        const auto reason = checkSettings(c.settings);
        ASSERT_TRUE(reason) << c.says;
        EXPECT_NE(reason->find(c.says), std::string::npos) << *reason;
        // Refused settings give an empty grid, not a partial one.
        EXPECT_TRUE(clickGrid(c.settings, 1).empty());
    }
}

// The cycle wraps from Mute back to Accent, and an accent parses from its letter or its full word.
TEST(Metronome, AccentsCycleAndParse) {
    EXPECT_EQ(nextAccent(Accent::Accent), Accent::Normal);
    EXPECT_EQ(nextAccent(Accent::Mute), Accent::Accent);
    EXPECT_EQ(parseAccent("s"), Accent::Soft);
    EXPECT_EQ(parseAccent("mute"), Accent::Mute);
    EXPECT_FALSE(parseAccent("x"));
    EXPECT_FALSE(parseAccent(""));
    EXPECT_EQ(parseSubdivision("triplets"), Subdivision::Triplets);
    EXPECT_FALSE(parseSubdivision("quarters"));
}

TEST(Metronome, TapTempoSequences) {
    struct Case {
        const char* name;
        std::vector<double> taps;
        std::vector<int> bpm;  // after each tap from the second on; 0: none
    };
    // The tempo is 60000 over the mean interval of up to four taps. A gap of exactly 2000 ms
    // already starts over, while 1999 ms still reads as 30. After a restart the tap counts as a
    // first one, so it gives no tempo, and the next interval stands alone: 3400 - 3000 = 400 ms,
    // or 150.
    const Case cases[] = {
        {"steady at 120", {0, 500, 1000, 1500, 2000}, {120, 120, 120, 120}},
        {"accelerating: the mean of the last four taps",
         {0, 600, 1100, 1500, 1800},
         {100, 109, 120, 150}},  // 600; 550; 500; (1800 - 600) / 3 = 400
        {"a pause of two seconds starts over", {0, 500, 1000, 3000, 3400}, {120, 120, 0, 150}},
        {"too fast is clamped", {0, 100, 200}, {300, 300}},
        {"the slowest: taps just under two seconds apart", {0, 1999}, {30}},
        {"a tap back in time starts over", {1000, 1500, 900, 1400}, {120, 0, 120}},
    };
    for (const Case& c : cases) {
        // A new tapper for each row, since it remembers earlier taps.
        TapTempo tapper;
        std::vector<int> got;
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            const std::optional<int> bpm = tapper.tap(c.taps[i]);
            // The first tap is left out of the comparison: it has no interval before it.
            if (i > 0) got.push_back(bpm.value_or(0));
        }
        EXPECT_EQ(got, c.bpm) << c.name;
    }
}

TEST(Metronome, SpeedTrainerRises) {
    struct Case {
        const char* name;
        SpeedTrainer trainer;
        std::vector<int> tempos;  // after 0, 1, 2 ... intervals
    };
    // The step is positive in both directions; start and target decide whether the tempo rises or
    // falls. A step past the target is cut to it: 60, 64, 68, then 70 rather than 72. With
    // startOver the target lasts one interval, so 100, 105, 110 repeats every three.
    const Case cases[] = {
        {"rises by 5 and holds at the target",
         {.startBpm = 80, .targetBpm = 100, .stepBpm = 5},
         {80, 85, 90, 95, 100, 100, 100}},
        {"a short last step lands on the target",
         {.startBpm = 60, .targetBpm = 70, .stepBpm = 4},
         {60, 64, 68, 70, 70}},
        {"starts over after a whole interval at the target",
         {.startBpm = 100, .targetBpm = 110, .stepBpm = 5, .startOver = true},
         {100, 105, 110, 100, 105, 110, 100}},
        {"a falling trainer", {.startBpm = 120, .targetBpm = 100, .stepBpm = 10}, {120, 110, 100, 100}},
        {"start and target the same", {.startBpm = 90, .targetBpm = 90, .stepBpm = 5}, {90, 90}},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(checkSpeedTrainer(c.trainer)) << c.name;
        std::vector<int> got;
        for (std::size_t k = 0; k < c.tempos.size(); ++k)
            got.push_back(speedTrainerTempo(c.trainer, static_cast<long long>(k)));
        EXPECT_EQ(got, c.tempos) << c.name;
    }
    const SpeedTrainer rising{.startBpm = 80, .targetBpm = 120};
    // (90 - 80) / (120 - 80) = 0.25; a tempo beyond the target is capped at 1.
    EXPECT_DOUBLE_EQ(speedTrainerProgress(rising, 90), 0.25);
    EXPECT_DOUBLE_EQ(speedTrainerProgress(rising, 200), 1);
    // Each trainer spoils one field and leaves the rest at their defaults, so every limit is
    // tested by itself.
    for (const SpeedTrainer& bad :
         {SpeedTrainer{.startBpm = 10}, SpeedTrainer{.targetBpm = 301}, SpeedTrainer{.stepBpm = 0},
          SpeedTrainer{.stepBpm = 41}, SpeedTrainer{.interval = 0}}) {
        EXPECT_TRUE(checkSpeedTrainer(bad));
        // Asked after 3 intervals, because at 0 a valid trainer would return its start tempo too.
        EXPECT_EQ(speedTrainerTempo(bad, 3), bad.startBpm) << "refused settings never move the tempo";
    }
}

}  // namespace
