#pragma once

// The chord library's history of chords the user has left: a list with a position p and an end e,
// both counted from 1. The list starts empty (p = e = 1), has no size limit and lasts for the run.
// While p = e the chord on show is not in the list yet.

#include <optional>
#include <vector>

struct ChordChoice {
    int chordKey = 1;   // 1 to 12
    int chordType = 1;  // 1 to 29
    int variation = 1;  // from 1
    friend bool operator==(const ChordChoice&, const ChordChoice&) = default;
};

class ChordHistory {
public:
    // Records the chord being left for a new pick: entry[p] = current, p + 1, and everything that
    // lay ahead is dropped.
    void push(const ChordChoice& current);
    // The chord before the current one, or nothing at the start. The current chord is recorded
    // first (with its variation), so that forward comes back to it.
    std::optional<ChordChoice> back(const ChordChoice& current);
    // The chord after the current one, or nothing at the end; the current variation is kept.
    std::optional<ChordChoice> forward(const ChordChoice& current);

    // Whether the history buttons show: back when p > 1, forward when e - p > 1.
    bool canGoBack() const { return position_ > 1; }
    bool canGoForward() const { return end_ - position_ > 1; }

    int position() const { return position_; }
    int end() const { return end_; }
    // Entry i (from 1); entries at and beyond e are stale leftovers and not part of the list.
    const ChordChoice& entry(int i) const { return entries_.at(static_cast<std::size_t>(i - 1)); }

private:
    void store(int i, const ChordChoice& choice);

    std::vector<ChordChoice> entries_;
    int position_ = 1;
    int end_ = 1;
};
