/*
 * Hears each strum of a WAV recording against one chord or a chord progression and reports it as
 * text or JSON. The command line is checked first, then an instrument model turns the chord
 * symbols into the MIDI notes their strings should sound, then the samples are read and searched
 * for onsets. Each onset is analysed against the chord due at that moment; in a progression a beat
 * grid picks that chord and gathers the score. The instrument needs its tuning and capo before a
 * chord is built, since the expected notes come from it.
 */
#include "cli/ListenCommand.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "audiofile/WavReader.h"
#include "ukecode/theory/ChordNameReader.h"
#include "ukecode/theory/CustomTuning.h"
#include "ukecode/theory/PlayAlong.h"
#include "ukecode/theory/StrumAnalysis.h"
#include "ukecode/theory/Uke.h"
#include "ukecode/theory/UkeTables.h"

namespace cli {

namespace {

using json = nlohmann::ordered_json;
using ukecode::NUM_STRINGS;

// A chord to listen for: its names and the notes its voicing sounds.
struct ListenChord {
    std::string symbol;   // our chord symbol ("G7")
    std::string display;  // "G 7"
    ukecode::ExpectedChord expected;
};

// Takes the frets given by string, or else the fingering the instrument shows for the chord, and
// turns them into expected notes. Throws UsageError for a symbol that cannot be read or a chord
// with no fingering.
ListenChord chordToHear(const ukecode::Uke& uke, const std::string& symbol,
                        const std::optional<std::array<int, NUM_STRINGS>>& frets) {
    const std::optional<ukecode::ReadChordName> chord = ukecode::readChordName(symbol);
    if (!chord)
        throw UsageError("unknown chord '" + symbol +
                         "'; write a root A to G with # or b and a quality such as m, 7, m7, maj7, sus4");
    const int key = uke.keyToNumber(chord->root);
    const int type = uke.intervalTypeToNumber(chord->type);
    // Key numbers start at 1 but the expected root starts at 0, so key 1 becomes root 0.
    // listenCommand adds the 1 back when it names the heard chord.
    ListenChord heard{
        uke.makeChordSymbol(key, type), uke.makeChordDisplayName(key, type), {key - 1, chord->type, {}}};
    std::array<int, NUM_STRINGS> byString{};
    if (frets) {
        byString = *frets;
    } else {
        const std::optional<ukecode::FretsByColumn> shown = uke.shownFingering(chord->root, chord->type);
        if (!shown)
            throw UsageError("no fingering of " + heard.symbol + " to listen for; give one with --frets");
        byString = uke.fretsByString(*shown);
    }
    for (int s = 1; s <= NUM_STRINGS; ++s) {
        const int fret = byString[static_cast<std::size_t>(s - 1)];
        // A negative fret is a muted string: it gets a note without a name, which the next
        // statement turns into -1 instead of a pitch. Strings count from 1, array slots from 0.
        const ukecode::NoteWithOctave note = fret < 0 ? ukecode::NoteWithOctave{} : uke.getNote(s, fret);
        heard.expected.midi[static_cast<std::size_t>(s - 1)] =
            note.name.empty() ? -1 : ukecode::midiOf(note.name, note.octave);
    }
    return heard;
}

std::string_view verdictName(ukecode::StringVerdict verdict) {
    // Missing leaves the switch for the last return, so there is a result for any value; without a
    // default the compiler can still warn about a new enumerator.
    switch (verdict) {
        case ukecode::StringVerdict::Ok:
            return "ok";
        case ukecode::StringVerdict::Wrong:
            return "wrong";
        case ukecode::StringVerdict::Missing:
            break;
    }
    return "missing";
}

// Gives the JSON the same one decimal as the text: 1234.56 becomes 1234.6.
double tenths(double value) {
    return std::round(value * 10) / 10;
}

}  // namespace

std::string listenCommand(const ParsedArguments& parsed) {
    const std::string usage =
        "listen FILE.wav --chord C [--frets F1,F2,F3,F4] | --progression \"C G7 Am F\" --bpm N [--beats N] "
        "[--count-in N] [--json]";
    if (parsed.positionals.size() != 1)
        throw UsageError(std::string(parsed.positionals.empty()
                                         ? "missing argument"
                                         : "unexpected argument '" + parsed.positionals[1] + "'") +
                         "; usage: strumora-cli " + usage);
    const bool progression = !parsed.progression.empty();
    // The two sides are equal when both options are given or neither is, so this one test refuses
    // both cases.
    if (progression == !parsed.chord.empty())
        throw UsageError("listen needs either --chord or --progression; usage: strumora-cli " + usage);
    // A bpm of 0 means the option was absent; refusing it here also keeps the beat length below
    // from dividing by zero.
    if (progression && parsed.bpm == 0) throw UsageError("--progression needs --bpm N (20 to 300)");
    if (progression && parsed.frets)
        throw UsageError("--frets goes with --chord; a progression uses the shown voicings");

    ukecode::Uke uke;
    const std::optional<ukecode::OpenStrings> strings = ukecode::parseOpenStrings(parsed.tuning);
    // A named tuning wins; only other text is taken as four open strings, and strings is tested
    // before it is dereferenced.
    const bool tuned = ukecode::findTuning(parsed.tuning) ? uke.applyTuning(parsed.tuning)
                                                          : strings && ukecode::tuneTo(uke, *strings);
    const bool known = tuned && uke.setCapo(parsed.capo);
    (void)known;  // both were checked while parsing
    uke.setPlayerView(parsed.playerView);
    std::vector<ListenChord> chords;
    if (progression) {
        for (const std::string& symbol : parsed.progression)
            chords.push_back(chordToHear(uke, symbol, std::nullopt));
    } else {
        chords.push_back(chordToHear(uke, parsed.chord, parsed.frets));
    }
    std::array<std::string_view, NUM_STRINGS> stringNames;
    for (int s = 1; s <= NUM_STRINGS; ++s)
        stringNames[static_cast<std::size_t>(s - 1)] = uke.getOpenNote(s).name;

    // The whole recording, as onsets are found against the loudest rise in it; the reader stops at
    // ten minutes.
    audiofile::WavReader reader;
    if (!reader.open(parsed.positionals[0])) throw UsageError(reader.error());
    struct {
        double sampleRate;
        std::vector<float> samples;
    } recording{static_cast<double>(reader.format().sampleRate), {}};
    // The body is empty because read fills samples itself, until it returns 0. The error text is
    // checked after the loop, since a failed read may end it too.
    while (reader.read(recording.samples, 1 << 16) > 0) {
    }
    if (!reader.error().empty()) throw UsageError(reader.error());
    const ukecode::StrumAnalysisOptions options{.sampleRate = recording.sampleRate};
    const std::vector<std::size_t> onsets = ukecode::detectOnsets(recording.samples, options);
    ukecode::StrumAnalyser analyser(options);

    // The grid of a progression: one chord a bar after the count-in; the same symbol is one chord.
    ukecode::PlayAlongPlan plan{.beatMs = progression ? 60000.0 / parsed.bpm : 1000,
                                .beatsPerBar = parsed.beats,
                                .countIn = parsed.countIn,
                                .clicks = false};
    plan.chords.clear();
    for (const ListenChord& chord : chords) {
        // Numbers each bar by the first chord with its symbol: "C G7 C F" gives 0, 1, 0, 3. The
        // search meets the chord itself at the latest, so it cannot run off the end.
        const auto same = std::find_if(chords.begin(), chords.end(), [&](const ListenChord& other) {
            return other.symbol == chord.symbol;
        });
        plan.chords.push_back(static_cast<int>(same - chords.begin()));
    }
    ukecode::PlayAlongScore score(plan);
    json strums = json::array();
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    int counted = 0;
    for (const std::size_t onset : onsets) {
        // Sample index to time: onset 22050 at 44100 Hz is 500 ms.
        const double ms = static_cast<double>(onset) * 1000 / recording.sampleRate;
        std::optional<ukecode::PlacedStrum> placed;
        const ListenChord* due = &chords.front();
        if (progression) {
            // A strum without a place is left out of the score, the count and both outputs.
            placed = score.place(ms);
            if (!placed) continue;  // the count-in
            due = &chords[static_cast<std::size_t>(placed->chord)];
        }
        const ukecode::StrumReading reading = analyser.analyse(recording.samples, onset, due->expected);
        // A negative root means no chord was recognised, and the name stays empty.
        const std::string heard =
            reading.heard.root < 0
                ? ""
                : uke.makeChordSymbol(reading.heard.root + 1, uke.intervalTypeToNumber(reading.heard.type));
        json strings = json::array();
        // A strum that is too quiet reports its strings as missing, whatever their own verdicts;
        // the heard notes are still listed.
        for (const ukecode::StringReading& string : reading.strings)
            strings.push_back({{"string", string.string},
                               {"expected", ukecode::midiName(string.expectedMidi)},
                               {"heard", ukecode::midiName(string.heardMidi)},
                               {"verdict", reading.tooQuiet ? "missing" : verdictName(string.verdict)}});
        json strum = {{"ms", tenths(ms)}, {"heard", heard}, {"match", reading.match}, {"strings", strings}};
        const std::string message = ukecode::strumMessage(reading, due->display, stringNames, heard);
        text << ms << " ms  ";
        if (progression) {
            score.add(ms, reading);
            strum["due"] = due->symbol;
            strum["offset_ms"] = tenths(placed->offsetMs);
            // The beat counts from 0 and is shown from 1: beat 5 with 4 to a bar is bar 2 beat 2.
            // Only the plus sign is added by hand, as negative numbers bring their own.
            text << "bar " << placed->beat / parsed.beats + 1 << " beat " << placed->beat % parsed.beats + 1
                 << ", " << due->symbol << " due, " << (placed->offsetMs >= 0 ? "+" : "") << placed->offsetMs
                 << " ms  ";
        }
        text << message << "\n";
        ++counted;
        strums.push_back(std::move(strum));
    }
    // Also said when every strum fell in the count-in.
    if (counted == 0) text << "No strum heard\n";
    json answer = {{"strums", strums}};
    if (progression) {
        const ukecode::PlayAlongSummary summary = score.summary();
        std::string missedBars;
        // The text names the missed bars, while the JSON gets only their count.
        for (const int bar : summary.missedChanges)
            missedBars += (missedBars.empty() ? "" : ", ") + std::to_string(bar);
        const auto missed = static_cast<int>(summary.missedChanges.size());
        answer["summary"] = {{"strums", summary.strums},
                             {"chords_right", tenths(summary.chordsRightPct)},
                             {"mean_offset_ms", tenths(summary.meanOffsetMs)},
                             {"sd_offset_ms", tenths(summary.sdOffsetMs)},
                             {"missed_changes", missed}};
        text << summary.strums << (summary.strums == 1 ? " strum" : " strums") << ", chords right "
             << summary.chordsRightPct << " %, timing " << (summary.meanOffsetMs >= 0 ? "+" : "")
             << summary.meanOffsetMs << " ms (spread " << summary.sdOffsetMs << " ms), "
             << (missed == 0 ? "no change missed"
                             : std::to_string(missed) + " changes missed (bars " + missedBars + ")")
             << "\n";
    }
    // Text and JSON are built side by side above; the flag only picks which one is returned.
    return parsed.json ? answer.dump() + "\n" : text.str();
}

}  // namespace cli
