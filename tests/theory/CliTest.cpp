/*
 * Runs the command line program in the test process and checks what its commands print, as JSON,
 * as text and as error messages. A test passes the arguments to run or runJson and compares the
 * result with known chords, scales, fingerings or pitches. Refused input must give the bad-input
 * status with a message on standard error. The pitch tests first write a sine tone of known
 * frequency as a WAV file, so that the expected reading can be worked out from the tone itself.
 * Several counts equal those in the chord search tests and have to change together with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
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

TEST(Cli, BadInputExitsTwoWithAMessageAndNoOutput) {
    struct Case {
        std::vector<std::string> args;
        const char* message;  // part of the message on standard error
    };
    // Messages are matched by a part, often one that runs into the list of valid values, so the
    // order of those lists matters. The limits are tried just outside: fret 18 where 17 is the
    // highest, and root 13 where the roots are numbered up to 12. For ii-V8 the message names both
    // the faulty piece and the whole argument.
    const Case cases[] = {
        {{}, "missing command"},
        {{"strum"}, "valid commands: chords, table, name, scale, progression, voice-lead, pitch"},
        {{"chords", "H", "M"}, "unknown root 'H'; valid roots: C, C#, D"},
        {{"chords", "13", "M"}, "unknown root '13'"},
        {{"chords", "C", "maj"},
         "unknown chord type 'maj'; valid types (code and name): M (major), m (minor)"},
        {{"chords", "C"}, "missing argument"},
        {{"chords", "C", "M", "extra"}, "unexpected argument 'extra'"},
        {{"chords", "C", "M", "--from", "18"}, "fret '18' is not a whole number from 0 to 17"},
        {{"chords", "C", "M", "--to"}, "--to needs a fret number"},
        {{"chords", "C", "M", "--from", "7", "--to", "3"}, "--from 7 is above --to 3"},
        {{"table", "--left"}, "unknown option '--left'"},
        {{"name", "0", "0", "0"}, "missing argument"},
        {{"name", "0", "0", "0", "18"}, "fret '18'"},
        {{"name", "0", "0", "0", "-1"}, "fret '-1'"},
        {{"name", "0", "0", "x", "3"}, "fret 'x'"},
        {{"scale", "C", "Majestic"}, "unknown scale 'Majestic'; valid scales: Major, Natural Minor"},
        {{"scale", "C"}, "missing argument"},
        {{"progression", "C", "I", "ix"}, "unknown numeral 'ix' in 'ix'; valid numerals: I, i, I7"},
        {{"progression", "C", "ii-V8"}, "unknown numeral 'V8' in 'ii-V8'"},
        {{"progression", "C"}, "missing argument"},
    };
    for (const Case& c : cases) {
        const CliRun result = run(c.args);
        std::string joined;
        // The arguments are joined for the failure text, since the cases have no name of their
        // own.
        for (const std::string& arg : c.args) joined += arg + " ";
        EXPECT_EQ(result.status, cli::EXIT_BAD_INPUT) << joined;
        EXPECT_EQ(result.out, "") << joined;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << joined << "\n" << result.err;
    }
}

TEST(Cli, ChordsJsonGivesFingeringsInOrder) {
    const json chords = runJson({"chords", "C", "M"});
    // The same count as the chord search gives for C M on frets 0 to 12, which are thus the
    // defaults when --from and --to are left out.
    ASSERT_EQ(chords.size(), 32u);
    EXPECT_EQ(chords[0], json::parse(R"({"frets":[0,0,0,3],"fingers":[0,0,0,3],"roles":["5","R","3","R"],
                                        "notes":["G","C","E","C"]})"));
    EXPECT_EQ(chords[1]["frets"], json::parse("[0,4,0,3]"));

    // By column in left-hand mode; roles and notes stay as the record holds them.
    const json left = runJson({"chords", "C", "M", "--left"});
    EXPECT_EQ(left[0]["frets"], json::parse("[3,0,0,0]"));
    // The fingers are not the right-hand ones reversed: 0 0 0 3 mirrored would be 3 0 0 0, but 1 0
    // 0 0 is expected.
    EXPECT_EQ(left[0]["fingers"], json::parse("[1,0,0,0]"));
    EXPECT_EQ(left[0]["roles"], chords[0]["roles"]);

    EXPECT_EQ(runJson({"chords", "C", "M", "--from", "3"}).size(), 9u);
    EXPECT_EQ(runJson({"chords", "C", "M", "--to", "17"}).size(), 47u);
}

TEST(Cli, RootsAndTypesAcceptEveryWrittenForm) {
    // The sharp spelling is the reference for the others. As a number, 2 is C#, counting from C as
    // 1; Cb is the same root as B; and a type may be given by its code or its name.
    const json sharp = runJson({"chords", "C#", "m7"});
    EXPECT_EQ(runJson({"chords", "Db", "m7"}), sharp);
    EXPECT_EQ(runJson({"chords", "2", "minor 7"}), sharp);
    EXPECT_EQ(runJson({"chords", "Cb", "M"}), runJson({"chords", "B", "major"}));
    EXPECT_EQ(runJson({"chords", "C", "9th"}), runJson({"chords", "C", "9"}));
}

TEST(Cli, TableHoldsTheWholeChordBook) {
    const json book = runJson({"table"});
    // 348 keys are 12 roots with 29 types each. A key is the root, a space and the type code.
    ASSERT_EQ(book.size(), 348u);
    EXPECT_EQ(book.begin().key(), "C M");
    std::size_t total = 0;
    for (const auto& item : book.items()) total += item.value().size();
    // The same total as the chord search test finds over all roots and types.
    EXPECT_EQ(total, 5901u);
    EXPECT_EQ(book["C dim7"][0], json::parse("[2,3,2,3]"));
    EXPECT_TRUE(book.contains("C# m7"));
}

TEST(Cli, NameGivesFoundAndRankedOrders) {
    // "names" keeps the finder's root order and "ranked" puts the lowest role score first: C M has
    // 5 + 3 = 8, A m7 has 7 + 3 + 5 + 3 = 18. The title comes from the first ranked name and the
    // subtitle from the other.
    EXPECT_EQ(runJson({"name", "0", "0", "0", "3"}), json::parse(R"({
        "names": [{"root": "A", "type": "m7", "roles": ["7m", "3m", "5", "3m"]},
                  {"root": "C", "type": "M", "roles": ["5", "R", "3", "R"]}],
        "ranked": [{"root": "C", "type": "M", "roles": ["5", "R", "3", "R"]},
                   {"root": "A", "type": "m7", "roles": ["7m", "3m", "5", "3m"]}],
        "title": "C major", "subtitle": "Am7"})"));
    // The same four numbers give another chord with --left, because the option changes which
    // string each fret belongs to.
    EXPECT_EQ(runJson({"name", "0", "0", "0", "3", "--left"})["names"][0]["type"], "13");
    EXPECT_TRUE(runJson({"name", "5", "0", "8", "3"}).is_null());  // C on every string

    const CliRun text = run({"name", "0", "0", "0", "3"});
    EXPECT_NE(text.out.find("Chord finder: C major (also Am7)\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Ranked:\n  C major (CM), roles 5 R 3 R\n  A minor 7 (Am7)"), std::string::npos)
        << text.out;
}

// The chord finder's header and the command line name a shape through one function.
TEST(Cli, NameSaysWhatTheChordFinderShows) {
    struct Case {
        std::vector<std::string> frets;
        std::string title, subtitle;
    };
    // The first shape sounds G C# E A#, a symmetric chord with four dim7 and four 7b9 readings.
    // One becomes the title and the subtitle stops after three more.
    const Case cases[] = {
        {{"0", "1", "0", "1"}, "A# / Bb dim7", "C#dim7, Edim7, Gdim7"},  // eight names: three others
        {{"0", "0", "0", "6"}, "Unknown", ""},                           // notes no type fits
        {{"0", "0", "3", "3"}, "C 5", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"name"};
        args.insert(args.end(), c.frets.begin(), c.frets.end());
        const json named = runJson(args);
        EXPECT_EQ(named["title"], c.title);
        EXPECT_EQ(named["subtitle"], c.subtitle);
    }
    // One note on every string is null in JSON, yet the text form still prints a title, the same
    // "Unknown" as for notes that fit no type.
    EXPECT_NE(run({"name", "5", "0", "8", "3"}).out.find("Chord finder: Unknown\n"), std::string::npos)
        << "one note on every string";
}

TEST(Cli, ScaleGivesNotesEntriesPatternsAndOctaves) {
    const json scale = runJson({"scale", "C", "Major"});
    EXPECT_EQ(scale["notes"], json::parse(R"(["C","D","E","F","G","A","B"])"));
    // Eight entries for seven notes, because the scale is closed with its root an octave higher.
    ASSERT_EQ(scale["entries"].size(), 8u);
    // A position is a string and a fret, with strings numbered from 1: [2,0] is the open C string
    // and [4,3] is the A string at fret 3. Each octave belongs to the position at the same index,
    // so the open C is 4 and the other four places are 5.
    EXPECT_EQ(scale["entries"][0], json::parse(R"({"note":"C","positions":[[2,0],[4,3],[1,5],[3,8],[2,12]],
                              "octaves":[4,5,5,5,5]})"));
    ASSERT_EQ(scale["patterns"].size(), 5u);
    EXPECT_EQ(scale["patterns"][0][7], json::parse(R"(["C",4,3])"));
    EXPECT_EQ(scale["octaves"], json::parse("[4,4,4,4,4,4,4,5]"));
    // The text labels every place with the octave it sounds in.
    const CliRun text = run({"scale", "C", "Major"});
    EXPECT_NE(text.out.find("  C: C4(2,0) C5(4,3) C5(1,5) C5(3,8) C5(2,12)\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("  1: C4(2,0) D4(2,2) E4(3,0) F4(3,1) G4(1,0) A4(4,0) B4(4,2) C5(4,3)\n"),
              std::string::npos);
    // A name of several words may be written as separate arguments.
    EXPECT_EQ(runJson({"scale", "A", "Minor", "Pentatonic"}), runJson({"scale", "10", "Minor Pentatonic"}));
}

TEST(Cli, ProgressionGivesChordRecords) {
    // An argument may hold several numerals joined by hyphens: ii-V7 gives two records, A minor
    // and D 7, so four arguments make five chords.
    EXPECT_EQ(runJson({"progression", "G", "I", "vi", "IV", "ii-V7"}), json::parse(R"([
        {"root":"G","type":"M","name":"G major","symbol":"G","frets":[0,2,3,2]},
        {"root":"E","type":"m","name":"E minor","symbol":"Em","frets":[0,4,0,2]},
        {"root":"C","type":"M","name":"C major","symbol":"C","frets":[0,0,0,3]},
        {"root":"A","type":"m","name":"A minor","symbol":"Am","frets":[2,0,0,0]},
        {"root":"D","type":"7","name":"D 7","symbol":"D7","frets":[2,0,2,5]}])"));
    // The frets are those the screen shows, the root sounding (not 2010, an F chord, for Dm7);
    // symbols are spelled by the key, and the player view names the chords by them.
    const json jazz = runJson({"progression", "F", "ii7", "V7", "IV", "--player-view"});
    EXPECT_EQ(jazz[0]["frets"], json::parse("[0,2,1,1]"));
    EXPECT_EQ(jazz[2]["symbol"], "Bb");
    EXPECT_EQ(jazz[2]["name"], "Bb");
    EXPECT_EQ(runJson({"progression", "C", "ii7"})[0]["frets"], json::parse("[2,0,1,5]"));
    // Without the player view the name is written out in full; with it, the name is the symbol, as
    // for Bb above.
    EXPECT_EQ(runJson({"progression", "C", "ii7"})[0]["name"], "D minor 7");
}

TEST(Cli, SpanKeepsTheFingeringsOfASmallStretch) {
    const json all = runJson({"chords", "D", "m7"});
    const json narrow = runJson({"chords", "D", "m7", "--span", "1"});
    ASSERT_GT(narrow.size(), 0u);
    EXPECT_LT(narrow.size(), all.size());
    // The stretch is measured between fretted strings, so open strings are left out of the
    // minimum.
    for (const json& fingering : narrow) {
        int low = 99, high = 0;
        for (int fret : fingering["frets"])
            if (fret > 0) low = std::min(low, fret), high = std::max(high, fret);
        // When all strings are open, low is still 99 and high is 0; the inner min brings low down
        // to 0, so the stretch is 0 and not negative.
        EXPECT_LE(high - std::min(low, high), 1) << fingering.dump();
    }
    EXPECT_NE(run({"chords", "D", "m7", "--span", "1"}).out.find("with frets 0 to 12, stretch at most 1\n"),
              std::string::npos);
    // 5 and -1 lie just outside the range of 0 to 4, and x is no number.
    for (const char* bad : {"5", "-1", "x"}) {
        const CliRun refused = run({"chords", "D", "m7", "--span", bad});
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.err.find("--span needs a stretch from 0 to 4"), std::string::npos) << refused.err;
    }
    EXPECT_NE(run({"name", "0", "0", "0", "3", "--span", "1"}).err.find("unknown option '--span'"),
              std::string::npos);
}

TEST(Cli, PlayerViewWritesSymbolsAndBarreFingers) {
    const CliRun chords = run({"chords", "Bb", "M", "--player-view"});
    // The two strings at fret 1 share finger 1, which is the barre.
    EXPECT_NE(chords.out.find(
                  "Bb: 9 fingerings with frets 0 to 12\n\nFingering 1: frets 3 2 1 1, fingers 3 2 1 1\n"),
              std::string::npos)
        << chords.out;
    const json em = runJson({"name", "0", "4", "3", "2", "--player-view"});
    EXPECT_EQ(em["title"], "Em");
    EXPECT_EQ(em["subtitle"], "Cmaj7, Dbm7b5, G6");
    EXPECT_EQ(runJson({"name", "3", "3", "3", "3", "--player-view"})["title"], "Cm7");
    // The same notes as the line above. By role score D# 6 comes first, with 5 + 0 + 3 + 6 = 14
    // against 7 + 3 + 5 + 0 = 15 for C m7, but the player view prefers Cm7.
    EXPECT_EQ(runJson({"name", "3", "3", "3", "3"})["title"], "D# / Eb 6");
}

TEST(Cli, TextFormsDrawDiagramsAndListNames) {
    const CliRun chords = run({"chords", "C", "M"});
    ASSERT_EQ(chords.status, 0);
    EXPECT_NE(chords.out.find("C major: 32 fingerings with frets 0 to 12\n"), std::string::npos);
    // An o marks an open string and the double line is the nut. The digit on a string is the
    // finger, not the fret, which shows in the next check, where a 3 stands in row 7. That check
    // has a single line in place of the nut.
    EXPECT_NE(chords.out.find("Fingering 1: frets 0 0 0 3, fingers 0 0 0 3\n"
                              "        G  C  E  A\n"
                              "        o  o  o\n"
                              "      ============\n"
                              "     1  |  |  |  |\n"
                              "     2  |  |  |  |\n"
                              "     3  |  |  |  3\n"
                              "     4  |  |  |  |\n"
                              " notes  G  C  E  C\n"
                              " roles  5  R  3  R\n"),
              std::string::npos)
        << chords.out;
    // Shapes up the neck start at their lowest fretted fret.
    EXPECT_NE(chords.out.find("      ------------\n     7  |  |  |  3\n"), std::string::npos);

    // Help is a normal result: status 0, printed on standard output.
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("strumora-cli chords ROOT TYPE"), std::string::npos);
}

namespace {

// A mono 16-bit WAV file of a sine at hz, after `silence` seconds of nothing, at rate samples a
// second.
std::string writeSineWav(const std::string& name, double hz, double seconds, double silence,
                         int rate = 44100) {
    const std::string path = ::testing::TempDir() + name;
    // The samples start out as zeros, so the silence needs no writing; the loop fills in only what
    // follows it.
    std::vector<std::int16_t> samples(static_cast<std::size_t>((seconds + silence) * rate));
    for (std::size_t i = static_cast<std::size_t>(silence * rate); i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(12000 * std::sin(2 * 3.14159265358979 * hz * double(i) / rate));
    // WAV numbers are stored lowest byte first. Shifting the value out byte by byte gives that
    // order on any machine.
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    // The RIFF size counts what follows its own field: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples. Half a second at 44100 Hz is 22050 samples or
    // 44100 bytes, giving 44136. The fmt values are PCM, one channel, the rate, bytes a second,
    // bytes a frame and bits a sample.
    out << "RIFF" << u32(36 + bytes) << "WAVE"
        << "fmt " << u32(16) << u16(1) << u16(1) << u32(rate) << u32(rate * 2) << u16(2) << u16(16) << "data"
        << u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return path;
}

}  // namespace

TEST(Cli, PitchReadsARecordingWindowByWindow) {
    // G4 is 392 Hz, and the factor raises it by 12 cents to about 394.7 Hz, the offset looked for
    // below.
    const std::string path = writeSineWav("pitch-g4.wav", 392 * std::exp2(12.0 / 1200), 0.5, 0.2);
    const json readings = runJson({"pitch", path});
    ASSERT_TRUE(readings.is_array());
    EXPECT_TRUE(readings.front().is_null());  // the silence before the note
    int shown = 0;
    for (const json& reading : readings) {
        if (reading.is_null()) continue;
        ++shown;
        EXPECT_EQ(reading["note"], "G4");
        EXPECT_NEAR(reading["cents"].get<double>(), 12, 0.5);
        // The tone starts at 200 ms, so a reading may come at most 50 ms ahead of it.
        EXPECT_GE(reading["ms"].get<int>(), 150);
    }
    // Without a minimum, a run that printed null for every window would pass the loop unchecked.
    EXPECT_GT(shown, 20);

    const CliRun text = run({"pitch", path});
    EXPECT_NE(text.out.find("0 ms  -\n"), std::string::npos);
    EXPECT_NE(text.out.find(" Hz  G4  +12."), std::string::npos) << text.out;

    // Against A4 = 432 Hz, A4 itself reads 0 cents; a pitch outside 415 to 466 is refused.
    const std::string a432 = writeSineWav("pitch-a432.wav", 432, 0.5, 0);
    // Against the usual 440 Hz this tone would read about 32 cents flat, so a reading near 0 shows
    // that the option took effect.
    for (const json& reading : runJson({"pitch", a432, "--reference", "432"})) {
        if (reading.is_null()) continue;
        EXPECT_EQ(reading["note"], "A4");
        EXPECT_NEAR(reading["cents"].get<double>(), 0, 0.5);
    }
    // 414 and 467 are one step outside the range; 440.5 lies inside it but is not a whole number.
    for (const char* bad : {"414", "467", "440.5", "high"}) {
        const CliRun refused = run({"pitch", a432, "--reference", bad});
        EXPECT_EQ(refused.status, cli::EXIT_BAD_INPUT) << bad;
        EXPECT_NE(refused.err.find("415 to 466"), std::string::npos) << bad;
    }

    const CliRun missing = run({"pitch", ::testing::TempDir() + "no-such.wav"});
    EXPECT_EQ(missing.status, cli::EXIT_BAD_INPUT);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
    EXPECT_TRUE(missing.out.empty());
}

// The lowest pitch the reading can hold is 70 Hz up to a 46.875 kHz rate and rate / 1,024 above:
// around it, at every common rate, each reading is the tone's own, and a tone a little above it is
// read.
TEST(Cli, PitchAroundTheLowestNoteReadsTrueOrNothingAtEveryRate) {
    for (int rate :
         {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000}) {
        // The second term takes over above 71680 Hz: a rate of 48000 still gives 70 Hz, while
        // 96000 gives 93.75 Hz and 384000 gives 375 Hz.
        const double lowest = std::max(70.0, rate / 1024.0);
        for (double cents : {-120.0, -20.0, 0.0, 20.0, 120.0}) {
            const double hz = lowest * std::exp2(cents / 1200);
            // The length is set in samples, 8192 at any rate, so high rates get shorter tones.
            // Each round overwrites the same file.
            const std::string path = writeSineWav("pitch-low.wav", hz, 8192.0 / rate, 0, rate);
            const json readings = runJson({"pitch", path});
            int read = 0;
            for (const json& reading : readings) {
                if (reading.is_null()) continue;
                ++read;
                // Null is accepted, but a reading that is shown must be within 5 cents. An octave
                // error would be off by 1200.
                EXPECT_NEAR(1200 * std::log2(reading["hz"].get<double>() / hz), 0, 5)
                    << rate << " Hz rate, " << hz << " Hz";
            }
            // At the limit and below it the tone may go unread; from 20 cents above there has to
            // be at least one reading.
            if (cents >= 20) {
                EXPECT_GT(read, 0) << rate << " Hz rate, " << hz << " Hz";
            }
        }
    }
}

TEST(Cli, VoiceLeadChoosesTheShapesOfLeastMovementAroundTheLoop) {
    // The chords, their order and the total are all compared, so a change in how movement is
    // counted shows here even when the shapes stay the same.
    EXPECT_EQ(runJson({"voice-lead", "C", "Am", "F", "G"}), json::parse(R"({"chords":[
        {"name":"C major","symbol":"C","frets":[0,0,0,3]},
        {"name":"A minor","symbol":"Am","frets":[2,0,0,0]},
        {"name":"F major","symbol":"F","frets":[2,0,1,0]},
        {"name":"G major","symbol":"G","frets":[0,2,3,2]}],"movement":3})"));
    const CliRun text = run({"voice-lead", "Bbmaj7", "G/B", "--player-view"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Bbmaj7: frets "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("G/B: frets "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Total movement: "), std::string::npos) << text.out;
    // Within a window the shapes keep to it.
    const json windowed = runJson({"voice-lead", "C", "G", "--from", "5", "--to", "10"});
    // Open strings are let through although the window starts at fret 5; only fretted notes have
    // to lie inside it.
    for (const json& chord : windowed["chords"])
        for (int fret : chord["frets"]) EXPECT_TRUE(fret == 0 || (fret >= 5 && fret <= 10)) << chord.dump();

    const CliRun unknown = run({"voice-lead", "C", "Hm7"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("unknown chord 'Hm7'"), std::string::npos);
    // C7 can be played as 0 0 0 1 within these frets, so it is the second chord that fails. The
    // message spells it Bb although A# was typed.
    const CliRun none = run({"voice-lead", "C7", "A#", "--from", "0", "--to", "1"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no fingering of Bb in frets 0 to 1"), std::string::npos) << none.err;
    EXPECT_NE(run({"voice-lead"}).err.find("missing argument"), std::string::npos);
}
