// The tools menu: the seven practice tools along the menu wave, in a scroll view under the title bar.
// The navigation parameters it was shown with are passed on to the tool chosen next.

#include <any>
#include <string>
#include <vector>

#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Scene.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/buttonActions.h"
#include "scenes/menuLayout.h"
#include "scenes/scenes.h"
#include "scenes/toolHelp.h"
#include "scenes/toolsMenu.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

constexpr double PAGE_TOP = 70;        // design units below the top inset
constexpr double ENTRY_SPACING = 90;   // design units between entries
constexpr double PAGE_END_SPACE = 80;  // units below the last entry

// Builds the menu's rows in the order they appear: create places entry i at the i-th step down the
// page, so moving an item here moves it on screen. Label nudges are design units and are
// multiplied by the display scale here, while symbolX and symbolY are passed as plain numbers.
// Fields left out keep MenuEntry's defaults, and those given must follow the order of its
// declaration, as designated initialisers require.
std::vector<MenuEntry> toolEntries() {
    const double ds = layout::DISPLAY_SCALE;
    return {
        {.label = "tuner_lt",
         .dotId = "tunerB",
         .dot = "new_pink_dot",
         .symbolId = "tuner",
         .symbol = "tuner_sym",
         .goTo = "tuner",
         .symbolX = -1,
         .symbolY = 1},
        {.label = "strumming_lt",
         .dotId = "strummingB",
         .dot = "new_yellow_dot",
         .symbolId = "strumming",
         .symbol = "strumming_sym",
         .goTo = "strummingPatterns",
         .labelXAdjust = -15 * ds},
        {.label = "chords_lt",
         .dotId = "chordsB",
         .dot = "new_blue_dot",
         .symbolId = "chords",
         .symbol = "chords_sym",
         .goTo = "chordLibrary",
         .labelXAdjust = 10 * ds},
        {.label = "finder_lt",
         .dotId = "chordsB",
         .dot = "new_pink_dot",
         .symbolId = "chords",
         .symbol = "chords_sym",
         .goTo = "chordFinder"},
        {.label = "progressions_lt",
         .dotId = "progressionsB",
         .dot = "new_yellow_dot",
         .symbolId = "progressions",
         .symbol = "progressions_sym",
         .goTo = "chordProgressions",
         .labelXAdjust = -15 * ds,
         .symbolY = 1},
        {.label = "scales_lt",
         .dotId = "scalesB",
         .dot = "new_blue_dot",
         .symbolId = "scales",
         .symbol = "scales_sym",
         .goTo = "scales",
         .labelXAdjust = 10 * ds,
         .symbolY = 3},
        {.label = "metronome_lt",
         .dotId = "metronomeB",
         .dot = "new_pink_dot",
         .symbolId = "metronome",
         .symbol = "metronome_sym",
         .goTo = "metronome",
         .labelXAdjust = -15 * ds},
        {.label = "progress_lt",
         .dotId = "progressB",
         .dot = "new_pink_dot",
         .symbolId = "progress",
         .symbol = "tools_sym",
         .goTo = "progress"},
        {.label = "songs_lt",
         .dotId = "songsB",
         .dot = "new_blue_dot",
         .symbolId = "songs",
         .symbol = "songs_sym",
         .goTo = "songs",
         .labelXAdjust = 10 * ds},
    };
}

// Shows the menu and remembers the parameters it was opened with. create builds the widgets, each
// show stores the parameters in params_, and a touch goes through buttons_, which hands params_ on
// to the next screen. The widgets and buttons_ hold lambdas and pointers into this object, so it
// has to stay at one address.
class ToolsMenuScene : public platform::Scene {
public:
    void create(const platform::SceneEvent&) override {
        returnTo = "title";
        // Shared by the header buttons and the menu entries, so every touch ends in the same
        // buttons_ object.
        const auto onTouch = [this](const platform::TouchEvent& event) { return buttons_(event); };

        addBackdrop(view(), "fin_ukulele");
        wtf_02::image({.type = "image",
                       .id = "titleBar",
                       .x = layout::CX,
                       .y = layout::TOP,
                       .parent = &view(),
                       .asset = "tools_title_bar",
                       .anchorY = 0});
        helpButton_ = addHeaderButtons(view(), {.back = "title", .help = true}, onTouch).help;

        // The page starts below the title bar: with a display scale of 2 and a top inset of 40
        // this is 70 * 2 + 40 = 180. The same value is given to addWidgetList below as the header
        // offset, so the two must change together.
        const double top = PAGE_TOP * layout::DISPLAY_SCALE + layout::TOP;
        platform::ScrollViewOptions options;
        options.id = "toolsPage";
        options.top = top;
        options.width = layout::W;
        options.height = layout::H;
        options.verticalScroll = true;
        options.horizontalScroll = false;
        options.showScrollBar = true;
        page_ = view().insert(platform::ScrollView::create(std::move(options)));

        std::vector<wtf_02::WidgetSpec> entries;
        const std::vector<MenuEntry> tools = toolEntries();
        // Positions count from 1 for menuEntrySpecs, while the vector counts from 0, hence the i -
        // 1 below.
        for (int i = 1; i <= static_cast<int>(tools.size()); ++i) {
            // Measured inside the scroll view. Only the spacing is scaled, not the -50: at a
            // display scale of 1 the first entry stands at 40, the second at 130 and the third at
            // 220.
            const double y = -50 + i * ENTRY_SPACING * layout::DISPLAY_SCALE;
            for (auto& spec : menuEntrySpecs(i, tools[static_cast<std::size_t>(i - 1)], y)) {
                entries.push_back(std::move(spec));
            }
        }
        // One call for all entries, after the loop has gathered the specs of every row into a
        // single list.
        wtf_02::addWidgetList(*page_, entries, onTouch, {.parentView = page_, .headerOffset = top});
        // Has to come after the entries are added, because the height is taken from the content
        // already in the page.
        page_->setScrollHeight(page_->contentHeight() + PAGE_END_SPACE);
    }

    // Runs on the Will phase alone, so that one visit is counted once in the analytics and the
    // parameters are in place before the menu can be touched. It uses page_ and helpButton_, which
    // create must have filled.
    void show(const platform::SceneEvent& event) override {
        if (event.phase != platform::ScenePhase::Will) return;
        ANALYTIC("toolsMenu");
        const auto* params = event.paramsAs<NavigationParams>();
        // Without resetScreen the page stays where the player left it, so coming back from a tool
        // low in the list does not lose the place. A time of 0 jumps rather than scrolls.
        if (params != nullptr && params->resetScreen) page_->scrollToPosition({.y = 0, .time = 0});
        // Copied, since the event is only borrowed for this call while the parameters are needed
        // at a later touch. A visit without parameters stores an empty value, so those of an
        // earlier visit are not passed on by mistake.
        params_ = event.params != nullptr ? *event.params : std::any{};
        showFirstRunHelpUnlessIgnored(event, helpButton_);
    }

private:
    std::shared_ptr<platform::ScrollView> page_;
    // Still null when buttons_ is constructed, which is why buttons_ is given the address of this
    // member and not a copy; create fills it in.
    std::shared_ptr<wtf_02::ImageButton> helpButton_;
    // Both lambdas below read this through the scene when they are called, so they pass on what
    // the latest show stored. It is empty until the first show.
    std::any params_;
    // Back and every tool go where their specs say, with what this screen was opened with.
    ButtonActions buttons_{{},
                           {.helpButton = &helpButton_,
                            .helpPage = toolsMenuHelpPage,
                            .backParams = [this] { return params_; },
                            .otherwise = [this](const platform::TouchEvent& event,
                                                const std::string&) { GOTO(event, params_); }}};
};

}  // namespace

// Given to buttons_ as a function, so the lines are built when the help is asked for. Records with
// empty text separate the paragraphs, and the title sets its own font, size and centring where the
// others leave the defaults.
std::vector<wtf_02::LineRecord> toolsMenuHelpPage() {
    return {
        {.text = "Practice Tools", .font = "script", .size = 36, .xOffs = layout::CX, .anchor = 0.5},
        {.spacing = 20},
        {.text = "There are lots of ways to practise with your ukulele: scales, chords, chord "
                 "progressions, strumming and more."},
        {.text = ""},
        {.text = "This section holds all the tools we have developed so far to help you practise."},
        {.text = ""},
        {.text = "We will be adding more tools in the coming months, for strumming, for finding your "
                 "way around the fretboard and for rhythm, so keep the app up to date."},
        {.text = ""},
        {.text = "We would love to hear how the tools have helped you, and which tools you would like "
                 "us to make next."},
        {.text = ""},
        {.text = "Send us your comments and feedback with the feedback button on the about screen."},
        {.text = ""},
    };
}

// The scene class is local to this file, so other code gets it through this function and sees only
// the base type.
std::unique_ptr<platform::Scene> makeToolsMenuScene() {
    return std::make_unique<ToolsMenuScene>();
}
