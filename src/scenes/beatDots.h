#pragma once

// The row of accent dots the metronome screen and the timed screens' tempo panel share: one dot per
// counted note of the bar, sized and filled by its accent, each with a touch area wider than the
// dot that cycles the accent.

#include <functional>
#include <memory>
#include <vector>

#include "platform/Group.h"
#include "platform/Shapes.h"
#include "ukecode/theory/Metronome.h"

namespace beat_dots {

// In design units: the dot of an accented note (others are smaller), the distance between dots and
// the height of each dot's touch area.
struct Size {
    double radius = 9;
    double spacing = 24;
    double areaHeight = 58;
};

// Empties dots and fills it with one dot per beat, centred on x 0; the touch area of beat N (id
// "beatN") calls onTap(N) at the end of a touch. The dots' circles, in beat order.
std::vector<std::shared_ptr<platform::Circle>> build(platform::Group& dots, int beats, const Size& size,
                                                     std::function<void(int)> onTap);

// Each dot drawn as its accent: accent large and sand, normal cream, soft faint, mute an outline.
void paint(const std::vector<std::shared_ptr<platform::Circle>>& dots,
           const std::vector<ukecode::Accent>& accents, double radius);

}  // namespace beat_dots
