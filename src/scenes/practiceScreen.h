#pragma once

// What the practice screens with a board (chord library, chord finder, scales) build alike: the
// board below the header, its centring, the play row of buttons, the two-wheel picker footer and the
// chord display options.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/wtf_02/wtf_02_spec.h"
#include "platform/Group.h"
#include "ukecode/fretboard/FretboardView.h"
#include "utils/chrome/globals_pickerFooter.h"

namespace practice_screen {

inline constexpr double BOARD_TOP = -180;        // design units
inline constexpr double BOARD_HEIGHT = 780;      // design units
inline constexpr double PLAY_ROW_LIFT = 36;      // design units from the footer's top to the play row
inline constexpr double HISTORY_BUTTON_X = 0.1;  // of the width, from either edge

// The height of the play row, just above the footer bar, which is drawn over the buttons.
double playRowY();

// How much further down the board is built than BOARD_TOP (design units): the room the row of open
// strings needs to come out from under the header. Without open-string dots the board never uses it,
// so it shows exactly as from BOARD_TOP.
double openRowClearance();

// The vertical offset the board is scrolled to for a pattern whose middle lies at height middle;
// with dots on open strings the board may come lower, so that their row clears the header.
double centredOffset(double middle, bool openRowShown);

// The board (id "fretboard") built lower by openRowClearance and inserted into view; options give
// everything but its top and height.
std::shared_ptr<ukecode::FretboardView> addBoard(platform::Group& view, ukecode::FretboardOptions options);

// Whether a play row carries the chord history's arrows and the repeat button.
enum class PlayRow { PlayOnly, WithHistory };

// The buttons of the play row: play and pause (hidden) at the right; WithHistory adds the repeat
// button at the left and the hidden history arrows at the sides, in the order historyBack,
// historyFwd, repeat, play, pause.
std::vector<wtf_02::WidgetSpec> playRowSpecs(PlayRow row);

// The picker footer with a key wheel and a second wheel; closing it calls onClosed with the row
// chosen on each (from 1).
std::shared_ptr<PickerFooter> addTwoWheelPicker(platform::Group& view, wtf_02::PickerColumn keys,
                                                wtf_02::PickerColumn second, std::string openButton,
                                                std::function<void(int, int)> onClosed);

std::vector<std::string> asLabels(const auto& names) {
    return std::vector<std::string>(names.begin(), names.end());
}

// How the chord screens draw a chord, from the options screen.
struct ChordDisplayOptions {
    bool fingering = true;
    bool altColour = false;
    bool openStrings = false;
    bool notes = false;
};
ChordDisplayOptions chordDisplayOptions();

}  // namespace practice_screen
