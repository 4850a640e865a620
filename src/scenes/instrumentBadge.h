#pragma once

// The instrument badge of the practice screens: one line that says how the instrument is set when
// it is not the plain standard tuning without a capo ("Low G · Capo 2", "Capo 3", "Baritone"), so a
// shape on the board is never read as if it were fingered from the nut of a standard instrument.
// The badge sits at the left of the footer bar on every practice screen.

#include <memory>
#include <string>
#include <string_view>

#include "platform/Group.h"
#include "platform/Shapes.h"
#include "platform/Text.h"

namespace ukecode {
class Uke;
}

// The short name of a tuning as the badge shows it ("Low G" for "low-g"); the name itself for a
// tuning that is none of the presets.
std::string tuningShortName(std::string_view tuning);

// The badge's text for a tuning and a capo fret: "" for the standard tuning without a capo.
std::string instrumentBadgeText(std::string_view tuning, int capo);
// The same for the instrument as it is set now.
std::string instrumentBadgeText(const ukecode::Uke& uke);
// The tuner's badge: always the tuning and its open notes, that a capo is off while tuning, and the
// reference pitch when it is not 440 Hz ("Low G (G3 C4 E4 A4) · capo off · A4 = 432 Hz").
std::string tunerBadgeText(std::string_view tuning, int capo, double referenceHz);

class InstrumentBadge {
public:
    static constexpr const char* ID = "instrumentBadge";
    static constexpr double FONT_SIZE = 12;  // design units

    // Builds the badge, hidden, into parent with its left edge (or its centre) at x and its middle at
    // y (content units), then shows the instrument's state.
    void build(platform::Group& parent, double x, double y, bool centred = false);
    // Shows the instrument as it is set now, or text when given; hidden when the text is empty.
    void show();
    void show(const std::string& text);

    const std::string& text() const { return text_; }
    bool isBuilt() const { return group_ != nullptr; }
    bool isShown() const { return group_ && group_->isVisible(); }
    const platform::Group& group() const { return *group_; }

private:
    std::shared_ptr<platform::Group> group_;
    std::shared_ptr<platform::RoundedRect> pill_;
    std::shared_ptr<platform::Text> label_;
    std::string text_;
    double left_ = 0;
    bool centred_ = false;
};
