/*
 * Follows a song from raw bytes to what the player sees. prepareSongText checks and converts a
 * file, parseChordPro splits its text into songs, sections, lines and segments, and the later
 * tests hand the parsed songs on to transposing, chord diagrams, capo advice, line layout and
 * timing. The two helpers below carry much of this: parseOne gets a single song from a snippet,
 * and outline flattens a song so that its structure can be compared as one string. The shipped
 * songs then take the same path from the disk, and the song list is built from whole file texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ukecode/theory/Song.h"
#include "ukecode/theory/SongChords.h"
#include "ukecode/theory/SongList.h"

using namespace ukecode;

namespace {

// A compact picture of a parsed song: one string per section and line.
std::string outline(const Song& song) {
    // A section prints as its kind, its label in brackets, a star if it repeats an earlier one,
    // and a colon. Even a section without lines leaves a visible trace this way, such as
    // "chorus(Again)*:".
    std::string text;
    for (const SongSection& section : song.sections) {
        text += std::string(sectionKindName(section.kind));
        if (!section.label.empty()) text += "(" + section.label + ")";
        if (section.repeat) text += "*";
        text += ":";
        for (const SongLine& line : section.lines) {
            switch (line.kind) {
                case SongLineKind::Lyrics:
                    text += " |";
                    for (const SongSegment& segment : line.segments) {
                        // The annotation is printed before the chord, with the star it has in the
                        // source, so that the two cannot be mistaken for each other.
                        if (!segment.annotation.empty()) text += "{*" + segment.annotation + "}";
                        if (!segment.chord.empty()) text += "[" + segment.chord + "]";
                        text += segment.text;
                    }
                    break;
                case SongLineKind::Comment:
                    text += std::string(line.italic ? " ci=" : " c=") + line.text;
                    break;
                case SongLineKind::Tab:
                    text += " tab=" + line.text;
                    break;
                case SongLineKind::Grid:
                    text += " grid=" + line.text;
                    break;
            }
        }
        text += "\n";
    }
    return text;
}

// For snippets that hold one song. The parser's warnings are dropped here, so an unclosed section
// goes by without a word; SeveralSongsAndRepairs compares the warnings themselves.
Song parseOne(const std::string& text) {
    ParsedSongs parsed = parseChordPro(text);
    EXPECT_EQ(parsed.songs.size(), 1u) << text;
    return parsed.songs.front();
}

}  // namespace

TEST(ChordPro, SnippetsParseIntoSectionsAndLines) {
    struct Case {
        const char* chordPro;
        const char* outline;
    };
    // A blank line ends a section that has no directive, so "one" and "two" land in two sections.
    // Inside a tab nothing is interpreted: "[C] {c: x}" stays plain text. {chorus} copies the
    // lines of the last chorus, or gives an empty repeat when there was none. A directive with a
    // selector counts for ukulele only, so a guitar chorus disappears up to its end.
    const Case cases[] = {
        {"[C]Hello [G]world", "none: |[C]Hello [G]world\n"},
        {"Before [Am]after", "none: |Before [Am]after\n"},
        {"[*Slowly]Down [F]low", "none: |{*Slowly}Down [F]low\n"},
        {"# a comment line\nWords", "none: |Words\n"},
        {"{c: Intro}\n{ci: softly}", "none: c=Intro ci=softly\n"},
        {"one\n\ntwo", "none: |one\nnone: |two\n"},
        {"{soc}\n[C]La\n{eoc}", "chorus: |[C]La\n"},
        {"{start_of_chorus: Refrain}\nLa\n{end_of_chorus}", "chorus(Refrain): |La\n"},
        {"{sov: Verse 1}\nA\n{eov}", "verse(Verse 1): |A\n"},
        {"{start_of_verse label=\"Verse 2\"}\nB\n{end_of_verse}", "verse(Verse 2): |B\n"},
        {"{start_of_bridge}\nC\n{end_of_bridge}", "bridge: |C\n"},
        {"{sot}\nA|---0---|\n[C] {c: x}\n{eot}", "tab: tab=A|---0---| tab=[C] {c: x}\n"},
        {"{start_of_grid}\n| C . . . | G . . . |\n{end_of_grid}", "grid: grid=| C . . . | G . . . |\n"},
        {"{soc}\n[C]La\n{eoc}\n{sov}\nV\n{eov}\n{chorus}", "chorus: |[C]La\nverse: |V\nchorus*: |[C]La\n"},
        {"{chorus: Again}", "chorus(Again)*:\n"},
        {"{start_of_chorus-guitar}\nhidden\n{end_of_chorus}\nshown", "none: |shown\n"},
        {"{c-ukulele: for us}\n{c-guitar: not for us}", "none: c=for us\n"},
        {"{sov}\nunclosed", "verse: |unclosed\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(outline(parseOne(c.chordPro)), c.outline) << c.chordPro;
}

TEST(ChordPro, MetadataDefinitionsAndUnknownDirectives) {
    const Song song = parseOne(
        "{title: Oh Susanna}\n{st: A minstrel song}\n{artist: Stephen Foster}\n{composer: S. Foster}\n"
        "{key: G}\n{capo: 2}\n{tempo: 96}\n{time: 2/4}\n{x_custom: keep me}\n{meta: label Ours}\n"
        "{define: Am base-fret 1 frets 2 0 0 0 fingers 2 0 0 0}\n"
        "{define-ukulele: D7 base-fret 2 frets 1 1 1 2}\n"
        "{define-guitar: E frets 0 2 2 1 0 0}\n"
        "{chord: Bb frets 3 2 1 1}\n{define: G7 frets x 2 1 2}\n[G]Oh");
    EXPECT_EQ(song.title, "Oh Susanna");
    EXPECT_EQ(song.subtitle, "A minstrel song");
    EXPECT_EQ(song.artist, "Stephen Foster");
    EXPECT_EQ(song.composer, "S. Foster");
    EXPECT_EQ(song.key, "G");
    EXPECT_EQ(song.capo, 2);
    EXPECT_EQ(song.tempo, 96.0);
    EXPECT_EQ(song.time, "2/4");
    // Directives the parser has no use for are kept word for word, braces included, and in their
    // order.
    EXPECT_EQ(song.unknownDirectives,
              (std::vector<std::string>{"{x_custom: keep me}", "{meta: label Ours}"}));
    // Frets are stored as counted from the nut: base fret 2 with 1 1 1 2 becomes 2 + 1 - 1 = 2
    // three times and then 3. A muted string, written x, becomes -1. {chord} defines a shape just
    // as {define} does, and the guitar's E is left out.
    const std::vector<ChordDefinition> expected = {
        {"Am", 1, {2, 0, 0, 0}, {2, 0, 0, 0}},
        {"D7", 2, {2, 2, 2, 3}, {}},  // relative to base fret 2
        {"Bb", 1, {3, 2, 1, 1}, {}},
        {"G7", 1, {-1, 2, 1, 2}, {}},
    };
    EXPECT_EQ(song.definitions, expected);
}

TEST(ChordPro, SeveralSongsAndRepairs) {
    const ParsedSongs parsed = parseChordPro(
        "{t: One}\n{soc}\n[C]One\n{new_song}\n{t: Two}\n{chorus}\n{sov}\n[D]Two\n{eoc}\n{capo: "
        "40}\n{sov}\nlast");
    // Must hold before the songs are indexed below.
    ASSERT_EQ(parsed.songs.size(), 2u);
    EXPECT_EQ(parsed.songs[0].title, "One");
    EXPECT_EQ(outline(parsed.songs[0]), "chorus: |[C]One\n");
    EXPECT_EQ(parsed.songs[1].title, "Two");
    // The chorus of the first song is not repeated in the second.
    EXPECT_EQ(outline(parsed.songs[1]), "chorus*:\nverse: |[D]Two\nverse: |last\n");
    // A refused capo leaves the value at 0; it is not cut down to the highest fret allowed.
    EXPECT_EQ(parsed.songs[1].capo, 0);
    const std::vector<std::string> warnings = {
        "line 4: the chorus section is not closed; closed at the end",
        "line 9: {eoc} closes a verse section",
        "line 10: capo '40' is not a fret from 0 to 12; ignored",
        "line 12: the verse section is not closed; closed at the end",
    };
    EXPECT_EQ(parsed.warnings, warnings);
}

TEST(ChordsOverWords, LinesOfChordsAreMergedIntoTheWordsBelow) {
    struct Case {
        const char* plain;
        const char* chordPro;  // after the title line
    };
    // A chord goes in at the column where it stands: G at column 8 splits "there" after "Hello
    // th". Words that are too short are padded, so F at column 6 follows "short" and one space.
    // Tabs are widened to stops of eight, which puts G and "cd" both at column 8. With a blank
    // line below them the chords keep a line of their own.
    const Case cases[] = {
        {"C       G\nHello there world", "[C]Hello th[G]ere world\n"},
        {"   Am\nSomewhere", "Som[Am]ewhere\n"},
        {"C     F   G7\nshort", "[C]short [F]    [G7]\n"},
        {"C\tG\nab\tcd", "[C]ab      [G]cd\n"},
        {"C   G   Am\n\nWords", "[C]   [G]   [Am]\n\nWords\n"},
        {"Just words\nand more", "Just words\nand more\n"},
        {"A Day In\nthe life", "A Day In\nthe life\n"},
        {"D\nÄpfel über", "[D]Äpfel über\n"},
    };
    for (const Case& c : cases) {
        const std::string converted = convertChordsOverWords(c.plain, "Fallback");
        EXPECT_EQ(converted, std::string("{title: Fallback}\n") + c.chordPro) << c.plain;
    }
    // A first line followed by a blank one is taken as the title, so the fallback is not used and
    // the blank line goes.
    EXPECT_EQ(convertChordsOverWords("My Song\n\nG\nwords", "file"), "{title: My Song}\n[G]words\n");
}

TEST(ChordsOverWords, WhatLooksLikeAChord) {
    // Only the form of the word is judged. C11 and Gadd11 pass here, although the instrument may
    // have no shape for such a chord, as Cadd11 shows further down.
    for (const char* chord : {"A", "Am", "F#m7", "Bbmaj7", "C/E", "Gsus4", "C11", "Gadd11", "Dm7b5", "E7#9"})
        EXPECT_TRUE(looksLikeChord(chord)) << chord;
    for (const char* word : {"Day", "In", "a", "Hello", "H7", "Cat", ""})
        EXPECT_FALSE(looksLikeChord(word)) << word;
    // Each word has to look like a chord, so "A Day In" fails in spite of its A. A line of spaces
    // is no chord line either.
    EXPECT_TRUE(isChordLine("  C   G7  Am "));
    EXPECT_FALSE(isChordLine("A Day In"));
    EXPECT_FALSE(isChordLine("   "));
}

TEST(SongText, BadInputIsRefusedWithTheFileAndTheReason) {
    struct Case {
        std::string bytes;
        const char* error;  // empty when the text is used
        const char* note;
    };
    // Lengths are given where the bytes hold a zero, as the literal would otherwise end there. The
    // length 8 stops after \x01, so one control character is enough for a refusal. Text that is
    // not UTF-8 is still used, with a note, and so is a song that needed a repair; a byte order
    // mark passes without one.
    const Case cases[] = {
        {std::string(MAX_SONG_FILE_BYTES + 1, 'a'), "song.cho: the file is over 1 MiB", ""},
        {std::string("{t: x}\n\x01\x02", 8), "song.cho: the file is not text", ""},
        {std::string("PNG\0\0", 5), "song.cho: the file is not text", ""},
        {"just some\nwords here", "song.cho: no lines look like a song", ""},
        {"{title: Only a title}", "song.cho: no lines look like a song (nothing", ""},
        {"{t: Caf\xE9}\n[C]Caf\xE9", "", "song.cho: the file is not UTF-8; read as Latin-1 and converted"},
        {"{sov}\n[C]la", "", "song.cho: line 2: the verse section is not closed; closed at the end"},
        {"\xEF\xBB\xBF[C]la", "", ""},
    };
    for (const Case& c : cases) {
        const SongText text = prepareSongText(c.bytes, "song.cho");
        EXPECT_TRUE(text.error.starts_with(c.error)) << text.error;
        // The line above compares only the beginning, which any error would pass where none is
        // expected, so whether there is an error is checked by itself.
        EXPECT_EQ(text.error.empty(), std::string(c.error).empty()) << text.error;
        EXPECT_EQ(text.note, c.note);
        // A caller gets either the text or an error, not both and not neither.
        EXPECT_EQ(text.text.empty(), !text.error.empty());
    }
    // The single Latin-1 byte E9 becomes the two UTF-8 bytes C3 A9.
    EXPECT_EQ(prepareSongText("{t: Caf\xE9}\n[C]la", "x.cho").text, "{t: Caf\xC3\xA9}\n[C]la");
    // Plain text is converted and named after the file.
    EXPECT_EQ(prepareSongText("G\nwords", "dir/Red River.txt").text, "{title: Red River}\n[G]words\n");
}

TEST(ChordNames, SplitAndTransposeAsWritten) {
    struct Case {
        const char* name;
        int semitones;
        Accidentals accidentals;
        const char* moved;
    };
    // Only note names move: the bass in G/B goes along to Bb/D, but the b5 in F#m7b5 and the 9 in
    // Bb6/9 stay. C11 moves though it has no known chord type, because the rest of the name is
    // copied as written. "N.C." names no note and is left alone.
    const Case cases[] = {
        {"C", 2, Accidentals::Sharps, "D"},       {"Am7", 1, Accidentals::Flats, "Bbm7"},
        {"G/B", 3, Accidentals::Flats, "Bb/D"},   {"F#m7b5", -1, Accidentals::Sharps, "Fm7b5"},
        {"C11", 5, Accidentals::Flats, "F11"},    {"Eb", 1, Accidentals::Sharps, "E"},
        {"N.C.", 3, Accidentals::Sharps, "N.C."}, {"Bb6/9", 2, Accidentals::Sharps, "C6/9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transposeChordName(c.name, c.semitones, c.accidentals), c.moved) << c.name;
}

TEST(Transpose, SpelledAsTheNewKeyWritesIt) {
    const Song song = parseOne("{key: C}\n[C]a [F]b [G7]c [Am]d [E7]e");
    // Entry n of both arrays is the song moved up n semitones. The key decides between flats and
    // sharps for the whole line: one step up, Am becomes Bbm in Db, and eleven steps up it becomes
    // G#m in B.
    const char* keys[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    const char* lines[] = {"C F G7 Am E7",    "Db Gb Ab7 Bbm F7", "D G A7 Bm F#7",    "Eb Ab Bb7 Cm G7",
                           "E A B7 C#m G#7",  "F Bb C7 Dm A7",    "Gb B Db7 Ebm Bb7", "G C D7 Em B7",
                           "Ab Db Eb7 Fm C7", "A D E7 F#m C#7",   "Bb Eb F7 Gm D7",   "B E F#7 G#m D#7"};
    for (int n = 0; n < 12; ++n) {
        const Song moved = transposeSong(song, n);
        EXPECT_EQ(moved.key, keys[n]) << n;
        std::string chords;
        for (const std::string& chord : songChords(moved)) chords += (chords.empty() ? "" : " ") + chord;
        EXPECT_EQ(chords, lines[n]) << n;
        // Going down 12 - n semitones must end in the same key, with the same spelling, as going
        // up n.
        EXPECT_EQ(transposeSong(song, n - 12).key, keys[n]);
    }
    // A minor key is spelled by its own accidentals: D minor writes Bb, and no key follows the first chord.
    EXPECT_EQ(songChords(transposeSong(parseOne("[Am]a [F]b"), 5)), (std::vector<std::string>{"Dm", "Bb"}));
    // Grids are rows of chords too.
    EXPECT_EQ(
        transposeSong(parseOne("{key: C}\n{sog}\n| C . G7 . |  Am  |\n{eog}"), 3).sections[0].lines[0].text,
        "| Eb . Bb7 . |  Cm  |");
    // Transposing drops the definitions, written for the old names.
    EXPECT_TRUE(transposeSong(parseOne("{define: C frets 0 0 0 3}\n[C]a"), 2).definitions.empty());
}

TEST(SongChords, DiagramsForTuningAndCapo) {
    // The C is defined with fret 7, unlike the library's 0 0 0 3, so the result shows which of the
    // two was used. The G has six frets, which do not fit four strings, so it is passed over and
    // the shape is searched.
    const Song song =
        parseOne("{define: C frets 0 0 0 7}\n{define: G frets 0 2 3 2 0 0}\n[C]a [G/B]b [Cadd11]c [Q]d");
    const std::vector<SongChordDiagram> standard = songChordDiagrams(song, "standard", 0);
    // Chords without a shape keep their place in the list, so that diagrams still match the song's
    // chords by index.
    ASSERT_EQ(standard.size(), 4u);
    EXPECT_EQ(standard[0].frets, (FretsByColumn{0, 0, 0, 7}));  // the four-string definition
    EXPECT_TRUE(standard[0].fromDefinition);
    EXPECT_EQ(standard[1].frets, (FretsByColumn{0, 2, 3, 2}));  // G without its bass, searched
    EXPECT_FALSE(standard[1].fromDefinition);
    EXPECT_EQ(standard[2].frets, std::nullopt);  // no chord type
    EXPECT_EQ(standard[3].frets, std::nullopt);  // no chord name
    // With a capo or in another tuning the definition is not the instrument's.
    // The names are the shapes played over the capo, counted from it.
    EXPECT_EQ(songChordDiagrams(song, "standard", 2)[0].frets, (FretsByColumn{0, 0, 0, 3}));
    EXPECT_FALSE(songChordDiagrams(song, "standard", 2)[0].fromDefinition);
    // Baritone strings are D G B E, so 2 0 1 0 sounds E G C E, a C chord.
    EXPECT_EQ(songChordDiagrams(song, "baritone", 0)[0].frets, (FretsByColumn{2, 0, 1, 0}));
    // The player's own tuning, as four open strings: D tuning's, spelled out.
    EXPECT_EQ(songChordDiagrams(song, "A4 D4 F#4 B4", 0)[0].frets,
              songChordDiagrams(song, "d-tuning", 0)[0].frets);
    // Shows that the D tuning really changes the shape; without this the comparison above could
    // hold because the tuning was ignored.
    EXPECT_NE(songChordDiagrams(song, "d-tuning", 0)[0].frets, standard[0].frets);
}

TEST(SongChords, GridLinesSplitIntoBars) {
    using Bars = std::vector<std::vector<std::string>>;
    // Double lines and repeat signs divide bars just as a single line does. Lines at the two ends
    // add no bars, so "| C | | G |" has three: C, an empty one and G.
    const struct {
        const char* line;
        Bars bars;
    } cases[] = {
        {"| Bb . . . | F7 . . . |", {{"Bb", ".", ".", "."}, {"F7", ".", ".", "."}}},
        {"|| C . G7 . |  Am  |:  F  :|", {{"C", ".", "G7", "."}, {"Am"}, {"F"}}},
        {"C  G", {{"C", "G"}}},               // no bar line: one bar
        {"| C | | G |", {{"C"}, {}, {"G"}}},  // an empty bar is kept
        {"C | G", {{"C"}, {"G"}}},
        {"", {{}}},
    };
    for (const auto& c : cases) EXPECT_EQ(gridBars(c.line), c.bars) << c.line;
}

TEST(SongChords, ThePlayersVoicingFilterChoosesTheShapes) {
    const Song song = parseOne("[C]a [G]b");
    // Frets 5 to 9 only: both shapes are up the neck (open strings pass any window).
    const VoicingFilter upTheNeck{.lowestFret = 5, .highestFret = 9};
    for (const SongChordDiagram& diagram : songChordDiagrams(song, "standard", 0, upTheNeck)) {
        ASSERT_TRUE(diagram.frets) << diagram.name;
        // The test fret <= 0 lets through open strings and also -1, the mark for a string that is
        // not played.
        for (int fret : *diagram.frets) EXPECT_TRUE(fret <= 0 || (fret >= 5 && fret <= 9)) << diagram.name;
    }
    // A window none of a chord's fingerings fits leaves the chord its unfiltered diagram.
    const VoicingFilter none{.lowestFret = 15, .highestFret = 15, .span = 0};
    // The filter is a wish and not a condition: a song keeps a diagram for G even when no
    // fingering fits.
    EXPECT_EQ(songChordDiagrams(song, "standard", 0, none)[1].frets, (FretsByColumn{0, 2, 3, 2}));
    // Every fingering, in the library's order, the shown one among them; over a capo of the shape.
    const std::vector<FretsByColumn> all = songChordFingerings("G", "standard", 0);
    ASSERT_GT(all.size(), 3u);
    EXPECT_NE(std::find(all.begin(), all.end(), FretsByColumn{0, 2, 3, 2}), all.end());
    // Frets are counted from the capo, so the first shape for G over capo 2 is the same 0 2 3 2 as
    // without one.
    EXPECT_EQ(songChordFingerings("G", "standard", 2).front(), (FretsByColumn{0, 2, 3, 2}));
    for (const FretsByColumn& shape : songChordFingerings("G", "standard", 0, upTheNeck))
        for (int fret : shape) EXPECT_TRUE(fret <= 0 || (fret >= 5 && fret <= 9));
    // A name that is no chord, and a chord of unknown type, both give an empty list and no error.
    EXPECT_TRUE(songChordFingerings("Q", "standard", 0).empty());
    EXPECT_TRUE(songChordFingerings("Cadd11", "standard", 0).empty());
}

TEST(SongChords, ShapesForACapoKeepWhatSounds) {
    // The second argument of songForCapo is the transposition in semitones, the third the capo the
    // player will use.
    const Song song = parseOne("{key: D}\n{capo: 2}\n[D]a [G]b [A7]c");
    // Written as D G A7 shapes over capo 2, the song sounds in E.
    const Song open = songForCapo(song, 0, 0);
    // The written capo of 2 is added first, as it is part of what sounds: D G A7 becomes E A B7. A
    // player's capo of 2 takes the same two semitones off again, and so does a transposition of
    // -2.
    EXPECT_EQ(songChords(open), (std::vector<std::string>{"E", "A", "B7"}));
    EXPECT_EQ(open.key, "E");
    EXPECT_EQ(songChords(songForCapo(song, 0, 2)), (std::vector<std::string>{"D", "G", "A7"}));
    EXPECT_EQ(songChords(songForCapo(song, -2, 0)), (std::vector<std::string>{"D", "G", "A7"}));
}

TEST(SongChords, CapoSuggestionFindsTheEasiestShapes) {
    struct Case {
        const char* chordPro;
        int transpose;
        int capo;
        const char* text;
    };
    // The columns are the song, the semitones it is moved by, and the capo and text expected. In
    // the last row G shapes over the song's capo of 2 sound in A, and a suggested capo of 2 leads
    // from A back to G.
    const Case cases[] = {
        // Eb Ab Bb are hard; with capo 3 they are C F G shapes.
        {"{key: Eb}\n[Eb]a [Ab]b [Bb]c [Eb]d", 0, 3, "Easiest: capo 3, play C shapes"},
        {"{key: C}\n[C]a [F]b [G]c [Am]d", 0, 0, "Easiest: no capo, play C shapes"},
        // The same song moved up two is D: the capo takes it back to C shapes.
        {"{key: C}\n[C]a [F]b [G]c [Am]d", 2, 2, "Easiest: capo 2, play C shapes"},
        // The song's own capo is honoured: written as G shapes with capo 2, it sounds in A.
        {"{key: G}\n{capo: 2}\n[G]a [C]b [D]c [Em]d", 0, 2, "Easiest: capo 2, play G shapes"},
    };
    for (const Case& c : cases) {
        const CapoSuggestion suggestion = suggestCapo(parseOne(c.chordPro), "standard", c.transpose);
        EXPECT_EQ(suggestion.capo, c.capo) << c.chordPro;
        EXPECT_EQ(capoSuggestionText(suggestion), c.text) << c.chordPro;
    }
    // A chord played often weighs more than one played once: shapes are easy open, hard at fret 0.
    EXPECT_LT(shapeDifficulty({0, 0, 0, 3}), shapeDifficulty({3, 3, 3, 3}));
    // The same G shape costs more when it is moved up two frets and loses its open string.
    EXPECT_LT(shapeDifficulty({0, 2, 3, 2}), shapeDifficulty({2, 4, 5, 2}));
    EXPECT_EQ(shapeDifficulty({0, 0, 0, 0}), 0);
}

TEST(SongLayout, ChordsStayOverTheirSyllablesWhenLinesWrap) {
    const Song song = parseOne("[C]Amazing [F]grace how [C]sweet the [G7]sound");
    const auto& segments = song.sections[0].lines[0].segments;
    // Widths are counted in characters here, so positions can be checked by hand: "Amazing " is 8
    // wide, which puts F at 8, then "grace how " adds 10 and "sweet the " another 10, for 18 and
    // 28.
    const auto rows = layOutLyrics(segments, 1000, 1, codePointWidth);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "Amazing grace how sweet the sound");
    std::vector<double> xs;
    for (const PlacedSongChord& chord : rows[0].chords) xs.push_back(chord.x);
    EXPECT_EQ(xs, (std::vector<double>{0, 8, 18, 28}));

    // "Amazing grace " fills 14 of the 16 columns and "how" would end at 17, so it starts the next
    // row.
    const auto narrow = layOutLyrics(segments, 16, 1, codePointWidth);
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_EQ(narrow[0].text, "Amazing grace ");
    EXPECT_EQ(narrow[1].text, "how sweet the ");
    EXPECT_EQ(narrow[2].text, "sound");
    EXPECT_EQ(narrow[1].chords.size(), 1u);
    // Positions start from 0 again in each row: "how " is 4 wide.
    EXPECT_EQ(narrow[1].chords[0].x, 4);  // C over "sweet"
    for (const SongLineRow& row : narrow) EXPECT_LE(row.width, 16);

    // Chords closer than their names push the words apart; a word split by a chord never breaks.
    const auto tight =
        layOutLyrics(parseOne("[Cmaj7]a[Dm7]b").sections[0].lines[0].segments, 4, 1, codePointWidth);
    ASSERT_EQ(tight.size(), 1u);
    EXPECT_EQ(tight[0].text, "a     b");
    // Cmaj7 is 5 wide and the gap passed in is 1, so Dm7 cannot start before column 6, and five
    // spaces are put between the letters. The row is wider than the limit of 4 because the word
    // stays whole.
    EXPECT_EQ(tight[0].chords[1].x, 6);
}

TEST(ShippedSongs, EveryOneReadsCleanlyInItsOwnKeyAndMeter) {
    std::set<std::string> keys, meters;
    int count = 0;
    // The songs are read from the real folder, whose path the build supplies as a macro.
    for (const auto& entry : std::filesystem::directory_iterator(STRUMORA_SONGS_DIR)) {
        if (entry.path().extension() != ".cho") continue;
        ++count;
        // Binary mode, so that the bytes reach prepareSongText exactly as they are stored.
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const SongText text = prepareSongText(bytes, entry.path().filename().string());
        EXPECT_EQ(text.error, "");
        // An empty note is the stricter demand, as it means that the file was valid UTF-8 and
        // needed no repair.
        EXPECT_EQ(text.note, "");
        const ParsedSongs parsed = parseChordPro(text.text);
        ASSERT_EQ(parsed.songs.size(), 1u) << entry.path();
        const Song& song = parsed.songs[0];
        EXPECT_FALSE(song.title.empty() || song.key.empty() || song.time.empty() || !song.tempo)
            << entry.path();
        EXPECT_TRUE(song.unknownDirectives.empty()) << entry.path();
        keys.insert(song.key);
        meters.insert(song.time);
        // Every chord has a diagram in every tuning.
        for (const char* tuning : {"standard", "baritone"})
            for (const SongChordDiagram& diagram : songChordDiagrams(song, tuning, song.capo))
                EXPECT_TRUE(diagram.frets) << entry.path() << " " << diagram.name << " " << tuning;
    }
    // The exact count guards against an empty or incomplete folder, where the loop would check too
    // little and still pass. It has to be raised with each song added.
    EXPECT_EQ(count, 12);
    EXPECT_GE(keys.size(), 10u);
    EXPECT_GE(meters.size(), 4u);
}

TEST(SongList, SortedByTitleAndSearchedByEveryWord) {
    // The second file holds two songs, so three files make four entries.
    const std::vector<SongFile> files = {
        {"a.cho", "{t: The Water Is Wide}\n{artist: Traditional}\n[C]The water is wide", false},
        {"b.cho", "{t: amazing grace}\n[G]How sweet the sound\n{new_song}\n{t: Zebra}\n[D]stripes", true},
        {"c.cho", "[C]no title here", false},
    };
    const std::vector<SongListEntry> list = buildSongList(files);
    std::vector<std::string> titles;
    for (const SongListEntry& entry : list) titles.push_back(entry.title + (entry.imported ? "*" : ""));
    // Sorting ignores case, or "amazing grace" would come last, and it skips a leading "The",
    // which puts "The Water Is Wide" under W, after "Untitled".
    EXPECT_EQ(titles,
              (std::vector<std::string>{"amazing grace*", "Untitled", "The Water Is Wide", "Zebra*"}));
    // The index is the song's place within its own file: Zebra is the second song of b.cho.
    EXPECT_EQ(list[3].index, 1);
    struct Case {
        const char* query;
        std::vector<std::size_t> found;
    };
    // Results are positions in the sorted list. The words may come from the title, the artist or
    // the lyrics and in any case, but all have to be in one song: "sweet zebra" finds nothing,
    // although both words are in b.cho.
    const Case cases[] = {
        {"", {0, 1, 2, 3}},   {"GRACE", {0}},      {"traditional", {2}},
        {"sweet sound", {0}}, {"sweet zebra", {}}, {"  stripes ", {3}},
    };
    for (const Case& c : cases) EXPECT_EQ(searchSongList(list, c.query), c.found) << c.query;
}

TEST(SongPace, CompoundTimeCountsDottedQuartersAndTheMetronomeEighths) {
    struct Case {
        const char* chordPro;
        double beatsPerBar, metronomeBpm, secondsPerBar;
    };
    // In compound time the tempo counts dotted quarters and the metronome three eighths for each:
    // 6/8 at 60 has 2 beats, clicks at 180 and takes 2 seconds a bar. 2/2 has no tempo of its own,
    // so the 100 passed in below applies: 2 beats of 0.6 s are 1.2 s. A meter that cannot be read
    // counts as four beats: 4 times 60 / 80 is 3 s.
    const Case cases[] = {
        {"{tempo: 120}\n{time: 4/4}", 4, 120, 2},   {"{tempo: 90}\n{time: 3/4}", 3, 90, 2},
        {"{tempo: 60}\n{time: 6/8}", 2, 180, 2},    {"{tempo: 40}\n{time: 9/8}", 3, 120, 4.5},
        {"{tempo: 50}\n{time: 12/8}", 4, 150, 4.8}, {"{time: 2/2}", 2, 100, 1.2},
        {"{tempo: 80}\n{time: waltz}", 4, 80, 3},
    };
    for (const Case& c : cases) {
        const SongPace pace = songPace(parseOne(c.chordPro), 100);
        EXPECT_DOUBLE_EQ(pace.beatsPerBar, c.beatsPerBar) << c.chordPro;
        EXPECT_DOUBLE_EQ(pace.metronomeBpm, c.metronomeBpm) << c.chordPro;
        EXPECT_DOUBLE_EQ(pace.secondsPerBar, c.secondsPerBar) << c.chordPro;
    }
    // A bar per chord, and one for a line without chords (a comment is not played): 3 + 1 bars of 2 s.
    EXPECT_DOUBLE_EQ(songSeconds(parseOne("{tempo: 120}\n[C]a [F]b [G]c\nno chords\n{c: not timed}"), 90), 8);
}
