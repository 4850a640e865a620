#pragma once

// The tempo of a timed practice screen, set with the press-and-hold slider (each report moves it
// 5 bpm within 30 to 180, or towards that range from a tempo outside it) or on the tempo panel
// (scenes/tempoPanel.h, 20 to 300); the tempo box under the header shows it while the slider is up,
// and the screen's metronome takes each real change from its next tick on.

#include <memory>
#include <string>

#include "scenes/nameBox.h"

class TempoWidget;

class TempoControl {
public:
    static constexpr int MIN_BPM = 30;
    static constexpr int MAX_BPM = 180;
    static constexpr int STEP_BPM = 5;
    static constexpr double BOX_FADE_MS = 250;
    static constexpr double BOX_GAP = 26;  // design units from the header image's bottom to the box's centre
    static constexpr double BADGE_RADIUS = 70;        // design units
    static constexpr double SHORT_BADGE_RADIUS = 52;  // design units
    static constexpr double SHORT_SCREEN = 1.7;       // height / width below which a screen is short

    // The box goes into parent, just under the header.
    TempoControl(platform::Group& parent, int bpm);

    void attach(TempoWidget* widget) { widget_ = widget; }
    int bpm() const { return bpm_; }

    // A tempo chosen on the tempo panel (20 to 300 bpm): shown in the box and taken by the metronome;
    // the slider steps on from it.
    void choose(int bpm);
    // The gesture's slider: shown, one report (+1 or -1), released.
    void sliderShown();
    void step(int direction);
    void sliderReleased();

    const NameBox& box() const { return *box_; }
    static std::string boxText(int bpm);
    // The metronome badge's radius in design units: smaller on a short screen (an old phone, a
    // tablet), where the full size would hide most of the board.
    static double badgeRadius();

private:
    int bpm_;
    TempoWidget* widget_ = nullptr;
    std::unique_ptr<NameBox> box_;
};
