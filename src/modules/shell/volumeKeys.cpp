/*
 * Turns volume key events into steps of the media volume, with an on-screen bar and a sample note
 * as feedback. A press runs adjustVolume, which sets the level, redraws the indicator and starts a
 * timer that calls it again while the key is held. A release clears the repeat flag and cancels
 * that timer. The key state, indicator, timer and fade handles share one Module, which every
 * function here gets through module().
 */
#include "modules/shell/volumeKeys.h"

#include "data/appData.h"
#include "data/appState.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Shapes.h"
#include "utils/helpers/utils.h"

namespace {

constexpr double BAR_HEIGHT = 8;
constexpr double BAR_CORNER_RADIUS = 2;
constexpr double BAR_STROKE_WIDTH = 2;
constexpr double KNOB_SCALE = 1.25;  // times the asset's scale

struct Indicator {
    // Null until the first volume change; showIndicator builds the parts on demand.
    std::shared_ptr<platform::Group> group;
    std::shared_ptr<platform::DisplayObject> knob;
    double barLeft = 0;
    double barWidth = 0;
};

struct Module {
    VolumeKeyState state;
    Indicator indicator;
    // Holds the pending repeat, and is emptied when the timer fires or a key is released.
    platform::TimerHandle repeatTimer;
    platform::TweenHandle fade;
};

Module& module() {
    return appPart<Module>();
}

Indicator makeIndicator() {
    Indicator ind;
    // The bar takes three quarters of the width, centred: with W = 320 and CX = 160 it is 240 wide
    // and starts at 40.
    ind.barWidth = 0.75 * layout::W;
    ind.barLeft = layout::CX - ind.barWidth / 2;
    ind.group = std::make_shared<platform::Group>();
    ind.group->setId("volumeIndicator");

    auto bar = ind.group->make<platform::RoundedRect>(ind.barWidth, BAR_HEIGHT, BAR_CORNER_RADIUS);
    bar->setPosition(layout::CX, layout::CY);
    bar->setFillColor({0.98, 0.92, 0.84, 1});
    bar->setStrokeColor({0, 0, 0, 1});
    bar->setStrokeWidth(BAR_STROKE_WIDTH);

    if (const data::Asset* asset = data::findAsset("volume_button")) {
        auto knob = ind.group->make<platform::Image>(asset->name, asset->size.width, asset->size.height);
        knob->setScale(asset->scale * KNOB_SCALE);
        ind.knob = knob;
    } else {
        platform::log("ERROR - asset volume_button not found for the volume indicator");
        // The fallback shape keeps knob non-null, since showIndicator uses it without a check.
        ind.knob = ind.group->make<platform::Circle>(BAR_HEIGHT);
    }
    ind.knob->setId("volumeKnob");
    ind.knob->setY(layout::CY);
    platform::engine().stage().topLayer().insert(ind.group);
    return ind;
}

void showIndicator(double level) {
    Module& m = module();
    platform::Engine& engine = platform::engine();
    // Builds the indicator on first use, and again if its group has been taken out of the display
    // tree.
    if (!m.indicator.group || !m.indicator.group->parent()) m.indicator = makeIndicator();
    Indicator& ind = m.indicator;
    // Level 0 puts the knob at the bar's left end and 1 at its right; with barLeft 40 and barWidth
    // 240, level 0.5 gives x = 160.
    ind.knob->setX(ind.barLeft + level * ind.barWidth);

    // The earlier fade must go first, or it would keep dimming the bar that this change has just
    // made opaque again.
    if (m.state.fading) engine.tweens().cancel(m.fade);
    ind.group->setAlpha(1);
    // Set already during the delay before the fade, so a change in that time also cancels the
    // waiting tween.
    m.state.fading = true;
    m.fade = engine.tweens().to(
        ind.group, {.time = VOLUME_FADE_MS, .delay = VOLUME_FADE_DELAY_MS, .alpha = 0.0, .onComplete = [] {
                        module().state.fading = false;
                    }});
}

void adjustVolume(double step) {
    Module& m = module();
    platform::Engine& engine = platform::engine();
    platform::Audio* audio = engine.service<platform::Audio>();
    double level = 0;
    if (audio != nullptr) {
        // Clamping makes the last step shorter: 0.95 + 0.1 gives 1.0. Without an audio service the
        // level stays 0 and the knob rests at the left end.
        level = utils::clamp(audio->mediaVolume() + step, 0.0, 1.0);
        audio->setMediaVolume(level);
    }
    showIndicator(level);
    if (audio != nullptr) {
        // Played after the new level is set, so the note is heard at that level; without a C4
        // sample the change is silent.
        if (auto it = NOTE_SAMPLES.find("C4"); it != NOTE_SAMPLES.end()) audio->play(it->second);
    }
    // Each call arms one further call, so a held key steps from 0.5 to 0.6 at once and to 0.7
    // after 250 ms. The handle is cleared first because that timer has already fired.
    m.repeatTimer = engine.timers().after(VOLUME_REPEAT_MS, [step] {
        Module& again = module();
        again.repeatTimer = {};
        if (again.state.repeating) adjustVolume(step);
    });
}

}  // namespace

void prepareVolumeKeys() {
    if (build::QUORLE_VOLUME) return;
    if (platform::Audio* audio = platform::engine().service<platform::Audio>())
        audio->hideSystemVolumeDisplay();
}

void handleVolumeKeyEvent(const platform::KeyEvent& event) {
    Module& m = module();
    VolumeKeyState& s = m.state;
    if (event.phase == platform::KeyPhase::Up) {
        s.step = 0;
        s.lastPhase = VolumeKeyState::Phase::Up;
        s.repeating = false;
        // A repeat still pending would otherwise fire for a press that follows within 250 ms and run
        // beside that press's own repeat, doubling the rate.
        platform::engine().timers().cancel(m.repeatTimer);
        m.repeatTimer = {};
        return;
    }
    // Further Down events are ignored until a release, whether they come from the held key or from
    // the other volume key; the timer alone does the repeating.
    if (s.lastPhase == VolumeKeyState::Phase::Down || build::QUORLE_VOLUME) return;
    if (event.keyName == "volumeUp") {
        s.step = VOLUME_STEP;
    } else if (event.keyName == "volumeDown") {
        s.step = -VOLUME_STEP;
    } else {
        return;
    }
    s.lastPhase = VolumeKeyState::Phase::Down;
    s.repeating = true;
    adjustVolume(s.step);
}

const VolumeKeyState& volumeKeyState() {
    return module().state;
}

std::shared_ptr<platform::Group> volumeIndicator() {
    return module().indicator.group;
}
