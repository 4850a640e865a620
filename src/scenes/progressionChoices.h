#pragma once

// The progressions the progressions screen offers, numbered from 1: the catalogue's first, then the
// player's own (modules/shell/progressionStore.h), whose picker labels are marked "(mine)". A number past
// the list, as when a progression of the player's was deleted, falls back to the first.

#include <string>
#include <vector>

#include "modules/shell/progressionStore.h"

class ProgressionChoices {
public:
    // Reads the player's file again.
    void load() { store_.load(); }
    int builtIn() const;
    int count() const { return builtIn() + static_cast<int>(store_.progressions().size()); }
    // The player's progression of number n, or null for one of the catalogue's.
    const UserProgression* own(int n) const;
    std::string name(int n) const;
    std::vector<std::string> labels() const;
    // The numerals or chord symbols, as written.
    std::vector<std::string> sequence(int n) const;
    std::string description(int n) const;
    std::string notes(int n) const;
    std::vector<ukecode::ProgressionChord> chords(ukecode::Uke& uke, int key, int n) const;
    // What went wrong with the player's file at the last load, or "".
    const std::string& problem() const { return store_.problem(); }

private:
    ProgressionStore store_;
};
