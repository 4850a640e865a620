// The lesson menu: the lessons of the video list in a table, with search and bookmarks above it.
// A lesson opens the video feed with its videos, shown with the lesson's own row kind.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classes/catalogue/VideoLibrary.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Scene.h"
#include "platform/Shapes.h"
#include "platform/widgets/TableView.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "scenes/toolHelp.h"
#include "scenes/videoFeed.h"
#include "scenes/videoMenus.h"
#include "scenes/videoRows.h"
#include "scenes/videoSearchDialog.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

constexpr double LIST_TOP = 215;   // design units below the top inset
constexpr double BUTTONS_Y = 130;  // design units: the search and bookmark buttons
// The names search and saved are also the keys of the actions in buttons_, so the two places have
// to change together.
constexpr VideoMenuCell CELLS[] = {{"search", "videoQBtn", "searchBtn"},
                                   {"saved", "videoFavouriteBtn", "favouriteVidBtn"}};
constexpr double ROW_HEIGHT = 86;
constexpr double BAND_ALPHA = 0.3;

// Shows one table row per lesson playlist, with search and saved videos as buttons above. create()
// builds it all and fills the table from the video library; a released row or the saved button
// then hands a list of videos to the feed, with this menu as the place to return to. Rows and feed
// work with pointers into the library, so its lists have to stay in place while either is in use.
class LessonMenuScene : public platform::Scene {
public:
    void create(const platform::SceneEvent&) override {
        returnTo = "title";
        // Forwards to the member at the time of the press, so the menu buttons and the header
        // buttons share one set of actions.
        const auto onTouch = [this](const platform::TouchEvent& event) { return buttons_(event); };
        const double ds = layout::DISPLAY_SCALE;
        addBackdrop(view(), "fin_ukulele");

        const double top = LIST_TOP * ds + layout::TOP;
        // The dark band starts at the same height as the table and runs to the bottom of the
        // screen, so the rows stand out from the backdrop. With its anchor at 0, 0 it is placed by
        // its top left corner.
        auto band = view().insert(std::make_shared<platform::Rect>(layout::W, layout::REAL_HEIGHT - top));
        band->setId("lessonBand");
        band->setAnchor(0, 0);
        band->setPosition(0, top);
        band->setFillColor({0, 0, 0, BAND_ALPHA});

        std::vector<wtf_02::WidgetSpec> specs = {{.type = "image",
                                                  .id = "titleBar",
                                                  .x = layout::CX,
                                                  .y = layout::TOP,
                                                  .asset = "lessons_title_bar",
                                                  .anchorY = 0}};
        // The cells are taken by plain reference, not const, so that each can be moved into the
        // list instead of copied.
        for (wtf_02::WidgetSpec& cell : videoMenuCellSpecs(CELLS, BUTTONS_Y))
            specs.push_back(std::move(cell));
        wtf_02::addWidgetList(view(), specs, onTouch);
        // The help button is kept because both the first-run help in show() and the help action in
        // buttons_ need it.
        helpButton_ = addHeaderButtons(view(), {.back = "title", .help = true}, onTouch).help;

        table_ = view().insert(platform::TableView::create({
            .id = "lessonTable",
            .top = top,
            .width = layout::W,
            .height = layout::REAL_HEIGHT - top,
            .showScrollBar = false,
            .onRowRender =
                [](const platform::RowRenderEvent& event) {
                    // The row stores a pointer to its lesson, so paramsAs gives a pointer to that
                    // pointer, and one dereference yields the lesson. The type named here has to
                    // match what insertRow() was given.
                    const VideoPlaylist* lesson = *event.paramsAs<const VideoPlaylist*>();
                    drawVideoRow(event.row, event.width, event.height, lesson->TI, lesson->DE,
                                 {.titleSize = 20, .subtitleSize = 16, .titleLines = 1});
                },
            .onRowTouch =
                [](const platform::RowTouchEvent& event) {
                    // Opening waits for the release, so the earlier phases of a touch do not open
                    // the feed.
                    if (event.phase != platform::RowTouchPhase::Release) return;
                    const VideoPlaylist* lesson = *event.paramsAs<const VideoPlaylist*>();
                    // The feed gets the address of the lesson's own list of videos, along with
                    // that lesson's sort and title.
                    openVideoFeed({.feed = &lesson->videos,
                                   .sort = lesson->ST,
                                   .title = " " + lesson->PT + " ",
                                   .returnAddress = "lessonMenu"});
                },
        }));
        // Without a library the table is still made, but stays empty.
        if (VIDEO_LIBRARY) {
            // The loop variable has to be a reference, because its address is stored in the row. A
            // copy would be gone after each turn and leave the row pointing at nothing.
            for (const VideoPlaylist& lesson : VIDEO_LIBRARY->listByLesson()) {
                table_->insertRow({.height = ROW_HEIGHT, .params = &lesson});
            }
        }
        search_ = std::make_unique<VideoSearchDialog>(view(), "lessonMenu");
    }

    void show(const platform::SceneEvent& event) override {
        // The Will phase does no more than count the visit; the help is left to the later phase.
        if (event.phase == platform::ScenePhase::Will) {
            ANALYTIC("lessonMenu");
            return;
        }
        showFirstRunHelpUnlessIgnored(event, helpButton_);
    }

    void hide(const platform::SceneEvent& event) override {
        // An open search dialog is closed as the scene begins to leave, so it does not stay up
        // over the next one.
        if (event.phase == platform::ScenePhase::Will) search_->close();
    }

private:
    std::shared_ptr<platform::TableView> table_;
    std::shared_ptr<wtf_02::ImageButton> helpButton_;
    std::unique_ptr<VideoSearchDialog> search_;
    // This is set up before create() has run, when search_ and helpButton_ are still null. That
    // works because the search action reads search_ only when pressed, and the help button is
    // passed by its address, to be filled in later. helpButton_ is declared above, so it already
    // exists when its address is taken.
    ButtonActions buttons_{{{"search", [this] { search_->open(); }},
                            {"saved",
                             [] {
                                 // With no library there is no saved list to open, and the press
                                 // does nothing.
                                 if (!VIDEO_LIBRARY) return;
                                 openVideoFeed({.feed = &VIDEO_LIBRARY->listBySaved(),
                                                .sort = "saved",
                                                .title = " Saved Videos ",
                                                .returnAddress = "lessonMenu"});
                             }}},
                           {.helpButton = &helpButton_, .helpPage = lessonMenuHelpPage}};
};

}  // namespace

// The records are the page's lines from top to bottom. The heading sets its own font, size and
// centring, the other texts leave these at their defaults, and the empty texts part the
// paragraphs.
std::vector<wtf_02::LineRecord> lessonMenuHelpPage() {
    return {
        {.text = "Lesson Library", .font = "script", .size = 36, .xOffs = layout::CX, .anchor = 0.5},
        {.spacing = 20},
        {.text = "The lesson library is the easiest way to reach all of our lesson videos in one place."},
        {.text = ""},
        {.text = "Browse each lesson playlist and open any of its videos whenever you like."},
        {.text = ""},
        {.text = "The search button finds an artist, a song title or anything else you are after."},
        {.text = ""},
        {.text = "Press the heart icon on a video to mark it as a favourite; the 'Favourite' button lists "
                 "them all."},
        {.text = ""},
    };
}

// The scene class is local to this source file, so other code gets the menu through this function
// and sees it as a plain platform::Scene.
std::unique_ptr<platform::Scene> makeLessonMenuScene() {
    return std::make_unique<LessonMenuScene>();
}
