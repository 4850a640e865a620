/*
 * Shows a help page over the whole screen and takes it away again. newHelpOverlay stacks a dimming
 * rectangle, the scrolling page and the header widgets in one group on the stage root, and records
 * it in HELP_OVERLAY_REFERENCE, where the back key finds it. Pressing the overlay's button or the
 * back key leads to forceClose, which only runs the close callback; the overlay goes when that
 * callback calls destroy, as the one made for openScreenHelp does.
 */
#include "utils/chrome/globals_helpOverlay.h"

#include "data/settings.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Engine.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double PAGE_TOP = 70;     // design units below the top of the screen
constexpr double PAGE_MARGIN = 30;  // left and right margin of the help text
constexpr double PAGE_LINE_HEIGHT = 22;
constexpr double PAGE_FONT_SIZE = 18;
constexpr double PAGE_END_SPACE = 30;  // design units of scrolling below the last line
constexpr double DIM_ALPHA = 0.85;
constexpr const char* PAGE_COLOR = "FAEBD7";
constexpr double HEADER_X = 0.525;  // of W, where the help header is centred

// The close callback of the help-button convention: destroy the overlay, show the screen's button.
std::function<void()> closeAndShow(const std::shared_ptr<std::weak_ptr<HelpOverlay>>& overlay,
                                   const std::shared_ptr<wtf_02::ImageButton>& helpButton) {
    // The overlay stores this callback, so a strong pointer back to the overlay would keep it
    // alive for good. The button is held weakly too, since it may be gone before the overlay
    // closes.
    std::weak_ptr<wtf_02::ImageButton> button = helpButton;
    return [overlay, button] {
        if (auto open = overlay->lock()) open->destroy();
        if (auto shown = button.lock()) shown->setHidden(false);
    };
}

}  // namespace

void HelpOverlay::forceClose() {
    // The callback may destroy the overlay, so self keeps the object alive until it returns, and
    // the copy below keeps the function itself intact. With an empty callback nothing happens.
    auto self = shared_from_this();
    if (onClose_) {
        auto onClose = onClose_;
        onClose();
    }
}

void HelpOverlay::destroy() {
    if (destroyed_) return;
    auto self = shared_from_this();
    // Set before the removals, so a nested call returns at once. The self pointer above is needed
    // because removeSelf and the reset of the reference can drop the last other owners.
    destroyed_ = true;
    removeAll();
    removeSelf();
    scrollView_.reset();
    page_.reset();
    // A newer overlay may have taken over the reference, and closing an older one must not clear
    // it.
    if (HELP_OVERLAY_REFERENCE.get() == this) HELP_OVERLAY_REFERENCE.reset();
}

// Null when no child has the id "help" or when it is not an image button.
std::shared_ptr<wtf_02::ImageButton> HelpOverlay::helpButton() const {
    return std::dynamic_pointer_cast<wtf_02::ImageButton>(findById("help"));
}

// The button has the same position as the one from headerButtonSpecs, so a second press in the
// same spot closes the page; move both together. The id "help" is what the touch callback and
// helpButton look for.
void initialiseHelpOverlayWidgets() {
    HELP_OVERLAY_WIDGETS = {
        {.type = "image",
         .id = "helpHeader",
         .x = HEADER_X * layout::W,
         .y = layout::TOP,
         .asset = "helpHeader",
         .anchorY = 0},
        {.type = "imageButton",
         .id = "help",
         .style = "helpButton",
         .x = BUTTONX(5, 5),
         .y = layout::HEADER_BUTTON_Y + 10},
    };
}

void HelpOverlay::addPage(std::vector<wtf_02::LineRecord> lines) {
    const double top = PAGE_TOP * layout::DISPLAY_SCALE + layout::TOP;
    platform::ScrollViewOptions options;
    options.id = "helpScrollView";
    options.left = 0;
    options.top = top;
    options.width = layout::W;
    options.height = layout::REAL_HEIGHT - top;
    options.horizontalScroll = false;
    options.showScrollBar = true;
    scrollView_ = insert(platform::ScrollView::create(std::move(options)));

    page_ = wtf_02::richText({.type = "richText",
                              .id = "helpPage",
                              .x = 0,
                              .y = 0,
                              .w = layout::W,
                              .font = wtf_02::normalFont(),
                              .fontSize = PAGE_FONT_SIZE,
                              .data = std::move(lines),
                              .margin = PAGE_MARGIN,
                              .leading = 0,
                              .lineHeight = PAGE_LINE_HEIGHT,
                              .color = PAGE_COLOR,
                              .container = scrollView_,
                              .containerYOffset = top});
    scrollView_->insert(page_);
    // The height can be set only once the page is built, as it comes from the laid-out text. A
    // page 600 high at a scale of 1 scrolls over 630.
    scrollView_->setScrollHeight(page_->pageHeight() + PAGE_END_SPACE * layout::DISPLAY_SCALE);
}

std::shared_ptr<HelpOverlay> newHelpOverlay(std::vector<wtf_02::LineRecord> lines,
                                            std::function<void()> onClose) {
    if (HELP_ANALYTICS_EVENT) {
        // The event gets the first line's text, or an empty string if there is no line or it has
        // no text. It must come before the lines are moved into addPage.
        HELP_ANALYTICS_EVENT(!lines.empty() && lines.front().text ? *lines.front().text : std::string());
    }
    if (HELP_OVERLAY_WIDGETS.empty()) initialiseHelpOverlayWidgets();

    auto overlay = std::make_shared<HelpOverlay>(std::move(onClose));
    overlay->setId("helpOverlay");
    platform::engine().stage().root().insert(overlay);
    overlay->insert(
        wtf_02::rect({.type = "rect", .id = "helpDim", .fill = {0, 0, 0, DIM_ALPHA}, .capture = true}));

    overlay->addPage(std::move(lines));

    // The overlay's own widgets hold the touch callback, so it keeps only a weak pointer to avoid
    // a cycle of owners.
    std::weak_ptr<HelpOverlay> weak = overlay;
    wtf_02::addWidgetList(*overlay, HELP_OVERLAY_WIDGETS, [weak](const platform::TouchEvent& event) {
        const auto* spec = wtf_02::widgetOf(event.target);
        if (spec != nullptr && spec->id == "help") {
            if (auto open = weak.lock()) open->forceClose();
        }
        return true;
    });

    HELP_OVERLAY_REFERENCE = overlay;
    return overlay;
}

std::vector<wtf_02::LineRecord> welcomePage() {
    return {
        {.text = "Strumora", .font = "script", .size = 36, .xOffs = layout::CX, .anchor = 0.5},
        {.leading = 20},
        {.text = "Welcome to Strumora! Every part of the app has its own help page. Whenever you "
                 "want to know how something works, press my face at the top right of the screen."},
        {.text = ""},
        {.text = "When you have read enough, press my face again and you are back where you were."},
        {.text = ""},
        {.text = "I hope you enjoy the app and find it useful, whether you are picking up your "
                 "first chords or working on your strumming."},
        {.text = ""},
        {.text = "Happy strumming!\nTamberlo"},
        {.text = ""},
    };
}

std::shared_ptr<HelpOverlay> showInitialHelpOverlay(std::function<void()> onClose) {
    return newHelpOverlay(welcomePage(), std::move(onClose));
}

std::shared_ptr<HelpOverlay> openScreenHelp(const std::shared_ptr<wtf_02::ImageButton>& helpButton,
                                            std::vector<wtf_02::LineRecord> lines) {
    // The callback has to exist before the overlay it closes, so it gets an empty holder that is
    // filled once newHelpOverlay returns.
    auto holder = std::make_shared<std::weak_ptr<HelpOverlay>>();
    if (helpButton) helpButton->setHidden(true);
    auto overlay = newHelpOverlay(std::move(lines), closeAndShow(holder, helpButton));
    *holder = overlay;
    return overlay;
}

std::shared_ptr<HelpOverlay> showFirstRunHelp(const std::shared_ptr<wtf_02::ImageButton>& helpButton,
                                              bool& showFirstRunHelpFlag) {
    if (!showFirstRunHelpFlag) return nullptr;
    // The caller's own flag is cleared before the overlay opens, so a later call with it returns
    // null.
    showFirstRunHelpFlag = false;
    return openScreenHelp(helpButton, welcomePage());
}

bool closeHelpOverlayForBackKey() {
    // A copy and not a reference, because closing can reset HELP_OVERLAY_REFERENCE during the
    // call.
    auto open = HELP_OVERLAY_REFERENCE;
    if (!open) return false;
    open->forceClose();
    return true;
}

void resetHelpOverlays() {
    resetAppPart<HelpOverlayState>();
}
