// The video menu: eight ways into the video catalogue (search, bookmarks, latest, the blog, the
// playlists, most popular, by title and by artist) as a grid of buttons with captions, each opening
// the video feed with one of the library's prepared lists.

#include <memory>
#include <string>
#include <vector>

#include "classes/catalogue/VideoLibrary.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Scene.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "scenes/toolHelp.h"
#include "scenes/videoFeed.h"
#include "scenes/videoMenus.h"
#include "scenes/videoSearchDialog.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

// Distances here are unscaled; videoMenuCellSpecs and create multiply them by DISPLAY_SCALE. With
// these numbers the fourth row's buttons sit at 150 + 3 * 115 = 495 and their captions at 547.
constexpr double GRID_TOP = 150;     // design units: the first row's buttons
constexpr double ROW_SPACING = 115;  // design units between rows
constexpr double CAPTION_GAP = 52;   // design units from a button's centre to its caption's
// Empty scroll space after the last caption, so the bottom row can be pulled clear of the screen's
// edge.
constexpr double PAGE_END_SPACE = 100;

// Row by row, left then right.
constexpr VideoMenuCell CELLS[] = {
    {"search", "videoQBtn", "searchBtn"},       {"saved", "videoFavouriteBtn", "favouriteVidBtn"},
    {"latest", "videoPlayBtn", "latestvidBtn"}, {"ukeblog", "videoPlayBtn", "ukeblogBtn"},
    {"playlist", "videoPlayBtn", "s_playBtn"},  {"favourites", "videoPlayBtn", "popularvidBtn"},
    {"title", "videoPlayBtn", "song_tBtn"},     {"artist", "videoPlayBtn", "artistBtn"},
};

// The scene only builds widgets and routes touches: each button reports to buttons_, which opens
// the search dialog, shows the help, or hands the button's id to open(). The ids in CELLS are
// therefore the keys that open() compares against, and a cell added there needs a branch here as
// well.
class VideoMenuScene : public platform::Scene {
public:
    void create(const platform::SceneEvent&) override {
        returnTo = "title";
        // The lambda looks buttons_ up through this at touch time, so the grid and the header
        // share one set of actions.
        const auto onTouch = [this](const platform::TouchEvent& event) { return buttons_(event); };
        addBackdrop(view(), "fin_ukulele");

        const double ds = layout::DISPLAY_SCALE;
        platform::ScrollViewOptions options;
        options.id = "videoPage";
        options.top = 0;
        options.width = layout::W;
        options.height = layout::REAL_HEIGHT;
        options.verticalScroll = true;
        options.horizontalScroll = false;
        options.showScrollBar = false;
        page_ = view().insert(platform::ScrollView::create(std::move(options)));
        // The cells are parented to the scroll view and move with it, while the title image and
        // header buttons below go straight into the scene's view and stay put.
        wtf_02::addWidgetList(*page_, videoMenuCellSpecs(CELLS, GRID_TOP, ROW_SPACING), onTouch,
                              {.parentView = page_});
        // Must follow addWidgetList, since contentHeight() can only take in the cells once they
        // are in the page.
        page_->setScrollHeight(page_->contentHeight() + PAGE_END_SPACE * ds);

        wtf_02::image({.type = "image",
                       .id = "titleBar",
                       .x = layout::CX,
                       .y = layout::TOP,
                       .parent = &view(),
                       .asset = "videos_head",
                       .anchorY = 0});
        helpButton_ = addHeaderButtons(view(), {.back = "title", .help = true}, onTouch).help;
        // Created last so that its layer lies above the grid and the header; it stays hidden until
        // the "search" button opens it.
        search_ = std::make_unique<VideoSearchDialog>(view(), "videoMenu");
    }

    void show(const platform::SceneEvent& event) override {
        if (event.phase == platform::ScenePhase::Will) {
            ANALYTIC("videoMenu");
            return;
        }
        // Reached only once the Will phase is past. It needs the helpButton_ that create() filled
        // in.
        showFirstRunHelpUnlessIgnored(event, helpButton_);
    }

    void hide(const platform::SceneEvent& event) override {
        // Closes the dialog before the transition so its text field does not outlast the menu on
        // screen; close() returns at once when nothing is open.
        if (event.phase == platform::ScenePhase::Will) search_->close();
    }

private:
    // Turns a button id into a feed request. The request holds pointers to the library's own
    // lists, not copies, so those lists have to stay in place while the feed is up. The caller
    // must have checked VIDEO_LIBRARY, which is dereferenced here without a test.
    void open(const std::string& id) {
        const VideoLibrary& library = *VIDEO_LIBRARY;
        VideoFeedRequest request{.returnAddress = "videoMenu"};
        if (id == "saved") {
            // The fields are given in the struct's order: feed, sort, title, returnAddress.
            // "saved" is the viewer's own bookmarks, whereas the "favourites" id further down
            // opens the Most Popular list.
            request = {&library.listBySaved(), "saved", " Saved Videos ", "videoMenu"};
        } else if (id == "latest") {
            request = {&library.listByLatest(), "top10", "Latest", "videoMenu"};
        } else if (id == "ukeblog") {
            // The shipped and served files always hold the blog; without it the feed is empty.
            static const VideoList none;
            // The string_view argument picks the overload that looks up one playlist and may
            // return null; the call without arguments yields all the playlist records. The
            // fallback list is static because the request keeps its address after this function
            // returns.
            const VideoList* blog = library.listByPlaylist(std::string_view("Uke Blog"));
            request = {blog != nullptr ? blog : &none, "top10", " Uke Blog ", "videoMenu"};
        } else if (id == "playlist") {
            // The one branch whose list holds VideoPlaylist records, so the variant takes its
            // second alternative and the row kind is "playlist".
            request = {&library.listByPlaylist(), "playlist", " Playlists ", "videoMenu"};
        } else if (id == "favourites") {
            request = {&library.listByFavourites(), "top10", " Most Popular ", "videoMenu"};
        } else if (id == "title") {
            request = {&library.listByTitle(), "title", " Sort by Title ", "videoMenu"};
        } else if (id == "artist") {
            request = {&library.listByArtist(), "artist", " Sort by Artist ", "videoMenu"};
        } else {
            // An id without a list leaves here, before a request with a null feed could reach
            // openVideoFeed.
            return;
        }
        openVideoFeed(std::move(request));
    }

    std::shared_ptr<platform::ScrollView> page_;
    // Declared before buttons_, which stores this pointer's address: the button does not exist
    // until create(), so the actions must read it at touch time.
    std::shared_ptr<wtf_02::ImageButton> helpButton_;
    std::unique_ptr<VideoSearchDialog> search_;
    // Every other button of the grid opens its list of videos.
    ButtonActions buttons_{{{"search", [this] { search_->open(); }}},
                           {.helpButton = &helpButton_,
                            .helpPage = videoMenuHelpPage,
                            .otherwise = [this](const platform::TouchEvent&, const std::string& id) {
                                // Guards the dereference in open(); without a library the touch
                                // does nothing.
                                if (VIDEO_LIBRARY) open(id);
                            }}};
};

}  // namespace

// Even indexes go left and odd ones right, and i / 2 is the row. For the video menu, cell 5 is
// right at 0.75 * W in row 2, at TOP + (150 + 2 * 115) * ds = TOP + 380 * ds.
std::vector<wtf_02::WidgetSpec> videoMenuCellSpecs(std::span<const VideoMenuCell> cells, double firstRow,
                                                   double rowSpacing) {
    const double ds = layout::DISPLAY_SCALE;
    std::vector<wtf_02::WidgetSpec> specs;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const VideoMenuCell& cell = cells[i];
        const double x = layout::W * (i % 2 == 0 ? 0.25 : 0.75);
        const double y = layout::TOP + (firstRow + static_cast<double>(i / 2) * rowSpacing) * ds;
        specs.push_back({.type = "imageButton", .id = cell.id, .style = cell.style, .x = x, .y = y});
        // The caption's id gets a suffix, such as "searchCaption", so looking up "search" finds
        // the button alone.
        specs.push_back({.type = "image",
                         .id = std::string(cell.id) + "Caption",
                         .style = cell.caption,
                         .x = x,
                         .y = y + CAPTION_GAP * ds});
    }
    return specs;
}

// One record per line of the help page; the records with empty text separate the paragraphs.
std::vector<wtf_02::LineRecord> videoMenuHelpPage() {
    return {
        {.text = "Video Library", .font = "script", .size = 36, .xOffs = layout::CX, .anchor = 0.5},
        {.spacing = 20},
        {.text = "The video library is the easiest way to reach all of our videos on the video site: "
                 "several hundred of them, with new ones every week."},
        {.text = ""},
        {.text = "Browse the latest and the most popular videos, or sort all the songs by title or by "
                 "artist."},
        {.text = ""},
        {.text = "Playlists group related videos together, such as a lesson series or a style of song."},
        {.text = ""},
        {.text = "The search button finds an artist, a song title or anything else you are after."},
        {.text = ""},
        {.text = "Press the heart icon on a video to mark it as a favourite; the 'Favourite' button lists "
                 "them all."},
        {.text = ""},
    };
}

std::unique_ptr<platform::Scene> makeVideoMenuScene() {
    return std::make_unique<VideoMenuScene>();
}
