// strumora-cli with another tuning or a capo: frets counted from the capo, names of what sounds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "cli/Cli.h"

using clitest::CliRun;
using clitest::json;
using clitest::run;
using clitest::runJson;

TEST(CliTuning, BaritoneChordsOfG) {
    const json chords = runJson({"--tuning", "baritone", "chords", "G", "M"});
    ASSERT_FALSE(chords.empty());
    // The open strings D3 G3 B3 E4 already give D, G and B; fret 3 on the last raises E4 to G4, so
    // the roles read 5 R 3 R.
    EXPECT_EQ(chords[0], json::parse(R"({"frets":[0,0,0,3],"fingers":[0,0,0,3],"roles":["5","R","3","R"],
                                        "notes":["D","G","B","G"]})"));

    // The same request with the options after the command: both places have to be accepted.
    const CliRun text = run({"chords", "G", "M", "--tuning", "baritone"});
    // Searching backwards from position 0 can match at index 0 alone, so this requires the text to
    // start with the header and the count.
    EXPECT_EQ(text.out.rfind("Tuning Baritone (D3 G3 B3 E4)\nG major: 32 fingerings with frets 0 to 12\n", 0),
              0u)
        << text.out;
    EXPECT_NE(text.out.find("        D  G  B  E\n"), std::string::npos)
        << "the open strings head the diagram";
}

TEST(CliTuning, ACapoNamesWhatSounds) {
    // A capo at 3 raises the open strings G C E A to A# D# G C, and fret 3 on the last gives D#.
    // Those notes fit D# major and also Cm7, whose root does not sound. The two lists hold the
    // same names in different orders, and the title follows the ranked one.
    EXPECT_EQ(runJson({"--capo", "3", "name", "0", "0", "0", "3"}), json::parse(R"({
        "names": [{"root": "C", "type": "m7", "roles": ["7m", "3m", "5", "3m"]},
                  {"root": "D#", "type": "M", "roles": ["5", "R", "3", "R"]}],
        "ranked": [{"root": "D#", "type": "M", "roles": ["5", "R", "3", "R"]},
                   {"root": "C", "type": "m7", "roles": ["7m", "3m", "5", "3m"]}],
        "title": "D# / Eb major", "subtitle": "Cm7"})"));
    const CliRun text = run({"--capo", "3", "name", "0", "0", "0", "3"});
    EXPECT_NE(text.out.find("Notes by column: A# D# G D#\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Ranked:\n  D# / Eb major (D#M), roles 5 R 3 R\n"), std::string::npos);
}

TEST(CliTuning, ACapoKeepsTheShapesAndTheNeckEndsAtFret17) {
    // Above a capo at 3, D# major is played with the shapes of C major on the board's 12 frets;
    // above a capo at 7 only 10 frets are left before the neck's end.
    const json capo = runJson({"chords", "D#", "M", "--capo", "3"});
    const json shapes = runJson({"chords", "C", "M"});
    // Equal sizes are asserted first because the loop indexes both lists with one counter.
    ASSERT_EQ(capo.size(), shapes.size());
    for (std::size_t i = 0; i < capo.size(); ++i) {
        EXPECT_EQ(capo[i]["frets"], shapes[i]["frets"]) << i;
        EXPECT_EQ(capo[i]["roles"], shapes[i]["roles"]) << i;
    }
    // The roles match those of C major, but the notes are the sounding ones: G C E C, each three
    // semitones up.
    EXPECT_EQ(capo[0]["notes"], json::parse(R"(["A#","D#","G","D#"])"));
    const CliRun text = run({"chords", "D#", "M", "--capo", "3"});
    EXPECT_NE(text.out.find("D# (C shape, capo 3): "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("with frets 0 to 12\n"), std::string::npos);
    const json high = runJson({"chords", "G", "M", "--capo", "7"});
    // The neck ends at fret 17, so a capo at 7 leaves 17 - 7 = 10 frets. The list without a capo
    // is cut to the same 10, or it could hold shapes from frets 11 and 12 that have no
    // counterpart.
    const json highShapes = runJson({"chords", "C", "M", "--to", "10"});
    ASSERT_EQ(high.size(), highShapes.size());
    for (std::size_t i = 0; i < high.size(); ++i) EXPECT_EQ(high[i]["frets"], highShapes[i]["frets"]) << i;

    // Every command takes both options.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"table"}, {"scale", "C", "Major"}, {"progression", "C", "I", "V7"}}) {
        // A copy, because the loop's args are const; the options go after the command's own
        // arguments.
        std::vector<std::string> withOptions = args;
        withOptions.insert(withOptions.end(), {"--tuning", "low-g", "--capo", "2"});
        EXPECT_EQ(run(withOptions).status, 0) << args[0];
    }
    // Each pair is a string and a fret, in order of fret. For C on the baritone, string 3 is B3 +
    // 1 = C4, string 2 is G3 + 5 = C4, string 4 is E4 + 8 = C5 and string 1 is D3 + 10 = C4.
    EXPECT_EQ(runJson({"scale", "C", "Major", "--tuning", "baritone"})["entries"][0]["positions"],
              json::parse("[[3,1],[2,5],[4,8],[1,10]]"));
}

TEST(CliTuning, BadTuningsAndCaposExitTwoNamingTheValidValues) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is looked up as a part of the error text, so a case may give just its
    // beginning. An option at the end of the line has no value left to take, and "-1" has to be
    // read as the capo's value, not as another option. With the capo at 3 the last fret is 17 - 3
    // = 14, so --to 15 is the first one refused.
    const Case cases[] = {
        {{"chords", "C", "M", "--tuning", "high-g"},
         "unknown tuning 'high-g'; valid tunings: standard, low-g, d-tuning, baritone"},
        {{"name", "0", "0", "0", "3", "--tuning"},
         "--tuning needs a name: standard, low-g, d-tuning, baritone"},
        {{"chords", "C", "M", "--capo", "8"}, "capo '8' is not a whole number from 0 to 7"},
        {{"scale", "C", "Major", "--capo", "-1"}, "capo '-1' is not a whole number from 0 to 7"},
        {{"table", "--capo", "two"}, "capo 'two'"},
        {{"progression", "C", "I", "--capo"}, "--capo needs a fret number from 0 to 7"},
        {{"--tuning", "low-g"}, "missing command"},
        {{"--capo"}, "--capo needs a fret number from 0 to 7"},
        {{"chords", "C", "M", "--capo", "3", "--to", "15"},
         "--to 15 lies beyond fret 17 with the capo at 3; above the capo the frets run 0 to 14"},
        {{"table", "--left"},
         "valid options here: --json, --from N, --to M, --span N, --tuning NAME, --capo N, --player-view"},
    };
    for (const Case& c : cases) {
        const CliRun result = run(c.args);
        EXPECT_EQ(result.status, cli::EXIT_BAD_INPUT) << c.message;
        // A refused command leaves the standard output empty, so a caller reading it gets no
        // partial answer.
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST(CliTuning, ExplicitOpenStringsAreATuning) {
    // D tuning written out gives D tuning's chords.
    EXPECT_EQ(runJson({"chords", "D", "M", "--tuning", "A4 D4 F#4 B4"}),
              runJson({"chords", "D", "M", "--tuning", "d-tuning"}));
    // Gb4 is accepted as a spelling, but the header prints it as F#4. With A3 in place of A4 these
    // are not the strings of d-tuning, so the header lists the notes instead of a name.
    const CliRun text = run({"chords", "C", "M", "--tuning", "A3 D4 Gb4 B4"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out.rfind("Tuning A3 D4 F#4 B4\n", 0), 0u) << text.out;
    // Refused are four strings of one pitch, a first string down at C2, three strings instead of
    // four, and a letter that is no note.
    for (const char* bad : {"C4 C4 C4 C4", "C2 C4 E4 A4", "A3 D4 F#4", "A3 D4 X4 B4"}) {
        const CliRun refused = run({"chords", "C", "M", "--tuning", bad});
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_TRUE(refused.out.empty()) << bad;
    }
}
