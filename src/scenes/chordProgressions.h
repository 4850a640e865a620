#pragma once

// The chord progressions screen: a progression of the catalogue turned into chords in a chosen key,
// one chord on the board at a time with its name in a box. Play starts the metronome: after four
// count-in clicks every tick strums the chord on show, and every 1 to 4 ticks the next chord comes,
// looping until paused; or, in a strum pattern (scenes/progressionPattern.h), every tick plays the
// pattern's next slot and the chord changes every ½ to 4 bars. While stopped, swipes left and right step
// through the chords; holding brings up the tempo slider (also while playing); the info button opens the
// progression details.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/tempo/TempoWidget.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Scene.h"
#include "scenes/capoControl.h"
#include "scenes/chordLibraryGesture.h"
#include "scenes/nameBox.h"
#include "scenes/playAlongMode.h"
#include "scenes/progressionChoices.h"
#include "scenes/progressionPattern.h"
#include "scenes/smoothChanges.h"
#include "scenes/tempoControl.h"
#include "scenes/tempoPanel.h"
#include "scenes/timedClick.h"
#include "ukecode/fretboard/FretboardView.h"
#include "utils/chrome/globals.h"

class PickerFooter;

class ChordProgressionsScene : public platform::Scene {
public:
    static constexpr double BOARD_FADE_MS = 250;
    static constexpr double BOARD_TOP = -180;    // design units
    static constexpr double BOARD_HEIGHT = 780;  // design units
    static constexpr int COUNT_IN = 5;           // the tempo widget's first tick with callbacks
    static constexpr int START_STRUMS = 4;
    static constexpr double STRUM_DELAY_MS = 16;
    static constexpr double STRUM_SPEED = 0.5;  // of the string animation's normal duration
    static constexpr int START_BPM = 60;
    static constexpr int DEBUG_START_BPM = 90;

    ChordProgressionsScene();
    ~ChordProgressionsScene() override;

    void create(const platform::SceneEvent& event) override;
    void show(const platform::SceneEvent& event) override;
    void hide(const platform::SceneEvent& event) override;

    // What the controls do.
    void play();
    void stop();
    // Stops and goes back to the first chord.
    void reset();
    // Wraps: 0 is the last chord and n + 1 the first.
    void goToChord(int chord);
    void nextStrumCount();
    // One strum a tick, or the strumming screen's pattern; and the bars per chord in a pattern.
    void toggleStrumPattern();
    void nextPatternBars();
    const ProgressionPattern& strumPattern() const { return pattern_; }
    void pickerClosed(int key, int progression);
    void openDetails();
    // Moves the capo one fret up and shows the chord on show above it.
    void nextCapo();

    int currentKey() const { return key_; }
    int currentProgression() const { return progression_; }
    int chordIndex() const { return chord_; }
    int chordCount() const { return static_cast<int>(chords_.size()); }
    const std::vector<ukecode::ProgressionChord>& chords() const { return chords_; }
    const ukecode::FretsByColumn& currentFrets() const { return frets_; }
    int strumsPerChord() const { return strums_; }
    bool strumSoundOn() const { return strumSound_; }
    const TempoWidget& tempoWidget() const { return *tempo_; }
    const TempoControl& tempo() const { return *tempoControl_; }
    TempoControl& tempo() { return *tempoControl_; }
    const NameBox& chordNameBox() const { return *nameBox_; }
    const HeaderWithSubtitle& header() const { return header_; }
    PickerFooter& picker() const { return *picker_; }
    ukecode::FretboardView& board() const { return *board_; }
    const CapoControl& capo() const { return capo_; }
    const HoldOrSwipeGesture& gesture() const { return gesture_; }
    const SmoothChangesControl& smoothChanges() const { return smooth_; }
    const PlayAlongMode& playAlong() const { return *playAlong_; }
    // The meter, accents, subdivision, swing and count-in of the click (the tempo pop-up's rows).
    const TimedClick& click() const { return *click_; }
    MeterRows& meterRows() { return *meterRows_; }
    void setClickSettings(const ukecode::MetronomeSettings& settings);
    // Turns smooth changes on or off; the chords' fingerings are chosen again.
    void toggleSmoothChanges();

private:
    struct Buttons {
        std::shared_ptr<wtf_02::ImageButton> back, help, info, reset, soundToggle, clickToggle, play, pause;
        std::vector<std::shared_ptr<wtf_02::ImageButton>> strum;  // strum1 ... strum4
        std::shared_ptr<wtf_02::TextButton> strumMode, bars;
    };
    struct DisplayOptions {
        bool fingering = true;
        bool altColour = false;
        bool openStrings = false;
        bool notes = false;
    };

    void buildButtons();
    void buildPicker();
    std::vector<wtf_02::PickerColumn> pickerColumns() const;
    void buildTempo();
    bool onButton(const platform::TouchEvent& event);
    void readDisplayOptions();
    void buildChordList();
    void showChord();
    void setCounter();
    void strum();
    void strumAhead(const TickAhead& tick);
    void beat();
    // Makes the pick that waited for the board's fade-out current.
    void applyPick();
    // The take play along hears: the chords from the one on show, each as long as it plays.
    PlayAlongMode::Take playAlongTake() const;
    void readStrumPattern();
    // A progression of the player's brings its strums and bars per chord.
    void takeOwnLengths();
    void showStrumMode();

    std::shared_ptr<ukecode::FretboardView> board_;
    HoldOrSwipeGesture gesture_;
    HeaderWithSubtitle header_;
    Buttons buttons_;
    std::unique_ptr<TempoWidget> tempo_;
    std::unique_ptr<TempoControl> tempoControl_;
    std::unique_ptr<TempoPopup> tempoPopup_;
    std::unique_ptr<TimedClick> click_;
    std::unique_ptr<MeterRows> meterRows_;
    std::unique_ptr<NameBox> nameBox_;
    std::unique_ptr<PlayAlongMode> playAlong_;
    std::shared_ptr<PickerFooter> picker_;
    CapoControl capo_;

    struct Pick {
        int key = 1;
        int progression = 1;
    };
    std::optional<Pick> pendingPick_;
    ProgressionChoices choices_;
    int key_ = 1;
    int progression_ = 1;
    std::vector<ukecode::ProgressionChord> chords_;
    std::vector<std::optional<ProgressionShape>> shapes_;  // the fingering shown for each chord
    SmoothChangesControl smooth_;
    bool pickerPlayerView_ = false;  // the key names the wheel was built with
    int chord_ = 1;
    ukecode::FretsByColumn frets_{};
    bool playable_ = false;  // the chord on show has a fingering
    int strums_ = START_STRUMS;
    bool strumSound_ = true;
    bool firstBeat_ = false;
    DisplayOptions options_;
    ProgressionPattern pattern_;
    int patternTick_ = 0;  // the pattern's slot of the next tick heard, from the first after the count-in
    // The strum mode buttons' column: its top row (the strum count's), the gap between its rows, and
    // whether a pattern moves the buttons up into the strum count's row (a short screen).
    double modeTop_ = 0, modeGap_ = 0;
    bool shortColumn_ = false;
};

// The help page of the chord progressions screen.
std::vector<wtf_02::LineRecord> chordProgressionsHelpPage();
