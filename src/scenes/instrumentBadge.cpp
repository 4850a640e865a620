/*
 * Words the state of the tuning and the capo as one line and draws it on a rounded pill. The text
 * functions draw nothing; the badge passes their result to show(text), which fits the pill to the
 * label and hides the whole group when there is nothing to say. build() has to come first, since
 * show() uses the shapes it makes.
 */
#include "scenes/instrumentBadge.h"

#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/instrumentPreferences.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "ukecode/theory/Tunings.h"
#include "ukecode/theory/Uke.h"

namespace {

constexpr double PADDING = 8;                            // design units either side of the text
constexpr double HEIGHT = 20;                            // design units
constexpr platform::Color FILL{0.12, 0.12, 0.14, 0.85};  // the capo's black rubber
constexpr platform::Color LABEL{1.0, 0.96, 0.86, 1};     // cream

}  // namespace

std::string tuningShortName(std::string_view tuning) {
    return tuningShortDisplayName(tuning);
}

std::string instrumentBadgeText(std::string_view tuning, int capo) {
    std::string text;
    // The standard tuning adds nothing, so standard with a capo at 3 gives "Capo 3", while "low-g"
    // with a capo at 2 gives "Low G · Capo 2".
    if (!tuning.empty() && tuning != ukecode::STANDARD_TUNING.name) text = tuningShortName(tuning);
    if (capo > 0) text += (text.empty() ? "" : " \u00b7 ") + std::string("Capo ") + std::to_string(capo);
    return text;
}

std::string instrumentBadgeText(const ukecode::Uke& uke) {
    // The tuning chosen, which may be one of the player's own; the capo as the instrument has it.
    return instrumentBadgeText(INSTRUMENT_PREFERENCES.tuning, uke.getCapo());
}

std::string tunerBadgeText(std::string_view tuning, int capo, double referenceHz) {
    std::string text = tuningDisplayName(tuning);
    if (capo > 0) text += " \u00b7 capo off";
    if (referenceHz != 440) text += " \u00b7 A4 = " + std::to_string(static_cast<int>(referenceHz)) + " Hz";
    return text;
}

void InstrumentBadge::build(platform::Group& parent, double x, double y, bool centred) {
    const double ds = layout::DISPLAY_SCALE;
    left_ = x;
    centred_ = centred;
    group_ = parent.make<platform::Group>();
    group_->setId(ID);
    group_->setY(y);
    // A radius of half the height makes the ends half circles. The width is provisional, as show()
    // sets it from the text.
    pill_ = group_->make<platform::RoundedRect>(HEIGHT * ds, HEIGHT * ds, HEIGHT * ds / 2);
    pill_->setFillColor(FILL);
    label_ = group_->make<platform::Text>("", wtf_02::normalFont(), FONT_SIZE * ds);
    label_->setFillColor(LABEL);
    show();
}

void InstrumentBadge::show() {
    // Without an instrument the text is empty, which hides the badge.
    show(MY_UKE ? instrumentBadgeText(*MY_UKE) : std::string());
}

void InstrumentBadge::show(const std::string& text) {
    text_ = text;
    // The text has to be set before the label is measured, or the pill would get the width of the
    // previous text.
    label_->setText(text);
    const double ds = layout::DISPLAY_SCALE;
    const double width = label_->width() + 2 * PADDING * ds;
    pill_->setSize(width, HEIGHT * ds);
    // The group's x is its middle, so a badge held by its left edge moves right by half its width:
    // an edge at 10 and a width of 60 give x = 40. Working from left_ each time keeps that edge
    // still as the text changes.
    group_->setX(centred_ ? left_ : left_ + width / 2);
    group_->setVisible(!text.empty());
}
