/*
 * Reads settings from text with [section] headers and key = value lines, starting from the
 * defaults of SynthSettings. A table maps section and key to a number count and a setter; the
 * parser checks the count, then the setter checks the range and stores the value. Rules that span
 * several values are tested once the whole input is read. The first problem ends the parse with a
 * message and no settings, so callers do not get a half-filled result.
 */
#include "SynthSettings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace synth {

namespace {

// Text made up only of blanks gives an empty string, which the parser uses to spot lines to skip.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Parses whitespace-separated finite numbers; fails on anything else or a wrong count.
bool parseNumbers(const std::string& text, std::size_t count, std::vector<double>& out) {
    std::istringstream stream(text);
    out.clear();
    std::string word;
    while (stream >> word) {
        std::size_t used = 0;
        double value = 0;
        try {
            value = std::stod(word, &used);
        } catch (const std::exception&) {
            return false;
        }
        // stod stops at the first character it cannot use and also accepts "inf" and "nan"; this
        // turns away "3x" as well as both of those.
        if (used != word.size() || !std::isfinite(value)) return false;
        out.push_back(value);
    }
    return out.size() == count;
}

// Both ends belong to the range.
struct Range {
    double low;
    double high;
};

using Setter = std::function<std::string(const std::vector<double>&)>;

// The setter keeps a reference to target, so it must not outlive the settings object it writes
// into. It reads v[0] without a size check, which holds because its keys ask for exactly one
// number. A value out of range leaves target unchanged.
Setter number(double& target, Range range) {
    return [&target, range](const std::vector<double>& v) -> std::string {
        if (v[0] < range.low || v[0] > range.high) {
            std::ostringstream message;
            message << "value " << v[0] << " is outside " << range.low << ".." << range.high;
            return message.str();
        }
        target = v[0];
        return "";
    };
}

// count is how many numbers the line must have before set is called; set returns an empty string
// on success and otherwise the problem.
struct Key {
    std::size_t count;
    Setter set;
};

// Runs last because keys may come in any order and unset ones keep their defaults, so relations
// between values are known only at the end.
std::string checkWhole(const SynthSettings& s) {
    // The top note, MIDI 83, is about 988 Hz. tuneString compares the loss at highFrequency with
    // that at the fundamental and needs the first to be the higher frequency.
    if (s.string.highFrequency <= 1000)
        return "string.highFrequency must lie above the highest note (1000 Hz)";
    // The shorter note decides: with lengths of 2 and 0.5 s, fades of 0.01 and 0.5 s add up to
    // 0.51 and are refused.
    if (s.output.fadeIn + s.output.fadeOut >= std::min(s.output.lengthLow, s.output.lengthHigh))
        return "output fades are longer than a note";
    if (s.stick.fadeIn >= s.stick.length) return "stick.fadeIn is longer than the click";
    if (s.stick.modes.empty()) return "the stick needs at least one mode";
    return "";
}

}  // namespace

SettingsResult parseSynthSettings(std::istream& in) {
    SynthSettings s;
    // These flags let the first resonance or mode line clear the default list while later lines
    // add to it. With no such line the defaults stay.
    bool resonancesGiven = false;
    bool modesGiven = false;
    const Range audible{20, 20000};
    const Range unit{0, 1};
    const Range seconds{1e-4, 10};

    // The setters refer to s and to the two flags by reference, so this table is usable only
    // within this call.
    std::map<std::string, std::map<std::string, Key>> keys;
    keys["random"]["seed"] = {1, [&s](const std::vector<double>& v) -> std::string {
                                  // The upper limit is the largest 32-bit unsigned value, which a
                                  // double holds exactly, so the cast below loses nothing.
                                  if (v[0] < 0 || v[0] != std::floor(v[0]) || v[0] > 4294967295.0)
                                      return "the seed must be a whole number from 0 to 4294967295";
                                  s.seed = static_cast<std::uint64_t>(v[0]);
                                  return "";
                              }};
    // Adding further sections does not invalidate this reference, because std::map keeps its
    // elements in place.
    auto& string = keys["string"];
    string["decayLow"] = {1, number(s.string.decayLow, seconds)};
    string["decayHigh"] = {1, number(s.string.decayHigh, seconds)};
    string["highDecay"] = {1, number(s.string.highDecay, seconds)};
    string["highFrequency"] = {1, number(s.string.highFrequency, audible)};
    string["pluckPosition"] = {1, number(s.string.pluckPosition, {0.02, 0.5})};
    string["pluckCutoff"] = {1, number(s.string.pluckCutoff, audible)};
    string["noise"] = {1, number(s.string.noise, unit)};
    auto& body = keys["body"];
    body["dry"] = {1, number(s.body.dry, {0, 10})};
    body["highpass"] = {1, number(s.body.highpass, {1, 1000})};
    body["lowpass"] = {1, number(s.body.lowpass, {1000, 20000})};
    // The three numbers are frequency, Q and gain. A negative gain is allowed and subtracts the
    // resonance from the sum.
    body["resonance"] = {3, [&](const std::vector<double>& v) -> std::string {
                             if (v[0] < 20 || v[0] > 20000) return "resonance frequency outside 20..20000 Hz";
                             if (v[1] < 0.1 || v[1] > 200) return "resonance Q outside 0.1..200";
                             if (v[2] < -10 || v[2] > 10) return "resonance gain outside -10..10";
                             if (!resonancesGiven) s.body.resonances.clear();
                             resonancesGiven = true;
                             s.body.resonances.push_back({v[0], v[1], v[2]});
                             return "";
                         }};
    auto& output = keys["output"];
    output["lengthLow"] = {1, number(s.output.lengthLow, seconds)};
    output["lengthHigh"] = {1, number(s.output.lengthHigh, seconds)};
    output["fadeIn"] = {1, number(s.output.fadeIn, {0, 1})};
    output["fadeOut"] = {1, number(s.output.fadeOut, {0, 5})};
    output["peak"] = {1, number(s.output.peak, {0.01, 1})};
    auto& stick = keys["stick"];
    stick["length"] = {1, number(s.stick.length, {0.005, 1})};
    stick["fadeIn"] = {1, number(s.stick.fadeIn, {0, 0.1})};
    stick["noise"] = {1, number(s.stick.noise, {0, 10})};
    stick["noiseDecay"] = {1, number(s.stick.noiseDecay, seconds)};
    stick["peak"] = {1, number(s.stick.peak, {0.01, 1})};
    // The numbers are frequency, decay and gain: the middle one is a time in seconds here, not a Q
    // as for a resonance.
    stick["mode"] = {3, [&](const std::vector<double>& v) -> std::string {
                         if (v[0] < 20 || v[0] > 20000) return "mode frequency outside 20..20000 Hz";
                         if (v[1] < 1e-4 || v[1] > 1) return "mode decay outside 0.0001..1 s";
                         if (v[2] < -10 || v[2] > 10) return "mode gain outside -10..10";
                         if (!modesGiven) s.stick.modes.clear();
                         modesGiven = true;
                         s.stick.modes.push_back({v[0], v[1], v[2]});
                         return "";
                     }};

    std::string section;
    std::string line;
    int lineNumber = 0;
    // Holds lineNumber by reference, so the message names the line being read when fail is called.
    auto fail = [&lineNumber](const std::string& what) {
        return SettingsResult{std::nullopt, "line " + std::to_string(lineNumber) + ": " + what};
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // A comment may also follow a value: "decayLow = 2 ; long" is read as "decayLow = 2".
        const auto comment = line.find_first_of(";#");
        const std::string text = trimmed(comment == std::string::npos ? line : line.substr(0, comment));
        if (text.empty()) continue;
        if (text.front() == '[') {
            // A lone "[" fails here too, so the text has at least two characters when the brackets
            // are cut off. "[]" gives an empty name, which is reported as unknown.
            if (text.back() != ']') return fail("unclosed section header");
            section = trimmed(text.substr(1, text.size() - 2));
            if (!keys.count(section)) return fail("unknown section [" + section + "]");
            continue;
        }
        const auto equals = text.find('=');
        if (equals == std::string::npos) return fail("expected key = value");
        const std::string key = trimmed(text.substr(0, equals));
        // Has to come before keys[section], which would otherwise add an empty section to the
        // table. Later lookups add nothing, since a header is accepted only if its section exists.
        if (section.empty()) return fail("key '" + key + "' before any section");
        const auto found = keys[section].find(key);
        if (found == keys[section].end()) return fail("unknown key '" + key + "' in [" + section + "]");
        std::vector<double> values;
        // Guarantees the size that the setters rely on when they index v.
        if (!parseNumbers(text.substr(equals + 1), found->second.count, values))
            return fail("'" + key + "' needs " + std::to_string(found->second.count) + " number(s)");
        // A repeated key overwrites the earlier value, except resonance and mode, which collect
        // entries.
        if (std::string problem = found->second.set(values); !problem.empty())
            return fail(key + ": " + problem);
    }
    // getline stops in the same way at the end of the input and on a failed read; bad() tells the
    // second apart, so a truncated read is not taken for a complete file.
    if (in.bad()) return {std::nullopt, "read error"};
    if (std::string problem = checkWhole(s); !problem.empty()) return {std::nullopt, problem};
    return {s, ""};
}

SettingsResult loadSynthSettings(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {std::nullopt, "cannot open " + path};
    SettingsResult result = parseSynthSettings(in);
    if (!result.settings) result.error = path + ": " + result.error;
    return result;
}

}  // namespace synth
