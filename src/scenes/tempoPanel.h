#pragma once

// The tempo panel the metronome screen and the timed screens (progressions, strumming) share: the
// tempo in large figures between a step down and a step up (5 bpm, landing on multiples of five, or
// 1 bpm in fine mode), Tap (tap tempo: the mean of the last four taps; a pause of two seconds starts
// over) and the fine-mode button ("Steps: 5" / "Steps: 1"), within 20 to 300 bpm. The metronome
// screen shows it among its rows; a timed screen opens it over itself (TempoPopup) from its tempo
// badge.

#include <functional>
#include <memory>
#include <string>

#include "platform/Events.h"
#include "platform/Group.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "ukecode/theory/Metronome.h"

namespace wtf_02 {
class TextButton;
}

class TempoPanel {
public:
    static constexpr int STEP_BPM = 5;
    static constexpr int FINE_STEP_BPM = 1;

    struct Options {
        double tempoY = 0;       // the figures' middle
        double tapRowY = 0;      // the row of Tap and the fine-mode button
        double figureSize = 64;  // of the figures, in output units
        double captionGap = 36;  // output units from the figures' middle to the caption's
        // A new tempo chosen by a step or by tapping (already clamped).
        std::function<void(int bpm)> changed;
    };

    TempoPanel(platform::Group& parent, int bpm, Options options);
    ~TempoPanel();
    TempoPanel(const TempoPanel&) = delete;
    TempoPanel& operator=(const TempoPanel&) = delete;

    int bpm() const { return bpm_; }
    // Shows the tempo without telling the owner (a change made elsewhere).
    void show(int bpm);
    // One step down (-1) or up (+1); a tap of tap tempo at the clock's time.
    void step(int direction);
    void tap(double nowMs);
    void toggleFine();
    bool fine() const { return fine_; }
    // The line under the figures ("bpm" unless set).
    void setCaption(const std::string& text);
    void setVisible(bool visible);

private:
    bool onButton(const platform::TouchEvent& event);
    void choose(int bpm);
    void refresh();

    Options options_;
    int bpm_;
    bool fine_ = false;
    ukecode::TapTempo tapper_;
    std::shared_ptr<platform::Group> group_;
    std::shared_ptr<platform::Text> figures_, caption_;
    std::shared_ptr<wtf_02::TextButton> slower_, faster_, fineButton_;
};

// The panel over a timed screen, opened by its Tempo button: the screen dimmed, a card holding the
// panel, and Done; a touch outside the card closes it too.
class TempoPopup {
public:
    struct Options {
        double buttonX = 0, buttonY = 0;       // where the Tempo button goes
        std::function<int()> bpm;              // the screen's tempo, shown on opening
        std::function<void(int bpm)> changed;  // every tempo the panel chooses
        int extraRows = 0;                     // rows of the owner's under the row of Tap
    };
    static constexpr double ROW_GAP = 48;  // design units between the extra rows
    TempoPopup(platform::Group& parent, Options options);
    ~TempoPopup();
    TempoPopup(const TempoPopup&) = delete;
    TempoPopup& operator=(const TempoPopup&) = delete;

    void open(int bpm);
    void close();
    bool isOpen() const;
    TempoPanel& panel() { return *panel_; }
    // Where the owner's rows go: the layer over the screen and the first extra row's middle.
    platform::Group& layer() { return *layer_; }
    double firstRowY() const { return firstRowY_; }

private:
    Options options_;
    std::shared_ptr<platform::Group> layer_;
    std::shared_ptr<platform::DisplayObject> openButton_;
    std::unique_ptr<TempoPanel> panel_;
    double firstRowY_ = 0;
};
