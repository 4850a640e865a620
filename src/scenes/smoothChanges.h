#pragma once

// "Smooth changes" on the progressions screen: the fingering of each chord is the one that moves
// the hand least from the chord before, over the whole loop (ukecode::leadVoices), instead of each
// chord's first fingering that sounds its root. A text button turns it on and off; the choice is
// kept in the preference store ("optionSmoothChanges").

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Scene.h"
#include "ukecode/theory/Uke.h"

inline constexpr const char* SMOOTH_CHANGES_KEY = "optionSmoothChanges";

// The fingering a progression shows for one chord: its variation (1-based, in the instrument's
// list of the chord) and its frets by column.
struct ProgressionShape {
    int variation = 1;
    ukecode::FretsByColumn frets{};
};

// One shape per chord, none for a chord without a fingering. With smooth changes the voice-led
// shapes; without, or when some chord has no fingering, each chord's shown fingering.
std::vector<std::optional<ProgressionShape>> progressionShapes(
    const ukecode::Uke& uke, const std::vector<ukecode::ProgressionChord>& chords, bool smooth);

class SmoothChangesControl {
public:
    using TouchHandler = std::function<bool(const platform::TouchEvent&)>;
    static constexpr const char* BUTTON_ID = "smoothChanges";

    // The button at (x, y), showing the stored choice.
    void build(platform::Group& view, double x, double y, TouchHandler onTouch);
    bool on() const { return on_; }
    // Flips and stores the choice.
    void toggle();
    const wtf_02::TextButton& button() const { return *button_; }

    static std::string label(bool on);

private:
    void show();

    std::shared_ptr<wtf_02::TextButton> button_;
    bool on_ = false;
};
