#include "cli/ListenCommand.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "audiofile/WavReader.h"
#include "ukecode/ChordNameReader.h"
#include "ukecode/CustomTuning.h"
#include "ukecode/StrumAnalysis.h"
#include "ukecode/Uke.h"
#include "ukecode/UkeTables.h"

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

ListenChord chordToHear(const ukecode::Uke& uke, const std::string& symbol,
                        const std::optional<std::array<int, NUM_STRINGS>>& frets) {
    const std::optional<ukecode::ReadChordName> chord = ukecode::readChordName(symbol);
    if (!chord)
        throw UsageError("unknown chord '" + symbol +
                         "'; write a root A to G with # or b and a quality such as m, 7, m7, maj7, sus4");
    const int key = uke.keyToNumber(chord->root);
    const int type = uke.intervalTypeToNumber(chord->type);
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
        const ukecode::NoteWithOctave note = fret < 0 ? ukecode::NoteWithOctave{} : uke.getNote(s, fret);
        heard.expected.midi[static_cast<std::size_t>(s - 1)] =
            note.name.empty() ? -1 : ukecode::midiOf(note.name, note.octave);
    }
    return heard;
}

std::string_view verdictName(ukecode::StringVerdict verdict) {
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
    if (progression == !parsed.chord.empty())
        throw UsageError("listen needs either --chord or --progression; usage: strumora-cli " + usage);
    if (progression && parsed.bpm == 0) throw UsageError("--progression needs --bpm N (20 to 300)");
    if (progression && parsed.frets)
        throw UsageError("--frets goes with --chord; a progression uses the shown voicings");

    ukecode::Uke uke;
    const std::optional<ukecode::OpenStrings> strings = ukecode::parseOpenStrings(parsed.tuning);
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
    while (reader.read(recording.samples, 1 << 16) > 0) {
    }
    if (!reader.error().empty()) throw UsageError(reader.error());
    const ukecode::StrumAnalysisOptions options{.sampleRate = recording.sampleRate};
    const std::vector<std::size_t> onsets = ukecode::detectOnsets(recording.samples, options);
    ukecode::StrumAnalyser analyser(options);

    const double beatMs = progression ? 60000.0 / parsed.bpm : 0;
    json strums = json::array();
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    int matched = 0, counted = 0;
    double offsetSum = 0, offsetSquares = 0;
    // The chord heard on the first beat of each bar, for the changes.
    std::vector<std::optional<bool>> barStartHeard;
    for (const std::size_t onset : onsets) {
        const double ms = static_cast<double>(onset) * 1000 / recording.sampleRate;
        long beat = 0;
        const ListenChord* due = &chords.front();
        if (progression) {
            beat = std::lround(ms / beatMs) - parsed.countIn;
            if (beat < 0) continue;  // the count-in
            const auto bar = static_cast<std::size_t>(beat / parsed.beats);
            due = &chords[bar % chords.size()];
        }
        const ukecode::StrumReading reading = analyser.analyse(recording.samples, onset, due->expected);
        const std::string heard =
            reading.heard.root < 0
                ? ""
                : uke.makeChordSymbol(reading.heard.root + 1, uke.intervalTypeToNumber(reading.heard.type));
        json strings = json::array();
        for (const ukecode::StringReading& string : reading.strings)
            strings.push_back({{"string", string.string},
                               {"expected", ukecode::midiName(string.expectedMidi)},
                               {"heard", ukecode::midiName(string.heardMidi)},
                               {"verdict", reading.tooQuiet ? "missing" : verdictName(string.verdict)}});
        json strum = {{"ms", tenths(ms)}, {"heard", heard}, {"match", reading.match}, {"strings", strings}};
        const std::string message = ukecode::strumMessage(reading, due->display, stringNames, heard);
        text << ms << " ms  ";
        if (progression) {
            const double offset = ms - static_cast<double>(beat + parsed.countIn) * beatMs;
            strum["due"] = due->symbol;
            strum["offset_ms"] = tenths(offset);
            offsetSum += offset;
            offsetSquares += offset * offset;
            const long bar = beat / parsed.beats;
            if (beat % parsed.beats == 0) {
                if (barStartHeard.size() <= static_cast<std::size_t>(bar))
                    barStartHeard.resize(static_cast<std::size_t>(bar) + 1);
                barStartHeard[static_cast<std::size_t>(bar)] = reading.chordMatches;
            }
            text << "bar " << bar + 1 << " beat " << beat % parsed.beats + 1 << ", " << due->symbol
                 << " due, " << (offset >= 0 ? "+" : "") << offset << " ms  ";
        }
        text << message << "\n";
        matched += reading.match;
        ++counted;
        strums.push_back(std::move(strum));
    }
    if (counted == 0) text << "No strum heard\n";
    json answer = {{"strums", strums}};
    if (progression) {
        // A change is missed when the bar that brings a new chord starts without it.
        int missed = 0;
        std::string missedBars;
        const std::size_t bars = barStartHeard.size();
        for (std::size_t bar = 1; bar < bars; ++bar) {
            if (chords[bar % chords.size()].symbol == chords[(bar - 1) % chords.size()].symbol) continue;
            if (barStartHeard[bar].value_or(false)) continue;
            ++missed;
            missedBars += (missedBars.empty() ? "" : ", ") + std::to_string(bar + 1);
        }
        const double mean = counted ? offsetSum / counted : 0;
        const double spread = counted ? std::sqrt(std::max(0.0, offsetSquares / counted - mean * mean)) : 0;
        const double right = counted ? 100.0 * matched / counted : 0;
        answer["summary"] = {{"strums", counted},
                             {"chords_right", tenths(right)},
                             {"mean_offset_ms", tenths(mean)},
                             {"sd_offset_ms", tenths(spread)},
                             {"missed_changes", missed}};
        text << counted << (counted == 1 ? " strum" : " strums") << ", chords right " << right
             << " %, timing " << (mean >= 0 ? "+" : "") << mean << " ms (spread " << spread << " ms), "
             << (missed == 0 ? "no change missed"
                             : std::to_string(missed) + " changes missed (bars " + missedBars + ")")
             << "\n";
    }
    return parsed.json ? answer.dump() + "\n" : text.str();
}

}  // namespace cli
