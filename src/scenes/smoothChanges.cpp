/*
 * Picks one fingering for each chord of a progression and keeps the switch that decides how they
 * are picked. The control loads the stored choice in build, and toggle flips, stores and shows it.
 * Touches on the button go to the handler given to build, which has to call toggle and then ask
 * progressionShapes again with on().
 */
#include "scenes/smoothChanges.h"

#include <utility>

#include "modules/shell/preferences.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "ukecode/theory/VoiceLeading.h"
#include "ukecode/theory/Voicings.h"

namespace {}  // namespace

std::vector<std::optional<ProgressionShape>> progressionShapes(
    const ukecode::Uke& uke, const std::vector<ukecode::ProgressionChord>& chords, bool smooth) {
    std::vector<std::vector<ukecode::FingeringRecord>> records;
    // Runs parallel to records, with the frets alone, so an index chosen in either is valid in
    // both.
    std::vector<std::vector<ukecode::FretsByColumn>> lists;
    for (const ukecode::ProgressionChord& chord : chords) {
        records.push_back(uke.fingeringsOf(chord.root, chord.type));
        std::vector<ukecode::FretsByColumn> frets;
        for (const ukecode::FingeringRecord& record : records.back()) frets.push_back(record.frets);
        lists.push_back(std::move(frets));
    }
    std::vector<std::optional<ProgressionShape>> shapes(chords.size());
    // Empty when smooth is off and also when no loop could be led; both cases fall back to the
    // root voicing below.
    const std::optional<ukecode::LedLoop> led = smooth ? ukecode::leadVoices(lists) : std::nullopt;
    for (std::size_t i = 0; i < chords.size(); ++i) {
        if (lists[i].empty()) continue;
        const std::size_t index = led ? led->choices[i] : ukecode::rootVoicingIndex(records[i]);
        // The index counts from 0 and the variation from 1, so index 2 is stored as variation 3.
        shapes[i] = ProgressionShape{static_cast<int>(index) + 1, lists[i][index]};
    }
    return shapes;
}

std::string SmoothChangesControl::label(bool on) {
    return on ? "Smooth: on" : "Smooth: off";
}

void SmoothChangesControl::build(platform::Group& view, double x, double y, TouchHandler onTouch) {
    on_ = preferenceStore().getBool(PREFERENCE_CATEGORY, SMOOTH_CHANGES_KEY).value_or(false);
    std::vector<wtf_02::WidgetSpec> specs = {{.type = "textButton",
                                              .id = BUTTON_ID,
                                              .style = "voicingButton",
                                              .x = x,
                                              .y = y,
                                              .label = label(on_)}};
    wtf_02::addWidgetList(view, specs, std::move(onTouch), {.keepReferences = true});
    button_ = specs[0].reference<wtf_02::TextButton>();
}

void SmoothChangesControl::toggle() {
    // The flipped choice holds for this control even when storing it fails.
    on_ = !on_;
    if (!preferenceStore().setBool(PREFERENCE_CATEGORY, SMOOTH_CHANGES_KEY, on_))
        platform::log("Smooth changes could not be stored");
    show();
}

void SmoothChangesControl::show() {
    if (button_) button_->setLabel(label(on_));
}
