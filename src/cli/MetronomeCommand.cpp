/*
 * Works out when the metronome clicks of a number of bars fall and lists them as text or JSON. One
 * pass over the arguments fills the settings; a value that depends on another option is kept as
 * text and resolved after the pass, so options may come in any order. The finished settings are
 * checked as a whole before the grid is computed. Bad input ends in a UsageError.
 */
#include "cli/MetronomeCommand.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "cli/CliArguments.h"
#include "ukecode/theory/Metronome.h"

namespace cli {

namespace {

using json = nlohmann::ordered_json;

// Bounds --bars, and with it the size of the list built in memory.
constexpr int MAX_BARS = 1000;

// Marked noreturn because callers go on to dereference an optional after the check that calls
// this, with no else branch.
[[noreturn]] void refuse(const std::string& message) {
    throw UsageError(message + "; usage: strumora-cli " + std::string(METRONOME_USAGE));
}

// stoi throws both on text without a number and on overflow; either way used becomes 0 and the
// value is refused. Comparing used with the length refuses trailing text: "12x" uses 2 of 3
// characters. Leading spaces and a plus sign are accepted by stoi.
int wholeNumber(const std::string& option, const std::string& text, int least, int most) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < least || value > most)
        refuse(option + " takes a whole number from " + std::to_string(least) + " to " +
               std::to_string(most) + ", not '" + text + "'");
    return value;
}

std::vector<ukecode::Accent> accentList(const std::string& text) {
    std::vector<ukecode::Accent> accents;
    std::size_t at = 0;
    while (at <= text.size()) {
        // Without a further comma the item runs to the end of the text. For "a,n" the items start
        // at 0 and 2, then at becomes 4, past the size of 3, and the loop ends. A trailing comma
        // leaves one empty item for parseAccent to judge.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const std::optional<ukecode::Accent> accent = ukecode::parseAccent(item);
        if (!accent)
            refuse("--accents takes letters a (accent), n (normal), s (soft), m (mute); not '" + item + "'");
        accents.push_back(*accent);
        at = comma + 1;
    }
    return accents;
}

// Milliseconds to a microsecond.
double roundedMs(double ms) {
    return std::round(ms * 1000) / 1000;
}

}  // namespace

std::string metronomeCommand(std::span<const std::string> args) {
    ukecode::MetronomeSettings settings;
    std::optional<int> bpm;
    std::optional<ukecode::Meter> meter;
    std::string grouping, accents;
    int bars = 1;
    bool asJson = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // The one option without a value, so it is handled before the next argument is looked up.
        if (option == "--json") {
            asJson = true;
            continue;
        }
        const bool known = option == "--bpm" || option == "--time" || option == "--grouping" ||
                           option == "--subdivision" || option == "--swing" || option == "--accents" ||
                           option == "--bars" || option == "--tuning" || option == "--capo";
        // Tested before the missing value, so an unknown option in last place is reported as
        // unexpected.
        if (!known) refuse("unexpected argument '" + option + "'");
        if (i + 1 == args.size()) refuse(option + " needs a value");
        const std::string& value = args[++i];
        if (option == "--bpm") {
            bpm = wholeNumber(option, value, ukecode::MIN_BPM, ukecode::MAX_BPM);
        } else if (option == "--time") {
            meter = ukecode::parseMeter(value);
            if (!meter) refuse("--time takes one of 2/4 3/4 4/4 5/4 6/8 7/8 9/8 12/8, not '" + value + "'");
        } else if (option == "--grouping") {
            // Kept as text: the parts are checked against the meter, which may come later on the
            // line.
            grouping = value;
        } else if (option == "--subdivision") {
            const auto subdivision = ukecode::parseSubdivision(value);
            if (!subdivision)
                refuse("--subdivision takes none, eighths, triplets or sixteenths, not '" + value + "'");
            settings.subdivision = *subdivision;
        } else if (option == "--swing") {
            settings.swing = wholeNumber(option, value, ukecode::MIN_SWING, ukecode::MAX_SWING);
        } else if (option == "--accents") {
            accents = value;
        } else if (option == "--tuning") {
            (void)parseTuning(value);  // every command takes them; the clicks do not depend on them
        } else if (option == "--capo") {
            (void)parseCapo(value);
        } else {
            // Only --bars is left here, so an option added to the known list needs its own branch
            // above.
            bars = wholeNumber(option, value, 1, MAX_BARS);
        }
    }
    if (!bpm) refuse("missing --bpm");
    if (!meter) refuse("missing --time");
    settings.bpm = *bpm;
    settings.meter = *meter;
    // An empty grouping, given or not, leaves the settings' own default.
    if (!grouping.empty()) {
        const auto parts = ukecode::parseGrouping(grouping, *meter);
        if (!parts)
            refuse("--grouping takes parts such as 2+2+3 that add up to " + std::to_string(meter->beats) +
                   ", not '" + grouping + "'");
        settings.grouping = *parts;
    }
    if (!accents.empty()) settings.accents = accentList(accents);
    // Runs once every field has its final value, since it is given the settings as a whole.
    if (const std::optional<std::string> wrong = ukecode::checkSettings(settings)) refuse(*wrong);

    const std::vector<ukecode::Click> grid = ukecode::clickGrid(settings, bars);
    json list = json::array();
    std::ostringstream text;
    for (const ukecode::Click& click : grid) {
        // Sub 0 is the click on the beat and shows its accent; the clicks between beats show
        // "sub".
        const std::string_view accent = click.sub == 0 ? ukecode::accentName(click.accent) : "sub";
        const double ms = roundedMs(click.ms(settings.bpm));
        if (asJson) {
            list.push_back({{"ms", ms},
                            {"bar", click.bar},
                            {"beat", click.beat},
                            {"sub", click.sub},
                            {"accent", accent}});
        } else {
            char line[96];
            // The accent is copied into a string because %s needs a terminating zero, which a
            // string_view does not promise.
            std::snprintf(line, sizeof line, "%10.3f ms  bar %d  beat %d  sub %d  %s\n", ms, click.bar,
                          click.beat, click.sub, std::string(accent).c_str());
            text << line;
        }
    }
    return asJson ? list.dump() + "\n" : text.str();
}

}  // namespace cli
