#pragma once

// The chord finder: four finger markers ("zones"), one on each string, dragged along the strings to
// any fret from 0 to 12. The header names the chord the four notes form, best name first with up to
// three other names below it; a shape that is one of the best name's fingerings shows its finger
// numbers. Play strums the shape. The zones keep their places for the whole run. With a capo the
// frets are counted from it, the title names what sounds ("D (C shape, capo 2)") and the board shows
// the capo over the nut.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_spec.h"
#include "platform/Scene.h"
#include "scenes/capoControl.h"
#include "scenes/chordCheck.h"
#include "scenes/practiceScreen.h"
#include "ukecode/fretboard/FretboardView.h"
#include "ukecode/theory/ShapeNaming.h"
#include "utils/chrome/globals.h"

class ChordFinderScene : public platform::Scene {
public:
    static constexpr double BOARD_TOP = practice_screen::BOARD_TOP;
    static constexpr double BOARD_HEIGHT = practice_screen::BOARD_HEIGHT;
    static constexpr int STRUM_ONLY = 5;  // the chord step where the strum begins
    static constexpr int NUM_ZONES = ukecode::fretboard_geometry::NUM_COLUMNS;

    void create(const platform::SceneEvent& event) override;
    void show(const platform::SceneEvent& event) override;
    void hide(const platform::SceneEvent& event) override;

    // The fret f in 0..12 whose row lies nearest the board height y; a tie goes to the lower fret.
    int nearestFret(double y) const;
    // The highest fret a zone may take: the board's last, or the neck's last above the capo.
    static int lastFret();
    // Brings zones that lie beyond the neck's end (after the capo moved up) onto its last fret.
    void keepZonesOnTheNeck();
    // The fret under each zone, by column.
    ukecode::FretsByColumn shape() const;
    // Names the shape under the zones in the header.
    void nameShape();
    // Names the shape, makes it the instrument's current fingering and draws it.
    void showShape();

    void play();
    void pause();
    // Moves the capo one fret up, from 7 back to none; the zones keep their frets above it.
    void nextCapo();
    // The ear button: starts or ends hearing the player strum the shape under the zones.
    void toggleCheck();
    const ChordCheck& check() const { return *check_; }

    ukecode::FretboardView& board() const { return *board_; }
    const HeaderWithSubtitle& header() const { return header_; }
    const ukecode::ShapeNames& names() const { return names_; }
    const CapoControl& capo() const { return capo_; }
    // The board height of fret f's row.
    double row(int fret) const { return rows_[static_cast<std::size_t>(fret)]; }

private:
    struct Buttons {
        std::shared_ptr<wtf_02::ImageButton> back, help, play, pause, ear;
    };

    void buildButtons();
    bool onButton(const platform::TouchEvent& event);
    bool onZoneTouch(const platform::TouchEvent& event, int column);
    // The touch's height in board coordinates.
    double boardY(const platform::TouchEvent& event) const;
    void moveZone(int column, double y);
    void setHeader(const std::string& title, const std::string& subtitle);
    // Play shown while stopped, pause while playing.
    enum class Playback { Stopped, Playing };
    void showPlayButtons(Playback playback);
    void readDisplayOptions();
    // Tells the check the shape under the zones and its best name.
    void checkShownShape();

    std::shared_ptr<ukecode::FretboardView> board_;
    HeaderWithSubtitle header_;
    Buttons buttons_;
    std::array<double, ukecode::fretboard_geometry::MAX_FRET_ROWS> rows_{};
    // The fret each zone is nearest while it is dragged.
    std::array<int, NUM_ZONES> zoneFrets_{};
    ukecode::ShapeNames names_;
    practice_screen::ChordDisplayOptions options_;
    CapoControl capo_;
    std::unique_ptr<ChordCheck> check_;
};

// The help page of the chord finder.
std::vector<wtf_02::LineRecord> chordFinderHelpPage();
