/*
 * Turns a running tick into the slot to strum and works out how long a chord lasts, both from the
 * slots last set.
 */
#include "scenes/progressionPattern.h"

#include <utility>

void ProgressionPattern::setPattern(int number, std::vector<ukecode::StrumSlot> slots, std::string name) {
    number_ = number;
    // An empty list keeps the previous slots, since slotOfTick divides by their count.
    if (!slots.empty()) slots_ = std::move(slots);
    name_ = std::move(name);
}

int ProgressionPattern::ticksPerChord() const {
    const int bar = static_cast<int>(slots_.size());
    switch (barsIndex_) {
        case 0:
            return bar / 2;
        case 2:
            return bar * 2;
        case 3:
            return bar * 4;
        default:
            return bar;
    }
}

const ukecode::StrumSlot& ProgressionPattern::slotOfTick(int tick) const {
    const int n = static_cast<int>(slots_.size());
    // The second modulo lifts negative ticks: with 8 slots, tick -3 gives -3, then 5.
    return slots_[static_cast<std::size_t>(((tick % n) + n) % n)];
}

std::string ProgressionPattern::modeLabel() const {
    return on_ ? name_ : "Ticks";
}

std::string ProgressionPattern::barsLabel() const {
    static constexpr const char* LABELS[BAR_CHOICES] = {"\xC2\xBD bar", "1 bar", "2 bars", "4 bars"};
    return LABELS[barsIndex_];
}
