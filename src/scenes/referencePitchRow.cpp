/*
 * Lays out the reference pitch row and sends its three buttons down one path: a tap becomes a
 * change in whole hertz, step offers the sum to setReferencePitch, and show relabels the middle
 * button from INSTRUMENT_PREFERENCES. The row keeps no pitch of its own, just that button. build
 * must run before value(), which dereferences it.
 */
#include "scenes/referencePitchRow.h"

#include <vector>

#include "data/settings.h"
#include "modules/shell/instrumentPreferences.h"
#include "modules/wtf_02/wtf_02.h"
#include "scenes/buttonActions.h"
#include "ukecode/theory/TunerReading.h"

namespace {

constexpr double LABEL_LEFT = 40;  // as the options' own labels
constexpr double SHADOW_OFFSET = 2;
constexpr double BUTTON_DROP = 44;  // units from the label down to the buttons
constexpr double STEP_OFFSET = 80;  // units from the middle to the lower and raise buttons

}  // namespace

std::string ReferencePitchRow::label(double hz) {
    return "A4 = " + std::to_string(static_cast<int>(hz)) + " Hz";
}

void ReferencePitchRow::build(const std::shared_ptr<platform::ScrollView>& page, double y, double top) {
    const double buttons = y + BUTTON_DROP;
    std::vector<wtf_02::WidgetSpec> specs = {
        {.type = "text",
         .id = "referenceShadow",
         .style = "optionShadow",
         .x = LABEL_LEFT + SHADOW_OFFSET,
         .y = y + SHADOW_OFFSET,
         .label = "Reference pitch"},
        {.type = "text",
         .id = "referenceLabel",
         .style = "optionLabel",
         .x = LABEL_LEFT,
         .y = y,
         .label = "Reference pitch"},
        {.type = "textButton",
         .id = "referenceDown",
         .style = "capoButton",
         .x = layout::CX - STEP_OFFSET,
         .y = buttons,
         .label = "-1 Hz"},
        {.type = "textButton",
         .id = "reference",
         .style = "listenButton",
         .x = layout::CX,
         .y = buttons,
         .label = label(440)},
        {.type = "textButton",
         .id = "referenceUp",
         .style = "capoButton",
         .x = layout::CX + STEP_OFFSET,
         .y = buttons,
         .label = "+1 Hz"},
    };
    // The handlers capture this, so the row must stay in place for as long as its buttons can be
    // tapped.
    wtf_02::addWidgetList(*page, specs,
                          ButtonActions({{"referenceDown", [this] { step(-1); }},
                                         {"referenceUp", [this] { step(+1); }},
                                         // The middle button puts the standard pitch back.
                                         {"reference",
                                          [this] {
                                              // Resetting is a step by the difference: if the
                                              // standard is 440 and 443 is stored, this is
                                              // step(-3).
                                              step(static_cast<int>(ukecode::STANDARD_REFERENCE_HZ -
                                                                    INSTRUMENT_PREFERENCES.referenceHz));
                                          }}}),
                          {.parentView = page, .headerOffset = top, .keepReferences = true});
    // Index 3 is the middle button's place in specs; inserting a widget before it means changing
    // this too.
    value_ = specs[3].reference<wtf_02::TextButton>();
    show();
}

void ReferencePitchRow::show() {
    // Before build there is no button, and the call does nothing.
    if (value_) value_->setLabel(label(INSTRUMENT_PREFERENCES.referenceHz));
}

void ReferencePitchRow::step(int hz) {
    // Outside 415 to 466 Hz the pitch stays where it is.
    (void)setReferencePitch(INSTRUMENT_PREFERENCES.referenceHz + hz);
    // Reads the stored pitch back, so a refused step leaves the label as it was.
    show();
}
