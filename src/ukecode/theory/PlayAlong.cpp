#include "ukecode/theory/PlayAlong.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ukecode {

PlayAlongScore::PlayAlongScore(PlayAlongPlan plan) : plan_(std::move(plan)) {
    if (plan_.slots.empty()) plan_.slots = {0};
    std::sort(plan_.slots.begin(), plan_.slots.end());
    plan_.beatsPerBar = std::max(1, plan_.beatsPerBar);
    if (plan_.chords.empty()) plan_.chords = {0};
}

std::optional<PlacedStrum> PlayAlongScore::place(double ms) const {
    // In beats from bar 1's first beat, as the player played it.
    const double beats = (ms - plan_.latencyMs - plan_.startMs) / plan_.beatMs - plan_.countIn;
    // The nearest slot, this beat's or the next beat's first.
    const double whole = std::floor(beats);
    long beat = static_cast<long>(whole);
    int slot = 0;
    double nearest = 1e9;
    for (int k = 0; k <= static_cast<int>(plan_.slots.size()); ++k) {
        const bool next = k == static_cast<int>(plan_.slots.size());
        const double at = whole + (next ? 1 + plan_.slots.front() : plan_.slots[static_cast<std::size_t>(k)]);
        if (std::abs(beats - at) < std::abs(nearest)) {
            nearest = beats - at;
            beat = static_cast<long>(whole) + (next ? 1 : 0);
            slot = next ? 0 : k;
        }
    }
    if (beat < 0) return std::nullopt;
    PlacedStrum placed;
    placed.ms = ms;
    placed.beat = beat;
    placed.slot = slot;
    placed.chord = static_cast<int>((beat / plan_.beatsPerBar) % static_cast<long>(plan_.chords.size()));
    placed.offsetMs = nearest * plan_.beatMs;
    return placed;
}

bool PlayAlongScore::add(double ms, const StrumReading& reading) {
    std::optional<PlacedStrum> placed = place(ms);
    if (!placed) return false;
    if (plan_.clicks) {
        // Our clicks sound on every beat of the count-in and the bars.
        const double sinceStart = ms - plan_.latencyMs - plan_.startMs;
        const double nearestClick = std::round(sinceStart / plan_.beatMs) * plan_.beatMs;
        const bool silent =
            std::none_of(reading.strings.begin(), reading.strings.end(),
                         [](const StringReading& s) { return s.verdict != StringVerdict::Missing; });
        // A click between strums sounds no chord, but the strum before it may still ring on: its
        // strings then read as sounding, off pitch by the click's noise.
        const bool noChord = reading.heard.root < 0;
        if (std::abs(sinceStart - nearestClick) <= plan_.clickMs && (silent || noChord || reading.tooQuiet))
            return false;
    }
    placed->chordRight = reading.chordMatches;
    placed->match = reading.match;
    strums_.push_back(*placed);
    return true;
}

PlayAlongSummary PlayAlongScore::summary(int bars) const {
    PlayAlongSummary summary;
    summary.strums = static_cast<int>(strums_.size());
    if (strums_.empty()) return summary;
    double sum = 0, squares = 0;
    int right = 0;
    long lastBeat = 0;
    for (const PlacedStrum& strum : strums_) {
        sum += strum.offsetMs;
        squares += strum.offsetMs * strum.offsetMs;
        right += strum.match;
        lastBeat = std::max(lastBeat, strum.beat);
    }
    const double n = static_cast<double>(strums_.size());
    summary.chordsRightPct = 100.0 * right / n;
    summary.meanOffsetMs = sum / n;
    summary.sdOffsetMs = std::sqrt(std::max(0.0, squares / n - summary.meanOffsetMs * summary.meanOffsetMs));
    // A change is missed when the bar that brings a new chord starts without it.
    const long played = bars > 0 ? bars : lastBeat / plan_.beatsPerBar + 1;
    for (long bar = 1; bar < played; ++bar) {
        const auto size = static_cast<long>(plan_.chords.size());
        if (plan_.chords[static_cast<std::size_t>(bar % size)] ==
            plan_.chords[static_cast<std::size_t>((bar - 1) % size)])
            continue;
        const auto first = std::find_if(strums_.begin(), strums_.end(), [&](const PlacedStrum& strum) {
            return strum.beat == bar * plan_.beatsPerBar && strum.slot == 0;
        });
        if (first == strums_.end() || !first->chordRight)
            summary.missedChanges.push_back(static_cast<int>(bar + 1));
    }
    return summary;
}

}  // namespace ukecode
