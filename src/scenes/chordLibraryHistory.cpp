#include "scenes/chordLibraryHistory.h"

void ChordHistory::store(int i, const ChordChoice& choice) {
    const auto index = static_cast<std::size_t>(i - 1);
    if (entries_.size() <= index) entries_.resize(index + 1);
    entries_[index] = choice;
}

void ChordHistory::push(const ChordChoice& current) {
    store(position_, current);
    position_ += 1;
    end_ = position_;
    entries_.resize(static_cast<std::size_t>(end_ - 1));
}

std::optional<ChordChoice> ChordHistory::back(const ChordChoice& current) {
    if (position_ == end_) {
        if (position_ <= 1) return std::nullopt;
        push(current);
        position_ -= 1;
    } else {
        if (position_ <= 1) return std::nullopt;
        entries_.at(static_cast<std::size_t>(position_ - 1)).variation = current.variation;
    }
    position_ -= 1;
    return entry(position_);
}

std::optional<ChordChoice> ChordHistory::forward(const ChordChoice& current) {
    if (!canGoForward()) return std::nullopt;
    entries_.at(static_cast<std::size_t>(position_ - 1)).variation = current.variation;
    position_ += 1;
    return entry(position_);
}
