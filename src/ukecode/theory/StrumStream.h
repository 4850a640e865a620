#pragma once

// Strums heard as sound arrives (a microphone read on the main loop): the samples are kept for a
// couple of seconds, the recent stretch is searched for onsets every few tens of milliseconds, and
// each new strum is read against the expected chord as soon as its whole analysis window has been
// heard. Pure code on the standard library alone.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ukecode/theory/StrumAnalysis.h"

namespace ukecode {

class StrumStream {
public:
    static constexpr double SEARCH_MS = 1000;  // the stretch searched for onsets, ending now
    static constexpr double EVERY_MS = 40;     // how much new sound starts another search

    explicit StrumStream(const StrumAnalysisOptions& options = {});

    // The chord each later strum is read against.
    void setExpected(const ExpectedChord& expected) { expected_ = expected; }
    const ExpectedChord& expected() const { return expected_; }
    // Or the chord due at each strum's onset (counted as add() counts it), when what is due
    // changes with time (playing along); none: the one set above.
    void setExpectedAt(std::function<ExpectedChord(std::size_t onset)> expectedAt) {
        expectedAt_ = std::move(expectedAt);
    }

    // Adds samples and returns the strums whose window is now complete, in order; each reading's
    // onset counts samples from the first ever added.
    std::vector<StrumReading> add(std::span<const float> samples);
    // Forgets everything heard (and the count of samples).
    void reset();

    // Samples added since the start or the last reset.
    std::size_t heard() const { return base_ + samples_.size(); }

private:
    StrumAnalysisOptions options_;
    StrumAnalyser analyser_;
    ExpectedChord expected_;
    std::function<ExpectedChord(std::size_t)> expectedAt_;
    std::vector<float> samples_;
    std::size_t base_ = 0;  // the count of samples dropped from the front
    std::size_t searchedAt_ = 0;
    std::optional<std::size_t> lastOnset_;
};

}  // namespace ukecode
