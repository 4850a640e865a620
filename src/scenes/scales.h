#pragma once

// The scales screen: 12 keys x 48 scales. Position 0 shows every place of the scale on frets 0 to 12
// with the board zoomed out to fit; swipes and the variation slider step through the playable
// positions 1..N, each framed in the middle with the other positions' notes faint around it (a
// double tap toggles them). Play sounds the scale or the position, optionally up and back down
// (ping-pong) and again and again (repeat); the picker footer chooses the scale and a history leads
// back and forward through the scales left behind.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_spec.h"
#include "platform/Scene.h"
#include "platform/Timers.h"
#include "platform/Tweens.h"
#include "scenes/capoControl.h"
#include "scenes/chordLibraryGesture.h"
#include "scenes/chordLibraryHistory.h"
#include "scenes/practiceScreen.h"
#include "ukecode/fretboard/FretboardView.h"
#include "utils/chrome/globals.h"

class PickerFooter;

struct ScaleChoice {
    int scaleKey = 1;   // 1 to 12
    int scaleType = 1;  // 1 to 48
    int variation = 0;  // the position, from 0
    friend bool operator==(const ScaleChoice&, const ScaleChoice&) = default;
};

using ScaleHistory = ChoiceHistory<ScaleChoice>;

class ScalesScene : public platform::Scene {
public:
    static constexpr double BOARD_FADE_MS = 250;
    static constexpr double FRAMING_MS = 250;
    static constexpr double REPEAT_DELAY_MS = 2000;
    static constexpr double BOARD_TOP = practice_screen::BOARD_TOP;
    static constexpr double BOARD_HEIGHT = practice_screen::BOARD_HEIGHT;
    static constexpr double FIT_GAP = 4;         // design units between a zoomed scale and the chrome
    static constexpr double PINGPONG_LIFT = 56;  // design units from the play row up to ping-pong

    ScalesScene();
    ~ScalesScene() override;

    void create(const platform::SceneEvent& event) override;
    void show(const platform::SceneEvent& event) override;
    void hide(const platform::SceneEvent& event) override;

    // What the controls do.
    void pickerClosed(int key, int scale);
    // Clamped to 0..N; nothing happens when the result is the position on show.
    void requestPosition(int position);
    void toggleOtherNotes();
    void historyBack();
    void historyForward();
    void play();
    void pause();
    // Ends any playback and cancels a pending repeat; the play button shows afterwards.
    void stopPlayback();

    int currentKey() const { return key_; }
    int currentScale() const { return scale_; }
    int position() const { return position_; }
    int positionCount() const { return count_; }
    bool otherNotesShown() const { return otherNotes_; }
    const ScaleHistory& history() const { return history_; }
    ukecode::FretboardView& board() const { return *board_; }
    const CapoControl& capo() const { return capo_; }
    const HeaderWithSubtitle& header() const { return header_; }
    PickerFooter& picker() const { return *picker_; }
    const HoldOrSwipeGesture& gesture() const { return gesture_; }

    // Where the board's content group goes for the whole-scale view: scaled about its top-left
    // corner so that the pattern range, dots included, fills the band from top to bottom (screen
    // units), centred across, with the board offset that brings the top row to the band's top.
    struct Framing {
        double scale = 1;
        double x = 0;
        double y = 0;
        double offset = 0;
    };
    static Framing zoomToFit(const ukecode::PatternRange& range, double top, double bottom);
    // The board offset that centres a position's range, within the board's scroll range; only with
    // dots on open strings does the board come down far enough for their row to clear the header.
    static double centredOffset(const ukecode::PatternRange& range, bool openRowShown);

private:
    struct Buttons {
        std::shared_ptr<wtf_02::ImageButton> back, help, historyBack, historyFwd, repeat, play, pause,
            pingpong;
    };
    struct DisplayOptions {
        bool notes = false;
        bool altColour = false;
    };

    void buildButtons();
    void buildPicker();
    // Moves the capo one fret up and shows the scale above it.
    void nextCapo();
    void readDisplayOptions();
    void draw();
    void frame();
    // The free band between the header and the picker's button, for the whole-scale view.
    std::pair<double, double> fitBand() const;
    void setSubtitle();
    void refresh();
    // Fades the board out, draws and frames the scale that is current by then, and fades it back in.
    void fadeToCurrent();
    void select(int key, int scale, int position);
    void restore(const ScaleChoice& entry);
    void showHistoryButtons();
    void showPlaying(bool playing);
    // Now, or at an output frame still to come.
    void startPlaying(std::optional<std::int64_t> atFrame = {});
    void playbackEnded(bool paused);

    std::shared_ptr<ukecode::FretboardView> board_;
    HoldOrSwipeGesture gesture_;
    HeaderWithSubtitle header_;
    Buttons buttons_;
    std::shared_ptr<PickerFooter> picker_;
    bool pickerPlayerView_ = false;  // the names the wheels were built with
    CapoControl capo_;

    int key_ = 1;
    int scale_ = 1;
    int position_ = 0;
    int count_ = 0;
    bool otherNotes_ = true;
    bool openRowDrawn_ = false;  // the last drawing had dots on open strings
    bool repeat_ = false;
    bool pingpong_ = false;
    // A pause that play may resume; a stop drops it.
    bool paused_ = false;
    ScaleHistory history_;
    DisplayOptions options_;
    platform::TimerHandle repeatTimer_;
    platform::TweenHandle framingTween_;
};

// The help page of the scales screen.
std::vector<wtf_02::LineRecord> scalesHelpPage();
