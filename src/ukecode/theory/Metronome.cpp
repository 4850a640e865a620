/*
 * Validates metronome settings, expands them into a list of timed clicks, and works out tempos for
 * a speed trainer and for tapping. Settings pass through checkSettings first, then completed fills
 * in the empty grouping and accents, and clickGrid walks the bars, beats and subdivisions. Click
 * times are held in counted notes, so the tempo matters only when a click is converted to a frame
 * or to milliseconds. The parse functions return nothing for text they do not accept, while the
 * check functions return a message when something is wrong and nothing when all is well. Apart
 * from the taps kept by TapTempo, no state is carried between calls.
 */
#include "ukecode/theory/Metronome.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace ukecode {

namespace {

// Accepts one to three digits and nothing else, so a sign or a space is refused and the value
// cannot exceed 999 or overflow. Leading zeros pass: "06" gives 6.
std::optional<int> parseSmallNumber(std::string_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Every order of twos and threes that adds up to n.
void twosAndThrees(int n, std::vector<int>& prefix, std::vector<std::vector<int>>& out) {
    // Depth-first search in which prefix holds the parts chosen so far and is restored after each
    // branch. A remainder of 1 fits neither part, so that branch adds nothing. For 7 the results
    // are 2+2+3, 2+3+2 and 3+2+2.
    if (n == 0) {
        out.push_back(prefix);
        return;
    }
    for (int part : {2, 3}) {
        if (part > n) continue;
        prefix.push_back(part);
        twosAndThrees(n - part, prefix, out);
        prefix.pop_back();
    }
}

// Both tables are indexed by the enum's value, so their order must follow the enum declarations.
// The accent names also need different first letters, because accentLetter and parseAccent
// identify an accent by its first letter alone.
constexpr std::array<std::string_view, 4> ACCENT_NAMES = {"accent", "normal", "soft", "mute"};
constexpr std::array<std::string_view, 4> SUBDIVISION_NAMES = {"none", "eighths", "triplets", "sixteenths"};

}  // namespace

const std::vector<Meter>& meters() {
    static const std::vector<Meter> all = {{2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 8}, {7, 8}, {9, 8}, {12, 8}};
    return all;
}

std::string meterName(Meter meter) {
    return std::to_string(meter.beats) + "/" + std::to_string(meter.unit);
}

std::optional<Meter> parseMeter(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::optional<int> beats = parseSmallNumber(text.substr(0, slash));
    const std::optional<int> unit = parseSmallNumber(text.substr(slash + 1));
    if (!beats || !unit) return std::nullopt;
    const Meter meter{*beats, *unit};
    const auto& all = meters();
    // The comparison is between numbers, not text, so "06/8" is found as 6/8, while 3/8 is refused
    // although it parses.
    if (std::find(all.begin(), all.end(), meter) == all.end()) return std::nullopt;
    return meter;
}

std::vector<int> defaultGrouping(Meter meter) {
    if (meter.unit != 8) return {meter.beats};
    if (meter.beats == 7) return {2, 2, 3};
    // Of the offered x/8 meters only 7 is not a multiple of three, and it has been dealt with
    // above; 9/8 gives three groups of 3.
    return std::vector<int>(static_cast<std::size_t>(meter.beats / 3), 3);
}

// The search usually produces the default again, so a grouping already in the list is skipped. 6/8
// gives 3+3 and then 2+2+2; 4/4 gives 4 and then 2+2.
std::vector<std::vector<int>> groupings(Meter meter) {
    std::vector<std::vector<int>> all = {defaultGrouping(meter)};
    std::vector<std::vector<int>> parts;
    std::vector<int> prefix;
    twosAndThrees(meter.beats, prefix, parts);
    for (const std::vector<int>& p : parts)
        if (std::find(all.begin(), all.end(), p) == all.end()) all.push_back(p);
    return all;
}

std::string groupingName(const std::vector<int>& grouping) {
    std::string name;
    for (int part : grouping) name += (name.empty() ? "" : "+") + std::to_string(part);
    return name;
}

std::optional<std::vector<int>> parseGrouping(std::string_view text, Meter meter) {
    std::vector<int> parts;
    while (true) {
        const std::size_t plus = text.find('+');
        // Without a plus sign the position is npos and substr takes the rest, so the last part
        // goes through the same checks. A trailing plus, as in "3+", leaves empty text, which is
        // refused.
        const std::optional<int> part = parseSmallNumber(text.substr(0, plus));
        if (!part || *part < 1 || *part > 12) return std::nullopt;
        parts.push_back(*part);
        if (plus == std::string_view::npos) break;
        text.remove_prefix(plus + 1);
    }
    if (std::accumulate(parts.begin(), parts.end(), 0) != meter.beats) return std::nullopt;
    return parts;
}

std::vector<Accent> defaultAccents(const std::vector<int>& grouping) {
    std::vector<Accent> accents;
    for (int part : grouping) {
        accents.push_back(Accent::Accent);
        // The lower bound of 0 keeps a part below 1 from turning into a huge unsigned count. 2+2+3
        // becomes accent, normal, accent, normal, accent, normal, normal.
        accents.insert(accents.end(), static_cast<std::size_t>(std::max(0, part - 1)), Accent::Normal);
    }
    return accents;
}

char accentLetter(Accent accent) {
    return ACCENT_NAMES[static_cast<std::size_t>(accent)][0];
}

std::string_view accentName(Accent accent) {
    return ACCENT_NAMES[static_cast<std::size_t>(accent)];
}

std::optional<Accent> parseAccent(std::string_view text) {
    for (std::size_t i = 0; i < ACCENT_NAMES.size(); ++i) {
        if (text == ACCENT_NAMES[i] || (text.size() == 1 && text[0] == ACCENT_NAMES[i][0]))
            return static_cast<Accent>(i);
    }
    return std::nullopt;
}

Accent nextAccent(Accent accent) {
    // The modulus is the number of Accent values, which wraps Mute back to Accent; it has to
    // change if the enum grows.
    return static_cast<Accent>((static_cast<int>(accent) + 1) % 4);
}

std::vector<Subdivision> subdivisions(Meter meter) {
    if (meter.unit == 8) return {Subdivision::None, Subdivision::Sixteenths};
    return {Subdivision::None, Subdivision::Eighths, Subdivision::Triplets, Subdivision::Sixteenths};
}

std::string_view subdivisionName(Subdivision subdivision) {
    return SUBDIVISION_NAMES[static_cast<std::size_t>(subdivision)];
}

std::optional<Subdivision> parseSubdivision(std::string_view text) {
    for (std::size_t i = 0; i < SUBDIVISION_NAMES.size(); ++i)
        if (text == SUBDIVISION_NAMES[i]) return static_cast<Subdivision>(i);
    return std::nullopt;
}

int clicksPerNote(Meter meter, Subdivision subdivision) {
    switch (subdivision) {
        case Subdivision::None:
            return 1;
        case Subdivision::Eighths:
            return 2;
        case Subdivision::Triplets:
            return 3;
        case Subdivision::Sixteenths:
            // The counted note is an eighth in x/8 and a quarter in x/4, hence two or four
            // sixteenths.
            return meter.unit == 8 ? 2 : 4;
    }
    return 1;
}

bool swingApplies(Meter meter, Subdivision subdivision) {
    return clicksPerNote(meter, subdivision) == 2;
}

// Reports the first problem found. The meter comes first because the later checks measure against
// its beats and unit. Empty grouping and accents pass, since completed supplies them.
std::optional<std::string> checkSettings(const MetronomeSettings& s) {
    const auto& all = meters();
    if (std::find(all.begin(), all.end(), s.meter) == all.end())
        return "the meter " + meterName(s.meter) + " is not one of 2/4 3/4 4/4 5/4 6/8 7/8 9/8 12/8";
    if (s.bpm < MIN_BPM || s.bpm > MAX_BPM) return "the tempo must be 20 to 300 bpm";
    if (!s.grouping.empty()) {
        // The sum alone is not enough: 5 and -1 add up to 4 but are not groups of a 4/4 bar.
        const bool partsFit = std::all_of(s.grouping.begin(), s.grouping.end(), [](int p) { return p >= 1; });
        if (!partsFit || std::accumulate(s.grouping.begin(), s.grouping.end(), 0) != s.meter.beats)
            return "the grouping " + groupingName(s.grouping) + " does not add up to " +
                   std::to_string(s.meter.beats);
    }
    if (!s.accents.empty() && static_cast<int>(s.accents.size()) != s.meter.beats)
        return "give one accent per counted note: " + std::to_string(s.meter.beats) + " for " +
               meterName(s.meter);
    const auto subs = subdivisions(s.meter);
    if (std::find(subs.begin(), subs.end(), s.subdivision) == subs.end())
        return std::string(meterName(s.meter)) + " has no " + std::string(subdivisionName(s.subdivision)) +
               " subdivision";
    if (s.swing < MIN_SWING || s.swing > MAX_SWING) return "swing must be 50 to 75 %";
    // A swing of 50 is straight time, so it is allowed with every subdivision.
    if (s.swing != MIN_SWING && !swingApplies(s.meter, s.subdivision))
        return "swing needs pairs: eighths in x/4, sixteenths in x/8";
    if (s.countInBars < 0 || s.countInBars > 2) return "the count-in is 0, 1 or 2 bars";
    return std::nullopt;
}

MetronomeSettings completed(MetronomeSettings settings) {
    // The grouping has to be filled in first, because the default accents are derived from it.
    if (settings.grouping.empty()) settings.grouping = defaultGrouping(settings.meter);
    if (settings.accents.empty()) settings.accents = defaultAccents(settings.grouping);
    return settings;
}

std::int64_t Click::frame(int bpm, int frameRate) const {
    // Rounds once from the absolute position. At 130 bpm and 44100 frames a second a note lasts
    // about 20353.85 frames, so note 13 falls on frame 264600; adding up rounded notes of 20354
    // would give 264602.
    return std::llround(notes * 60.0 * frameRate / bpm);
}

double barNotes(Meter meter) {
    return meter.beats;
}

std::vector<Click> clickGrid(const MetronomeSettings& given, int bars, bool withCountIn) {
    // A message from checkSettings counts as true here. Passing it guarantees one accent per beat
    // once completed has run, which the indexing by beat below relies on.
    if (checkSettings(given) || bars < 0) return {};
    const MetronomeSettings s = completed(given);
    const int perNote = clicksPerNote(s.meter, s.subdivision);
    const double swingFirst = s.swing / 100.0;
    std::vector<Click> grid;
    double start = 0;
    if (withCountIn) {
        // The count-in ignores the player's accents, so its first beat is accented even where the
        // settings mute it. Its bars are numbered from 1, as are the played bars after it, so only
        // countIn tells them apart.
        for (int bar = 1; bar <= s.countInBars; ++bar) {
            for (int beat = 1; beat <= s.meter.beats; ++beat) {
                grid.push_back({.notes = start + beat - 1,
                                .bar = bar,
                                .beat = beat,
                                .accent = beat == 1 ? Accent::Accent : Accent::Normal,
                                .countIn = true});
            }
            start += barNotes(s.meter);
        }
    }
    for (int bar = 1; bar <= bars; ++bar) {
        for (int beat = 1; beat <= s.meter.beats; ++beat) {
            const double note = start + (bar - 1) * barNotes(s.meter) + beat - 1;
            const Accent accent = s.accents[static_cast<std::size_t>(beat - 1)];
            for (int sub = 0; sub < perNote; ++sub) {
                // Only the second click of a pair is moved: at swing 66 it falls 0.66 into the
                // note, at 50 exactly halfway. Triplets stay at 0, 1/3 and 2/3.
                const double offset =
                    perNote == 2 && sub == 1 ? swingFirst : static_cast<double>(sub) / perNote;
                grid.push_back(
                    {.notes = note + offset, .bar = bar, .beat = beat, .sub = sub, .accent = accent});
            }
        }
    }
    return grid;
}

std::optional<std::string> checkSpeedTrainer(const SpeedTrainer& t) {
    const auto inRange = [](int bpm) { return bpm >= MIN_BPM && bpm <= MAX_BPM; };
    if (!inRange(t.startBpm) || !inRange(t.targetBpm))
        return "the start and target tempos must be 20 to 300 bpm";
    // With equal start and target there is no distance to compare with, so any step of at least 1
    // passes.
    if (t.stepBpm < 1 || (t.startBpm != t.targetBpm && t.stepBpm > std::abs(t.targetBpm - t.startBpm)))
        return "the step must be at least 1 bpm and no more than the distance to the target";
    if (t.interval < 1 || t.interval > 600) return "the interval must be 1 to 600 bars or seconds";
    return std::nullopt;
}

// The step count is rounded up: 80 to 120 by 15 takes three steps, giving 80, 95, 110 and 120.
// Starting over makes that a cycle of four intervals, so interval 4 is back at 80. Settings that
// fail the check stay at the start tempo.
int speedTrainerTempo(const SpeedTrainer& t, long long intervals) {
    if (checkSpeedTrainer(t) || intervals <= 0) return t.startBpm;
    const int distance = std::abs(t.targetBpm - t.startBpm);
    const int direction = t.targetBpm >= t.startBpm ? 1 : -1;
    // Steps to reach the target; the last may be short.
    const long long steps = (distance + t.stepBpm - 1) / t.stepBpm;
    // Starting over: the target is played for one interval, then the start again.
    const long long k = t.startOver ? intervals % (steps + 1) : std::min(intervals, steps);
    // Limits the last step to the distance: three steps of 15 would move 45, but only 40 remain to
    // the target.
    const long long moved = std::min<long long>(k * t.stepBpm, distance);
    return t.startBpm + direction * static_cast<int>(moved);
}

double speedTrainerProgress(const SpeedTrainer& t, int bpm) {
    const int distance = t.targetBpm - t.startBpm;
    if (distance == 0) return 1;
    // Both differences are signed, so a falling trainer works too: from 120 to 80, a tempo of 100
    // gives -20 / -40 = 0.5.
    return std::clamp(static_cast<double>(bpm - t.startBpm) / distance, 0.0, 1.0);
}

std::optional<int> TapTempo::tap(double ms) {
    // A tap no later than the previous one also starts over, so the stored times strictly increase
    // and the mean below is above zero.
    if (!taps_.empty() && (ms - taps_.back() >= RESTART_MS || ms <= taps_.back())) taps_.clear();
    taps_.push_back(ms);
    if (taps_.size() > TAPS) taps_.erase(taps_.begin());
    if (taps_.size() < 2) return std::nullopt;
    // The gaps between add up to last minus first: taps at 0, 500, 1000 and 1500 give 1500 / 3 =
    // 500 ms, or 120 bpm.
    const double mean = (taps_.back() - taps_.front()) / static_cast<double>(taps_.size() - 1);
    return std::clamp(static_cast<int>(std::lround(60000.0 / mean)), MIN_BPM, MAX_BPM);
}

}  // namespace ukecode
