#pragma once

// The chord library: every fingering ("variation") of a chosen key and chord type on the board, one
// at a time. Swipes and the variation slider step through them, the picker footer chooses the chord,
// play strums it (optionally again and again), and a history leads back and forward through the
// chords left behind. A double tap at the top centre toggles a clean view without controls.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_spec.h"
#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Scene.h"
#include "platform/Timers.h"
#include "scenes/capoControl.h"
#include "scenes/chordCheck.h"
#include "scenes/chordLibraryGesture.h"
#include "scenes/chordLibraryHistory.h"
#include "scenes/practiceScreen.h"
#include "scenes/voicingFilterControl.h"
#include "ukecode/fretboard/FretboardView.h"
#include "utils/chrome/globals.h"

class PickerFooter;

class ChordLibraryScene : public platform::Scene {
public:
    static constexpr double BOARD_FADE_MS = 250;
    static constexpr double REPEAT_DELAY_MS = 2000;
    static constexpr double BOARD_TOP = practice_screen::BOARD_TOP;
    static constexpr double BOARD_HEIGHT = practice_screen::BOARD_HEIGHT;
    static constexpr double HOTSPOT_SIZE = 30;   // units
    static constexpr double CLEAN_TITLE_Y = 30;  // design units below the top inset
    static constexpr int STRUM_ONLY = 5;         // the chord step where the strum begins

    ChordLibraryScene();
    ~ChordLibraryScene() override;

    void create(const platform::SceneEvent& event) override;
    void show(const platform::SceneEvent& event) override;
    void hide(const platform::SceneEvent& event) override;

    // What the controls do.
    void pickerClosed(int key, int type);
    // Clamped to 1..N; nothing happens when the result is the variation on show.
    void requestVariation(int variation);
    void historyBack();
    void historyForward();
    void play();
    void pause();
    // Ends any playback and cancels a pending repeat; the play button shows afterwards.
    void stopPlayback();
    void setCleanView(bool on);
    // Moves the capo one fret up, from 7 back to none, and shows the chord on show above it.
    void nextCapo();
    // The ear button: starts or ends hearing the player strum the chord on show.
    void toggleCheck();
    const ChordCheck& check() const { return *check_; }

    // The part of a chord change that waits for the board's fade-out: the current chord's current
    // variation drawn, the board centred at once and the title set.
    void drawChord();

    int currentKey() const { return key_; }
    int currentType() const { return type_; }
    int variation() const { return variation_; }
    int variationCount() const { return count_; }
    bool repeatOn() const { return repeat_; }
    bool cleanView() const { return cleanView_; }
    const ChordHistory& history() const { return history_; }
    ukecode::FretboardView& board() const { return *board_; }
    const CapoControl& capo() const { return capo_; }
    const HeaderWithSubtitle& header() const { return header_; }
    PickerFooter& picker() const { return *picker_; }
    const HoldOrSwipeGesture& gesture() const { return gesture_; }
    // The capo drawn over the nut (hidden without a capo) and the button that moves it.
    const platform::Group& capoMark() const { return capo_.mark(); }
    const wtf_02::TextButton& capoButton() const { return capo_.button(); }
    const VoicingFilterControl& voicingFilter() const { return filter_; }
    // The filter changed: the chord's fingerings are searched again and the first is shown.
    void voicingFilterChanged();
    // The vertical offset the board is scrolled to for a pattern whose mean height is m; with dots
    // on open strings the board may come lower, so that their row clears the header.
    static double centredOffset(double m, bool openRowShown = false);
    // How much further down the board is built than BOARD_TOP (design units): the room the row of
    // open strings needs to come out from under the header. Without open-string dots the board never
    // uses it, so it shows exactly as from BOARD_TOP.
    static double openRowClearance();

private:
    struct Buttons {
        std::shared_ptr<wtf_02::ImageButton> back, help, historyBack, historyFwd, repeat, play, pause, ear;
    };

    void buildButtons();
    void buildPicker();
    // The header title: what sounds, and the shape that plays it when a capo is on.
    std::string chordTitle() const;
    bool onButton(const platform::TouchEvent& event);
    void readDisplayOptions();
    ukecode::DisplayPattern fetchPattern(int variation) const;
    double showOnBoard(const ukecode::DisplayPattern& pattern);
    void centreBoard(double meanHeight, bool animated);
    void setCounter();
    // Fades the board out, draws the chord current then, and fades it back in.
    void fadeToChord();
    // Drops a paused playback after a change of chord or variation.
    void chordChanged();
    void restore(const ChordChoice& entry);
    void showHistoryButtons();
    // Shows play or pause by whether a chord is playing (neither in clean view).
    void showPlayButtons();
    // From step startIndex, now or at an output frame still to come.
    void playFrom(int startIndex, std::optional<std::int64_t> atFrame = {});
    void playbackEnded(bool paused);
    void openHelp();
    // Tells the check the chord and voicing on show.
    void checkShownChord();

    std::shared_ptr<ukecode::FretboardView> board_;
    HoldOrSwipeGesture gesture_;
    HeaderWithSubtitle header_;
    Buttons buttons_;
    std::shared_ptr<PickerFooter> picker_;
    CapoControl capo_;
    VoicingFilterControl filter_;
    std::unique_ptr<ChordCheck> check_;
    bool pickerPlayerView_ = false;  // the names the wheels were built with

    int key_ = 1;
    int type_ = 1;
    int variation_ = 1;
    int count_ = 0;
    ChordHistory history_;
    practice_screen::ChordDisplayOptions options_;
    bool repeat_ = false;
    bool playing_ = false;
    platform::TimerHandle repeatTimer_;

    bool cleanView_ = false;
    bool savedHistoryBackShown_ = false;
    bool savedHistoryFwdShown_ = false;
};

// The help page of the chord library.
std::vector<wtf_02::LineRecord> chordLibraryHelpPage();
