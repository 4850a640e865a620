/*
 * Keeps a tempo that slider reports move in clamped steps, shows it in a box that fades in and out
 * with the slider, and passes real changes to the attached metronome.
 */
#include "scenes/tempoControl.h"

#include <algorithm>

#include "classes/TempoWidget.h"
#include "data/appData.h"
#include "data/settings.h"

namespace {

// Without the asset the height counts as 0, and the box is placed from the top inset alone.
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
    // A 320 by 480 screen has the ratio 1.5 and gets radius 52; 375 by 812 is about 2.17 and gets
    // 70.
    return layout::H < SHORT_SCREEN * layout::W ? SHORT_BADGE_RADIUS : BADGE_RADIUS;
}

void TempoControl::sliderShown() {
    box_->fadeTo(1, BOX_FADE_MS);
}

void TempoControl::step(int direction) {
    // From 90 a report of +1 gives 95. At 180 it gives 185, clamped back to 180, and the return
    // below leaves box and metronome untouched.
    const int next = std::clamp(bpm_ + direction * STEP_BPM, MIN_BPM, MAX_BPM);
    if (next == bpm_) return;
    bpm_ = next;
    box_->setText(boxText(bpm_));
    box_->setAlpha(1);
    if (widget_ != nullptr) widget_->setBPM(bpm_);
}

void TempoControl::sliderReleased() {
    box_->fadeTo(0, BOX_FADE_MS);
}
