/*
 * Turns the bytes of a song sheet into ChordPro text and ChordPro text into songs. prepareSongText
 * checks the bytes, brings them to UTF-8, rewrites a chords-over-words sheet as ChordPro, then
 * parses the result to confirm it holds lines and to collect warnings. ChordProReader parses line
 * by line, its flags saying whether a line belongs to a section, a loose paragraph or a skipped
 * part. The line and word helpers return views into their input, which must outlive them. Chord
 * placement counts columns in code points, not bytes, so accented words keep their chords in
 * place.
 */
#include "ukecode/theory/Song.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>

#include "ukecode/theory/ChordNameReader.h"

namespace ukecode {

namespace {

// Returns a view into text, empty when there is nothing but blanks. The set of blanks is fixed, so
// the locale plays no part.
std::string_view trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The cast to unsigned char is needed: where char is signed, bytes above 127 are negative, and
// std::tolower is undefined for those.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A final newline adds no empty line ("a\n" gives one line), while empty lines in between are
// kept, so index plus one is the line number used in warnings. Both "\n" and "\r\n" endings work.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The words are views into text, not copies; placedChords relies on this to work out where each
// word starts.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
        if (at > start) out.push_back(text.substr(start, at - start));
    }
    return out;
}

struct Directive {
    std::string name;      // lower case, without the selector
    std::string selector;  // after the first '-', "" when none
    std::string value;
};

// "{name: value}", "{name value}" or "{name}"; none for a line that is no directive.
std::optional<Directive> readDirective(std::string_view line) {
    line = trim(line);
    // The length is tested first because front() and back() need a character and size() - 2 must
    // not wrap below zero.
    if (line.size() < 2 || line.front() != '{' || line.back() != '}') return std::nullopt;
    std::string_view inner = trim(line.substr(1, line.size() - 2));
    std::size_t end = 0;
    while (end < inner.size() && inner[end] != ':' && inner[end] != ' ' && inner[end] != '\t') ++end;
    Directive directive;
    std::string name = lower(inner.substr(0, end));
    // The name is already lower case here, so the selector is too. "{Start_of_Verse-Ukulele: Verse
    // 1}" gives the name "start_of_verse", the selector "ukulele" and the value "Verse 1", whose
    // case is kept.
    if (const std::size_t dash = name.find('-'); dash != std::string::npos) {
        directive.selector = name.substr(dash + 1);
        name.resize(dash);
    }
    directive.name = name;
    std::string_view value = inner.substr(end);
    if (!value.empty() && value.front() == ':') value.remove_prefix(1);
    directive.value = std::string(trim(value));
    // "{}" and "{: text}" have no name and count as ordinary lines.
    if (directive.name.empty()) return std::nullopt;
    return directive;
}

// Selectors name the instrument a directive is for; this is a ukulele. "!x" is every other one.
bool selectorApplies(std::string_view selector) {
    if (selector.empty()) return true;
    const bool negated = selector.front() == '!';
    if (negated) selector.remove_prefix(1);
    const bool ours = selector == "ukulele" || selector == "uke";
    // "uke" applies and "guitar" does not; "!guitar" applies and "!uke" does not.
    return negated ? !ours : ours;
}

// A section label: the value itself, or a ChordPro 6 attribute label="...".
std::string sectionLabel(std::string_view value) {
    // Quotes are removed only as a matching pair, so label="Verse 1" gives Verse 1, while a value
    // with one stray quote keeps it.
    value = trim(value);
    if (value.starts_with("label=")) {
        value.remove_prefix(6);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// The whole text must be one number: "3a", " 3", "+3", an empty text and a value too large for int
// all give none.
std::optional<int> readInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A decimal tempo read in the classic locale ("96", "88.5").
std::optional<double> readTempo(std::string_view text) {
    std::istringstream stream{std::string(trim(text))};
    stream.imbue(std::locale::classic());
    double value = 0;
    if (!(stream >> value) || value <= 0 || value > 1000) return std::nullopt;
    // Only blanks may follow the number, so "96 bpm" and "88,5" give none. The test is eof() and
    // not the stream state, because skipping blanks at the end of the input may set the fail bit.
    stream >> std::ws;
    return stream.eof() ? std::optional(value) : std::nullopt;
}

// "Am base-fret 1 frets 2 0 0 0 fingers 2 0 0 0" (the keywords in any order, x or N for a muted
// string). None when there is no name or no frets.
std::optional<ChordDefinition> readDefinition(std::string_view value) {
    const std::vector<std::string_view> parts = words(value);
    if (parts.empty()) return std::nullopt;
    ChordDefinition definition{.name = std::string(parts[0])};
    // The list that the next numbers go to; null while no list is open.
    std::vector<int>* into = nullptr;
    // Frets as written, counted from the base fret. They are converted after the loop because
    // base-fret may come after frets.
    std::vector<int> relative;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string word = lower(parts[i]);
        if (word == "base-fret") {
            into = nullptr;
            if (i + 1 < parts.size()) {
                // Takes the next word as the value and steps past it, so that it is not read again
                // as a fret or finger.
                const std::optional<int> base = readInt(parts[++i]);
                if (!base || *base < 1 || *base > 24) return std::nullopt;
                definition.baseFret = *base;
            }
        } else if (word == "frets") {
            into = &relative;
        } else if (word == "fingers") {
            into = &definition.fingers;
        } else if (into) {
            if (word == "x" || word == "n" || word == "-1") {
                // -1 marks a muted string, and is stored for a finger written this way too.
                into->push_back(-1);
            } else if (const std::optional<int> number = readInt(word);
                       number && *number >= 0 && *number <= 24) {
                into->push_back(*number);
            } else if (into == &definition.fingers) {
                into->push_back(0);  // a finger written as a letter (T for the thumb)
            } else {
                return std::nullopt;
            }
        } else {
            into = nullptr;  // keywords we do not draw (keys, copy, display)
        }
    }
    if (relative.empty()) return std::nullopt;
    // Only fretted strings move: with base-fret 3, fret 1 becomes 1 + 3 - 1 = 3, while 0 (open)
    // and -1 (muted) stay as they are.
    for (int fret : relative) definition.frets.push_back(fret > 0 ? fret + definition.baseFret - 1 : fret);
    return definition;
}

// Splits a ChordPro lyrics line into segments: [C] chords, [*text] annotations.
std::vector<SongSegment> readLyrics(std::string_view line) {
    // Each bracket starts a new segment that holds the text up to the next one: "Oh [Am]my
    // [F]dear" gives "Oh ", then Am with "my ", then F with "dear".
    std::vector<SongSegment> segments;
    SongSegment current;
    bool started = false;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t open = line.find('[', at);
        const std::size_t close = open == std::string_view::npos ? open : line.find(']', open);
        // Covers both no further bracket and one that is never closed; the rest of the line, "["
        // included, stays as text.
        if (close == std::string_view::npos) {
            current.text += line.substr(at);
            break;
        }
        current.text += line.substr(at, open - at);
        // The segment before the first bracket is kept only when it has text. After that, empty
        // text is kept too, so in "[C][G]" the C is not lost.
        if (started || !current.text.empty()) segments.push_back(std::move(current));
        current = {};
        started = true;
        const std::string_view inside = line.substr(open + 1, close - open - 1);
        if (inside.starts_with('*'))
            current.annotation = std::string(inside.substr(1));
        else
            current.chord = std::string(trim(inside));
        at = close + 1;
    }
    if (started || !current.text.empty()) segments.push_back(std::move(current));
    return segments;
}

// One kind of section with the long and short names that open and close it. The long end name also
// serves as the marker for skipped sections.
struct SectionDirective {
    std::string_view start, shortStart, end, shortEnd;
    SectionKind kind;
};

constexpr std::array<SectionDirective, 5> SECTION_DIRECTIVES = {{
    {"start_of_chorus", "soc", "end_of_chorus", "eoc", SectionKind::Chorus},
    {"start_of_verse", "sov", "end_of_verse", "eov", SectionKind::Verse},
    {"start_of_bridge", "sob", "end_of_bridge", "eob", SectionKind::Bridge},
    {"start_of_tab", "sot", "end_of_tab", "eot", SectionKind::Tab},
    {"start_of_grid", "sog", "end_of_grid", "eog", SectionKind::Grid},
}};

// Returns a pointer into the constant table, which stays valid for the whole run, or null when the
// name opens no section. The name must be in lower case, as readDirective leaves it.
const SectionDirective* sectionStart(std::string_view name) {
    for (const SectionDirective& section : SECTION_DIRECTIVES)
        if (name == section.start || name == section.shortStart) return &section;
    return nullptr;
}

const SectionDirective* sectionEnd(std::string_view name) {
    for (const SectionDirective& section : SECTION_DIRECTIVES)
        if (name == section.end || name == section.shortEnd) return &section;
    return nullptr;
}

// A reader for one text. While inSection or paragraph is set, the last section of the current song
// is the open one and takes new lines; the two are not set together. When both are clear, the next
// lyrics or comment line starts a new section.
class ChordProReader {
public:
    ParsedSongs read(std::string_view text) {
        const std::vector<std::string_view> lines = splitLines(text);
        // song() returns the last song, so one must exist before the first line is read. Even an
        // empty text therefore gives one song.
        result.songs.emplace_back();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lineNumber = i + 1;
            readLine(lines[i]);
        }
        closeOpenSection();
        // The result is a member, so it needs an explicit move to avoid a copy. It leaves the
        // reader spent, and parseChordPro makes a new one for each text.
        return std::move(result);
    }

private:
    ParsedSongs result;
    std::size_t lineNumber = 0;
    bool inSection = false;  // inside a start_of ... end_of pair
    bool paragraph = false;  // the last section is an open run of lines outside any pair
    std::string skipUntil;   // the end directive of a section for another instrument
    // The chorus that {chorus} repeats. It is a copy because the sections vector may move its
    // elements as it grows.
    std::optional<SongSection> lastChorusCopy;

    Song& song() { return result.songs.back(); }

    void warn(const std::string& message) {
        result.warnings.push_back("line " + std::to_string(lineNumber) + ": " + message);
    }

    // Returns the section that takes the next line, adding one of no kind when none is open. The
    // reference holds only until another section is added, so callers use it at once.
    SongSection& openParagraph() {
        if (!inSection && !paragraph) {
            song().sections.push_back({});
            paragraph = true;
        }
        return song().sections.back();
    }

    // Called where something new begins and at the end of the text. It goes through endSection, so
    // a chorus that was never closed can still be repeated.
    void closeOpenSection() {
        if (inSection) {
            const SongSection& section = song().sections.back();
            warn("the " + std::string(sectionKindName(section.kind)) +
                 " section is not closed; closed at the end");
            endSection();
        }
    }

    // Needs an open section. The kind comes from the section itself, not from the closing
    // directive, so a chorus is remembered even when another end directive closes it.
    void endSection() {
        if (song().sections.back().kind == SectionKind::Chorus) lastChorusCopy = song().sections.back();
        inSection = false;
        paragraph = false;
    }

    // The order of the checks matters: a skipped section swallows lines first, then tab and grid
    // take theirs word for word, and only then do directives, "#" comments and blank lines have a
    // meaning.
    void readLine(std::string_view line) {
        const std::optional<Directive> directive = readDirective(line);
        if (!skipUntil.empty()) {
            // skipUntil holds the long end name. Looking the directive up in the table lets the
            // short form end the skip too, so "{eoc}" matches "end_of_chorus".
            if (directive && (directive->name == skipUntil ||
                              (sectionEnd(directive->name) && sectionEnd(directive->name)->end == skipUntil)))
                skipUntil.clear();
            return;
        }
        const SectionKind current = inSection ? song().sections.back().kind : SectionKind::None;
        if (current == SectionKind::Tab || current == SectionKind::Grid) {
            const SectionDirective* end = directive ? sectionEnd(directive->name) : nullptr;
            // Only the matching end directive closes a tab or grid; other directives inside it are
            // kept as text. Blank lines are kept in a tab but dropped in a grid.
            if (end && end->kind == current) {
                endSection();
            } else if (!trim(line).empty() || current == SectionKind::Tab) {
                const SongLineKind kind =
                    current == SectionKind::Tab ? SongLineKind::Tab : SongLineKind::Grid;
                song().sections.back().lines.push_back({.kind = kind, .text = std::string(line)});
            }
            return;
        }
        if (directive) return readDirectiveLine(*directive, line);
        // Comes after the tab and grid branch, so a tab line that starts with "#" is kept.
        if (line.starts_with('#')) return;
        if (trim(line).empty()) {
            paragraph = false;  // a blank line ends a run of lines outside any section
            return;
        }
        openParagraph().lines.push_back({.kind = SongLineKind::Lyrics, .segments = readLyrics(line)});
    }

    void readDirectiveLine(const Directive& directive, std::string_view line) {
        const std::string& name = directive.name;
        // A directive for another instrument is dropped. If it opens a section, the lines up to
        // the section's end must go as well, or they would land in the song as lyrics.
        if (!selectorApplies(directive.selector)) {
            if (const SectionDirective* start = sectionStart(name)) skipUntil = std::string(start->end);
            return;
        }
        if (name == "new_song" || name == "ns") {
            closeOpenSection();
            result.songs.emplace_back();
            // The new song has no sections yet, so a paragraph left open would make openParagraph
            // call back() on an empty vector. The old song's chorus is forgotten for the same
            // change of song.
            paragraph = false;
            lastChorusCopy.reset();
            return;
        }
        if (const SectionDirective* start = sectionStart(name)) {
            // Sections do not nest: an open one is closed with a warning before the next is added.
            closeOpenSection();
            song().sections.push_back({.kind = start->kind, .label = sectionLabel(directive.value)});
            inSection = true;
            paragraph = false;
            return;
        }
        if (const SectionDirective* end = sectionEnd(name)) {
            if (!inSection) {
                warn("{" + name + "} with no section open; ignored");
            } else {
                // A wrong end directive still closes the open section, so "{eov}" in a chorus
                // gives a warning and ends the chorus.
                if (song().sections.back().kind != end->kind)
                    warn("{" + name + "} closes a " +
                         std::string(sectionKindName(song().sections.back().kind)) + " section");
                endSection();
            }
            return;
        }
        if (name == "chorus") {
            // Closing comes first because endSection stores the chorus; one still open at this
            // point is then the one repeated.
            closeOpenSection();
            SongSection repeat{
                .kind = SectionKind::Chorus, .label = sectionLabel(directive.value), .repeat = true};
            // The lines are copied in, so a repeat can be shown by itself. Its own label wins over
            // the chorus's, and with no chorus before it the repeat has no lines.
            if (lastChorusCopy) {
                repeat.lines = lastChorusCopy->lines;
                if (repeat.label.empty()) repeat.label = lastChorusCopy->label;
            }
            song().sections.push_back(std::move(repeat));
            // Lines that follow must start a section of their own and not be added to the repeat.
            paragraph = false;
            return;
        }
        if (name == "comment" || name == "c" || name == "comment_italic" || name == "ci") {
            const bool italic = name == "comment_italic" || name == "ci";
            openParagraph().lines.push_back(
                {.kind = SongLineKind::Comment, .text = directive.value, .italic = italic});
            return;
        }
        if (name == "title" || name == "t") return void(song().title = directive.value);
        if (name == "subtitle" || name == "st") return void(song().subtitle = directive.value);
        if (name == "artist") return void(song().artist = directive.value);
        if (name == "composer") return void(song().composer = directive.value);
        if (name == "key") return void(song().key = directive.value);
        if (name == "time") return void(song().time = directive.value);
        if (name == "capo") {
            const std::optional<int> capo = readInt(directive.value);
            if (capo && *capo >= 0 && *capo <= 12)
                song().capo = *capo;
            else
                warn("capo '" + directive.value + "' is not a fret from 0 to 12; ignored");
            return;
        }
        if (name == "tempo") {
            song().tempo = readTempo(directive.value);
            if (!song().tempo)
                warn("tempo '" + directive.value + "' is not a number of beats a minute; ignored");
            return;
        }
        if (name == "define" || name == "chord") {
            std::optional<ChordDefinition> definition = readDefinition(directive.value);
            if (!definition) {
                warn("{" + name + ": " + directive.value + "} has no frets we can read; ignored");
                return;
            }
            auto& list = song().definitions;
            // A name is held once: a later definition replaces the earlier one and goes to the end
            // of the list.
            std::erase_if(list, [&](const ChordDefinition& d) { return d.name == definition->name; });
            list.push_back(std::move(*definition));
            return;
        }
        song().unknownDirectives.emplace_back(trim(line));
    }
};

// The column a byte offset of the line reaches, counting code points and tab stops of 8.
std::vector<std::size_t> columnsOf(std::string_view line) {
    // One more entry than there are bytes, so the last holds the width of the line. For "a", a tab
    // and "b" the columns are 0, 1, 8 and the width 9.
    std::vector<std::size_t> columns(line.size() + 1, 0);
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        columns[i] = column;
        const auto byte = static_cast<unsigned char>(line[i]);
        if (line[i] == '\t')
            column = (column / 8 + 1) * 8;
        else if ((byte & 0xC0) != 0x80)
            ++column;
    }
    columns[line.size()] = column;
    return columns;
}

// The line with tabs expanded to stops of 8.
std::string expandTabs(std::string_view line) {
    // Fills up to the next stop, so a tab at column 3 becomes five spaces and one at column 8
    // becomes eight. The column counting must match columnsOf, or chords and words would drift
    // apart.
    std::string out;
    std::size_t column = 0;
    for (char c : line) {
        if (c == '\t') {
            const std::size_t next = (column / 8 + 1) * 8;
            out.append(next - column, ' ');
            column = next;
        } else {
            out += c;
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
        }
    }
    return out;
}

// The byte offset at which a column starts in a line without tabs, or the line's size.
std::size_t offsetOfColumn(std::string_view line, std::size_t column) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Continuation bytes are passed over, so the result is never in the middle of a character
        // and text can be inserted there.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
        if (seen == column) return i;
        ++seen;
    }
    return line.size();
}

// A chord name and the column it starts at. The name is a view into the chord line.
struct PlacedChord {
    std::size_t column;
    std::string_view name;
};

// A word's offset is the distance between its data pointer and the line's, which works only
// because words returns views into this same line.
std::vector<PlacedChord> placedChords(std::string_view line) {
    const std::vector<std::size_t> columns = columnsOf(line);
    std::vector<PlacedChord> chords;
    for (std::string_view word : words(line))
        chords.push_back({columns[static_cast<std::size_t>(word.data() - line.data())], word});
    return chords;
}

// Puts each chord in brackets before the letter it stands over: C at column 0 and G at column 5
// over "Hello world" give "[C]Hello[G] world".
std::string mergeChords(std::string_view chordLine, std::string_view wordLine) {
    // Tabs go first because offsetOfColumn counts a tab as one column.
    std::string text = expandTabs(wordLine);
    std::vector<PlacedChord> chords = placedChords(chordLine);
    std::size_t length = columnsOf(text).back();
    // Inserting from the last chord back keeps the earlier offsets valid.
    for (auto chord = chords.rbegin(); chord != chords.rend(); ++chord) {
        // A chord past the end of the words needs spaces up to its column, or it would move left
        // to the last word.
        if (chord->column > length) {
            text.append(chord->column - length, ' ');
            length = chord->column;
        }
        text.insert(offsetOfColumn(text, chord->column), "[" + std::string(chord->name) + "]");
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Keeps the gaps of the chord line, measured from the end of one name to the start of the next: "C
// G" gives "[C]   [G]". Blanks before the first chord are dropped.
std::string chordOnlyLine(std::string_view chordLine) {
    std::string text;
    std::size_t column = 0;
    for (const PlacedChord& chord : placedChords(chordLine)) {
        if (!text.empty()) text.append(chord.column > column ? chord.column - column : 1, ' ');
        text += "[" + std::string(chord.name) + "]";
        column = chord.column + chord.name.size();
    }
    return text;
}

// Checks the whole text: lead bytes, continuation bytes and the value each sequence spells. A
// plain ASCII text passes.
bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        unsigned minimum = 0;
        unsigned value = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            extra = 1, minimum = 0x80, value = byte & 0x1Fu;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2, minimum = 0x800, value = byte & 0x0Fu;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3, minimum = 0x10000, value = byte & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails here, before its missing bytes would be
        // read.
        if (i + extra >= bytes.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3Fu);
        }
        // Rejects values written longer than needed, values above U+10FFFF and surrogates. The
        // bytes C0 AF, for example, spell 0x2F, which is below the 0x80 minimum for two bytes.
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Latin-1 byte values equal their code points, so each byte becomes one or two bytes and no input
// can fail: E9 gives C3 A9.
std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// Titles, labels and empty sections do not count; a comment line does.
bool hasSongLines(const ParsedSongs& parsed) {
    for (const Song& song : parsed.songs)
        for (const SongSection& section : song.sections)
            if (!section.lines.empty()) return true;
    return false;
}

}  // namespace

// With no default case, compilers can warn when a kind is added without a name here.
std::string_view sectionKindName(SectionKind kind) {
    switch (kind) {
        case SectionKind::Verse:
            return "verse";
        case SectionKind::Chorus:
            return "chorus";
        case SectionKind::Bridge:
            return "bridge";
        case SectionKind::Tab:
            return "tab";
        case SectionKind::Grid:
            return "grid";
        case SectionKind::None:
            break;
    }
    return "none";
}

ParsedSongs parseChordPro(std::string_view text) {
    return ChordProReader().read(text);
}

// Each chord once, in order of first use. Names are compared as written, so two spellings of one
// chord are both listed.
std::vector<std::string> songChords(const Song& song) {
    std::vector<std::string> chords;
    for (const SongSection& section : song.sections)
        for (const SongLine& line : section.lines)
            for (const SongSegment& segment : line.segments)
                if (!segment.chord.empty() &&
                    std::find(chords.begin(), chords.end(), segment.chord) == chords.end())
                    chords.push_back(segment.chord);
    return chords;
}

// Accepts what readChordName reads and, beyond that, tokens that are only built like a chord: a
// root from A to G, an optional accidental, then characters used in chord names with at least one
// digit.
bool looksLikeChord(std::string_view token) {
    if (readChordName(token)) return true;
    if (token.empty() || token[0] < 'A' || token[0] > 'G') return false;
    std::string_view rest = token.substr(1);
    if (rest.starts_with('#') || rest.starts_with('b')) rest.remove_prefix(1);
    // The bass is cut off only when it reads as a note. Any other slash stays and fails the
    // character test below.
    if (const std::size_t slash = rest.rfind('/');
        slash != std::string_view::npos && readNoteName(rest.substr(slash + 1)))
        rest = rest.substr(0, slash);
    bool digit = false;
    for (char c : rest) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (std::string_view("#b+-()majdinsugM").find(c) == std::string_view::npos)
            return false;
    }
    // The digit keeps plain words out of this second rule: "Bad" uses only allowed letters but has
    // no digit.
    return digit;
}

bool isChordLine(std::string_view line) {
    const std::vector<std::string_view> tokens = words(line);
    // One word that is no chord makes it a line of words. The test for tokens is needed because
    // all_of is true for an empty list.
    return !tokens.empty() && std::all_of(tokens.begin(), tokens.end(), looksLikeChord);
}

// One directive or one bracketed chord anywhere is enough. Brackets with other text do not count.
bool looksLikeChordPro(std::string_view text) {
    for (std::string_view line : splitLines(text)) {
        if (readDirective(line)) return true;
        for (const SongSegment& segment : readLyrics(line))
            if (!segment.chord.empty() && looksLikeChord(segment.chord)) return true;
    }
    return false;
}

std::string convertChordsOverWords(std::string_view text, std::string_view fallbackTitle) {
    const std::vector<std::string_view> lines = splitLines(text);
    std::string out;
    std::size_t i = 0;
    while (i < lines.size() && trim(lines[i]).empty()) ++i;
    // The first line with text is the title when a blank line follows and it holds no chords. The
    // index test comes first, so a text of blank lines reads nothing past the end.
    const bool titled = i + 1 < lines.size() && !isChordLine(lines[i]) && trim(lines[i + 1]).empty();
    out += "{title: " + std::string(titled ? trim(lines[i]) : trim(fallbackTitle)) + "}\n";
    // Steps past the title and the blank line under it.
    if (titled) i += 2;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (!isChordLine(line)) {
            out += std::string(line) + "\n";
            continue;
        }
        // Of two chord lines in a row the first stands alone, and the second may still join the
        // words below it.
        const bool wordsBelow =
            i + 1 < lines.size() && !trim(lines[i + 1]).empty() && !isChordLine(lines[i + 1]);
        if (wordsBelow) {
            out += mergeChords(line, lines[i + 1]) + "\n";
            // The words are already in the merged line, so they must not be written again.
            ++i;
        } else {
            out += chordOnlyLine(line) + "\n";
        }
    }
    return out;
}

// On failure error is set and text stays empty. On success text holds ChordPro in UTF-8, and note
// holds remarks, if there are any, one to a line.
SongText prepareSongText(std::string_view bytes, std::string_view fileName) {
    const std::string name(fileName);
    SongText result;
    // Tested before anything else, so an oversized file is neither scanned nor copied.
    if (bytes.size() > MAX_SONG_FILE_BYTES) {
        result.error = name + ": the file is over 1 MiB (" + std::to_string(bytes.size()) +
                       " bytes); a song sheet is far smaller";
        return result;
    }
    // A byte order mark left in place would sit before the first "{" and keep that line from being
    // read as a directive.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') {
            result.error = name + ": the file is not text (it holds binary bytes)";
            return result;
        }
    }
    std::string text;
    if (isUtf8(bytes)) {
        text = std::string(bytes);
    } else {
        text = latin1ToUtf8(bytes);
        result.note = name + ": the file is not UTF-8; read as Latin-1 and converted";
    }
    if (!looksLikeChordPro(text)) {
        std::string stem =
            name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
        // The file name without folder and extension is the fallback title: "songs/Aloha.txt"
        // gives "Aloha". A dot in first place is not taken as the start of an extension.
        if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
        bool hasChordLine = false;
        for (std::string_view line : splitLines(text)) hasChordLine = hasChordLine || isChordLine(line);
        if (!hasChordLine) {
            result.error = name +
                           ": no lines look like a song (no ChordPro directives or [chords], "
                           "and no line of chord names above words)";
            return result;
        }
        text = convertChordsOverWords(text, stem);
    }
    // Only checks the text and gathers warnings; the caller gets the text, not these songs. For a
    // converted sheet the warnings count lines of the new text.
    const ParsedSongs parsed = parseChordPro(text);
    if (!hasSongLines(parsed)) {
        result.error = name + ": no lines look like a song (nothing to sing or play)";
        return result;
    }
    for (const std::string& warning : parsed.warnings)
        result.note += (result.note.empty() ? "" : "\n") + name + ": " + warning;
    result.text = std::move(text);
    return result;
}

}  // namespace ukecode
