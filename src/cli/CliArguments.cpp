/*
 * Turns command-line words into checked values and throws UsageError, with a message naming the
 * valid input, at the first word it can't accept. parseArguments walks the words once, collects
 * the positional ones unread and fills a ParsedArguments from the options, using small readers
 * that nearly all rest on wholeNumber. The options a command takes come in through AllowedOptions.
 * Limits that depend on several options, such as the fret window and the capo, are checked after
 * the walk, so options may come in any order. The parse functions for roots, chord types and
 * scales turn single words into positions counted from 1 in the theory tables.
 */
#include "cli/CliArguments.h"

#include <algorithm>
#include <charconv>

#include "ukecode/theory/CustomTuning.h"
#include "ukecode/theory/MusicFunctions.h"
#include "ukecode/theory/TunerReading.h"
#include "ukecode/theory/Tunings.h"
#include "ukecode/theory/Uke.h"
#include "ukecode/theory/UkeTables.h"

namespace cli {

namespace {

using ukecode::MusicFunctions;
namespace uke_tables = ukecode::uke_tables;

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Joins the items with ", " for the "valid values" part of messages; describe turns one item into
// its text, so tables of different types can share it.
template <typename List, typename Describe>
std::string listed(const List& list, Describe describe) {
    std::string text;
    for (const auto& item : list) {
        if (!text.empty()) text += ", ";
        text += describe(item);
    }
    return text;
}

// Accepts the text only if all of it is one number that fits an int. "12" gives 12 and "-3" gives
// -3, while "", "+3", " 3", "3x" and an overflowing number give nullopt. Callers do their own
// range checks.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it can't use and still reports success, so "3x" is
    // caught only by comparing rest with end.
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || rest != end) return std::nullopt;
    return value;
}

std::string tuningNames() {
    return listed(ukecode::TUNINGS, [](const ukecode::TuningSpec& spec) { return std::string(spec.name); });
}

// A null value means the option was the last word. The fret is checked here against the whole neck
// only; the tighter limit set by a capo waits until all options are read.
int parseWindowFret(std::string_view option, const std::string* value) {
    if (value == nullptr) throw UsageError(std::string(option) + " needs a fret number from 0 to 17");
    return parseFret(*value);
}

// Four frets by string, separated by commas; "x" leaves a string unplayed.
std::array<int, 4> parseFretList(std::string_view text) {
    const std::string help = "--frets needs four frets by string, 0 to 17 or x, such as 0,0,0,3";
    std::array<int, 4> frets{};
    std::size_t count = 0;
    std::size_t start = 0;
    // The test is <= so that an empty last part is still read: "0,0,0," has an empty fourth part
    // and is rejected, as is an empty text. For "0,0,0,3" the parts end at 1, 3, 5 and 7, then
    // start becomes 8 and the loop stops.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        // Must come before the part is stored, since a fifth part would write past the end of the
        // array.
        if (count == frets.size()) throw UsageError(help);
        const std::optional<int> fret = wholeNumber(part);
        if (part == "x" || part == "X")
            frets[count] = -1;
        else if (fret && *fret >= 0 && *fret <= MusicFunctions::MAX_FRETS)
            frets[count] = *fret;
        else
            throw UsageError(help);
        ++count;
        start = end + 1;
    }
    // Catches lists that are too short, such as "0,0,0".
    if (count != frets.size()) throw UsageError(help);
    return frets;
}

}  // namespace

// Reads left to right. An option given twice keeps its last value, and one the command doesn't
// allow ends in the unknown-option branch just like a misspelt one.
ParsedArguments parseArguments(std::span<const std::string> args, AllowedOptions allowed) {
    ParsedArguments parsed;
    bool toGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A dash followed by a digit counts as a positional word, so "-3" is not taken for an
        // option; neither is a lone "-".
        const bool looksLikeOption = arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
        // Only a look ahead: the next word is consumed when a branch advances i. It is taken as
        // the value whatever it looks like, which lets "--transpose -3" work.
        const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
        if (!looksLikeOption) {
            parsed.positionals.push_back(arg);
        } else if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--player-view") {
            parsed.playerView = true;
        } else if (arg == "--left" && allowed.left) {
            parsed.left = true;
        } else if ((arg == "--from" || arg == "--to") && allowed.window) {
            (arg == "--from" ? parsed.from : parsed.to) = parseWindowFret(arg, value);
            toGiven = toGiven || arg == "--to";
            i += value != nullptr;
        } else if (arg == "--span" && allowed.window) {
            // A missing value and an unreadable one both become nullopt, so one check and one
            // message cover both. The numeric options below use the same pattern.
            const std::optional<int> span = value ? wholeNumber(*value) : std::nullopt;
            if (!span || *span < 0 || *span >= MusicFunctions::FRET_SPAN_LIMIT)
                throw UsageError("--span needs a stretch from 0 to " +
                                 std::to_string(MusicFunctions::FRET_SPAN_LIMIT - 1) +
                                 " (frets between the lowest and the highest fretted note)");
            parsed.span = span;
            ++i;
        } else if (allowed.listen && (arg == "--chord" || arg == "--progression")) {
            if (value == nullptr)
                throw UsageError(arg + " needs chord symbols such as \"C\" or \"C G7 Am F\"");
            if (arg == "--chord") {
                parsed.chord = *value;
            } else {
                // Makes a repeated --progression replace the earlier one instead of adding to it.
                parsed.progression.clear();
                std::string symbol;
                // The added space ends the last symbol, so "C G7" yields C and G7 without extra
                // code after the loop. Runs of spaces yield no empty symbols.
                for (char c : *value + " ") {
                    if (c != ' ') {
                        symbol += c;
                    } else if (!symbol.empty()) {
                        parsed.progression.push_back(symbol);
                        symbol.clear();
                    }
                }
                if (parsed.progression.empty())
                    throw UsageError("--progression needs at least one chord symbol");
            }
            ++i;
        } else if (allowed.listen && arg == "--frets") {
            // A missing value is passed on as empty text, which parseFretList rejects, so i
            // advances only past a real value.
            parsed.frets = parseFretList(value ? *value : std::string_view{});
            ++i;
        } else if (allowed.listen && (arg == "--bpm" || arg == "--beats" || arg == "--count-in")) {
            // Limits by option: 20 to 300 for --bpm, 1 to 16 for --beats and 0 to 16 for
            // --count-in, both ends included.
            const auto [low, high] = arg == "--bpm"     ? std::pair(20, 300)
                                     : arg == "--beats" ? std::pair(1, 16)
                                                        : std::pair(0, 16);
            const std::optional<int> number = value ? wholeNumber(*value) : std::nullopt;
            if (!number || *number < low || *number > high)
                throw UsageError(arg + " needs a whole number from " + std::to_string(low) + " to " +
                                 std::to_string(high));
            (arg == "--bpm" ? parsed.bpm : arg == "--beats" ? parsed.beats : parsed.countIn) = *number;
            ++i;
        } else if (arg == "--tuning") {
            if (value == nullptr) throw UsageError("--tuning needs a name: " + tuningNames());
            parsed.tuning = parseTuning(*value);
            ++i;
        } else if (arg == "--reference" && allowed.reference) {
            const std::optional<int> hz = value ? wholeNumber(*value) : std::nullopt;
            if (!hz || !ukecode::isReferencePitch(*hz))
                throw UsageError("--reference needs a pitch for A4 in whole hertz from 415 to 466");
            parsed.reference = *hz;
            ++i;
        } else if (arg == "--capo") {
            if (value == nullptr) throw UsageError("--capo needs a fret number from 0 to 7");
            parsed.capo = parseCapo(*value);
            // Lets a caller tell an explicit "--capo 0" from no --capo at all, as both leave the
            // fret at 0 if that is the default.
            parsed.capoGiven = true;
            ++i;
        } else if (arg == "--transpose" && allowed.song) {
            // wholeNumber takes no plus sign, so "+3" is read as "3".
            const std::optional<int> semitones =
                value ? wholeNumber(value->starts_with('+') ? value->substr(1) : *value) : std::nullopt;
            const std::optional<int> down =
                value && value->starts_with('-') ? wholeNumber(value->substr(1)) : std::nullopt;
            // For "-3", down holds 3 and the shift becomes -3; for "3" or "+3", down is empty and
            // semitones is used.
            const std::optional<int> shift = down ? std::optional(-*down) : semitones;
            if (!shift || *shift < -11 || *shift > 11)
                throw UsageError("--transpose needs a number of semitones from -11 to 11");
            parsed.transpose = *shift;
            ++i;
        } else if ((arg == "--svg" || arg == "--pdf") && allowed.song) {
            // The name is stored as given; no file is opened here.
            if (value == nullptr) throw UsageError(arg + " needs the name of the file to write");
            (arg == "--svg" ? parsed.svg : parsed.pdf) = *value;
            ++i;
        } else if (arg == "--letter" && allowed.song) {
            parsed.letter = true;
        } else {
            // Lists only the options this command allows, using the same flags as the branches
            // above, so a new option has to be added in both places.
            std::string valid = "--json";
            if (allowed.left) valid += ", --left";
            if (allowed.window) valid += ", --from N, --to M, --span N";
            if (allowed.reference) valid += ", --reference HZ";
            if (allowed.listen)
                valid +=
                    ", --chord C, --frets F1,F2,F3,F4, --progression \"C G7\", --bpm N, --beats N, "
                    "--count-in N";
            if (allowed.song) valid += ", --transpose N, --svg FILE, --pdf FILE, --letter";
            valid += ", --tuning NAME, --capo N, --player-view";
            throw UsageError("unknown option " + quoted(arg) + "; valid options here: " + valid);
        }
    }
    // Frets are counted from the capo; the window ends at the board's twelfth fret above it, or at
    // the neck's last (the 17th) when that comes first.
    const int highest = MusicFunctions::MAX_FRETS - parsed.capo;
    // Without --to, the default end is lowered to fit above the capo, then raised to --from if
    // that is higher. With the capo at 7, highest is 10. A --from beyond highest therefore fails
    // the next check.
    if (!toGiven) parsed.to = std::max(parsed.from, std::min(parsed.to, highest));
    if (parsed.to > highest)
        throw UsageError("--to " + std::to_string(parsed.to) + " lies beyond fret 17 with the capo at " +
                         std::to_string(parsed.capo) + "; above the capo the frets run 0 to " +
                         std::to_string(highest));
    // Can only happen with an explicit --to, because the default end is never left below --from.
    if (parsed.from > parsed.to)
        throw UsageError("--from " + std::to_string(parsed.from) + " is above --to " +
                         std::to_string(parsed.to));
    return parsed;
}

// Accepts a key number, a name from KEY_NAMES or a flat, and returns a key from 1 to KEY_COUNT. A
// number out of range, such as 0 or 13, falls through to the error at the end.
int parseKey(std::string_view text) {
    if (const std::optional<int> number = wholeNumber(text)) {
        if (*number >= 1 && *number <= uke_tables::KEY_COUNT) return *number;
    } else if (const int sharp = MusicFunctions::inArray(text, uke_tables::KEY_NAMES); sharp > 0) {
        return sharp;
    } else if (text.size() == 2 && text[1] == 'b') {
        // A flat is one key below its natural: a natural at position 3 gives 2, and one at
        // position 1 wraps round to KEY_COUNT.
        const int natural = MusicFunctions::inArray(text.substr(0, 1), uke_tables::KEY_NAMES);
        if (natural > 0) return natural == 1 ? uke_tables::KEY_COUNT : natural - 1;
    }
    throw UsageError("unknown root " + quoted(text) + "; valid roots: " +
                     listed(uke_tables::KEY_NAMES, [](std::string_view name) { return std::string(name); }) +
                     ", the flats Cb, Db, Eb, Fb, Gb, Ab, Bb, or key numbers 1 to 12");
}

// Returns the type's position counted from 1. The code and display-name tables run in parallel, so
// either spelling gives the same number; the code is tried first.
int parseChordType(std::string_view text) {
    if (const int byCode = MusicFunctions::inArray(text, MusicFunctions::INTERVALSBYTYPE_SORTED); byCode > 0)
        return byCode;
    if (const int byName = MusicFunctions::inArray(text, MusicFunctions::INTERVALSBYTYPE_SORTED_FOR_DISPLAY);
        byName > 0)
        return byName;
    std::string valid;
    // Loops by index because each entry pairs the code and the name at the same position in two
    // tables.
    for (std::size_t i = 0; i < MusicFunctions::INTERVALSBYTYPE_SORTED.size(); ++i) {
        if (i > 0) valid += ", ";
        valid += std::string(MusicFunctions::INTERVALSBYTYPE_SORTED[i]) + " (" +
                 std::string(MusicFunctions::INTERVALSBYTYPE_SORTED_FOR_DISPLAY[i]) + ")";
    }
    throw UsageError("unknown chord type " + quoted(text) + "; valid types (code and name): " + valid);
}

int parseScale(std::string_view text) {
    if (const int scale = MusicFunctions::inArray(text, MusicFunctions::INTERVALSBYSCALE_SORTED); scale > 0)
        return scale;
    throw UsageError("unknown scale " + quoted(text) + "; valid scales: " +
                     listed(MusicFunctions::INTERVALSBYSCALE_SORTED,
                            [](std::string_view name) { return std::string(name); }));
}

int parseFret(std::string_view text) {
    const std::optional<int> fret = wholeNumber(text);
    if (!fret || *fret < 0 || *fret > MusicFunctions::MAX_FRETS)
        throw UsageError("fret " + quoted(text) + " is not a whole number from 0 to " +
                         std::to_string(MusicFunctions::MAX_FRETS));
    return *fret;
}

// A known tuning name is returned unchanged. Open strings are returned as openStringsText writes
// them, not as typed.
std::string parseTuning(std::string_view text) {
    if (ukecode::findTuning(text)) return std::string(text);
    // Or the four open strings themselves, string 1 first.
    if (const std::optional<ukecode::OpenStrings> strings = ukecode::parseOpenStrings(text)) {
        // A non-empty result is the reason the strings were refused and goes into the message; an
        // empty one means they are accepted.
        if (std::string why = ukecode::checkOpenStrings(*strings); !why.empty())
            throw UsageError("tuning " + quoted(text) + ": " + why);
        return ukecode::openStringsText(*strings);
    }
    throw UsageError("unknown tuning " + quoted(text) + "; valid tunings: " + tuningNames() +
                     ", or four open strings such as \"A3 D4 F#4 B4\"");
}

int parseCapo(std::string_view text) {
    const std::optional<int> fret = wholeNumber(text);
    if (!fret || !ukecode::isCapoFret(*fret))
        throw UsageError("capo " + quoted(text) + " is not a whole number from 0 to " +
                         std::to_string(ukecode::MAX_CAPO) + " (0 is no capo)");
    return *fret;
}

// Returns normally if every numeral in the element is known and throws at the first one that
// isn't, naming both the numeral and the whole element.
void checkProgressionElement(std::string_view element) {
    for (std::string_view numeral : ukecode::progressionNumerals(element)) {
        if (uke_tables::findProgressionMapping(numeral) != nullptr) continue;
        throw UsageError("unknown numeral " + quoted(numeral) + " in " + quoted(element) +
                         "; valid numerals: " +
                         listed(uke_tables::CHORD_PROGRESSION_MAPPING,
                                [](const auto& mapping) { return std::string(mapping.numeral); }) +
                         " (two joined by '-' make one element)");
    }
}

}  // namespace cli
