#pragma once

// Song sheets: the song model, the ChordPro reader, the chords-over-words converter and the checks
// an imported file passes before it is read. Pure code on the standard library; the song screen,
// the importer and strumora-cli share it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ukecode {

// A chord and the words sung from it up to the next chord. Words before the first chord have an
// empty chord; an annotation ([*text] in ChordPro) is text above the words and never a chord.
struct SongSegment {
    std::string chord{};
    std::string text{};
    std::string annotation{};

    friend bool operator==(const SongSegment&, const SongSegment&) = default;
};

enum class SongLineKind { Lyrics, Comment, Tab, Grid };

struct SongLine {
    SongLineKind kind = SongLineKind::Lyrics;
    std::vector<SongSegment> segments{};  // lyrics
    std::string text{};                   // comment, tab and grid lines, verbatim
    bool italic = false;                  // comment

    friend bool operator==(const SongLine&, const SongLine&) = default;
};

enum class SectionKind { None, Verse, Chorus, Bridge, Tab, Grid };

// "none", "verse", "chorus", "bridge", "tab" or "grid".
std::string_view sectionKindName(SectionKind kind);

struct SongSection {
    SectionKind kind = SectionKind::None;
    std::string label{};
    bool repeat = false;  // a {chorus} repeat of the last chorus
    std::vector<SongLine> lines{};

    friend bool operator==(const SongSection&, const SongSection&) = default;
};

// A {define} or {chord}: frets string by string as the diagram draws them, left to right (G C E A
// on a ukulele), absolute on the neck (the base fret already added); -1 for a muted string.
struct ChordDefinition {
    std::string name{};
    int baseFret = 1;
    std::vector<int> frets{};
    std::vector<int> fingers{};

    friend bool operator==(const ChordDefinition&, const ChordDefinition&) = default;
};

struct Song {
    std::string title{};
    std::string subtitle{};
    std::string artist{};
    std::string composer{};
    std::string key{};
    int capo = 0;
    std::optional<double> tempo{};
    std::string time{};
    std::vector<SongSection> sections{};
    std::vector<ChordDefinition> definitions{};    // those for this instrument (selectors applied)
    std::vector<std::string> unknownDirectives{};  // kept as written, not shown

    friend bool operator==(const Song&, const Song&) = default;
};

struct ParsedSongs {
    std::vector<Song> songs{};            // one per {new_song}; never empty
    std::vector<std::string> warnings{};  // "line 12: ..." for what was repaired
};

// Reads ChordPro text. Never fails: what it cannot use is kept or skipped with a warning.
ParsedSongs parseChordPro(std::string_view text);

// The chords of a lyrics line in order; the chords of the whole song in order of first use.
std::vector<std::string> songChords(const Song& song);

// True when the token looks like a chord name as song sheets write it: a root A to G with # or b,
// then a quality that the chord-name reader knows or that is made of the characters of chord
// suffixes with a number in it ("C11", "Gadd11"). "A", "Am7" and "F#m" are; "Day", "In" are not.
bool looksLikeChord(std::string_view token);

// True when every word of the line looks like a chord (and there is one).
bool isChordLine(std::string_view line);

// True when the text has ChordPro's marks: a directive line or a [Chord] in a line.
bool looksLikeChordPro(std::string_view text);

// Converts a chords-over-words sheet to ChordPro: a line of chords above a line of words becomes
// one line with each chord in brackets at the column it stood over (tabs expanded to stops of 8);
// a chord line with no words below stays a line of chords. A first line of words followed by a blank
// line becomes the title, otherwise fallbackTitle does.
std::string convertChordsOverWords(std::string_view text, std::string_view fallbackTitle);

// An imported file's text, checked and made UTF-8.
struct SongText {
    std::string text;   // ChordPro
    std::string note;   // said to the player but no failure (Latin-1 converted, sections closed)
    std::string error;  // the reason nothing is stored; empty when the text can be used
};

inline constexpr std::size_t MAX_SONG_FILE_BYTES = 1024 * 1024;

// Checks the bytes of a file named fileName (the name goes into the messages): over 1 MiB, binary
// (a NUL or other control bytes), not UTF-8 (read as Latin-1 with a note), no song lines. Plain
// text in the chords-over-words layout is converted, its title taken from the file's name when
// it has none.
SongText prepareSongText(std::string_view bytes, std::string_view fileName);

}  // namespace ukecode
