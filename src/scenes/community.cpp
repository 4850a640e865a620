// The community menu: a grid of round buttons with captions in a scroll view. "Clubs" leads to the
// club directory, the six page kinds to the list of community pages of that kind, and search says
// that it is still to come.

#include <any>
#include <string>
#include <vector>

#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Scene.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/buttonActions.h"
#include "scenes/community.h"
#include "scenes/scenes.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

constexpr double PAGE_TOP = 95;         // design units from the top inset to the page
constexpr double ROW_HEIGHT = 130;      // design units from one row of buttons to the next
// Measured inside the scrolling page, so PAGE_TOP is not part of it.
constexpr double FIRST_ROW = 60;        // design units from the page's top to the first row's buttons
constexpr double CAPTION_BELOW = 50;    // design units from a button's centre to its caption's
constexpr double PAGE_END_SPACE = 100;  // design units below the last row

// The id does three jobs: it names the button, gives the caption its id with "Caption" added, and,
// for entries without an action of their own, is the kind of feed to open. Renaming one therefore
// changes where its button leads.
struct GridEntry {
    const char* id;
    const char* buttonStyle;
    const char* caption;
    int row;     // from 1
    int column;  // 0 = centred, 1 = left, 2 = right
};

constexpr GridEntry GRID[] = {
    {"search", "videoQBtn", "searchBtn", 1, 0},
    {"clubs", "videoPlayBtn", "clubsCaption", 2, 1},
    {"facebook", "videoPlayBtn", "facebookCaption", 2, 2},
    {"websites", "videoPlayBtn", "websitesCaption", 3, 1},
    {"podcasts", "videoPlayBtn", "podcastsCaption", 3, 2},
    {"youtube", "videoPlayBtn", "youtubeCaption", 4, 1},
    {"shops", "videoPlayBtn", "shopsCaption", 4, 2},
    {"events", "videoPlayBtn", "eventsCaption", 5, 0},
};

// Columns 1 and 2 are the two places of a two-button row; 0 leaves that division and puts a lone
// button on the centre line.
double columnX(int column) {
    return column == 0 ? layout::CX : BUTTONX(column, 2);
}

// Builds its widgets once in create and sends the touches of both the grid and the header to
// buttons_, which chooses the action by the button's id.
class CommunityScene : public platform::Scene {
public:
    void create(const platform::SceneEvent&) override {
        returnTo = "title";
        const double ds = layout::DISPLAY_SCALE;
        // Captures the scene itself, so the scene has to outlive the widgets that hold this
        // handler.
        const auto onTouch = [this](const platform::TouchEvent& event) { return buttons_(event); };

        addBackdrop(view(), "fin_ukulele");
        wtf_02::image({.type = "image",
                       .id = "communityTitle",
                       .x = layout::CX,
                       .y = layout::HEADER_BUTTON_Y,
                       .parent = &view(),
                       .asset = "community_lt"});

        // The same place that addScrollingPage is given as plain design units, here in screen
        // units because addWidgetList takes it as the header offset.
        const double top = PAGE_TOP * ds + layout::TOP;
        page_ = addScrollingPage(view(), "communityPage", PAGE_TOP, PageScrollBar::Hidden);

        std::vector<wtf_02::WidgetSpec> grid;
        for (const GridEntry& entry : GRID) {
            const double x = columnX(entry.column);
            // Row 3 lies at 60 + 2 * 130 = 320 design units below the page's top, and its captions
            // at 370; both are scaled by ds.
            const double y = (FIRST_ROW + (entry.row - 1) * ROW_HEIGHT) * ds;
            grid.push_back(
                {.type = "imageButton", .id = entry.id, .style = entry.buttonStyle, .x = x, .y = y});
            // Not interactive, so touches are left to the button above it.
            grid.push_back({.type = "image",
                            .id = std::string(entry.id) + "Caption",
                            .style = entry.caption,
                            .x = x,
                            .y = y + CAPTION_BELOW * ds,
                            .interactive = false});
        }
        wtf_02::addWidgetList(*page_, grid, onTouch, {.parentView = page_, .headerOffset = top});
        // Has to follow addWidgetList: the content height is that of the widgets already on the
        // page.
        page_->setScrollHeight(page_->contentHeight() + PAGE_END_SPACE * ds);

        helpButton_ = addHeaderButtons(view(), {.back = "title", .help = true}, onTouch).help;
    }

    // The Will phase only reports the visit. The first-run help waits for the later phase and is
    // left out when the navigation parameters ask for that.
    void show(const platform::SceneEvent& event) override {
        const bool ignoreHelp = ignoresHelp(event);
        if (event.phase == platform::ScenePhase::Will) {
            ANALYTIC("community");
            return;
        }
        if (!ignoreHelp) showFirstRunHelp(helpButton_, SHOW_FIRST_RUN_HELP);
    }

private:
    // A scene opened without NavigationParams, or with parameters of another type, counts as not
    // ignoring the help.
    static bool ignoresHelp(const platform::SceneEvent& event) {
        if (const auto* params = event.paramsAs<NavigationParams>()) return params->ignoreHelp;
        return false;
    }

    std::shared_ptr<platform::ScrollView> page_;
    // buttons_ is given the address of this pointer rather than its value, because it is set up
    // before create has made the button. Keep the member in place under the same lifetime as
    // buttons_.
    std::shared_ptr<wtf_02::ImageButton> helpButton_;
    // Every other button of the grid opens the feed of its kind.
    ButtonActions buttons_{
        {{"clubs",
          [] {
              // The return address tells the club directory to lead back to this menu.
              GOTO_SCENE("scenes.communityClubs", CommunityClubsRequest{.returnAddress = COMMUNITY_SCENE});
          }},
         {"search",
          [] {
              showNativeAlert(build::TITLE, "Searching the community is on its way in a coming update.",
                              {"Ok"});
          }}},
        {.helpButton = &helpButton_,
         .helpPage = communityHelpPage,
         .otherwise = [](const platform::TouchEvent&, const std::string& id) {
             // Reached by ids without an entry above: "podcasts" opens the feed with the kind
             // "podcasts". A new grid button works without further code here if its id is a kind
             // the feed knows.
             GOTO_SCENE("scenes.communityFeed", CommunityFeedRequest{.kind = id});
         }}};
};

}  // namespace

// Lets another screen place a button to this menu by choosing only its position; the destination
// travels in goTo and the touch is handed to GOTO.
wtf_02::WidgetSpec communityButtonSpec(double x, double y) {
    return {.type = "imageButton",
            .id = "community",
            .style = "community",
            .x = x,
            .y = y,
            .goTo = COMMUNITY_SCENE,
            .callback = [](const platform::TouchEvent& event) { return GOTO(event); }};
}

std::vector<wtf_02::LineRecord> communityHelpPage() {
    return {
        {.text = "Community", .font = "script", .size = 36, .xOffs = layout::CX, .anchor = 0.5},
        {.spacing = 20},
        {.text = "Playing the ukulele is more fun with other people. This is the place to find them: "
                 "ukulele clubs near you, and the pages, podcasts, channels, shops and events of the "
                 "ukulele community."},
        {.text = ""},
        {.text = "Press 'Clubs' to look for a club by country and region. The other sections fill up "
                 "as we gather them."},
        {.text = ""},
    };
}

// The scene class is local to its namespace here, so other code creates it through this function
// and sees just a platform::Scene.
std::unique_ptr<platform::Scene> makeCommunityScene() {
    return std::make_unique<CommunityScene>();
}
