#pragma once

// The practice screens' history of choices the user has left (chords, scales): a list with a
// position p and an end e, both counted from 1. The list starts empty (p = e = 1), has no size limit
// and lasts for the run. While p = e the choice on show is not in the list yet. A choice is a small
// record whose `variation` the history keeps up to date as the user steps back and forward.

#include <optional>
#include <vector>

struct ChordChoice {
    int chordKey = 1;   // 1 to 12
    int chordType = 1;  // 1 to 29
    int variation = 1;  // from 1
    friend bool operator==(const ChordChoice&, const ChordChoice&) = default;
};

template <class Choice>
class ChoiceHistory {
public:
    // Records the choice being left for a new pick: entry[p] = current, p + 1, and everything that
    // lay ahead is dropped.
    void push(const Choice& current) {
        store(position_, current);
        position_ += 1;
        end_ = position_;
        entries_.resize(static_cast<std::size_t>(end_ - 1));
    }

    // The choice before the current one, or nothing at the start. The current choice is recorded
    // first (with its variation), so that forward comes back to it.
    std::optional<Choice> back(const Choice& current) {
        if (position_ <= 1) return std::nullopt;
        if (position_ == end_) {
            push(current);
            position_ -= 1;
        } else {
            at(position_).variation = current.variation;
        }
        position_ -= 1;
        return entry(position_);
    }

    // The choice after the current one, or nothing at the end; the current variation is kept.
    std::optional<Choice> forward(const Choice& current) {
        if (!canGoForward()) return std::nullopt;
        at(position_).variation = current.variation;
        position_ += 1;
        return entry(position_);
    }

    // Whether the history buttons show: back when p > 1, forward when e - p > 1.
    bool canGoBack() const { return position_ > 1; }
    bool canGoForward() const { return end_ - position_ > 1; }

    int position() const { return position_; }
    int end() const { return end_; }
    // Entry i (from 1); entries at and beyond e are stale leftovers and not part of the list.
    const Choice& entry(int i) const { return entries_.at(static_cast<std::size_t>(i - 1)); }

private:
    Choice& at(int i) { return entries_.at(static_cast<std::size_t>(i - 1)); }
    void store(int i, const Choice& choice) {
        const auto index = static_cast<std::size_t>(i - 1);
        if (entries_.size() <= index) entries_.resize(index + 1);
        entries_[index] = choice;
    }

    std::vector<Choice> entries_;
    int position_ = 1;
    int end_ = 1;
};

using ChordHistory = ChoiceHistory<ChordChoice>;
