#pragma once

// The arrows of a strumming pattern: for each slot that is not a rest a shadow, the arrow and a
// hidden highlight, in one row of eight columns or (large) two rows of four; a pattern of sixteen
// slots is two rows of eight. A muted chuck is a grey down arrow; an accented slot has an accent
// mark (">") above it. A pulse swells the slot's arrow for a moment and lights its highlight.

#include <array>
#include <memory>
#include <vector>

#include "platform/Group.h"
#include "platform/Tweens.h"
#include "scenes/strumPatterns.h"

class StrumArrows {
public:
    static constexpr double BASE_LINE = 0.275;  // of the usable height, below the top inset
    static constexpr double ROW_DROP = 40;      // design units below the base line (one row)
    static constexpr double SECOND_ROW = 120;   // design units below the base line (large, slots 5 to 8)
    static constexpr double SHADOW_DROP = 4;    // design units
    static constexpr double ACCENT_LIFT = 4;    // design units from the arrow's top to its accent mark
    static constexpr double ACCENT_SIZE = 26;
    static constexpr double FADE_IN_MS = 500;
    static constexpr double PEAK_MS = 10;
    static constexpr double SETTLE_MS = 200;
    static constexpr double PEAK_GAP =
        3;  // design units a swollen arrow keeps from the screen's edges and its neighbours
    // Scale factors (times the display scale); a peak is lowered where the arrow would reach past
    // the screen's edge or into a neighbour.
    static constexpr double DOWN_REST = 0.5, DOWN_PEAK = 0.85, DOWN_PEAK_LARGE = 1;
    static constexpr double UP_REST = 0.35, UP_PEAK = 0.65, UP_PEAK_LARGE = 0.8;

    explicit StrumArrows(platform::Group& parent);
    ~StrumArrows();
    StrumArrows(const StrumArrows&) = delete;
    StrumArrows& operator=(const StrumArrows&) = delete;

    // Removes the old pattern's images and makes the new ones, fading in.
    void layOut(const std::vector<ukecode::StrumSlot>& pattern, bool large);
    // Nothing for a rest.
    void pulse(int slot);

    struct Slot {
        std::shared_ptr<platform::DisplayObject> shadow, arrow, highlight, accent;
    };
    // Slots 1 to 16; a rest's parts are null, and so is the accent mark of a slot without one.
    const Slot& slot(int slot) const { return slots_[static_cast<std::size_t>(slot - 1)]; }
    const std::shared_ptr<platform::Group>& group() const { return group_; }
    // The scales a slot's arrow swells to, across and down.
    struct Peak {
        double x = 1, y = 1;
    };
    Peak peakScale(int slot) const { return peaks_[static_cast<std::size_t>(slot - 1)]; }

private:
    void cancelPulse(int slot);
    Peak fittedPeak(const platform::DisplayObject& arrow, bool down, double x, double y) const;

    std::shared_ptr<platform::Group> group_;
    static constexpr std::size_t MAX_SLOTS = ukecode::LONG_PATTERN_SLOTS;
    std::array<Slot, MAX_SLOTS> slots_;
    std::array<bool, MAX_SLOTS> down_{};
    std::array<Peak, MAX_SLOTS> peaks_{};
    bool large_ = false;
    bool sixteen_ = false;  // two rows of eight
    int count_ = 0;
    std::array<std::array<platform::TweenHandle, 3>, MAX_SLOTS> pulses_{};
};
