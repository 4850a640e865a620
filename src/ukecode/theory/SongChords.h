#pragma once

// A song's chords on the player's instrument: transposition spelled by the new key, the shapes to
// play with a capo, the diagram of each chord, the capo that makes a song easiest to finger, and
// the layout of a lyrics line that keeps every chord over its syllable when the line wraps.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ukecode/theory/MusicFunctions.h"
#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/Song.h"
#include "ukecode/theory/VoicingFilter.h"

namespace ukecode {

// A chord name split into its root, what follows it and a slash bass, as written ("Bbm7/F" is
// "Bb", "m7", "F"). None when the name starts with no note.
struct WrittenChord {
    std::string root{};
    std::string suffix{};
    std::string bass{};
};
std::optional<WrittenChord> splitChordName(std::string_view name);

// The key (1 = C to 12) and mode of a key name ("G", "Bb", "F#m", "Ebmin"); none otherwise.
struct SongKey {
    int key = 0;
    bool minor = false;
};
std::optional<SongKey> readSongKey(std::string_view name);

// The song's key: its {key}, else its first chord's root and mode; none for a song without either.
std::optional<SongKey> songKey(const Song& song);

// The name moved by semitones (any number; -11 to 11 in use), its root and bass spelled with the
// accidentals given and its quality kept as written. A name with no root comes back as it is.
std::string transposeChordName(std::string_view name, int semitones, Accidentals accidentals);

// The song with every chord and its key moved by semitones, spelled as the new key writes it
// (flats in flat keys). The definitions are dropped when it moves, as they are shapes of the old
// names.
Song transposeSong(const Song& song, int semitones);

// What a player is asked to play: the song moved so that its chords sound transpose semitones
// from what it is written in (the song's own {capo} included) when played with the capo at
// capoFret. The song's capo becomes capoFret.
Song songForCapo(const Song& song, int transpose, int capoFret);

// A chord's diagram as shown above the sheet: frets by column counted from the capo (-1 for a
// muted string), or none for a name we cannot read or have no fingering for.
struct SongChordDiagram {
    std::string name;
    std::optional<FretsByColumn> frets{};
    bool fromDefinition = false;
};

// The diagrams of the song's chords in order of first use, its names being the shapes played over
// the capo (songForCapo). A name is read with the chord-name reader (its slash bass left out of
// the diagram); the fingering is the one our search shows for the tuning and capo (the first that
// sounds the root). A four-string {define} is used instead
// only in standard tuning without a capo, the instrument it was written for. The tuning is a named
// one ("standard", "baritone") or four open strings ("A3 D4 F#4 B4"); standard for anything else.
// With the player's voicing filter the search keeps to it; a chord none of whose fingerings pass
// gets the first of the whole search, so a song's chord never loses its diagram to the filter.
std::vector<SongChordDiagram> songChordDiagrams(const Song& song, std::string_view tuning, int capoFret,
                                                const std::optional<VoicingFilter>& filter = {});

// Every fingering of one chord shape (as songChordDiagrams names it: played over the capo) in the
// order the chord library lists them, the filter applied as above; empty for a name we cannot
// read or have no fingering for.
std::vector<FretsByColumn> songChordFingerings(std::string_view name, std::string_view tuning, int capoFret,
                                               const std::optional<VoicingFilter>& filter = {});

// How hard a shape is to finger: fingers used, the stretch, a barre, and how far up the neck it is.
int shapeDifficulty(const FretsByColumn& frets);

struct CapoSuggestion {
    int capo = 0;
    std::string shapeKey{};  // the key of the shapes played ("G" for "play G shapes")
    int difficulty = 0;      // the summed difficulty over the song's chords, weighted by use
};

// The capo (0 to MAX_CAPO) at which the shapes that sound the song transposed by transpose are
// easiest: the difficulty of each chord's shown voicing summed over every place it is played.
// Ties go to the lower capo. A chord with no diagram costs as much as the hardest shape.
CapoSuggestion suggestCapo(const Song& song, std::string_view tuning, int transpose);

// "Easiest: capo 2, play G shapes"; "Easiest: no capo, play C shapes".
std::string capoSuggestionText(const CapoSuggestion& suggestion);

// The autoscroll's pace. A song's {time} N/M has N beats a bar, except 6/8, 9/8 and 12/8, whose
// {tempo} counts dotted quarters as song sheets write it (two, three and four a bar); the
// metronome counts eighths there, three to a dotted quarter. Without {time}, 4/4; without
// {tempo}, fallbackBpm.
struct SongPace {
    double beatsPerMinute = 0;  // as the sheet counts them
    double beatsPerBar = 4;
    double metronomeBpm = 0;  // what the metronome is set to (eighths in compound time)
    double secondsPerBar = 0;
};
SongPace songPace(const Song& song, double fallbackBpm);

// How long the song takes to play, taking each chord as one bar and a line without chords as one
// (comments are not played), as the autoscroll paces the sheet.
double songSeconds(const Song& song, double fallbackBpm);

// One row of a laid-out lyrics line: chords at x positions above the words.
struct PlacedSongChord {
    double x = 0;
    std::string name;
    bool annotation = false;
};
struct SongLineRow {
    std::vector<PlacedSongChord> chords{};
    std::string text{};
    double width = 0;
};

// Lays a lyrics line out in rows no wider than maxWidth (as wide as need be for a single word):
// each segment starts where its text starts, pushed right so that its chord never overlaps the one
// before (chordGap apart); a line breaks between words, and a segment's chord stays over the first
// syllable of its text. measure gives the width of a text.
std::vector<SongLineRow> layOutLyrics(const std::vector<SongSegment>& segments, double maxWidth,
                                      double chordGap,
                                      const std::function<double(std::string_view)>& measure);

// A grid line as its bars: the tokens between each pair of bar lines ("|", "||", "|:", ":|"),
// chords and beat marks ("." or "/") alike. A line with no bar line is one bar; empty bars between
// two bar lines are kept, the space before the first and after the last bar line is not.
std::vector<std::vector<std::string>> gridBars(std::string_view line);

// Width in code points, the measure of a monospaced sheet.
double codePointWidth(std::string_view text);

}  // namespace ukecode
