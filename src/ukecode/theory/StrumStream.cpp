#include "ukecode/theory/StrumStream.h"

#include <algorithm>

namespace ukecode {

StrumStream::StrumStream(const StrumAnalysisOptions& options) : options_(options), analyser_(options) {}

void StrumStream::reset() {
    samples_.clear();
    base_ = 0;
    searchedAt_ = 0;
    lastOnset_.reset();
}

std::vector<StrumReading> StrumStream::add(std::span<const float> samples) {
    std::vector<StrumReading> readings;
    samples_.insert(samples_.end(), samples.begin(), samples.end());
    const double rate = options_.sampleRate;
    const auto every = static_cast<std::size_t>(EVERY_MS / 1000 * rate);
    const std::size_t end = heard();
    if (end < searchedAt_ + every) return readings;
    searchedAt_ = end;

    const auto lead = static_cast<std::size_t>(options_.leadMs / 1000 * rate);
    const auto window = static_cast<std::size_t>(options_.windowMs / 1000 * rate);
    const auto gap = static_cast<std::size_t>(options_.minGapMs / 1000 * rate);
    const auto reach = static_cast<std::size_t>(SEARCH_MS / 1000 * rate);
    const std::size_t from = std::max(base_, end > reach ? end - reach : 0);
    const std::span<const float> kept(samples_);
    const std::vector<std::size_t> onsets = detectOnsets(kept.subspan(from - base_), options_);
    for (const std::size_t found : onsets) {
        const std::size_t onset = from + found;
        if (lastOnset_ && onset < *lastOnset_ + gap) continue;
        // Read once its whole window has been heard; a later search finds it again until then.
        if (onset + window > end + lead) break;
        // The analysis reads the stretch before the strum as well (what was ringing already).
        const std::size_t start = std::max(base_, onset > 2 * window + lead ? onset - 2 * window - lead : 0);
        const std::span<const float> stretch = kept.subspan(start - base_);
        lastOnset_ = onset;
        StrumReading reading =
            analyser_.analyse(stretch, onset - start, expectedAt_ ? expectedAt_(onset) : expected_);
        reading.onset = onset;
        readings.push_back(std::move(reading));
    }

    // Keep what a later search and the reading before a strum need; drop the rest in large steps.
    const std::size_t keep = reach + 2 * window + lead;
    if (samples_.size() > 2 * keep) {
        const std::size_t drop = samples_.size() - keep;
        samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(drop));
        base_ += drop;
    }
    return readings;
}

}  // namespace ukecode
