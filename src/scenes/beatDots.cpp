/*
 * Builds a row of tappable dots and restyles it in place. The caller keeps the circles build()
 * returns and hands them to paint(), where index 0 is beat 1. build() sets no colours on the
 * circles, so paint() has to follow it, and again after an accent changes.
 */
#include "scenes/beatDots.h"

#include <string>
#include <utility>

#include "data/settings.h"
#include "platform/Events.h"

namespace beat_dots {

namespace {

constexpr platform::Color CREAM{0xFB / 255.0, 0xF3 / 255.0, 0xE9 / 255.0, 1};
constexpr platform::Color SAND{0xD3 / 255.0, 0xA5 / 255.0, 0x40 / 255.0, 1};
constexpr platform::Color TEAL{0x2F / 255.0, 0x4A / 255.0, 0x50 / 255.0, 1};
constexpr platform::Color CLEAR{0, 0, 0, 0};

}  // namespace

std::vector<std::shared_ptr<platform::Circle>> build(platform::Group& dots, int beats, const Size& size,
                                                     std::function<void(int)> onTap) {
    while (dots.numChildren() > 0) dots.child(0)->removeSelf();
    std::vector<std::shared_ptr<platform::Circle>> shapes;
    const double ds = layout::DISPLAY_SCALE;
    for (int beat = 1; beat <= beats; ++beat) {
        // A wide touch area around each dot: the dots are small but a finger is not.
        auto area = dots.make<platform::Rect>(size.spacing * ds, size.areaHeight * ds);
        area->setFillColor(CLEAR);
        // The area is drawn clear, so it is made hit-testable to take touches all the same.
        area->setHitTestable(true);
        area->setId("beat" + std::to_string(beat));
        // Four beats at spacing 24 and scale 1 stand at -36, -12, 12 and 36. Dividing by 2.0 keeps
        // the half that centres an even count.
        const double x = (beat - (beats + 1) / 2.0) * size.spacing * ds;
        area->setPosition(x, 0);
        area->setTouchListener([onTap, beat](const platform::TouchEvent& e) {
            if (e.phase == platform::TouchPhase::Ended) onTap(beat);
            return true;
        });
        auto dot = dots.make<platform::Circle>(size.radius * ds);
        dot->setStrokeWidth(2 * ds);
        dot->setPosition(x, 0);
        shapes.push_back(std::move(dot));
    }
    return shapes;
}

void paint(const std::vector<std::shared_ptr<platform::Circle>>& dots,
           const std::vector<ukecode::Accent>& accents, double radius) {
    using ukecode::Accent;
    const double ds = layout::DISPLAY_SCALE;
    // The shorter list decides; dots beyond it keep their look.
    for (std::size_t i = 0; i < dots.size() && i < accents.size(); ++i) {
        platform::Circle& dot = *dots[i];
        const Accent a = accents[i];
        // A radius of 9 gives 9, 7.2 for normal, and 4.95 for soft and mute.
        dot.setRadius(radius * ds * (a == Accent::Accent ? 1.0 : a == Accent::Normal ? 0.8 : 0.55));
        dot.setFillColor(a == Accent::Accent   ? SAND
                         : a == Accent::Normal ? CREAM
                         : a == Accent::Soft   ? platform::Color{CREAM.r, CREAM.g, CREAM.b, 0.6}
                                               : CLEAR);
        dot.setStrokeColor(a == Accent::Mute ? CREAM : TEAL);
    }
}

}  // namespace beat_dots
