#pragma once

// Help overlays: a full-screen page of help text over the current screen, and the welcome page
// shown once per run.
//
// The help-button convention of every screen with help:
//   1. The screen has the header's help button (addHeaderButtons or headerButtonSpecs in
//      utils/chrome/globals.h), which sits exactly under the overlay's own help button.
//   2. Tapping it hides the screen's help button and opens the screen's help page; closing the
//      overlay destroys it and shows the screen's help button again (openScreenHelp does both).
//   3. When the screen is shown while SHOW_FIRST_RUN_HELP is true, the screen hides its help button,
//      opens the welcome page with the same closing, and clears the flag (showFirstRunHelp).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/appState.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_richText.h"
#include "platform/Group.h"
#include "platform/widgets/ScrollView.h"

class HelpOverlay : public platform::Group {
public:
    explicit HelpOverlay(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

    // Calls the close callback (the back key and the overlay's help button do this). The overlay
    // never closes itself: the screen's close callback destroys it.
    void forceClose();
    // Removes everything the overlay made and clears HELP_OVERLAY_REFERENCE when it names this one.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<wtf_02::RichText>& page() const { return page_; }
    std::shared_ptr<wtf_02::ImageButton> helpButton() const;
    // Adds the scrolling page of lines below the overlay's header (newHelpOverlay does this once).
    void addPage(std::vector<wtf_02::LineRecord> lines);

private:
    std::function<void()> onClose_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<wtf_02::RichText> page_;
    bool destroyed_ = false;
};

// The help overlays' part of the app state; the names below are references to its members.
struct HelpOverlayState {
    // The overlay that is open, or null.
    std::shared_ptr<HelpOverlay> HELP_OVERLAY_REFERENCE;
    // The overlay's own widgets: the "help" button and the "helpHeader" image. Built once by
    // initialiseHelpOverlayWidgets (the start-up chain calls it once the layout is known).
    std::vector<wtf_02::WidgetSpec> HELP_OVERLAY_WIDGETS;
    // Called with the first line's text when an overlay opens, for the "HELP" analytics event (the
    // shell connects it to its analytics; nothing is logged until then).
    std::function<void(std::string_view action)> HELP_ANALYTICS_EVENT;

    // An overlay still open is taken off the screen, so none outlives a reset.
    ~HelpOverlayState() {
        if (auto open = std::exchange(HELP_OVERLAY_REFERENCE, nullptr)) open->destroy();
    }
};

inline std::shared_ptr<HelpOverlay>& HELP_OVERLAY_REFERENCE =
    appPart<HelpOverlayState>().HELP_OVERLAY_REFERENCE;
inline std::vector<wtf_02::WidgetSpec>& HELP_OVERLAY_WIDGETS =
    appPart<HelpOverlayState>().HELP_OVERLAY_WIDGETS;
inline std::function<void(std::string_view action)>& HELP_ANALYTICS_EVENT =
    appPart<HelpOverlayState>().HELP_ANALYTICS_EVENT;

void initialiseHelpOverlayWidgets();

// Opens a help overlay showing the rich-text lines over everything on the screen, and makes it
// HELP_OVERLAY_REFERENCE. A completed tap on its help button calls onClose.
std::shared_ptr<HelpOverlay> newHelpOverlay(std::vector<wtf_02::LineRecord> lines,
                                            std::function<void()> onClose);

// The welcome page's lines.
std::vector<wtf_02::LineRecord> welcomePage();

// Opens the welcome page through newHelpOverlay.
std::shared_ptr<HelpOverlay> showInitialHelpOverlay(std::function<void()> onClose);

// Step 2 of the convention: hides the screen's help button and opens lines; closing destroys the
// overlay and shows the button again.
std::shared_ptr<HelpOverlay> openScreenHelp(const std::shared_ptr<wtf_02::ImageButton>& helpButton,
                                            std::vector<wtf_02::LineRecord> lines);

// Step 3: when showFirstRunHelpFlag is true, clears it, hides the help button and opens the welcome
// page with the same closing as openScreenHelp. Returns the overlay, or null when none was due.
std::shared_ptr<HelpOverlay> showFirstRunHelp(const std::shared_ptr<wtf_02::ImageButton>& helpButton,
                                              bool& showFirstRunHelpFlag);

// For the back key: closes the open overlay through forceClose. False when none is open.
bool closeHelpOverlayForBackKey();

// Destroys an open overlay, forgets the widget list and the analytics hook (for tests of the help
// overlays alone; resetApplication resets them with everything else).
void resetHelpOverlays();
