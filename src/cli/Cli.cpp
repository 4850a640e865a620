/*
 * Turns a command line into one answer, as text or JSON. runCli() finds the command, has its
 * options parsed and calls the matching function, which returns the complete output as a string;
 * it is written to out after the command has succeeded. The theory commands set up a Uke with
 * makeUke(), ask it for chords, scales or names, and format what it then holds, while the pitch
 * command streams a recording through a detector. Bad input travels as a UsageError from wherever
 * it is noticed to the single handler in runCli(), which prints the message with the usage text
 * and returns EXIT_BAD_INPUT.
 */
#include "cli/Cli.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>

#include "audiofile/WavReader.h"
#include "cli/ChordDiagram.h"
#include "cli/CliArguments.h"
#include "cli/ListenCommand.h"
#include "cli/LogCommand.h"
#include "cli/MetronomeCommand.h"
#include "cli/SongCommand.h"
#include "ukecode/theory/ChordNameReader.h"
#include "ukecode/theory/CustomTuning.h"
#include "ukecode/theory/PitchDetector.h"
#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/ShapeNaming.h"
#include "ukecode/theory/StringNumbers.h"
#include "ukecode/theory/Uke.h"
#include "ukecode/theory/VoiceLeading.h"

namespace cli {

namespace {

using json = nlohmann::ordered_json;
using ukecode::NUM_STRINGS;
using ukecode::Uke;

// trackPitch() steps by this and pitchCommand() turns a reading's index back into a time with it,
// so both have to use the same value. At 48 kHz a step is about 10.7 ms.
constexpr int PITCH_HOP = 512;  // samples between the starts of successive windows

// Printed by the help options and after the message of a UsageError. A new command or option has
// to be entered here as well as in runCli(), whose message for an unknown command lists the names
// again.
constexpr std::string_view USAGE =
    "usage:\n"
    "  strumora-cli chords ROOT TYPE [--from N] [--to M] [--span N] [--left] [--json]\n"
    "  strumora-cli table [--from N] [--to M] [--span N] [--json]\n"
    "  strumora-cli name F1 F2 F3 F4 [--left] [--json]\n"
    "  strumora-cli scale ROOT NAME [--left] [--json]\n"
    "  strumora-cli progression KEY NUMERAL... [--from N] [--to M] [--span N] [--json]\n"
    "  strumora-cli voice-lead CHORD... [--from N] [--to M] [--span N] [--left] [--json]\n"
    "  strumora-cli pitch FILE.wav [--reference HZ] [--json]\n"
    "  strumora-cli metronome --bpm N --time M/U [--grouping 3+3] [--subdivision "
    "eighths|triplets|sixteenths]\n"
    "      [--swing P] [--accents a,n,s,m,...] [--bars N] [--json]\n"
    "  strumora-cli log [--data-dir D] [--csv|--json] [--since YYYY-MM-DD]\n"
    "  strumora-cli listen FILE.wav --chord C [--frets F1,F2,F3,F4] [--json]\n"
    "  strumora-cli listen FILE.wav --progression \"C G7 Am F\" --bpm N [--beats N] [--count-in N] [--json]\n"
    "  strumora-cli song FILE [--transpose N] [--capo N] [--tuning T] [--json] [--svg OUT.svg] [--pdf "
    "OUT.pdf]\n"
    "    [--letter]\n"
    "ROOT and KEY: C C# D D# E F F# G G# A A# B, a flat name such as Db, or a key number 1 to 12 (1 = C).\n"
    "TYPE: a chord type code (M, m7, 7sus4, ...) or its display name (\"minor 7\").\n"
    "NAME: a scale name as listed (\"Minor Pentatonic\"). F1 to F4: frets 0 to 17, by column.\n"
    "N, M: the fret window of the search, 0 to 17 (default 0 to 12). --span N keeps the fingerings\n"
    "whose highest fret is at most N above their lowest fretted fret (0 to 4).\n"
    "--player-view: chord symbols (Cmaj7, Bbm7b5), flats in the flat keys, barre finger numbers and\n"
    "the finder's names as a player names a shape.\n"
    "Every command also takes --tuning NAME (standard, low-g, d-tuning, baritone; default standard,\n"
    "or four open strings, string 1 first: --tuning \"A3 D4 F#4 B4\", each from D3 to B4)\n"
    "and --capo N (0 to 7, default 0). With a capo, frets are counted from the capo, the window ends\n"
    "at fret 12 above it or at the neck's 17th fret, whichever comes first, unless --to says\n"
    "otherwise, and names are of what sounds.\n"
    "voice-lead: the fingering of each chord symbol (C, Am7, Bbmaj7, F#m7b5, G/B) that moves the\n"
    "hand least around the loop (the last chord leads back to the first), and the total movement:\n"
    "the fret changes summed over the strings, open strings costing nothing.\n"
    "pitch: the tuner's reading of a recording, one line per 512 samples: the start of the window\n"
    "read (ms), the pitch (Hz), the nearest note and how far off it is (cents, A4 = 440 Hz or the\n"
    "--reference pitch, 415 to 466). The recording is a WAV file of integer PCM or float, up to ten\n"
    "minutes long.\n"
    "metronome: the clicks of N bars (default 1) from 0 ms, one per counted note and subdivision;\n"
    "the tempo counts the notes of the lower number (20 to 300), swing is 50 to 75 % (pairs only),\n"
    "--accents gives one letter per counted note: a(ccent) n(ormal) s(oft) m(ute).\n"
    "log: the practice sessions the app recorded, oldest first (from the day given with --since),\n"
    "read from the app's data folder or from the data root D the app was started with (--data-dir).\n"
    "listen: each strum of a recording (its onset in ms) against a chord: the chord heard, and for each\n"
    "string (1 = the G string of standard tuning) the note expected and the note heard, ok (within 30\n"
    "cents), wrong or missing. --frets gives the voicing by string (x: unplayed; default: the one the\n"
    "screens show). With --progression, one chord a bar of --beats beats (default 4) at --bpm, after a\n"
    "count-in of --count-in beats from the recording's start: the chord due at each strum, its offset\n"
    "from the beat (ms) and a summary.\n"
    "song: a ChordPro file (or chords over words) as a sheet with its chords above the words, moved\n"
    "--transpose N semitones (-11 to 11), with the shapes to play over the capo (the song's own {capo}\n"
    "unless --capo says otherwise) and each chord's diagram for the tuning. --svg and --pdf write a\n"
    "printable sheet (A4, or US Letter with --letter).\n";

// Throws a UsageError unless the number of positionals lies between least and most, both included,
// so the commands can index them without further checks. SIZE_MAX as most means no upper limit.
void expectCount(const ParsedArguments& parsed, std::size_t least, std::size_t most, std::string_view usage) {
    const std::size_t count = parsed.positionals.size();
    if (count < least) throw UsageError("missing argument; usage: strumora-cli " + std::string(usage));
    // With more than most arguments, positionals[most] exists and is the first one too many, which
    // is the one the message names.
    if (count > most)
        throw UsageError("unexpected argument '" + parsed.positionals[most] + "'; usage: strumora-cli " +
                         std::string(usage));
}

// Joins with single spaces and no trailing one: {0, 0, 0, 3} gives "0 0 0 3", and an empty list
// gives an empty string. Works for any list whose items can be written to a stream.
template <typename List>
std::string spaced(const List& items) {
    std::ostringstream text;
    bool first = true;
    for (const auto& item : items) {
        text << (first ? "" : " ") << item;
        first = false;
    }
    return text.str();
}

// An empty role becomes null, so the list keeps one entry per string and positions stay
// comparable.
json rolesJson(const std::array<std::string_view, NUM_STRINGS>& roles) {
    json list = json::array();
    for (std::string_view role : roles) list.push_back(role.empty() ? json(nullptr) : json(role));
    return list;
}

json namesJson(const std::vector<ukecode::ChordName>& names) {
    json list = json::array();
    for (const ukecode::ChordName& name : names)
        list.push_back({{"root", name.root}, {"type", name.type}, {"roles", rolesJson(name.roles)}});
    return list;
}

// The record's per-string lists laid out by column.
std::array<std::string_view, NUM_STRINGS> byColumn(
    const Uke& uke, const std::array<std::string_view, NUM_STRINGS>& byString) {
    std::array<std::string_view, NUM_STRINGS> columns;
    // Columns and strings are both numbered from 1 and reached through ofColumn() and ofString().
    // The uke decides which string lies under a column, so the layout follows its own mapping.
    for (int column = 1; column <= NUM_STRINGS; ++column)
        ukecode::ofColumn(columns, column) = ukecode::ofString(byString, uke.columnToString(column));
    return columns;
}

// The instrument as the options set it: tuning, capo, window and hand.
Uke makeUke(const ParsedArguments& parsed) {
    // The search window is fixed when the Uke is built; tuning, capo, hand and filter are applied
    // afterwards, before a command asks for anything.
    Uke uke({.firstFret = parsed.from, .lastFret = parsed.to});
    const std::optional<ukecode::OpenStrings> strings = ukecode::parseOpenStrings(parsed.tuning);
    // A known tuning name is tried first. Any other text has to be four open strings, and a
    // failure of either leaves tuned false, in which case the capo is not set.
    const bool tuned = ukecode::findTuning(parsed.tuning) ? uke.applyTuning(parsed.tuning)
                                                          : strings && ukecode::tuneTo(uke, *strings);
    const bool known = tuned && uke.setCapo(parsed.capo);
    (void)known;  // both were checked while parsing
    uke.setLeftHandMode(parsed.left);
    uke.setPlayerView(parsed.playerView);
    // Without --span no filter is set here and the Uke keeps its own default.
    if (parsed.span) uke.setVoicingFilter(ukecode::VoicingFilter{.span = parsed.span});
    return uke;
}

// The first line of a text answer when the instrument is not the standard one without a capo.
std::string instrumentLine(const ParsedArguments& parsed) {
    // Empty for standard tuning without a capo, so a plain answer starts directly with its result.
    if (parsed.tuning == ukecode::STANDARD_TUNING.name && parsed.capo == 0) return "";
    const std::optional<ukecode::TuningSpec> spec = ukecode::findTuning(parsed.tuning);
    // Four open strings given by hand have no display name and are shown as they were typed.
    std::string line = "Tuning " + (spec ? std::string(spec->displayName) : parsed.tuning);
    if (parsed.capo > 0)
        line += ", capo at fret " + std::to_string(parsed.capo) +
                ": frets are counted from the capo, names are of what sounds";
    return line + "\n";
}

// Lists the fingerings of one chord within the window. Text and JSON are prepared side by side and
// the last line picks one; in JSON mode the loop skips the diagrams.
std::string chordsCommand(const ParsedArguments& parsed) {
    expectCount(parsed, 2, 2, "chords ROOT TYPE [--from N] [--to M] [--left] [--json]");
    const int key = parseKey(parsed.positionals[0]);
    const int type = parseChordType(parsed.positionals[1]);
    Uke uke = makeUke(parsed);
    // setChord() leaves the fingerings in uke.allChordData and returns their number, which bounds
    // the loop below.
    const int count = uke.setChord(key, type);

    json list = json::array();
    std::string text = instrumentLine(parsed) + uke.makeCapoChordName(key, type) + ": " +
                       std::to_string(count) + (count == 1 ? " fingering" : " fingerings") + " with frets " +
                       std::to_string(parsed.from) + " to " + std::to_string(parsed.to) +
                       (parsed.span ? ", stretch at most " + std::to_string(*parsed.span) : "") +
                       (parsed.left ? ", left-handed" : "") + "\n";
    // Variations count from 1, while allChordData is indexed from 0. getChordDataPattern() selects
    // the variation that getChordFingeringPattern() then returns, so the two calls must stay in
    // this order.
    for (int variation = 1; variation <= count; ++variation) {
        (void)uke.getChordDataPattern(variation);
        const ukecode::ChordFingering fingering = uke.getChordFingeringPattern();
        const ukecode::FingeringRecord& record = uke.allChordData[static_cast<std::size_t>(variation - 1)];
        if (parsed.json) {
            // Roles and notes go out in the record's own order, by string; the diagram further
            // down needs them by column and passes them through byColumn().
            list.push_back({{"frets", fingering.frets},
                            {"fingers", fingering.fingers},
                            {"roles", record.roles},
                            {"notes", record.notes}});
            continue;
        }
        cli::DiagramColumns columns{
            {}, fingering.frets, fingering.fingers, byColumn(uke, record.notes), byColumn(uke, record.roles)};
        // The heading of each column is the note of its string at fret 0, looked up through the
        // same column mapping as the notes and roles.
        for (int column = 1; column <= NUM_STRINGS; ++column)
            ukecode::ofColumn(columns.openNotes, column) = uke.getNote(uke.columnToString(column), 0).name;
        text += "\nFingering " + std::to_string(variation) + ": frets " + spaced(fingering.frets) +
                ", fingers " + spaced(fingering.fingers) + "\n" + renderChordDiagram(columns);
    }
    return parsed.json ? list.dump() + "\n" : text;
}

// Goes through the chord types of one key before moving to the next key. The JSON object is an
// ordered one, so its members come out in that order too.
std::string tableCommand(const ParsedArguments& parsed) {
    expectCount(parsed, 0, 0, "table [--from N] [--to M] [--json]");
    Uke uke = makeUke(parsed);
    json book = json::object();
    std::string text = instrumentLine(parsed);
    for (int key = 1; key <= ukecode::uke_tables::KEY_COUNT; ++key) {
        for (int type = 1; type <= static_cast<int>(ukecode::MusicFunctions::INTERVALSBYTYPE_SORTED.size());
             ++type) {
            // Each call replaces uke.allChordData, so the records have to be written out before
            // the next chord is set.
            const int count = uke.setChord(key, type);
            const std::string name = std::string(uke.getKeyFromNumber(key)) + " " +
                                     std::string(ukecode::MusicFunctions::INTERVALSBYTYPE_SORTED[type - 1]);
            json fretLists = json::array();
            std::string line = name + " (" + std::to_string(count) + "):";
            for (const ukecode::FingeringRecord& record : uke.allChordData) {
                fretLists.push_back(record.frets);
                line += " " + std::to_string(record.frets[0]);
                // The first fret is written before this loop so that commas stand just between
                // frets, as in " 0,0,0,3".
                for (int s = 1; s < NUM_STRINGS; ++s) line += "," + std::to_string(record.frets[s]);
            }
            // The list is moved from here; nothing may read fretLists after this.
            book[name] = std::move(fretLists);
            text += line + "\n";
        }
    }
    return parsed.json ? book.dump() + "\n" : text;
}

// Names a shape in two ways: findChord() gives the names as found, and nameShape() gives the
// title, the subtitle and the ranked order of the chord finder. Both are shown, so they can be
// compared.
std::string nameCommand(const ParsedArguments& parsed) {
    expectCount(parsed, NUM_STRINGS, NUM_STRINGS, "name F1 F2 F3 F4 [--left] [--json]");
    ukecode::FretsByColumn frets{};
    // The arguments are taken in column order from the left, whichever hand is set.
    for (int c = 0; c < NUM_STRINGS; ++c) frets[c] = parseFret(parsed.positionals[c]);
    const Uke uke = makeUke(parsed);
    // No value and an empty list mean different things: no value stands for fewer than two
    // distinct notes, an empty list for notes that fit no chord type. The text answer has a
    // message for each.
    const std::optional<std::vector<ukecode::ChordName>> names = uke.findChord(frets);
    // What the chord finder's header shows for the same shape.
    const ukecode::ShapeNames finder = ukecode::nameShape(uke, frets);

    if (parsed.json) {
        // The JSON answer for too few notes is a bare null, without the finder's title.
        if (!names) return "null\n";
        return json{{"names", namesJson(*names)},
                    {"ranked", namesJson(finder.ranked)},
                    {"title", finder.title},
                    {"subtitle", finder.subtitle}}
                   .dump() +
               "\n";
    }
    std::array<std::string_view, NUM_STRINGS> notes;
    for (int column = 1; column <= NUM_STRINGS; ++column)
        ukecode::ofColumn(notes, column) =
            uke.getNote(uke.columnToString(column), ukecode::ofColumn(frets, column)).name;
    std::string text = instrumentLine(parsed) + "Notes by column: " + spaced(notes) + "\n";
    text += "Chord finder: " + finder.title +
            (finder.subtitle.empty() ? "" : " (also " + finder.subtitle + ")") + "\n";
    // Both early returns keep the notes and the finder line already gathered in text.
    if (!names) return text + "No chord: fewer than two distinct notes\n";
    if (names->empty()) return text + "No chord type fits these notes\n";

    auto describe = [&](const ukecode::ChordName& name) {
        const std::string display =
            uke.makeChordDisplayName(uke.keyToNumber(name.root), uke.intervalTypeToNumber(name.type));
        std::array<std::string_view, NUM_STRINGS> roles;
        // A dash holds the place of an empty role, so the printed roles still line up with the
        // strings.
        for (int c = 0; c < NUM_STRINGS; ++c) roles[c] = name.roles[c].empty() ? "-" : name.roles[c];
        return display + " (" + std::string(name.root) + std::string(name.type) + "), roles " +
               spaced(roles) + "\n";
    };
    text += "Names as found:\n";
    for (const ukecode::ChordName& name : *names) text += "  " + describe(name);
    text += "Ranked:\n";
    for (const ukecode::ChordName& name : finder.ranked) text += "  " + describe(name);
    return text;
}

// Gives the notes of a scale, the places where they lie, the patterns over the neck and the
// octaves. This command takes no window options; the range printed is read back from the Uke.
std::string scaleCommand(const ParsedArguments& parsed) {
    expectCount(parsed, 2, SIZE_MAX, "scale ROOT NAME [--left] [--json]");
    const int key = parseKey(parsed.positionals[0]);
    // A scale name of several words may come as one argument or as several.
    std::string scaleName = parsed.positionals[1];
    // For "scale A Minor Pentatonic" this joins the last two arguments to "Minor Pentatonic",
    // which is also why expectCount() sets no upper limit.
    for (std::size_t i = 2; i < parsed.positionals.size(); ++i) scaleName += " " + parsed.positionals[i];
    const int scale = parseScale(scaleName);
    Uke uke = makeUke(parsed);
    // Has to come first: it fills scaleNotePositions and scalePatterns, which both forms of the
    // answer read.
    const int patternCount = uke.setScale(key, scale);
    const std::vector<int> octaves = uke.getScaleOctaves();

    if (parsed.json) {
        json entries = json::array();
        for (const ukecode::ScaleNoteEntry& entry : uke.scaleNotePositions) {
            json positions = json::array();
            json sounds = json::array();
            // positions and sounds grow together, so octave number i in the output belongs to
            // position number i.
            for (const ukecode::Position& p : entry.positions) {
                positions.push_back({p.column, p.fret});
                sounds.push_back(uke.getAltNoteName(p.column, p.fret).octave);
            }
            entries.push_back({{"note", entry.note}, {"positions", positions}, {"octaves", sounds}});
        }
        json patterns = json::array();
        for (const ukecode::ScalePattern& pattern : uke.scalePatterns) {
            json elements = json::array();
            // Each pattern note becomes a three item array of note, column and fret.
            for (const ukecode::ScalePatternNote& e : pattern) elements.push_back({e.note, e.column, e.fret});
            patterns.push_back(elements);
        }
        return json{{"notes", uke.getScaleNotes()},
                    {"entries", entries},
                    {"patterns", patterns},
                    {"octaves", octaves}}
                   .dump() +
               "\n";
    }
    std::string text = instrumentLine(parsed) + uke.makeScaleDisplayName(key, scale) + ": " +
                       spaced(uke.getScaleNotes()) + "\n";
    text += "Positions (column,fret), frets " + std::to_string(uke.fromCase) + " to " +
            std::to_string(uke.toCase) + (parsed.left ? ", left-handed" : "") + ":\n";
    // Each place with the octave it sounds in: "C4(2,0) C5(4,3)".
    const auto place = [&uke](std::string_view note, int column, int fret) {
        return " " + std::string(note) + std::to_string(uke.getAltNoteName(column, fret).octave) + "(" +
               std::to_string(column) + "," + std::to_string(fret) + ")";
    };
    for (const ukecode::ScaleNoteEntry& entry : uke.scaleNotePositions) {
        text += "  " + std::string(entry.note) + ":";
        for (const ukecode::Position& p : entry.positions) text += place(entry.note, p.column, p.fret);
        text += "\n";
    }
    text += "Patterns: " + std::to_string(patternCount) + "\n";
    for (std::size_t i = 0; i < uke.scalePatterns.size(); ++i) {
        // Patterns are numbered from 1 in the text, though the list is indexed from 0.
        text += "  " + std::to_string(i + 1) + ":";
        for (const ukecode::ScalePatternNote& e : uke.scalePatterns[i])
            text += place(e.note, e.column, e.fret);
        text += "\n";
    }
    return text + "Octaves: " + spaced(octaves) + "\n";
}

// Turns numerals in a key into chords. The text answer has names, roots and types; the symbol and
// the frets appear in the JSON.
std::string progressionCommand(const ParsedArguments& parsed) {
    expectCount(parsed, 2, SIZE_MAX, "progression KEY NUMERAL... [--json]");
    const int key = parseKey(parsed.positionals[0]);
    const std::vector<std::string> sequence(parsed.positionals.begin() + 1, parsed.positionals.end());
    // The whole sequence is checked before the generator sees any of it.
    for (const std::string& element : sequence) checkProgressionElement(element);
    Uke uke = makeUke(parsed);
    const std::vector<ukecode::ProgressionChord> chords = uke.generateChordProgression(key, sequence);

    json list = json::array();
    std::string text;
    for (const ukecode::ProgressionChord& chord : chords) {
        // The shape the progressions screen shows and strums for the chord, by column.
        const std::optional<ukecode::FretsByColumn> frets = uke.shownFingering(chord.root, chord.type);
        // frets is null when shownFingering() has no shape for the chord, so the chord itself
        // still stays in the list.
        list.push_back({{"root", chord.root},
                        {"type", chord.type},
                        {"name", chord.name},
                        {"symbol", uke.progressionChordSymbol(key, chord)},
                        {"frets", frets ? json(*frets) : json(nullptr)}});
        text += chord.name + " (" + std::string(chord.root) + " " + std::string(chord.type) + ")\n";
    }
    return parsed.json ? list.dump() + "\n" : text;
}

// Works in three steps: read the chord symbols, collect the candidate fingerings of each, then let
// leadVoices() choose one per chord. chords, lists and loop->choices share one index, so no chord
// may be left out along the way.
std::string voiceLeadCommand(const ParsedArguments& parsed) {
    expectCount(parsed, 1, SIZE_MAX, "voice-lead CHORD... [--from N] [--to M] [--span N] [--left] [--json]");
    std::vector<ukecode::ReadChordName> chords;
    for (const std::string& symbol : parsed.positionals) {
        const std::optional<ukecode::ReadChordName> chord = ukecode::readChordName(symbol);
        if (!chord)
            throw UsageError("unknown chord '" + symbol +
                             "'; write a root A to G with # or b, a quality such as m, 7, m7, maj7, m7b5, "
                             "dim7, sus4, add9, 6/9, and an optional /BASS");
        chords.push_back(*chord);
    }
    Uke uke = makeUke(parsed);
    std::vector<std::vector<ukecode::FretsByColumn>> lists;
    for (const ukecode::ReadChordName& chord : chords) {
        std::vector<ukecode::FretsByColumn> frets;
        // Root and type alone decide the candidates. A bass note plays no part in the search, so
        // G/B gets its frets from the fingerings of G.
        for (const ukecode::FingeringRecord& record : uke.fingeringsOf(chord.root, chord.type))
            frets.push_back(record.frets);
        // A chord without candidates ends the command, because the loop needs one choice from each
        // list.
        if (frets.empty())
            throw UsageError(
                "no fingering of " + ukecode::chordSymbol(ukecode::loneChordRoot(chord.root), chord.type) +
                " in frets " + std::to_string(parsed.from) + " to " + std::to_string(parsed.to) +
                (parsed.span ? " with a stretch of at most " + std::to_string(*parsed.span) : ""));
        lists.push_back(std::move(frets));
    }
    // At least one chord and no empty list are the conditions established above; the lines below
    // read the result on that basis.
    const std::optional<ukecode::LedLoop> loop = ukecode::leadVoices(lists);

    json list = json::array();
    std::string text = instrumentLine(parsed);
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const ukecode::ReadChordName& chord = chords[i];
        // choices[i] is an index into the candidates of chord i, not a variation number counted
        // from 1.
        const ukecode::FretsByColumn& frets = lists[i][loop->choices[i]];
        std::string symbol = ukecode::chordSymbol(ukecode::loneChordRoot(chord.root), chord.type);
        // The bass shows up again here, in the printed symbol; the name in brackets is built from
        // root and type.
        if (chord.bass) symbol += "/" + std::string(ukecode::loneChordRoot(*chord.bass));
        const std::string name =
            uke.makeChordDisplayName(uke.keyToNumber(chord.root), uke.intervalTypeToNumber(chord.type));
        list.push_back({{"name", name}, {"symbol", symbol}, {"frets", frets}});
        text += symbol + ": frets " + spaced(frets) + " (" + name + ")\n";
    }
    if (parsed.json) return json{{"chords", list}, {"movement", loop->movement}}.dump() + "\n";
    return text + "Total movement: " + std::to_string(loop->movement) +
           (loop->movement == 1 ? " fret" : " frets") + "\n";
}

// The detector and a tracker over the recording, one window every PITCH_HOP samples from sample 0
// (the window reaching past the end left out), as ukecode::trackPitch does over samples in memory;
// the recording is read in blocks, so only a window and a block are held at a time.
std::vector<std::optional<double>> trackPitch(audiofile::WavReader& recording) {
    constexpr std::size_t BLOCK_FRAMES = 16 * 1024;
    const ukecode::PitchDetectorOptions options{.sampleRate =
                                                    static_cast<double>(recording.format().sampleRate)};
    // One detector and one tracker serve the whole recording, and the tracker takes the windows in
    // order, across block borders too.
    ukecode::PitchDetector detector(options);
    ukecode::PitchTracker tracker;
    const auto window = static_cast<std::size_t>(options.windowSize);
    std::vector<std::optional<double>> readings;
    std::vector<float> samples;
    // Counted from the front of samples, not from the start of the recording, so it goes back to 0
    // when the used samples are dropped.
    std::size_t start = 0;  // of the next window in samples
    for (;;) {
        const std::size_t got = recording.read(samples, BLOCK_FRAMES);
        // With a window of 2048 and 16384 samples held, windows start at 0, 512 and so on up to
        // 14336. start ends at 14848, and the 1536 samples from there on stay for the next block.
        for (; start + window <= samples.size(); start += PITCH_HOP)
            readings.push_back(tracker.update(detector.analyse(std::span(samples).subspan(start, window))));
        // Drops what no later window needs. start cannot lie past the end as long as the window is
        // at least PITCH_HOP samples long.
        samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(start));
        start = 0;
        // An empty read ends the loop after the windows have been tried once more; a remainder
        // shorter than a window gives no reading.
        if (got == 0) break;
    }
    // Checked after the loop, so a recording that fails partway gives an error instead of the
    // readings up to that point.
    if (!recording.error().empty()) throw UsageError(recording.error());
    return readings;
}

// Prints one entry per window, with its time worked out from its index.
std::string pitchCommand(const ParsedArguments& parsed) {
    expectCount(parsed, 1, 1, "pitch FILE.wav [--reference HZ] [--json]");
    audiofile::WavReader recording;
    if (!recording.open(parsed.positionals[0])) throw UsageError(recording.error());
    const double sampleRate = recording.format().sampleRate;
    const std::vector<std::optional<double>> readings = trackPitch(recording);

    json list = json::array();
    std::ostringstream text;
    // With fixed notation, precision() sets the digits after the decimal point rather than the
    // significant digits.
    text.setf(std::ios::fixed);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        // Computed from the index each time, so rounding does not build up. Reading 100 starts at
        // sample 51200, which at 48 kHz is 1066.67 ms and prints as 1067.
        const auto ms =
            static_cast<long>(std::lround(static_cast<double>(i * PITCH_HOP) * 1000 / sampleRate));
        if (!readings[i]) {
            // A window without a pitch still takes its place in the list as null, so entry i keeps
            // belonging to window i.
            list.push_back(nullptr);
            text << ms << " ms  -\n";
            continue;
        }
        const double hz = *readings[i];
        // Named against the reference pitch: the note of hz with A4 at the reference.
        const ukecode::NoteOfPitch note = ukecode::nearestNote(hz * 440 / parsed.reference);
        list.push_back({{"ms", ms},
                        {"hz", std::round(hz * 100) / 100},
                        {"note", note.name},
                        {"cents", std::round(note.cents * 10) / 10}});
        // The precision stays set on the stream, so it is switched for each number: two digits for
        // Hz, one for cents. The plus sign is added by hand because a negative value brings its
        // own sign.
        text.precision(2);
        text << ms << " ms  " << hz << " Hz  " << note.name << "  " << (note.cents >= 0 ? "+" : "");
        text.precision(1);
        text << note.cents << " cents\n";
    }
    return parsed.json ? list.dump() + "\n" : text.str();
}

}  // namespace

// Returns 0 on success and EXIT_BAD_INPUT for a UsageError or a failed log command; other
// exceptions pass through to the caller. Help and version are recognised as the first argument.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        out << USAGE;
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        out << "strumora-cli " << STRUMORA_VERSION << "\n";
        return 0;
    }
    try {
        // --tuning and --capo may also come before the command; they are handed on with the rest.
        std::vector<std::string> restArgs;
        std::size_t at = 0;
        // Leading options are moved behind the command: "--capo 2 chords C M" leaves the command
        // "chords" with the arguments "--capo 2 C M".
        while (at < args.size() && (args[at] == "--tuning" || args[at] == "--capo")) {
            // An option without its value says what the value should be.
            if (at + 1 == args.size()) parseArguments(std::span(args).subspan(at), {});
            restArgs.insert(restArgs.end(), args.begin() + static_cast<std::ptrdiff_t>(at),
                            args.begin() + static_cast<std::ptrdiff_t>(std::min(at + 2, args.size())));
            at += 2;
        }
        // Reached with an empty command line, and also when nothing follows the leading options.
        if (at >= args.size()) throw UsageError("missing command");
        const std::string& command = args[at];
        restArgs.insert(restArgs.end(), args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end());
        // A view into restArgs, which must not change from here on.
        const std::span<const std::string> rest(restArgs);
        std::string output;
        if (command == "chords") {
            // The second argument names the groups of options the command accepts: here the left
            // hand and the fret window.
            output = chordsCommand(parseArguments(rest, {.left = true, .window = true}));
        } else if (command == "table") {
            output = tableCommand(parseArguments(rest, {.window = true}));
        } else if (command == "name") {
            output = nameCommand(parseArguments(rest, {.left = true}));
        } else if (command == "scale") {
            output = scaleCommand(parseArguments(rest, {.left = true}));
        } else if (command == "progression") {
            output = progressionCommand(parseArguments(rest, {.window = true}));
        } else if (command == "voice-lead") {
            output = voiceLeadCommand(parseArguments(rest, {.left = true, .window = true}));
        } else if (command == "listen") {
            output = listenCommand(parseArguments(rest, {.listen = true}));
        } else if (command == "song") {
            // songCommand() also receives err, so it can write there itself while its answer is
            // returned as a string.
            output = songCommand(parseArguments(rest, {.song = true}), err);
        } else if (command == "pitch") {
            output = pitchCommand(parseArguments(rest, {.reference = true}));
        } else if (command == "metronome") {
            // metronomeCommand() and logCommand() are given the raw arguments instead of parsed
            // ones.
            output = metronomeCommand(rest);
        } else if (command == "log") {
#ifdef STRUMORA_CLI_PRACTICE_LOG
            std::string error;
            auto log = logCommand(rest, error);
            // A failure here is reported with its message alone; the usage text is kept for a
            // UsageError.
            if (!log) {
                err << "strumora-cli: " << error << "\n";
                return EXIT_BAD_INPUT;
            }
            output = *log;
#else
            throw UsageError("this build of strumora-cli has no practice log");
#endif
        } else {
            throw UsageError("unknown command '" + command +
                             "'; valid commands: chords, table, name, scale, progression, voice-lead, pitch, "
                             "metronome, log, listen, song");
        }
        // The one place where a command's answer is written, so a command that throws leaves out
        // untouched.
        out << output;
        return 0;
    } catch (const UsageError& error) {
        err << "strumora-cli: " << error.what() << "\n" << USAGE;
        return EXIT_BAD_INPUT;
    }
}

}  // namespace cli
