/*
 * Lays out a strumming pattern as fading-in arrows and swells a single arrow on request. Laying
 * out fixes each arrow's place and direction and works out how far it may swell; a pulse later
 * reads those stored values by slot number. Slots count from 1 outside and from 0 in the arrays. A
 * pulse is two tweens in a row, swell then settle, which share one stored handle per image so that
 * either stage can be cancelled.
 */
#include "scenes/strumArrows.h"

#include <algorithm>

#include "data/settings.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "platform/Engine.h"
#include "platform/Text.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double CHUCK_GREY = 0.55;  // a muted chuck's arrow, tinted

}  // namespace

// The group sits on the base line, so the y of each slot is an offset from that line and not a
// screen position.
StrumArrows::StrumArrows(platform::Group& parent) {
    group_ = parent.make<platform::Group>();
    group_->setId("strumArrows");
    group_->setY(layout::TOP + BASE_LINE * layout::H);
}

// The pulse callbacks hold raw pointers into pulses_, so the pulses are cancelled before that
// array goes.
StrumArrows::~StrumArrows() {
    for (int s = 1; s <= static_cast<int>(MAX_SLOTS); ++s) cancelPulse(s);
}

// Takes a slot from 1. The engine pointer is checked because this also runs from the destructor;
// with no engine the handles are just cleared.
void StrumArrows::cancelPulse(int slot) {
    platform::Engine* engine = platform::Engine::current();
    for (platform::TweenHandle& handle : pulses_[static_cast<std::size_t>(slot - 1)]) {
        if (handle && engine != nullptr) engine->tweens().cancel(handle);
        handle = {};
    }
}

StrumArrows::Peak StrumArrows::fittedPeak(const platform::DisplayObject& arrow, bool down, double x,
                                          double y) const {
    const double ds = layout::DISPLAY_SCALE;
    const double rest = (down ? DOWN_REST : UP_REST) * ds;
    const double peak =
        (down ? (large_ ? DOWN_PEAK_LARGE : DOWN_PEAK) : (large_ ? UP_PEAK_LARGE : UP_PEAK)) * ds;
    // The arrow's size at scale 1, from its size at rest; it swells about its middle.
    const platform::Bounds bounds = arrow.contentBounds();
    const double unitWidth = (bounds.xMax - bounds.xMin) / std::abs(arrow.xScale());
    const double unitHeight = (bounds.yMax - bounds.yMin) / std::abs(arrow.yScale());
    // An image without a measurable size cannot be fitted and gets the plain peak. The negated
    // tests also catch NaN, which a division of zero by zero would give.
    if (!(unitWidth > 0) || !(unitHeight > 0)) return {peak, peak};
    const double gap = PEAK_GAP * ds;
    // Across: the screen's edges and the neighbouring columns.
    const bool fourAcross = large_ && !sixteen_;
    const double spacing =
        fourAcross ? BUTTONX(2, 4) - BUTTONX(1, 4) : BUTTONX(2, STRUM_SLOTS) - BUTTONX(1, STRUM_SLOTS);
    // Half the column spacing is allowed to each arrow, less the gap, so two swollen neighbours
    // still keep apart. A negative result is harmless to the scale, since the resting scale is the
    // floor.
    const double halfWidth = std::min({x - gap, layout::W - x - gap, spacing / 2 - gap});
    // Down: the screen's top and bottom, and the other row of the large arrows.
    const double middle = group_->y() + y;
    double halfHeight = std::min(middle - layout::TOP - gap, layout::H - middle - gap);
    // Each row gets half the distance between the rows: 120 / 2 - 3 = 57 design units either way
    // from the arrow's middle.
    if (large_ || sixteen_) halfHeight = std::min(halfHeight, SECOND_ROW * ds / 2 - gap);
    // Each way as far as it has room for: a column too narrow to grow in still grows in length.
    return {std::max(rest, std::min(peak, 2 * halfWidth / unitWidth)),
            std::max(rest, std::min(peak, 2 * halfHeight / unitHeight))};
}

// Running pulses are cancelled before their images are removed and the slots reset. Slots beyond
// MAX_SLOTS are ignored.
void StrumArrows::layOut(const std::vector<ukecode::StrumSlot>& pattern, bool large) {
    for (int s = 1; s <= static_cast<int>(MAX_SLOTS); ++s) cancelPulse(s);
    group_->removeAll();
    slots_ = {};
    large_ = large;
    count_ = static_cast<int>(std::min(pattern.size(), MAX_SLOTS));
    sixteen_ = count_ > STRUM_SLOTS;
    const bool sixteen = sixteen_;
    const double ds = layout::DISPLAY_SCALE;
    platform::Tweens& tweens = platform::engine().tweens();
    for (int s = 1; s <= count_; ++s) {
        const ukecode::StrumSlot& slot = pattern[static_cast<std::size_t>(s - 1)];
        // A rest leaves its entries in down_ and peaks_ untouched, so pulse looks for an arrow
        // before it reads them.
        if (slot.stroke == ukecode::Stroke::Rest) continue;  // a rest keeps its column empty
        const bool down = slot.stroke != ukecode::Stroke::Up;
        const bool chuck = slot.stroke == ukecode::Stroke::Chuck;
        down_[static_cast<std::size_t>(s - 1)] = down;
        double x = 0, y = 0;
        if (sixteen) {
            // With eight columns, slot 10 falls in column 9 % 8 + 1 = 2 of the second row.
            x = BUTTONX((s - 1) % STRUM_SLOTS + 1, STRUM_SLOTS);
            y = s > STRUM_SLOTS ? SECOND_ROW * ds : 0;
        } else {
            x = large ? BUTTONX((s - 1) % 4 + 1, 4) : BUTTONX(s, STRUM_SLOTS);
            y = large ? (s > 4 ? SECOND_ROW * ds : 0) : ROW_DROP * ds;
        }
        const std::string style = down ? "strumDown" : "strumUp";
        Slot& parts = slots_[static_cast<std::size_t>(s - 1)];
        parts.shadow = wtf_02::image({.type = "image",
                                      .id = "strumShadow" + std::to_string(s),
                                      .style = style,
                                      .x = x,
                                      .y = y + SHADOW_DROP * ds,
                                      .parent = group_.get(),
                                      .tint = {0, 0, 0}});
        wtf_02::WidgetSpec arrow{.type = "image",
                                 .id = "strumArrow" + std::to_string(s),
                                 .style = style,
                                 .x = x,
                                 .y = y,
                                 .parent = group_.get()};
        if (chuck) arrow.tint = {CHUCK_GREY, CHUCK_GREY, CHUCK_GREY};
        parts.arrow = wtf_02::image(arrow);
        parts.highlight = wtf_02::image({.type = "image",
                                         .id = "strumHighlight" + std::to_string(s),
                                         .style = style + "HL",
                                         .x = x,
                                         .y = y,
                                         .parent = group_.get(),
                                         .alpha = 0.0});
        // Measured here while the arrow still has its resting scale, and kept so that a pulse has
        // nothing to measure in the middle of a swell.
        peaks_[static_cast<std::size_t>(s - 1)] = fittedPeak(*parts.arrow, down, x, y);
        if (slot.accent) {
            auto mark = group_->make<platform::Text>(">", wtf_02::normalFont(), ACCENT_SIZE * ds);
            mark->setId("strumAccent" + std::to_string(s));
            mark->setFillColor({1, 1, 1, 1});
            // Above the arrow at its resting size, clear of its swell.
            const double top = parts.arrow->height() * parts.arrow->yScale() / 2;
            mark->setPosition(x, y - top - ACCENT_LIFT * ds);
            parts.accent = mark;
        }
        // The highlight is left out of the fade and keeps its alpha of 0 until a pulse lights it.
        // The accent is null for an unaccented slot.
        for (const auto& faded : {parts.shadow, parts.arrow, parts.accent}) {
            if (!faded) continue;
            faded->setAlpha(0);
            tweens.to(faded, {.time = FADE_IN_MS, .alpha = 1.0});
        }
    }
}

void StrumArrows::pulse(int s) {
    if (s < 1 || s > count_) return;
    const Slot& parts = slots_[static_cast<std::size_t>(s - 1)];
    if (!parts.arrow) return;
    // A repeated pulse stops the one still running, or the old settle would pull the scale against
    // the new swell.
    cancelPulse(s);
    const bool down = down_[static_cast<std::size_t>(s - 1)];
    const double ds = layout::DISPLAY_SCALE;
    const double rest = (down ? DOWN_REST : UP_REST) * ds;
    const Peak peak = peaks_[static_cast<std::size_t>(s - 1)];
    platform::Tweens& tweens = platform::engine().tweens();
    auto& handles = pulses_[static_cast<std::size_t>(s - 1)];
    // The accent mark is not a target, so it keeps its size and place during a pulse. The order
    // matches the handles in pulses_, with the highlight at index 2.
    const std::array<std::shared_ptr<platform::DisplayObject>, 3> targets = {parts.shadow, parts.arrow,
                                                                             parts.highlight};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const auto& target = targets[i];
        if (!target) continue;
        const bool isHighlight = i == 2;
        // The callback holds the image weakly, so a pending pulse does not keep an image alive
        // after its pattern is removed.
        std::weak_ptr<platform::DisplayObject> weak = target;
        // Points into a member array, which stays put because StrumArrows cannot be copied. The
        // settle tween later replaces the swell tween in the same place.
        platform::TweenHandle* handle = &handles[i];
        platform::TweenParams swell{.time = PEAK_MS, .xScale = peak.x, .yScale = peak.y};
        if (isHighlight) swell.alpha = 1.0;
        swell.onComplete = [weak, handle, rest, isHighlight] {
            auto object = weak.lock();
            if (!object) return;
            platform::TweenParams settle{.time = SETTLE_MS, .xScale = rest, .yScale = rest};
            if (isHighlight) settle.alpha = 0.0;
            // Clears the finished tween's handle, so that cancelPulse has nothing left to cancel.
            settle.onComplete = [handle] { *handle = {}; };
            *handle = platform::engine().tweens().to(object, settle);
        };
        *handle = tweens.to(target, swell);
    }
}
