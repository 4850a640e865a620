/*
 * Moves a song's chords to another key or capo, finds the shapes that play them and spreads a
 * lyrics line over rows. Names pass from splitChordName through transposeChordName to
 * transposeSong, and songForCapo builds on that to turn a wish about sound into the names of the
 * shapes played. The instrument is asked for sounding names, so songChordDiagrams and
 * songChordFingerings add the capo back before they search, while suggestCapo starts from the
 * sounding song. Each of these builds its own Uke, so nothing carries over between calls. The
 * timing, grid and layout functions at the end only read what they are given.
 */
#include "ukecode/theory/SongChords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <map>

#include "ukecode/theory/ChordNameReader.h"
#include "ukecode/theory/CustomTuning.h"
#include "ukecode/theory/Tunings.h"
#include "ukecode/theory/Uke.h"
#include "ukecode/theory/UkeTables.h"
#include "ukecode/theory/Voicings.h"

namespace ukecode {

namespace {

constexpr int KEYS = uke_tables::KEY_COUNT;
using music_tables::MAX_FRETS;

// Key number 1 to 12 (1 = C) of a sharp name.
int keyNumber(std::string_view sharpName) {
    for (int i = 0; i < KEYS; ++i)
        if (uke_tables::KEY_NAMES[static_cast<std::size_t>(i)] == sharpName) return i + 1;
    // Zero lies outside the key range, and sharpNameOf would wrap it round to the last name, so
    // callers pass only names that readNoteName has returned.
    return 0;
}

std::string_view sharpNameOf(int key) {
    // The double modulo brings sums below 1 or above 12 back into the table: key 13 gives index 0,
    // and key -3 gives index 8.
    return uke_tables::KEY_NAMES[static_cast<std::size_t>(((key - 1) % KEYS + KEYS) % KEYS)];
}

// The length of the note at the start of a name ("C", "C#", "Db", "E♭"), 0 when none.
std::size_t noteLength(std::string_view name) {
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return 0;
    // Lengths are in bytes, so a sharp or flat sign outside ASCII adds more than one. A "b" after
    // the letter is read as a flat: "Bb" has length 2.
    for (std::string_view accidental : {"#", "b", "\u266F", "\u266D"})
        if (name.substr(1).starts_with(accidental)) return 1 + accidental.size();
    return 1;
}

// Goes through the key number, so the spelling of the input does not affect the result: Bb is 11,
// up 2 makes 13, which wraps to C. A note that cannot be read comes back unchanged.
std::string moveNote(std::string_view note, int semitones, Accidentals accidentals) {
    const std::optional<std::string_view> sharp = readNoteName(note);
    if (!sharp) return std::string(note);
    return std::string(spellNote(sharpNameOf(keyNumber(*sharp) + semitones), accidentals));
}

// A loose test on the start of the suffix, for chords: "m7" and "-7" are minor, "maj7" is not, and
// "dim" counts as major. readSongKey compares whole suffixes instead.
bool isMinorSuffix(std::string_view suffix) {
    return (suffix.starts_with("m") && !suffix.starts_with("maj")) || suffix.starts_with("-") ||
           suffix.starts_with("min");
}

// Every chord of the song: those of the lyrics and the chord names of the grids' bars.
void forEachChord(Song& song, const std::function<void(std::string&)>& change) {
    for (SongSection& section : song.sections)
        for (SongLine& line : section.lines) {
            for (SongSegment& segment : line.segments)
                if (!segment.chord.empty()) change(segment.chord);
            if (line.kind != SongLineKind::Grid) continue;
            // The line is rebuilt because a moved name may differ in length from the old one.
            // Splitting at single spaces and putting each one back keeps runs of spaces; bar lines
            // and beat marks pass through as they are.
            std::string moved;
            std::size_t at = 0;
            while (at < line.text.size()) {
                // With no space left, find gives npos and the minimum makes it the end of the
                // text; at then steps past the end and the loop stops.
                const std::size_t end = std::min(line.text.find(' ', at), line.text.size());
                std::string token = line.text.substr(at, end - at);
                if (looksLikeChord(token)) change(token);
                moved += token;
                if (end < line.text.size()) moved += ' ';
                at = end + 1;
            }
            line.text = std::move(moved);
        }
}

// On the scale of shapeDifficulty, where four fingers with a barre from fret 4 to 8 cost 4 + 8 + 3
// + 4 = 19. It has to stay high, or suggestCapo would favour a capo that leaves chords without a
// shape.
constexpr int NO_DIAGRAM_DIFFICULTY = 30;

Uke makeInstrument(std::string_view tuning, int capoFret) {
    // The last fret moves up with the capo, so twelve frets stay playable above it until MAX_FRETS
    // cuts them short.
    Uke uke({.firstFret = 0, .lastFret = std::min(MAX_FRETS, 12 + capoFret)});
    // A named tuning, or the player's own four open strings ("A3 D4 F#4 B4").
    const std::optional<OpenStrings> strings = findTuning(tuning) ? std::nullopt : parseOpenStrings(tuning);
    const bool tuned = strings ? tuneTo(uke, *strings) : uke.applyTuning(tuning);
    // A tuning that cannot be used falls back to standard, and a refused capo falls back to none,
    // so callers get an instrument without checking for failure.
    if (!tuned) (void)uke.applyTuning(STANDARD_TUNING.name);
    if (!uke.setCapo(std::clamp(capoFret, 0, MAX_CAPO))) (void)uke.setCapo(0);
    return uke;
}

// The name must be the sounding one. Only the root and type reach the search, so a slash bass has
// no effect on the shape.
std::optional<FretsByColumn> searchedShape(const Uke& uke, std::string_view name) {
    const std::optional<ReadChordName> chord = readChordName(name);
    if (!chord) return std::nullopt;
    return uke.shownFingering(chord->root, chord->type);
}

// The fingerings of a sounding chord name, within the filter when any of them passes it.
std::vector<FingeringRecord> filteredFingerings(Uke& uke, std::string_view name,
                                                const std::optional<VoicingFilter>& filter) {
    const std::optional<ReadChordName> chord = readChordName(name);
    if (!chord) return {};
    // Set on every call, even when empty: the filter stays in the instrument, and the fallback
    // below may have cleared it for the chord before.
    uke.setVoicingFilter(filter);
    std::vector<FingeringRecord> records = uke.fingeringsOf(chord->root, chord->type);
    // Without a filter an empty result is final, since a second search would be the same one.
    if (records.empty() && filter) {
        uke.setVoicingFilter(std::nullopt);
        records = uke.fingeringsOf(chord->root, chord->type);
    }
    return records;
}

}  // namespace

std::optional<WrittenChord> splitChordName(std::string_view name) {
    const std::size_t rootLength = noteLength(name);
    if (rootLength == 0) return std::nullopt;
    WrittenChord chord{.root = std::string(name.substr(0, rootLength))};
    std::string_view rest = name.substr(rootLength);
    // Only the last slash can start a bass, and only when a note follows. "C6/9" keeps "6/9" as
    // its suffix because 9 is no note; "C6/9/G" gives the suffix "6/9" and the bass "G".
    if (const std::size_t slash = rest.rfind('/'); slash != std::string_view::npos) {
        const std::string_view bass = rest.substr(slash + 1);
        if (readNoteName(bass)) {
            chord.bass = std::string(bass);
            rest = rest.substr(0, slash);
        }
    }
    chord.suffix = std::string(rest);
    return chord;
}

std::optional<SongKey> readSongKey(std::string_view name) {
    const std::optional<WrittenChord> chord = splitChordName(name);
    // A name with a slash bass is a chord and not a key, so it is refused.
    if (!chord || !chord->bass.empty()) return std::nullopt;
    const std::optional<std::string_view> root = readNoteName(chord->root);
    if (!root) return std::nullopt;
    const std::string_view suffix = chord->suffix;
    // The whole suffix must match, so "Am" is a key and "Am7" is not.
    const bool minor = suffix == "m" || suffix == "min" || suffix == "minor" || suffix == "-";
    if (!minor && !suffix.empty() && suffix != "maj" && suffix != "major" && suffix != "M")
        return std::nullopt;
    return SongKey{keyNumber(*root), minor};
}

std::optional<SongKey> songKey(const Song& song) {
    // A key that is empty or cannot be read falls through to the chords.
    if (std::optional<SongKey> key = readSongKey(song.key)) return key;
    for (const std::string& name : songChords(song)) {
        const std::optional<WrittenChord> chord = splitChordName(name);
        const std::optional<std::string_view> root = chord ? readNoteName(chord->root) : std::nullopt;
        // The first chord with a readable root decides; those before it are skipped. The looser
        // minor test applies here, so "Am7" gives A minor.
        if (root) return SongKey{keyNumber(*root), isMinorSuffix(chord->suffix)};
    }
    return std::nullopt;
}

std::string transposeChordName(std::string_view name, int semitones, Accidentals accidentals) {
    const std::optional<WrittenChord> chord = splitChordName(name);
    if (!chord || !readNoteName(chord->root)) return std::string(name);
    // Only the root and bass are respelled: "Bbm7/F" up 2 becomes "Cm7/G". A move of 0 can still
    // change the spelling, as a flat root comes back sharp when sharps are asked for.
    std::string moved = moveNote(chord->root, semitones, accidentals) + chord->suffix;
    if (!chord->bass.empty()) moved += "/" + moveNote(chord->bass, semitones, accidentals);
    return moved;
}

Song transposeSong(const Song& song, int semitones) {
    // Brings the move into 0 to 11: -3 becomes 9 and 12 becomes 0. At 0 the song comes back
    // untouched, with its spelling and definitions.
    const int shift = ((semitones % KEYS) + KEYS) % KEYS;
    if (shift == 0) return song;
    Song moved = song;
    const std::optional<SongKey> key = songKey(song);
    // The new key chooses the accidentals for the whole song. Key numbers start at 1, hence the
    // step down before the modulo and up after it: key 11 up 3 is (10 + 3) % 12 + 1 = 2.
    const Accidentals accidentals =
        key ? keyAccidentals((key->key - 1 + shift) % KEYS + 1, key->minor) : Accidentals::Sharps;
    forEachChord(moved, [&](std::string& chord) { chord = transposeChordName(chord, shift, accidentals); });
    if (!song.key.empty()) moved.key = transposeChordName(song.key, shift, accidentals);
    moved.definitions.clear();
    return moved;
}

Song songForCapo(const Song& song, int transpose, int capoFret) {
    // Sound is shape plus capo. G shapes written for capo 2 sound in A; with capoFret 5 and no
    // transposition the move is 0 + 2 - 5 = -3, giving E shapes, which sound in A again.
    Song shown = transposeSong(song, transpose + song.capo - capoFret);
    shown.capo = capoFret;
    return shown;
}

std::vector<SongChordDiagram> songChordDiagrams(const Song& song, std::string_view tuning, int capoFret,
                                                const std::optional<VoicingFilter>& filter) {
    Uke uke = makeInstrument(tuning, capoFret);
    const bool definitionsApply = tuning == STANDARD_TUNING.name && capoFret == 0;
    std::vector<SongChordDiagram> diagrams;
    for (const std::string& name : songChords(song)) {
        SongChordDiagram diagram{.name = name};
        const auto definition = std::find_if(song.definitions.begin(), song.definitions.end(),
                                             [&](const ChordDefinition& d) { return d.name == name; });
        // Definitions match on the exact spelling of the name and bypass the filter. The count
        // must be checked before std::copy, which does not look at the room in its target.
        if (definitionsApply && definition != song.definitions.end() &&
            definition->frets.size() == static_cast<std::size_t>(NUM_STRINGS)) {
            FretsByColumn frets{};
            std::copy(definition->frets.begin(), definition->frets.end(), frets.begin());
            diagram.frets = frets;
            diagram.fromDefinition = true;
        } else {
            // The instrument's names are of what sounds: the shape moved up by the capo.
            const std::vector<FingeringRecord> records =
                filteredFingerings(uke, transposeChordName(name, capoFret, Accidentals::Sharps), filter);
            // The index is only asked for when there are records; otherwise frets stays empty and
            // the diagram still goes into the list under its name.
            if (!records.empty()) diagram.frets = records[rootVoicingIndex(records)].frets;
        }
        diagrams.push_back(std::move(diagram));
    }
    return diagrams;
}

std::vector<FretsByColumn> songChordFingerings(std::string_view name, std::string_view tuning, int capoFret,
                                               const std::optional<VoicingFilter>& filter) {
    Uke uke = makeInstrument(tuning, capoFret);
    std::vector<FretsByColumn> shapes;
    for (const FingeringRecord& record :
         filteredFingerings(uke, transposeChordName(name, capoFret, Accidentals::Sharps), filter))
        shapes.push_back(record.frets);
    return shapes;
}

int shapeDifficulty(const FretsByColumn& frets) {
    int lowest = MAX_FRETS + 1;
    int highest = 0;
    for (int fret : frets) {
        // Open and muted strings need no finger, so they count neither for the stretch nor for the
        // position.
        if (fret <= 0) continue;
        lowest = std::min(lowest, fret);
        highest = std::max(highest, fret);
    }
    if (highest == 0) return 0;  // every string open (or muted)
    const FretsByColumn fingers = naturalFingerNumbers(frets);
    int used = 0;
    // Counts distinct fingers, so one finger lying over several strings counts once.
    for (int finger = 1; finger <= 4; ++finger)
        if (std::find(fingers.begin(), fingers.end(), finger) != fingers.end()) ++used;
    const int stretch = highest - lowest;
    const int barre = findBarre(frets) ? 3 : 0;
    const int upTheNeck = std::max(0, highest - 4);
    // Three fingers between frets 5 and 7 without a barre cost 3 + 2 * 2 + 0 + 3 = 10.
    return used + 2 * stretch + barre + upTheNeck;
}

CapoSuggestion suggestCapo(const Song& song, std::string_view tuning, int transpose) {
    // The sounding chords are the same at every capo; the shapes that play them differ.
    const Song sounding = songForCapo(song, transpose, 0);
    std::optional<CapoSuggestion> best;
    for (int capo = 0; capo <= MAX_CAPO; ++capo) {
        const Uke uke = makeInstrument(tuning, capo);
        // Remembers costs for this capo only, as the same chord takes another shape at the next
        // one. It spares a search each time a chord returns.
        std::map<std::string, int> costOfChord;
        int total = 0;
        // Every place a chord is played counts, so a chord played often weighs more.
        for (const SongSection& section : sounding.sections)
            for (const SongLine& line : section.lines)
                for (const SongSegment& segment : line.segments) {
                    if (segment.chord.empty()) continue;
                    auto known = costOfChord.find(segment.chord);
                    if (known == costOfChord.end()) {
                        const std::optional<FretsByColumn> frets = searchedShape(uke, segment.chord);
                        const int cost = frets ? shapeDifficulty(*frets) : NO_DIAGRAM_DIFFICULTY;
                        known = costOfChord.emplace(segment.chord, cost).first;
                    }
                    total += known->second;
                }
        // The strict comparison keeps the lower capo on a tie. A song with no chords in its lyrics
        // totals 0 everywhere and so gets no capo; chords in the text of grid lines are not
        // weighed.
        if (!best || total < best->difficulty) {
            // The key is that of the shapes, not of the sound: a song sounding in A is named G at
            // capo 2.
            const std::optional<SongKey> key = songKey(songForCapo(song, transpose, capo));
            std::string shapeKey;
            if (key) {
                shapeKey =
                    std::string(spellNote(sharpNameOf(key->key), keyAccidentals(key->key, key->minor)));
                if (key->minor) shapeKey += "m";
            }
            best = CapoSuggestion{capo, shapeKey, total};
        }
    }
    // The round for capo 0 has always filled this in.
    return *best;
}

std::string capoSuggestionText(const CapoSuggestion& suggestion) {
    std::string text = "Easiest: ";
    text += suggestion.capo == 0 ? "no capo" : "capo " + std::to_string(suggestion.capo);
    if (!suggestion.shapeKey.empty()) text += ", play " + suggestion.shapeKey + " shapes";
    return text;
}

SongPace songPace(const Song& song, double fallbackBpm) {
    SongPace pace{.beatsPerMinute = song.tempo.value_or(fallbackBpm)};
    int upper = 4, lower = 4;
    if (const std::size_t slash = song.time.find('/'); slash != std::string::npos) {
        const std::string_view time = song.time;
        int n = 0, d = 0;
        // from_chars skips no leading spaces, so "6 / 8" fails on its second number and 4/4 stays.
        // Both numbers must be from 1 to 32, or neither is used.
        const auto [endN, errorN] = std::from_chars(time.data(), time.data() + slash, n);
        const auto [endD, errorD] = std::from_chars(time.data() + slash + 1, time.data() + time.size(), d);
        if (errorN == std::errc() && errorD == std::errc() && n > 0 && n <= 32 && d > 0 && d <= 32) {
            upper = n;
            lower = d;
        }
    }
    // 6/8 at tempo 60 gives 2 beats a bar, a metronome at 180 and 2 seconds a bar. 3/8 is not
    // compound and keeps its 3 beats.
    const bool compound = lower == 8 && (upper == 6 || upper == 9 || upper == 12);
    pace.beatsPerBar = compound ? upper / 3.0 : upper;
    pace.metronomeBpm = compound ? pace.beatsPerMinute * 3 : pace.beatsPerMinute;
    // A tempo of zero or less gives 0 seconds instead of a division by zero.
    pace.secondsPerBar = pace.beatsPerMinute > 0 ? pace.beatsPerBar * 60 / pace.beatsPerMinute : 0;
    return pace;
}

double songSeconds(const Song& song, double fallbackBpm) {
    int bars = 0;
    for (const SongSection& section : song.sections)
        for (const SongLine& line : section.lines) {
            if (line.kind == SongLineKind::Comment) continue;  // said, not played
            int chords = 0;
            for (const SongSegment& segment : line.segments) chords += segment.chord.empty() ? 0 : 1;
            // A line with three chords and a tab line make 4 bars, which is 8 seconds in 4/4 at
            // 120.
            bars += std::max(chords, 1);
        }
    return bars * songPace(song, fallbackBpm).secondsPerBar;
}

std::vector<std::vector<std::string>> gridBars(std::string_view line) {
    std::vector<std::vector<std::string>> bars(1);
    bool barLineSeen = false;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        const std::string_view token = line.substr(at, end - at);
        at = end;
        // A bar line is made of nothing but "|" and ":" and has at least one "|". A lone ":" or a
        // "|" joined to a chord name is therefore content.
        const bool barLine = token.find('|') != std::string_view::npos &&
                             token.find_first_not_of("|:") == std::string_view::npos;
        if (!barLine) {
            bars.back().emplace_back(token);
            continue;
        }
        // The space before the first bar line is not a bar.
        if (barLineSeen || !bars.back().empty()) bars.emplace_back();
        barLineSeen = true;
    }
    if (barLineSeen && bars.back().empty()) bars.pop_back();
    return bars;
}

double codePointWidth(std::string_view text) {
    double width = 0;
    // UTF-8 continuation bytes have 10 as their top bits; skipping them counts each code point
    // once.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) width += 1;
    return width;
}

std::vector<SongLineRow> layOutLyrics(const std::vector<SongSegment>& segments, double maxWidth,
                                      double chordGap,
                                      const std::function<double(std::string_view)>& measure) {
    // There is one row from the start, so even a line without segments returns a row.
    std::vector<SongLineRow> rows(1);
    double pen = 0;
    double chordEnd = 0;  // where the row's last chord ends
    bool rowHasChord = false;
    bool afterSpace = true;  // a break may come before the next unit
    for (const SongSegment& segment : segments) {
        // An annotation takes the place above the words, so a chord in the same segment is not
        // drawn.
        const std::string& above = segment.annotation.empty() ? segment.chord : segment.annotation;
        // The segment's words, each with the spaces after it; the first carries the chord.
        std::vector<std::string_view> units;
        std::string_view text = segment.text;
        while (!text.empty()) {
            std::size_t end = text.find(' ');
            while (end != std::string_view::npos && end < text.size() && text[end] == ' ') ++end;
            if (end == std::string_view::npos) end = text.size();
            units.push_back(text.substr(0, end));
            text.remove_prefix(end);
        }
        // A segment without words still needs one unit to carry its chord.
        if (units.empty()) units.push_back("");
        for (std::size_t u = 0; u < units.size(); ++u) {
            const std::string_view unit = units[u];
            const bool carries = u == 0 && !above.empty();
            std::string_view word = unit;
            while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
            const double chordWidth = carries ? measure(above) : 0;
            double x = pen;
            // Only a chord is pushed away from the chord before it; words without one go on at the
            // pen, under an overhanging chord.
            if (carries && rowHasChord) x = std::max(x, chordEnd + chordGap);
            SongLineRow* row = &rows.back();
            const bool rowUsed = !row->text.empty() || !row->chords.empty();
            // No break comes inside a word that a chord splits, as afterSpace is false there. An
            // unused row is never left, so a word wider than maxWidth stays in it. Trailing spaces
            // are not measured and may hang over the edge.
            if (rowUsed && afterSpace && x + std::max(measure(word), chordWidth) > maxWidth) {
                rows.emplace_back();
                // Taken again because emplace_back may move the rows in memory. The pen and chord
                // state start over too, or the old row's chords would push the new one to the
                // right.
                row = &rows.back();
                pen = 0;
                x = 0;
                chordEnd = 0;
                rowHasChord = false;
            }
            // Pushed right of the pen: the gap is spaces in the words below the chord.
            if (x > pen) {
                const double space = std::max(measure(" "), 1e-9);
                // Rounds up to whole spaces but lets tiny excesses pass: 4.2 spaces become 5, and
                // 4.0 stays 4. x is then set to where the padded text really ends, so the chord
                // stands over its word.
                const auto count = static_cast<std::size_t>((x - pen) / space + 0.999);
                row->text.append(count, ' ');
                x = pen + static_cast<double>(count) * space;
            }
            if (carries) {
                row->chords.push_back({x, above, !segment.annotation.empty()});
                chordEnd = x + chordWidth;
                rowHasChord = true;
            }
            row->text += unit;
            pen = x + measure(unit);
            // The last chord may reach past the words, so both ends count.
            row->width = std::max({row->width, x + measure(word), chordEnd});
            afterSpace = unit.empty() || unit.back() == ' ';
        }
    }
    return rows;
}

}  // namespace ukecode
