/*
 * Puts the instrument's voicing filter on screen and lets the player change it. build() makes the
 * widgets and has to run before show() or setHidden(), which use them without a null check. A tap
 * passed to touched() stores a new filter and then runs the caller's callback; the widgets are not
 * updated there, so the caller refreshes them through show(). The filter itself is not kept here:
 * it is read from MY_UKE each time, and the only state besides the widgets is whether the control
 * is hidden.
 */
#include "scenes/voicingFilterControl.h"

#include <utility>
#include <vector>

#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/nativeControls.h"
#include "modules/shell/voicingPreferences.h"
#include "modules/wtf_02/wtf_02.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "ukecode/theory/Uke.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double BUTTON_GAP = 36;      // design units from the window button down to the stretch button
constexpr double MESSAGE_SIZE = 16;    // design units
constexpr double MESSAGE_WIDTH = 0.7;  // of the screen's width
constexpr double CLEAR_DROP = 62;      // design units from the message down to its button
constexpr double CARD_MARGIN = 0.08;   // of the screen's width, around the message
constexpr double CARD_HEIGHT = 84;     // design units
constexpr double CARD_RADIUS = 10;     // design units
constexpr platform::Color CARD_COLOUR{0.08, 0.06, 0.05, 0.85};

std::string fretRange(int lowest, int highest) {
    return std::to_string(lowest) + "-" + std::to_string(highest);
}

}  // namespace

// A missing filter and one from fret 0 up to at least MAX_FRETS read the same, while 0 to 4 gives
// "Frets 0-4". emptyMessage() compares against this exact "All frets" text, so the two must change
// together.
std::string VoicingFilterControl::windowLabel(const std::optional<ukecode::VoicingFilter>& filter) {
    if (!filter || (filter->lowestFret == 0 && filter->highestFret >= ukecode::MusicFunctions::MAX_FRETS))
        return "All frets";
    return "Frets " + fretRange(filter->lowestFret, filter->highestFret);
}

// Tests whether a span is set, not its value, so a span of 0 would still read "Stretch 0".
std::string VoicingFilterControl::spanLabel(const std::optional<ukecode::VoicingFilter>& filter) {
    if (!filter || !filter->span) return "Any stretch";
    return "Stretch " + std::to_string(*filter->span);
}

// Names only the limits in force: for "C" with frets 5 to 10 and a span of 2 it gives "No
// fingering of C in frets 5-10 with a stretch of at most 2".
std::string VoicingFilterControl::emptyMessage(const ukecode::VoicingFilter& filter,
                                               const std::string& chordName) {
    std::string text = "No fingering of " + chordName;
    if (windowLabel(filter) != "All frets")
        text += " in frets " + fretRange(filter.lowestFret, filter.highestFret);
    if (filter.span) text += " with a stretch of at most " + std::to_string(*filter.span);
    return text;
}

void VoicingFilterControl::build(platform::Group& view, double y, double messageY, TouchHandler onTouch) {
    const double ds = layout::DISPLAY_SCALE;
    // The order matters: the references are taken below by index, 0 for the window, 1 for the
    // stretch and 2 for the clear button.
    std::vector<wtf_02::WidgetSpec> specs = {
        {.type = "textButton",
         .id = WINDOW_ID,
         .style = "voicingButton",
         .x = BUTTONX(5, 5) - 8 * ds,
         .y = y - BUTTON_GAP * ds,
         .label = "All frets"},
        {.type = "textButton",
         .id = SPAN_ID,
         .style = "voicingButton",
         .x = BUTTONX(5, 5) - 8 * ds,
         .y = y,
         .label = "Any stretch"},
        {.type = "textButton",
         .id = CLEAR_ID,
         .style = "voicingButton",
         .x = layout::CX,
         .y = messageY + CLEAR_DROP * ds,
         .hidden = true,
         .label = "Clear filter"},
    };
    wtf_02::addWidgetList(view, specs, std::move(onTouch), {.keepReferences = true});
    window_ = specs[0].reference<wtf_02::TextButton>();
    span_ = specs[1].reference<wtf_02::TextButton>();
    clear_ = specs[2].reference<wtf_02::TextButton>();
    // A dark card under the line keeps it readable over the strings and frets.
    card_ = view.make<platform::RoundedRect>((MESSAGE_WIDTH + CARD_MARGIN) * layout::W, CARD_HEIGHT * ds,
                                             CARD_RADIUS * ds);
    card_->setFillColor(CARD_COLOUR);
    card_->setPosition(layout::CX, messageY);
    card_->setVisible(false);
    message_ = view.make<platform::Text>(platform::TextOptions{.text = "",
                                                               .font = wtf_02::normalFont(),
                                                               .fontSize = MESSAGE_SIZE * ds,
                                                               .width = MESSAGE_WIDTH * layout::W,
                                                               .align = platform::TextAlign::Center});
    message_->setId(MESSAGE_ID);
    message_->setPosition(layout::CX, messageY);
    message_->setVisible(false);
}

// True means the tap belonged to this control, not that the filter changed, since the player may
// still cancel the alert. Clearing needs no alert, so changed runs before the return.
bool VoicingFilterControl::touched(const std::string& id, std::function<void()> changed) {
    if (id == CLEAR_ID) {
        (void)setVoicingFilter(std::nullopt);
        changed();
        return true;
    }
    if (id != WINDOW_ID && id != SPAN_ID) return false;
    // Copied, and captured by value below, so that choosing a window keeps the stretch that was
    // set when the alert opened, and the other way round.
    const std::optional<ukecode::VoicingFilter> current = MY_UKE->getVoicingFilter();
    std::vector<std::string> buttons;
    if (id == WINDOW_ID) {
        for (const VoicingWindow& window : VOICING_WINDOWS) buttons.emplace_back(window.label);
    } else {
        for (const std::optional<int>& span : VOICING_SPANS)
            buttons.push_back(span ? "At most " + std::to_string(*span) : "Any stretch");
    }
    // Comes after the choices, so that a choice's place in its table matches its button's place in
    // the alert.
    buttons.emplace_back("Cancel");
    const bool windowChoice = id == WINDOW_ID;
    showNativeAlert(windowChoice ? "Fret window" : "Largest stretch",
                    windowChoice ? "The frets the fingerings keep to"
                                 : "Frets between the lowest and the highest fretted note",
                    std::move(buttons), [current, windowChoice, changed = std::move(changed)](int button) {
                        // Buttons count from 1. With the five windows, button 3 gives index 2,
                        // "Frets 2-7", and Cancel is button 6, whose index 5 equals count and is
                        // turned away. A button below 1 would wrap to a huge index, hence the
                        // separate test before any table is read.
                        const auto index = static_cast<std::size_t>(button - 1);
                        const std::size_t count =
                            windowChoice ? VOICING_WINDOWS.size() : VOICING_SPANS.size();
                        if (button < 1 || index >= count) return;  // cancelled
                        ukecode::VoicingFilter next = current.value_or(ukecode::VoicingFilter{});
                        if (windowChoice) {
                            next.lowestFret = VOICING_WINDOWS[index].lowest;
                            next.highestFret = VOICING_WINDOWS[index].highest;
                        } else {
                            // The first entry is nullopt, which lifts the stretch limit and leaves
                            // the window as it was.
                            next.span = VOICING_SPANS[index];
                        }
                        // A filter equal to a default one is stored as none, because show() takes
                        // any filter with a value as the reason a chord has no fingering.
                        const bool everything = next == ukecode::VoicingFilter{};
                        (void)setVoicingFilter(everything ? std::nullopt : std::optional(next));
                        changed();
                    });
    return true;
}

void VoicingFilterControl::show(int count, const std::string& chordName) {
    const std::optional<ukecode::VoicingFilter>& filter = MY_UKE->getVoicingFilter();
    window_->setLabel(windowLabel(filter));
    span_->setLabel(spanLabel(filter));
    // A count of 0 without a filter shows no message, as there would be nothing to clear.
    const bool empty = count == 0 && filter.has_value();
    message_->setText(empty ? emptyMessage(*filter, chordName) : "");
    // The labels and text are updated even while hidden, but the message, its card and the clear
    // button stay out of sight until the control is shown again.
    message_->setVisible(empty && !hidden_);
    card_->setVisible(empty && !hidden_);
    clear_->setHidden(!empty || hidden_);
}

// Unhiding brings back only the two filter buttons. The message, card and clear button depend on
// the chord's count, so they return with the next show().
void VoicingFilterControl::setHidden(bool hidden) {
    hidden_ = hidden;
    window_->setHidden(hidden);
    span_->setHidden(hidden);
    if (hidden) {
        message_->setVisible(false);
        card_->setVisible(false);
        clear_->setHidden(true);
    }
}
