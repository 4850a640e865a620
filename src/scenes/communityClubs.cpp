// The club directory: the user picks a country, then a state or region, and sees the clubs there
// city by city, each with a button to its web page. Two selectors open the picker footer with the
// countries or the chosen country's states; the blocks below say what to do next, or list the
// clubs followed by a way to send in a missing club.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/communityData.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Browser.h"
#include "platform/Scene.h"
#include "scenes/buttonActions.h"
#include "scenes/community.h"
#include "scenes/communityClubsBlocks.h"
#include "scenes/scenes.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_helpOverlay.h"
#include "utils/chrome/globals_pickerFooter.h"

namespace {

using namespace community_blocks;

constexpr double COUNTRY_SELECT_Y = 105;  // design units below the top inset
constexpr double SELECT_SPACING = 50;     // design units between the two selectors
// Measured from the lower edge of the second selector, so a taller button style moves the blocks
// down with it.
constexpr double STACK_GAP = 10;          // design units from the second selector to the blocks
// Showing blocks adds this as empty space at the end, so the last of them can be scrolled clear of
// the bottom edge.
constexpr double END_SPACING = 90;        // design units after the last block

// Both selectors share one picker and one close handler, so this value is what tells the handler
// which list a row number belongs to.
enum class PickerMode { Country, State };

// Control runs in a loop: a selector tap sets mode_ and fills the wheel, the picker reports a row
// when it closes, and pickerClosed turns that row into an index and swaps the blocks. The two
// indices are the state everything else is derived from, with 0 meaning that nothing is chosen. A
// state index has a meaning only together with its country, which is why choosing a country clears
// it.
class CommunityClubsScene : public platform::Scene {
public:
    // Builds the widgets once. The selectors come before the stack because the stack's top is
    // worked out from the height of the second one.
    void create(const platform::SceneEvent&) override {
        returnTo = "title";
        const double ds = layout::DISPLAY_SCALE;
        // The selectors and the header buttons share this handler, so each tap is looked up by
        // widget id in buttons_.
        const auto onTouch = [this](const platform::TouchEvent& event) { return buttons_(event); };

        addBackdrop(view(), "about_back");
        addHeaderWithBox(view(),
                         {.text = "Clubs", .size = 48, .maxWidth = 160 * ds, .asset = "red_blank_swoosh"});

        const double countryY = COUNTRY_SELECT_Y * ds + layout::TOP;
        std::vector<wtf_02::WidgetSpec> selectors = {
            {.type = "textButton",
             .id = "countrySelect",
             .style = "countrySelect",
             .x = layout::CX,
             .y = countryY,
             .label = SELECT_COUNTRY},
            {.type = "textButton",
             .id = "stateSelect",
             .style = "countrySelect",
             .x = layout::CX,
             .y = countryY + SELECT_SPACING * ds,
             .label = SELECT_STATE},
        };
        // With keepReferences the specs hand back the widgets made from them. The lookups below go
        // by position, so they must follow the order of the list above.
        wtf_02::addWidgetList(view(), selectors, onTouch, {.keepReferences = true});
        countryButton_ = selectors[0].reference<wtf_02::TextButton>();
        stateButton_ = selectors[1].reference<wtf_02::TextButton>();

        // The second selector is centred SELECT_SPACING below the first, so half its height is
        // added to reach its lower edge. At scale 1 with no top inset and a button 30 high, this
        // gives 105 + 60 + 15 = 180.
        const double stackTop = countryY + (SELECT_SPACING + STACK_GAP) * ds + stateButton_->height() / 2;
        stack_ = wtf_02::verticalStackScrollView({.type = "verticalStackScrollView",
                                                  .id = "clubStack",
                                                  .height = layout::REAL_HEIGHT - stackTop,
                                                  .top = stackTop});
        view().insert(stack_);

        // These four blocks never change, so they are built once and put back whenever they are
        // needed. The club list differs for each state and is built in pickerClosed.
        intro_ = intro();
        stepOne_ = stepOne();
        stepTwo_ = stepTwo();
        contact_ = contact([] { contactUs(); });
        showBlocks({intro_, stepOne_});

        // The prompt takes position 0, so the first country of the database gets index 1 and an
        // index of 0 can stand for no choice. Without a database the prompt is the whole list.
        countries_.push_back(SELECT_COUNTRY);
        if (COMMUNITY_DATABASE) {
            for (std::string& name : COMMUNITY_DATABASE->getCountryList())
                countries_.push_back(std::move(name));
        }
        picker_ = addPickerFooter(view(), {.columndata = {countryColumn()},
                                           .handler =
                                               [this](const std::vector<platform::PickerValue>& values) {
                                                   // The wheel has a single column, so the first value
                                                   // is the chosen row. An empty result leaves the
                                                   // screen as it was.
                                                   if (!values.empty()) pickerClosed(values[0].index);
                                               },
                                           .openButton = "",
                                           .closeButton = "closePicker"});

        // The back button is made while returnTo is still "title". Its action reads returnTo at
        // the moment of the tap, so an address set later in show is the one that counts.
        helpButton_ = addHeaderButtons(view(), {.back = returnTo, .help = true}, onTouch).help;
    }

    // The parameters are read in both phases, before the phase is looked at. When they are not a
    // CommunityClubsRequest, returnTo keeps its earlier value, so coming back from another screen
    // does not lose the way out.
    void show(const platform::SceneEvent& event) override {
        bool ignoreHelp = false;
        if (const auto* request = event.paramsAs<CommunityClubsRequest>()) {
            returnTo = request->returnAddress.empty() ? "title" : request->returnAddress;
            ignoreHelp = request->ignoreHelp;
        } else if (const auto* params = event.paramsAs<NavigationParams>()) {
            ignoreHelp = params->ignoreHelp;
        }
        if (event.phase == platform::ScenePhase::Will) {
            ANALYTIC("clubList");
            return;
        }
        // Reached after the Will phase has passed, so the first-run help does not start while the
        // screen is still on its way in.
        if (!ignoreHelp) showFirstRunHelp(helpButton_, SHOW_FIRST_RUN_HELP);
    }

private:
    // Wheel rows count from 1 and indices from 0, hence the added 1: index 0 starts on the prompt
    // in row 1, and index 3 starts on row 4.
    wtf_02::PickerColumn countryColumn() const {
        return {
            .labels = countries_, .startIndex = countryIndex_ + 1, .align = platform::PickerAlign::Center};
    }

    // Drops the chosen state as soon as the wheel opens, even if the user then keeps the same
    // country. The country index stays, so the wheel starts on the current choice.
    void selectCountry() {
        // Changing mode_ or the wheel while the picker is open or moving would make the closing
        // row count for the wrong list.
        if (picker_->isOpen || picker_->isAnimating) return;
        mode_ = PickerMode::Country;
        stateIndex_ = 0;
        updateLabels();
        picker_->changeWheelData({countryColumn()}, 1, countryIndex_ + 1);
        picker_->forceToggle();
    }

    void selectState() {
        if (picker_->isOpen || picker_->isAnimating) return;
        // State lists exist per country, so one must be chosen first. A nonzero index can come
        // only from a row the database supplied, so this check also guards the use of
        // COMMUNITY_DATABASE below.
        if (countryIndex_ == 0) {
            showNativeAlert(build::TITLE, "First select a country!", {"Ok"});
            return;
        }
        mode_ = PickerMode::State;
        // The prompt goes first here too, so state indices start at 1 just as country indices do.
        std::vector<std::string> states = {SELECT_STATE};
        for (std::string& name : COMMUNITY_DATABASE->getStateList(countryIndex_))
            states.push_back(std::move(name));
        picker_->changeWheelData({{.labels = std::move(states),
                                   .startIndex = stateIndex_ + 1,
                                   .align = platform::PickerAlign::Center}},
                                 1, stateIndex_ + 1);
        picker_->forceToggle();
    }

    // row counts from 1; its first row means "none chosen".
    void pickerClosed(int row) {
        // Row 1, the prompt, gives 0 and row 4 gives 3. The lower bound turns a row of 0 into no
        // choice instead of -1.
        const int index = std::max(row - 1, 0);
        stack_->clearAllElements();
        if (mode_ == PickerMode::Country) {
            // No state needs clearing here, because selectCountry did that before it opened the
            // wheel.
            countryIndex_ = index;
            if (index > 0) {
                showBlocks({intro_, stepTwo_});
            } else {
                showBlocks({intro_, stepOne_});
            }
        } else {
            stateIndex_ = index;
            if (index > 0) {
                // The list of the state shown before is not needed again.
                if (clubList_) clubList_->removeSelf();
                // Built anew for each chosen state. The addresses passed to visit have already
                // been completed and checked by visitAddress.
                clubList_ = clubList(COMMUNITY_DATABASE->getCityClubList(countryIndex_, stateIndex_),
                                     [](const std::string& address) { visit(address); });
                showBlocks({clubList_, contact_});
            } else {
                // Going back to the prompt keeps the country, so the user is sent to step two and
                // not to step one.
                showBlocks({intro_, stepTwo_});
            }
        }
        // Comes after the indices are set, since the labels are read from them.
        updateLabels();
    }

    // Clears the stack first, so the caller's list is exactly what is shown, in that order. The
    // jump to the top matters because the blocks before may have been longer and scrolled down.
    void showBlocks(std::initializer_list<std::shared_ptr<platform::Group>> blocks) {
        stack_->clearAllElements();
        for (const auto& block : blocks) stack_->addElement(block);
        stack_->addSpacing(END_SPACING * layout::DISPLAY_SCALE);
        stack_->scrollToPosition({.y = 0, .time = 0});
    }

    void updateLabels() {
        // Both indices are looked up together because a state number means nothing without its
        // country. The empty pair used without a database is not shown, as both indices are then 0
        // and the prompts are used.
        const auto [country, state] =
            COMMUNITY_DATABASE ? COMMUNITY_DATABASE->getCountryAndStateName(countryIndex_, stateIndex_)
                               : std::pair<std::string, std::string>{};
        countryButton_->setLabel(countryIndex_ == 0 ? SELECT_COUNTRY : country);
        stateButton_->setLabel(stateIndex_ == 0 ? SELECT_STATE : state);
    }

    // Analytics first: opening the browser may send the app to the background.
    static void visit(const std::string& address) {
        ANALYTIC_EVENT("LINK", "VISIT", address);
        openInBrowser(address);
    }

    // Tests the address before visiting, so a copy of the app without a usable website shows a
    // message and records no visit.
    static void contactUs() {
        const std::string& address = data::website();
        if (!platform::Browser::isOpenableUrl(address)) {
            showNativeAlert(build::TITLE, "The contact form cannot be reached from this copy of the app.",
                            {"Ok"});
            return;
        }
        visit(address);
    }

    PickerMode mode_ = PickerMode::Country;
    int countryIndex_ = 0;  // 0 = none chosen
    int stateIndex_ = 0;
    // Position equals country index, with the prompt at 0.
    std::vector<std::string> countries_;
    std::shared_ptr<wtf_02::TextButton> countryButton_, stateButton_;
    std::shared_ptr<wtf_02::StackScrollView> stack_;
    std::shared_ptr<PickerFooter> picker_;
    // buttons_ holds the address of this field, so it finds the button that create stores here
    // later.
    std::shared_ptr<wtf_02::ImageButton> helpButton_;
    // Held here so that a block survives being taken out of the stack and can be added again.
    std::shared_ptr<platform::Group> intro_, stepOne_, stepTwo_, contact_, clubList_;
    // Back goes to whichever screen opened this one, which then keeps its help closed.
    ButtonActions buttons_{
        {{"back", [this] { GOTO_SCENE("scenes." + returnTo, NavigationParams{.ignoreHelp = true}); }},
         {"countrySelect", [this] { selectCountry(); }},
         {"stateSelect", [this] { selectState(); }}},
        {.helpButton = &helpButton_, .helpPage = communityClubsHelpPage}};
};

}  // namespace

// The heading is centred by placing its middle at layout::CX. Records with empty text make the
// blank lines between paragraphs.
std::vector<wtf_02::LineRecord> communityClubsHelpPage() {
    return {
        {.text = "Club List", .font = "script", .size = 36, .xOffs = layout::CX, .anchor = 0.5},
        {.spacing = 20},
        {.text = "The club list is the first part of our community project, which brings ukulele players "
                 "together wherever they live."},
        {.text = ""},
        {.text = "The directory already holds almost 600 clubs around the world, and it keeps growing."},
        {.text = ""},
        {.text = "To use it, choose a country with 'SELECT COUNTRY', then a state, region or city with "
                 "'SELECT STATE / REGION'. The clubs there are listed town by town, and 'visit' opens a "
                 "club's own page."},
        {.text = ""},
        {.text = "It is a good way to find people to play with at home, or a club to drop in on when you "
                 "travel."},
        {.text = ""},
        {.text = "Are you a member or an organiser of a club that is missing, or are its details out of "
                 "date? Send us the right details with the 'Contact Us' button below the club list."},
        {.text = ""},
        {.text = "Our thanks go to the club organisers who sent in the first club details."},
        {.text = ""},
    };
}

// The scene class is local to this source file, so other code gets one through this function.
std::unique_ptr<platform::Scene> makeCommunityClubsScene() {
    return std::make_unique<CommunityClubsScene>();
}
