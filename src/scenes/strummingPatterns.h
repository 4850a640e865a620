#pragma once

// The strumming patterns screen: one of 32 patterns of eight slots, or one of the player's own
// (listed after them, numbered on from 33), drawn as arrows. Play starts the metronome: after four
// count-in clicks every tick plays the next slot, pulsing its arrow and strumming the open strings
// down or up, looping until paused. Holding brings up the tempo slider; Edit opens the pattern
// editor on the pattern shown.

#include <memory>
#include <vector>

#include "classes/tempo/TempoWidget.h"
#include "modules/shell/strumPatternStore.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Scene.h"
#include "scenes/capoControl.h"
#include "scenes/chordLibraryGesture.h"
#include "scenes/playAlongMode.h"
#include "scenes/strumArrows.h"
#include "scenes/tempoControl.h"
#include "scenes/tempoPanel.h"
#include "ukecode/fretboard/FretboardView.h"
#include "utils/chrome/globals.h"

class PickerFooter;

class StrummingPatternsScene : public platform::Scene {
public:
    static constexpr double BOARD_TOP = -180;    // design units
    static constexpr double BOARD_HEIGHT = 780;  // design units
    static constexpr int COUNT_IN = 5;           // the tempo widget's first tick with callbacks
    static constexpr double STRUM_DELAY_MS = 16;
    static constexpr double STRUM_SPEED = 0.5;  // of the string animation's normal duration
    static constexpr int START_BPM = 90;

    StrummingPatternsScene();
    ~StrummingPatternsScene() override;

    void create(const platform::SceneEvent& event) override;
    void show(const platform::SceneEvent& event) override;
    void hide(const platform::SceneEvent& event) override;

    void play();
    void stop();
    void pickerClosed(int pattern);

    int currentPattern() const { return pattern_; }
    // Built-in and own patterns together.
    int patternCount() const { return STRUM_PATTERN_COUNT + static_cast<int>(store_.patterns().size()); }
    const std::vector<ukecode::StrumSlot>& slots() const { return slots_; }
    // The slot the next tick plays.
    int slot() const { return slot_; }
    bool strumSoundOn() const { return strumSound_; }
    const TempoWidget& tempoWidget() const { return *tempo_; }
    const TempoControl& tempo() const { return *tempoControl_; }
    const StrumArrows& arrows() const { return *arrows_; }
    const HeaderWithSubtitle& header() const { return header_; }
    PickerFooter& picker() const { return *picker_; }
    ukecode::FretboardView& board() const { return *board_; }
    const CapoControl& capo() const { return capo_; }
    const PlayAlongMode& playAlong() const { return *playAlong_; }

private:
    struct Buttons {
        std::shared_ptr<wtf_02::ImageButton> back, help, soundToggle, clickToggle, play, pause;
        std::shared_ptr<wtf_02::TextButton> edit;
    };

    void buildButtons();
    void buildTempo();
    void buildPicker();
    bool onButton(const platform::TouchEvent& event);
    void slotStep();
    void strumAhead(const TickAhead& tick);
    // Moves the capo one fret up: the open strum sounds from it.
    void nextCapo();
    void patternStart();
    // Reads the player's patterns again and shows pattern (clamped to those there are).
    void refreshPatterns(int pattern);
    void showPattern(int pattern);
    std::vector<std::string> pickerLabels() const;

    std::shared_ptr<ukecode::FretboardView> board_;
    HoldOrSwipeGesture gesture_;
    HeaderWithSubtitle header_;
    Buttons buttons_;
    std::unique_ptr<TempoWidget> tempo_;
    std::unique_ptr<StrumArrows> arrows_;
    std::unique_ptr<TempoControl> tempoControl_;
    std::unique_ptr<TempoPopup> tempoPopup_;
    std::unique_ptr<PlayAlongMode> playAlong_;
    std::shared_ptr<PickerFooter> picker_;
    CapoControl capo_;
    StrumPatternStore store_;
    std::vector<ukecode::StrumSlot> slots_;

    int pattern_ = 1;
    int slot_ = 1;
    bool strumSound_ = true;
    bool firstBeat_ = false;
    bool openStrings_ = false;
    bool largeStrum_ = false;
};

// The help page of the strumming patterns screen.
std::vector<wtf_02::LineRecord> strummingPatternsHelpPage();
