// strumora-cli metronome: the click grid as JSON and text, and its refusals.

#include <gtest/gtest.h>

#include "CliRun.h"

namespace {

using clitest::json;
using clitest::run;
using clitest::runJson;

// At 90 bpm a counted eighth lasts 60000 / 90 = 666.667 ms. Sixteenths split it in two, so 2 bars
// of 7 give 28 clicks, and a swing of 60 puts the second half at 60% of the eighth, 400 ms.
TEST(CliMetronome, JsonRecordsOfEveryClickMutedOnesIncluded) {
    const json clicks =
        runJson({"metronome", "--bpm", "90", "--time", "7/8", "--grouping", "3+2+2", "--accents",
                 "a,n,s,a,m,a,n", "--subdivision", "sixteenths", "--swing", "60", "--bars", "2"});
    ASSERT_EQ(clicks.size(), 28u);
    // ordered_json compares objects key by key in order, so these checks also fix the order of the
    // fields.
    EXPECT_EQ(clicks[0], json::parse(R"({"ms":0,"bar":1,"beat":1,"sub":0,"accent":"accent"})"));
    EXPECT_EQ(clicks[1], json::parse(R"({"ms":400,"bar":1,"beat":1,"sub":1,"accent":"sub"})"));
    // 666.6666... ms to a microsecond.
    EXPECT_EQ(clicks[2], json::parse(R"({"ms":666.667,"bar":1,"beat":2,"sub":0,"accent":"normal"})"));
    // Index 8 is beat 5, sub 0, where the accent list has m. The click is still listed, which
    // keeps the later indexes in step.
    EXPECT_EQ(clicks[8]["accent"], "mute");
    // The second bar starts after 7 eighths: 7 * 666.667 = 4666.667 ms.
    EXPECT_EQ(clicks[14], json::parse(R"({"ms":4666.667,"bar":2,"beat":1,"sub":0,"accent":"accent"})"));
    EXPECT_EQ(clicks[27]["beat"], 7);

    // The defaults: one bar, the meter's grouping (6/8: accents on 1 and 4), no subdivision.
    const json six = runJson({"metronome", "--time", "6/8", "--bpm", "120"});
    std::vector<std::string> accents;
    for (const json& c : six) accents.push_back(c["accent"]);
    EXPECT_EQ(accents,
              (std::vector<std::string>{"accent", "normal", "normal", "accent", "normal", "normal"}));
    // The sixth eighth starts after five of 60000 / 120 = 500 ms.
    EXPECT_EQ(six[5]["ms"], 2500);
}

TEST(CliMetronome, TextOutputOneLinePerClick) {
    const clitest::CliRun result =
        run({"metronome", "--bpm", "60", "--time", "2/4", "--subdivision", "triplets"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The whole output is compared, so the padding counts too: times are right-aligned in 10
    // characters with three decimals. At 60 bpm a beat is 1000 ms and a triplet step 333.333 ms.
    EXPECT_EQ(result.out,
              "     0.000 ms  bar 1  beat 1  sub 0  accent\n"
              "   333.333 ms  bar 1  beat 1  sub 1  sub\n"
              "   666.667 ms  bar 1  beat 1  sub 2  sub\n"
              "  1000.000 ms  bar 1  beat 2  sub 0  normal\n"
              "  1333.333 ms  bar 1  beat 2  sub 1  sub\n"
              "  1666.667 ms  bar 1  beat 2  sub 2  sub\n");
}

// Each case breaks one rule, and its text is a part of the message that is particular to that
// rule. This shows that the input was refused for the right reason and not merely with the right
// status.
TEST(CliMetronome, BadInputExitsTwoWithAMessageAndNoOutput) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Some cases fail by comparison with another option: 3+3 adds up to 6 where 7/8 needs 7, three
    // accents are given for the four notes of 4/4, and a swing has no pairs to act on without a
    // subdivision.
    const Case cases[] = {
        {{"metronome", "--time", "4/4"}, "missing --bpm"},
        {{"metronome", "--bpm", "120"}, "missing --time"},
        {{"metronome", "--bpm", "301", "--time", "4/4"}, "20 to 300"},
        {{"metronome", "--bpm", "12x", "--time", "4/4"}, "whole number"},
        {{"metronome", "--bpm", "120", "--time", "4/3"}, "--time takes one of"},
        {{"metronome", "--bpm", "120", "--time", "7/8", "--grouping", "3+3"}, "add up to 7"},
        {{"metronome", "--bpm", "120", "--time", "6/8", "--subdivision", "triplets"}, "has no triplets"},
        {{"metronome", "--bpm", "120", "--time", "4/4", "--subdivision", "halves"}, "--subdivision takes"},
        {{"metronome", "--bpm", "120", "--time", "4/4", "--swing", "60"}, "needs pairs"},
        {{"metronome", "--bpm", "120", "--time", "4/4", "--subdivision", "eighths", "--swing", "80"},
         "50 to 75"},
        {{"metronome", "--bpm", "120", "--time", "4/4", "--accents", "a,n,x,n"}, "not 'x'"},
        {{"metronome", "--bpm", "120", "--time", "4/4", "--accents", "a,n,n"}, "one accent per counted note"},
        {{"metronome", "--bpm", "120", "--time", "4/4", "--bars", "0"}, "--bars takes"},
        {{"metronome", "--bpm", "120", "--time", "4/4", "--bars"}, "needs a value"},
        {{"metronome", "--bpm", "120", "--time", "4/4", "--left"}, "unexpected argument '--left'"},
    };
    for (const Case& c : cases) {
        const clitest::CliRun result = run(c.args);
        EXPECT_EQ(result.status, 2) << c.says;
        EXPECT_TRUE(result.out.empty()) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
    // The options every command takes are accepted here too.
    EXPECT_EQ(run({"--tuning", "low-g", "metronome", "--bpm", "60", "--time", "3/4"}).status, 0);
}

}  // namespace
