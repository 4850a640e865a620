/*
 * Runs the song command on files written to the temporary directory and checks its JSON, text, SVG
 * and PDF output as well as its refusals. Most tests write a small song with writeTemp, pass the
 * path to run or runJson, and compare what was printed or saved. One shared text, SONG, serves the
 * JSON, text sheet and print tests, so a change to it affects all three. The last test skips the
 * command line and calls the parser and the page layout directly, because it needs the position of
 * each text item.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "CliRun.h"
#include "cli/SongSheet.h"
#include "ukecode/theory/Song.h"
#include "ukecode/theory/SongChords.h"

using clitest::CliRun;
using clitest::json;
using clitest::run;
using clitest::runJson;

namespace {

// The name is appended directly, so TempDir() has to end in a path separator. Binary mode keeps
// the line ends and odd bytes as given. The unnamed stream closes at the end of its statement, so
// the file is complete before the command opens it. A second call with the same name replaces the
// file.
std::string writeTemp(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A file that cannot be opened gives an empty string, which then fails the caller's check of the
// first bytes.
std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Two songs in one file, split by {new_song}. The first has a verse, a chorus and its recall, a
// tab, a grid, a defined shape and an unknown directive that must leave no trace in the JSON. The
// second has no sections and two chords for which no frets are given.
constexpr const char* SONG =
    "{title: Test Song}\n{artist: Us}\n{key: G}\n{tempo: 90}\n{time: 3/4}\n"
    "{define: G base-fret 1 frets 0 2 3 2}\n"
    "{sov: Verse 1}\n[*Slow]Hello [G]there, my [C]friend\n{c: softly}\n{eov}\n"
    "{soc}\n[D7]La la[G/B]\n{eoc}\n{chorus}\n"
    "{sot}\nA|--0--|\n{eot}\n{sog}\n| G . . | C . . |\n{eog}\n{x_unknown: kept}\n"
    "{new_song}\n{t: Second}\n[Cadd11]one [Q]two\n";

}  // namespace

TEST(CliSong, JsonIsAListOfSongsAsDocumented) {
    const std::string path = writeTemp("song-json.cho", SONG);
    const json songs = runJson({"song", path});
    ASSERT_EQ(songs.size(), 2u);
    const json expected = json::parse(R"([{
      "title": "Test Song", "subtitle": "", "artist": "Us", "composer": "", "key": "G", "capo": 0,
      "tempo": 90.0, "time": "3/4",
      "sections": [
        {"kind": "verse", "label": "Verse 1", "repeat": false, "lines": [
          {"kind": "lyrics", "segments": [{"chord": "", "text": "Hello ", "annotation": "Slow"},
                                          {"chord": "G", "text": "there, my "}, {"chord": "C", "text": "friend"}]},
          {"kind": "comment", "text": "softly", "italic": false}]},
        {"kind": "chorus", "label": "", "repeat": false, "lines": [
          {"kind": "lyrics", "segments": [{"chord": "D7", "text": "La la"}, {"chord": "G/B", "text": ""}]}]},
        {"kind": "chorus", "label": "", "repeat": true, "lines": [
          {"kind": "lyrics", "segments": [{"chord": "D7", "text": "La la"}, {"chord": "G/B", "text": ""}]}]},
        {"kind": "tab", "label": "", "repeat": false, "lines": [{"kind": "tab", "text": "A|--0--|"}]},
        {"kind": "grid", "label": "", "repeat": false, "lines": [{"kind": "grid", "text": "| G . . | C . . |"}]}],
      "chords": [{"name": "G", "frets": [0, 2, 3, 2]}, {"name": "C", "frets": [0, 0, 0, 3]},
                 {"name": "D7", "frets": [2, 0, 2, 5]}, {"name": "G/B", "frets": [0, 2, 3, 2]}]
    }])");
    // The first song is compared as a whole. Its chords are listed once each in order of first
    // use, so the repeated chorus adds none, and {chorus} appears as a full copy of the lines
    // marked as a repeat.
    EXPECT_EQ(songs[0], expected[0]);
    EXPECT_EQ(songs[1]["title"], "Second");
    // An unset tempo is null and not 0; lines outside any section fall into one of kind "none".
    EXPECT_EQ(songs[1]["tempo"], nullptr);
    EXPECT_EQ(songs[1]["sections"][0]["kind"], "none");
    EXPECT_EQ(songs[1]["chords"],
              json::parse(R"([{"name":"Cadd11","frets":null},{"name":"Q","frets":null}])"));
}

// A transposition moves the key and the chords and leaves the capo: -2 turns D A7 Bm into C G7 Am.
// A new capo moves the shapes by the difference, so going from 2 to 0 raises D to E. Both add up:
// 1 + 2 = 3 semitones makes D an F.
TEST(CliSong, TransposeCapoAndTuningMoveTheShapes) {
    const std::string path = writeTemp("song-move.cho", "{key: D}\n{capo: 2}\n[D]a [A7]b [Bm]c\n");
    struct Case {
        std::vector<std::string> options;
        const char* key;
        int capo;
        const char* chords;  // name and frets
    };
    const Case cases[] = {
        {{}, "D", 2, "D 2220 A7 0100 Bm 4222"},
        {{"--transpose", "-2"}, "C", 2, "C 0003 G7 0212 Am 2000"},
        {{"--capo", "0"}, "E", 0, "E 1402 B7 2322 C#m 1104"},
        {{"--transpose", "1", "--capo", "0"}, "F", 0, "F 2010 C7 0001 Dm 2210"},
        {{"--tuning", "baritone", "--transpose", "-2"}, "C", 2, "C 2010 G7 0001 Am 2210"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"song", path};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const json song = runJson(args)[0];
        EXPECT_EQ(song["key"], c.key);
        EXPECT_EQ(song["capo"], c.capo);
        std::string chords;
        for (const json& chord : song["chords"]) {
            // Builds text such as "D 2220 A7 0100". Frets are joined without a separator, which is
            // readable only because those in the cases have one digit.
            chords += (chords.empty() ? "" : " ") + chord["name"].get<std::string>() + " ";
            for (const json& fret : chord["frets"]) chords += std::to_string(fret.get<int>());
        }
        // The last argument tells the cases apart; for the first it is the path.
        EXPECT_EQ(chords, c.chords) << args.back();
    }
}

TEST(CliSong, TextSheetHasChordsOverTheirSyllables) {
    const std::string path = writeTemp("song-text.cho", SONG);
    const CliRun result = run({"song", path, "--transpose", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Test Song\nUs\nKey A   Tempo 90   Time 3/4\n"), std::string::npos)
        << result.out;
    // Chords stand at the column of their syllable: "Hello " is 6 characters and "there, my " is
    // 10, so A is at column 6 and D at 16. The annotation shares the chord line, marked with a
    // star.
    EXPECT_NE(result.out.find("[Verse 1]\n*Slow A         D\nHello there, my friend\n(softly)\n"),
              std::string::npos)
        << result.out;
    // The bass note moves with its chord, from G/B to A/C#, and chorus lines carry a bar at the
    // left.
    EXPECT_NE(result.out.find("[chorus]\n| E7   A/C#\n| La la\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("| A . . | D . . |"), std::string::npos);
}

TEST(CliSong, BadFilesAreNamedWithTheReasonAndExitTwo) {
    struct Case {
        std::string name;
        std::string bytes;
        const char* message;
    };
    // The first file is one byte over the limit, 1048576 + 1. The second needs its length of 10
    // spelled out, since a string built from the literal alone would end at the first zero byte.
    const Case cases[] = {
        {"big.cho", std::string(1024 * 1024 + 1, 'a'), "big.cho: the file is over 1 MiB (1048577 bytes)"},
        {"binary.cho", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "binary.cho: the file is not text"},
        {"words.txt", "no chords\nin here at all\n", "words.txt: no lines look like a song"},
    };
    for (const Case& c : cases) {
        const CliRun result = run({"song", writeTemp(c.name, c.bytes)});
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.out.empty());
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    const CliRun missing = run({"song", ::testing::TempDir() + "no-such.cho"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no-such.cho: cannot be read"), std::string::npos) << missing.err;
    // The type written out on the first element gives the whole list its type. The cases are no
    // file, two files, and a transposition of 12.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"song"}, {"song", "a", "b"}, {"song", "a", "--transpose", "12"}}) {
        const CliRun result = run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.out.empty());
    }
    // Latin-1 and an unclosed section are read, with a note.
    const CliRun latin = run({"song", writeTemp("latin.cho", "{t: Caf\xE9}\n{sov}\n[C]la\n"), "--json"});
    EXPECT_EQ(latin.status, 0);
    EXPECT_EQ(json::parse(latin.out)[0]["title"], "Caf\xC3\xA9");
    EXPECT_NE(latin.err.find("latin.cho: the file is not UTF-8; read as Latin-1 and converted"),
              std::string::npos);
    EXPECT_NE(latin.err.find("latin.cho: line 3: the verse section is not closed"), std::string::npos);
}

TEST(CliSong, PlainTextIsConvertedFromChordsOverWords) {
    const std::string path = writeTemp("Down the River.txt", "C        G\nDown the river\n");
    const json song = runJson({"song", path})[0];
    // With no title in the text, the file name without its extension serves as the title. G stands
    // at column 9, just where "river" begins, so the words are split there.
    EXPECT_EQ(song["title"], "Down the River");
    EXPECT_EQ(song["sections"][0]["lines"][0]["segments"],
              json::parse(R"([{"chord":"C","text":"Down the "},{"chord":"G","text":"river"}])"));
}

TEST(CliSong, SvgAndPdfSheets) {
    const std::string path = writeTemp("song-print.cho", SONG);
    const std::string svg = ::testing::TempDir() + "song-print.svg";
    const CliRun written = run({"song", path, "--svg", svg});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "Wrote " + svg + "\n");
    const std::string text = readAll(svg);
    EXPECT_TRUE(text.starts_with("<?xml")) << text.substr(0, 100);
    EXPECT_NE(text.find(">Test Song</text>"), std::string::npos);
    EXPECT_NE(text.find(">Hello there, my friend</text>"), std::string::npos);
    EXPECT_NE(text.find("A|--0--|"), std::string::npos);
    EXPECT_TRUE(text.ends_with("</svg>\n"));

    const std::string pdf = ::testing::TempDir() + "song-print.pdf";
    // What is expected depends on the build: with STRUMORA_CLI_PDF a file with the PDF signature,
    // without it a refusal with status 2.
    const CliRun printed = run({"song", path, "--pdf", pdf, "--letter"});
#ifdef STRUMORA_CLI_PDF
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_TRUE(readAll(pdf).starts_with("%PDF-"));
#else
    EXPECT_EQ(printed.status, 2);
    EXPECT_NE(printed.err.find("PDF output is not built into this strumora-cli"), std::string::npos);
#endif
    const CliRun unwritable = run({"song", path, "--svg", ::testing::TempDir() + "no-such-dir/x.svg"});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("x.svg: cannot be written"), std::string::npos);
}

TEST(SongSheetLayout, PagesBreakBetweenLinesNeverThroughOne) {
    std::string text = "{title: Long}\n{soc}\n";
    for (int i = 0; i < 150; ++i) text += "[C]Line " + std::to_string(i) + " of the [G7]song\n";
    text += "{eoc}\n";
    const ukecode::Song song = ukecode::parseChordPro(text).songs[0];
    const std::vector<cli::SheetPage> pages =
        cli::layOutSheet({song}, {ukecode::songChordDiagrams(song, "standard", 0)}, cli::A4_PAGE, true);
    // At least three pages, so that one of them has a page break at both its top and its bottom.
    ASSERT_GT(pages.size(), 2u);
    int lines = 0;
    for (const cli::SheetPage& page : pages) {
        for (std::size_t i = 0; i < page.texts.size(); ++i) {
            const cli::SheetText& item = page.texts[i];
            // y grows downwards. Items stay between 42 and the page height less 42, with 1 unit
            // allowed for rounding at the bottom.
            EXPECT_LE(item.y, cli::A4_PAGE.height - 42 + 1) << item.text;
            EXPECT_GE(item.y, 42) << item.text;
            // Only the words are counted, so titles, chords and labels do not disturb the total.
            // Each line of words follows its two chords in the list, hence the index of at least
            // 2.
            if (item.font != cli::SheetFont::Words) continue;
            ++lines;
            // The chords of each line of words are on its page, just above it.
            ASSERT_GE(i, 2u);
            EXPECT_EQ(page.texts[i - 1].font, cli::SheetFont::Chord) << item.text;
            EXPECT_LT(page.texts[i - 1].y, item.y);
        }
        // The chorus bar runs down each page it is on.
        EXPECT_EQ(page.bars.size(), 1u);
    }
    // The total shows that no line was lost or printed twice at a page break.
    EXPECT_EQ(lines, 150);
}
