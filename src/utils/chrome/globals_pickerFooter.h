#pragma once

// The picker footer: a footer bar whose button slides a picker wheel up from below the screen and
// reports the chosen rows when it closes.
//
// States: closed -> (tap) sliding up (200 ms) -> open -> (tap; handler called first) sliding down
// (200 ms) -> closed. Taps during a slide are ignored, so the handler runs exactly once per close.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/wtf_02/wtf_02_basic.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_widgets.h"

struct PickerFooterOptions {
    std::vector<wtf_02::PickerColumn> columndata;
    // Called with one entry per column (chosen row from 1, and its label) as the wheel closes.
    std::function<void(const std::vector<platform::PickerValue>&)> handler;
    std::string openButton;  // style of the open button; "" for none
    std::string closeButton = "closePicker";
};

// The footer group itself, inserted into the screen's view; it lives as long as the view holds it.
class PickerFooter : public platform::Group {
public:
    static constexpr double SLIDE = 226;  // units the footer rises: a 222-unit wheel and a 4-unit line
    static constexpr double SLIDE_MS = 200;
    static constexpr double DIM_ALPHA = 0.65;          // of the black layer over the screen while open
    static constexpr double WHEEL_CENTRE_BELOW = 115;  // units below the screen's bottom edge

    PickerFooterOptions options;
    bool isOpen = false;
    bool isAnimating = false;
    std::shared_ptr<wtf_02::RectWidget> back;  // the dimming layer
    std::shared_ptr<wtf_02::PickerWheelWidget> wheel;
    std::shared_ptr<platform::Group> wheelGroup;
    std::shared_ptr<wtf_02::ImageButton> iconOpen;  // null without an open button
    std::shared_ptr<wtf_02::ImageButton> iconClose;

    // Disables or enables the open button (if any) and the close button.
    void setDisabled(bool disabled);
    // Shows (true) or hides (false) the whole footer, keeping its state.
    void HideAll(bool visible);
    // Opens the wheel when closed and closes it when open, as a tap on the footer's button does.
    void forceToggle();
    // Replaces the wheel with one built from columns; with column, sets that column to row at once.
    void changeWheelData(std::vector<wtf_02::PickerColumn> columns, std::optional<int> column = {},
                         int row = 1);

private:
    void buildWheel();
    void slideFinished(bool opened);
};

// Builds the footer into view: the dimming layer, the footer bar, the wheel group below the screen,
// the open button (with options.openButton) and the hidden, inactive close button at
// (BUTTONX(1, 1), FOOTER_BUTTON_Y - 32).
std::shared_ptr<PickerFooter> addPickerFooter(platform::Group& view, PickerFooterOptions options);
