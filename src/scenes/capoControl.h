#pragma once

// The capo control of the practice screens: a text button ("No capo", "Capo 2") that moves the capo
// one fret up, round from 7 to none, and the capo drawn as a bar across the strings over the nut of
// a board, labelled with its fret, hidden without a capo. On a board with finger markers on the
// strings (the finder's) the label sits on the capo's clamp beside the neck, where the markers do
// not cover it. The shapes on the
// board are counted from the capo, so the bar stands where the nut would be. The neck has 17 frets: with the
// capo high enough that the board's last rows lie beyond the neck's end, those rows are shaded over.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Scene.h"
#include "scenes/instrumentBadge.h"
#include "ukecode/fretboard/FretboardView.h"

class CapoControl {
public:
    using TouchHandler = std::function<bool(const platform::TouchEvent&)>;
    static constexpr const char* BUTTON_ID = "capo";

    static constexpr double BUTTON_LIFT = 62;  // design units from a play row up to a button above it

    // Builds the button (id "capo") at the first place of a button row at height y (or at x), its
    // taps going to onTouch, and the capo bar on the board; both show the instrument's capo.
    void build(platform::Group& view, ukecode::FretboardView& board, double y, TouchHandler onTouch);
    void build(platform::Group& view, ukecode::FretboardView& board, double x, double y, TouchHandler onTouch,
               bool labelBeside = false);
    // Builds the screen's instrument badge into parent (the footer, which it moves with) at the left
    // of the footer bar.
    void addBadge(platform::Group& parent);
    // Shows the instrument's capo on the button, the board and the badge.
    void show();
    // Moves the instrument's capo one fret up, from the highest back to none, and shows it; false
    // when the capo could not be moved.
    bool next();
    void setButtonHidden(bool hidden);

    const platform::Group& mark() const { return *mark_; }
    // The shade over the board's rows beyond the neck's end; hidden while every row is on the neck.
    const platform::Rect& neckEnd() const { return *neckEnd_; }
    const wtf_02::TextButton& button() const { return *button_; }
    const InstrumentBadge& badge() const { return badge_; }

    static std::string buttonLabel(int capo);
    // The shape that plays a chord above the capo, for a line under the chord's name: "" without a
    // capo, "A# shape" for C major with the capo at fret 2.
    static std::string shapeName(std::string_view root, std::string_view type);

private:
    std::shared_ptr<platform::Group> mark_;
    std::shared_ptr<platform::Text> markLabel_;
    std::shared_ptr<platform::Rect> neckEnd_;
    ukecode::FretboardView* board_ = nullptr;
    std::shared_ptr<wtf_02::TextButton> button_;
    InstrumentBadge badge_;
};
