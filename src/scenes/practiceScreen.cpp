/*
 * Computes the shared placement of a fretboard screen and builds its board, play buttons and
 * two-wheel picker. openRowClearance() is the link between the board's parts: addBoard() uses it
 * to move and lengthen the board, and centredOffset() to limit the scrolling, so both must keep
 * using the same value. Sizes in design units are multiplied by layout::DISPLAY_SCALE before they
 * meet screen measures.
 */
#include "scenes/practiceScreen.h"

#include <algorithm>
#include <utility>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "ukecode/fretboard/FretboardViewGeometry.h"
#include "ukecode/fretboard/PixeloUke.h"
#include "utils/chrome/globals.h"

namespace practice_screen {

namespace {

constexpr const char* HEADER_ASSET = "blue_swoosh";  // the image of the header with subtitle

}  // namespace

double playRowY() {
    return layout::FOOTER_YPOS - PLAY_ROW_LIFT * layout::DISPLAY_SCALE;
}

// Returns design units, unscaled. If the top of the open row's dots came out at 60 under a header
// 90 high, the result would be 30; a row already clear of the header gives 0.
double openRowClearance() {
    namespace geo = ukecode::fretboard_geometry;
    const data::Asset* header = data::findAsset(HEADER_ASSET);
    // A missing header image counts as height 0.
    const double headerBottom = header != nullptr ? header->size.height : 0;
    const double openRowTop = BOARD_TOP + geo::rowHeight(0) - geo::DOT_CELL_SIZE / 2;
    return std::max(0.0, headerBottom - openRowTop);
}

double centredOffset(double middle, bool openRowShown) {
    const double ds = layout::DISPLAY_SCALE;
    const double clearance = openRowClearance() * ds;
    // With a screen 480 high, scale 1 and a clearance of 20, the offset stays between -320 and 0,
    // or -20 when the open row is not shown. A middle at 200 asks for 40, so it gets 0 or -20.
    return limit(layout::H / 2 - middle, layout::H - BOARD_HEIGHT * ds - clearance,
                 openRowShown ? 0 : -clearance);
}

std::shared_ptr<ukecode::FretboardView> addBoard(platform::Group& view, ukecode::FretboardOptions options) {
    const double ds = layout::DISPLAY_SCALE;
    const double clearance = openRowClearance();
    options.topspace = (BOARD_TOP + clearance) * ds;
    options.notchAdjustment = layout::TOP;
    // Lengthened by the same clearance that centredOffset() allows for in its lower limit.
    options.finalHeight = (BOARD_HEIGHT + clearance) * ds;
    auto board = MY_UKE->getSoftwareDevice()->createFretboard(std::move(options));
    board->setId("fretboard");
    view.insert(board);
    return board;
}

std::vector<wtf_02::WidgetSpec> playRowSpecs(PlayRow row) {
    const double bottomRow = playRowY();
    std::vector<wtf_02::WidgetSpec> specs;
    if (row == PlayRow::WithHistory) {
        specs = {
            {.type = "imageButton",
             .id = "historyBack",
             .style = "history_back_button",
             .x = HISTORY_BUTTON_X * layout::W,
             .y = layout::CY,
             .hidden = true},
            {.type = "imageButton",
             .id = "historyFwd",
             .style = "history_forward_button",
             .x = (1 - HISTORY_BUTTON_X) * layout::W,
             .y = layout::CY,
             .hidden = true},
            {.type = "imageButton",
             .id = "repeat",
             .style = "repeatButton",
             .x = BUTTONX(1, 5),
             .y = bottomRow},
        };
    }
    specs.push_back(
        {.type = "imageButton", .id = "play", .style = "playButton", .x = BUTTONX(5, 5), .y = bottomRow});
    // Shares its place with play and starts hidden, so the screen must show one and hide the
    // other.
    specs.push_back({.type = "imageButton",
                     .id = "pause",
                     .style = "pauseButton",
                     .x = BUTTONX(5, 5),
                     .y = bottomRow,
                     .hidden = true});
    return specs;
}

std::shared_ptr<PickerFooter> addTwoWheelPicker(platform::Group& view, wtf_02::PickerColumn keys,
                                                wtf_02::PickerColumn second, std::string openButton,
                                                std::function<void(int, int)> onClosed) {
    return addPickerFooter(
        view, {.columndata = {std::move(keys), std::move(second)},
               .handler =
                   [onClosed = std::move(onClosed)](const std::vector<platform::PickerValue>& values) {
                       // Both wheels are read below, so a shorter list is ignored and onClosed is
                       // not called.
                       if (values.size() < 2) return;
                       onClosed(values[0].index, values[1].index);
                   },
               .openButton = std::move(openButton),
               .closeButton = "closePicker"});
}

// A snapshot of the preferences: after an option changes, call it again to get the new values.
ChordDisplayOptions chordDisplayOptions() {
    return {.fingering = APP_PREFERENCES.optionChordFingering,
            .altColour = APP_PREFERENCES.optionAltDotColour,
            .openStrings = APP_PREFERENCES.optionChordOpenStrings,
            .notes = APP_PREFERENCES.optionChordNotes};
}

}  // namespace practice_screen
