#pragma once

// How the progressions screen strums: one strum a tick (the default), or in a strum pattern, one
// pattern a bar, a slot a tick, with ½, 1, 2 or 4 bars per chord (½: two chords in a bar). The
// pattern is the one chosen on the strumming screen (a built-in one or the player's own); a bar is
// as many ticks as the pattern has slots.

#include <string>
#include <vector>

#include "ukecode/theory/StrumText.h"

class ProgressionPattern {
public:
    static constexpr int BAR_CHOICES = 4;  // ½, 1, 2, 4

    bool on() const { return on_; }
    void setOn(bool on) { on_ = on; }
    // The pattern, its number (1 to 32 built in, from 33 the player's own) and its name.
    void setPattern(int number, std::vector<ukecode::StrumSlot> slots, std::string name);
    int number() const { return number_; }
    const std::vector<ukecode::StrumSlot>& slots() const { return slots_; }

    // Steps ½ -> 1 -> 2 -> 4 -> ½.
    void nextBars() { barsIndex_ = (barsIndex_ + 1) % BAR_CHOICES; }
    void setBarsIndex(int index) { barsIndex_ = ((index % BAR_CHOICES) + BAR_CHOICES) % BAR_CHOICES; }
    int barsIndex() const { return barsIndex_; }
    // Ticks from one chord to the next.
    int ticksPerChord() const;
    // The slot the tick plays, counted from the first tick after the count-in (0).
    const ukecode::StrumSlot& slotOfTick(int tick) const;

    std::string modeLabel() const;  // "Ticks" or the pattern's name
    std::string barsLabel() const;  // "½ bar", "1 bar", "2 bars", "4 bars"

private:
    bool on_ = false;
    int number_ = 1;
    std::vector<ukecode::StrumSlot> slots_{ukecode::SHORT_PATTERN_SLOTS};
    std::string name_;
    int barsIndex_ = 1;
};
