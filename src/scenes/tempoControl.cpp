/*
 * Holds one tempo and passes it on to the text box and, once attached, to the metronome widget.
 * Slider reports arrive through step and panel choices through choose; both clamp, and return
 * early when nothing changes, so the metronome hears real changes only.
 */
#include "scenes/tempoControl.h"

#include <algorithm>

#include "classes/tempo/TempoWidget.h"
#include "data/appData.h"
#include "data/settings.h"
#include "ukecode/theory/Metronome.h"

namespace {

// Falls back to the top of the layout when the header image is not found.
double headerBottom() {
    const data::Asset* asset = data::findAsset("blue_swoosh");
    return layout::TOP + (asset != nullptr ? asset->size.height * layout::DISPLAY_SCALE : 0);
}

}  // namespace

TempoControl::TempoControl(platform::Group& parent, int bpm) : bpm_(bpm) {
    box_ = std::make_unique<NameBox>(parent, "tempoBox", layout::CX,
                                     headerBottom() + BOX_GAP * layout::DISPLAY_SCALE);
    box_->setText(boxText(bpm_));
}

std::string TempoControl::boxText(int bpm) {
    return std::to_string(bpm) + " bpm";
}

double TempoControl::badgeRadius() {
    return layout::H < SHORT_SCREEN * layout::W ? SHORT_BADGE_RADIUS : BADGE_RADIUS;
}

void TempoControl::sliderShown() {
    box_->fadeTo(1, BOX_FADE_MS);
}

void TempoControl::choose(int bpm) {
    const int chosen = std::clamp(bpm, ukecode::MIN_BPM, ukecode::MAX_BPM);
    if (chosen == bpm_) return;
    bpm_ = chosen;
    box_->setText(boxText(bpm_));
    if (widget_ != nullptr) widget_->setBPM(bpm_);
}

// From 178 a step up stops at 180. From 200 a step up stays at 200 and a step down gives 195,
// because the current tempo widens the limits.
void TempoControl::step(int direction) {
    // A tempo chosen on the panel outside the slider's range comes back towards it.
    const int next =
        std::clamp(bpm_ + direction * STEP_BPM, std::min(MIN_BPM, bpm_), std::max(MAX_BPM, bpm_));
    if (next == bpm_) return;
    bpm_ = next;
    box_->setText(boxText(bpm_));
    box_->setAlpha(1);
    if (widget_ != nullptr) widget_->setBPM(bpm_);
}

void TempoControl::sliderReleased() {
    box_->fadeTo(0, BOX_FADE_MS);
}
