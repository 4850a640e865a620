#pragma once

// The tuner: the head and neck of the instrument. A peg, or a string just above the nut, plays that
// string's open note to tune against; any fret place plays and names its note. With repeat on, the
// last note sounds again every 2 seconds until another note is touched or the screen is left.
// A badge under the title names the tuning it tunes to, says that a capo comes off while tuning and
// gives the reference pitch when it is not 440 Hz. Listening, a string held in tune gets a green
// ring on its peg and a short chime; the chromatic button reads any note instead of the strings.

#include <array>
#include <memory>
#include <optional>

#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Scene.h"
#include "platform/Shapes.h"
#include "platform/Timers.h"
#include "scenes/instrumentBadge.h"
#include "scenes/nameBox.h"
#include "scenes/tunerListener.h"
#include "ukecode/fretboard/FretboardView.h"
#include "ukecode/theory/StringNumbers.h"

class TunerScene : public platform::Scene {
public:
    static constexpr double REPEAT_MS = 2000;
    static constexpr double NOTE_HOLD_MS = 500;  // the note box stays this long before it fades
    static constexpr double NOTE_FADE_MS = 500;
    static constexpr double NOTE_BOX_LIFT = 20;  // units from the bottom of the usable screen

    TunerScene();
    ~TunerScene() override;

    void create(const platform::SceneEvent& event) override;
    void show(const platform::SceneEvent& event) override;
    void hide(const platform::SceneEvent& event) override;

    // A note press: from a touch it names and plucks the note; with repeat on a replay is due 2 s on.
    // The replays are queued by output frame, each 2 s of frames after the touched note, and what
    // they show follows as they are heard.
    void notePress(const ukecode::PressedNote& note, bool fromTouch);
    void cancelRepeat();

    bool repeatOn() const { return repeat_; }
    // Listening: the microphone heard and the string nearest shown; pressed again, it stops.
    void toggleListening();
    const TunerListener& listener() const { return *listener_; }
    // The ring round the peg of the string the listener names (hidden while none is named).
    const platform::Circle& pegHighlight() const { return *pegHighlight_; }
    const InstrumentBadge& badge() const { return badge_; }
    // The green ring of a string marked in tune (1 to 4 by physical string).
    const platform::Circle& inTuneRing(int string) const { return *ukecode::ofString(inTuneRings_, string); }
    bool isRepeatPending() const;
    ukecode::FretboardView& board() const { return *board_; }
    const NameBox& noteBox() const { return *noteBox_; }

private:
    bool onButton(const platform::TouchEvent& event);
    void onBoardTouch(const platform::TouchEvent& event, double x, double y);
    void sound(const ukecode::PressedNote& note, bool playSound = true);
    // Queues replay n of the cycle and arms what shows it.
    void queueReplay(const ukecode::PressedNote& note, std::int64_t frame);

    std::shared_ptr<ukecode::FretboardView> board_;
    std::shared_ptr<wtf_02::ImageButton> help_;
    std::shared_ptr<wtf_02::ImageButton> repeatButton_;
    std::shared_ptr<wtf_02::TextButton> listenButton_;
    std::unique_ptr<TunerListener> listener_;
    std::shared_ptr<platform::Circle> pegHighlight_;
    std::unique_ptr<NameBox> noteBox_;
    InstrumentBadge badge_;
    std::shared_ptr<wtf_02::TextButton> chromaticButton_;
    std::array<std::shared_ptr<platform::Circle>, ukecode::NUM_STRINGS> inTuneRings_;
    bool repeat_ = false;
    int savedCapo_ = 0;                  // the capo taken off while the tuner shows
    platform::TimerHandle repeatTimer_;  // shows the queued replay as it is heard
    int repeatGroup_ = 0;                // the audio queue group of the replays
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

// The tuner's help page.
std::vector<wtf_02::LineRecord> tunerHelpPage();
