// The video feed: one list screen for every video list of the app. The list shows in a table with
// category rows where its row kind asks for them; a playlist's videos slide in on a second table;
// a tapped video opens the viewer overlay over the feed.

#include "scenes/videoFeed.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/widgets/TableView.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "scenes/videoRows.h"
#include "scenes/videoViewerOverlay.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double LIST_TOP = 80;  // design units below the top inset: under the header box
constexpr double CATEGORY_HEIGHT = 40;
constexpr double ENTRY_HEIGHT = 116;
constexpr double SLIDE_IN_MS = 125;
constexpr double SLIDE_BACK_MS = 250;
constexpr double VIEWER_FADE_MS = 125;
constexpr double HEADER_SIZE = 48;
constexpr std::size_t PREFETCH_AHEAD = 8;  // rows
constexpr double HEADER_MAX_WIDTH = 160;   // design units
constexpr double HEADER_TEXT_DROP = 6;     // the large title sits a little lower in the box

using FeedRow = VideoFeedRow;

std::string_view firstByte(std::string_view text) {
    return text.substr(0, 1);
}

// "top10" and "saved": the artist, then " - " and the first playlist when there is one; a record
// without an artist member is one of the latest videos.
std::string top10Subtitle(const VideoRecord& r) {
    if (!r.hasA1()) return "Latest Videos";
    std::string text(r.A1());
    if (!r.P(0).empty()) text += " - " + std::string(r.P(0));
    return text;
}

void renderRow(const platform::RowRenderEvent& event) {
    const auto* const* held = event.paramsAs<const FeedRow*>();
    if (held == nullptr || *held == nullptr) return;
    const FeedRow& row = **held;
    if (event.isCategory) {
        drawCategoryRow(event.row, event.width, event.height, std::string(row.header));
        return;
    }
    std::string title, subtitle;
    if (row.playlist != nullptr) {
        title = row.playlist->TI;
        subtitle = row.playlist->DE;
    } else if (row.entry != nullptr) {
        const VideoRecord& r = *row.entry;
        title = std::string(r.VT());
        if (row.sort == "title") {
            subtitle = std::string(r.A1());
        } else if (row.sort == "top10" || row.sort == "saved") {
            subtitle = top10Subtitle(r);
        } else if (row.sort == "playlistSearch") {
            subtitle = std::string(row.subtitle);
        }
    }
    drawVideoRow(event.row, event.width, event.height, title, subtitle);
}

// The rows of one table: the table holds a pointer to each row's parameters, which live here (a
// deque keeps their places), so a long list costs no allocation per row.
struct RowSet {
    std::deque<FeedRow> params;
    std::vector<platform::TableRowOptions> rows;

    void category(std::string_view header) {
        params.push_back({.header = header});
        rows.push_back(
            {.height = CATEGORY_HEIGHT, .isCategory = true, .params = &std::as_const(params.back())});
    }
    void entry(const VideoRecord* record, std::string_view sort, std::string_view subtitle = {}) {
        params.push_back({.entry = record, .sort = sort, .subtitle = subtitle});
        rows.push_back({.height = ENTRY_HEIGHT, .params = &std::as_const(params.back())});
    }
    void playlist(const VideoPlaylist* list, std::string_view sort) {
        params.push_back({.playlist = list, .sort = sort});
        rows.push_back({.height = ENTRY_HEIGHT, .params = &std::as_const(params.back())});
    }
    // The records under a category row for every change of their key.
    template <class Key>
    void grouped(const VideoList& list, std::string_view sort, Key key) {
        // Room for every record and a category row for a few of them before the vector must grow.
        rows.reserve(rows.size() + list.size() + list.size() / 8 + 1);
        // Starting from "", so a first record with an empty key comes before any category row.
        std::string_view last;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // A long list's records and their texts lie scattered in memory: fetching them a few rows
            // ahead overlaps the waits instead of taking them one after another.
            if (i + 2 * PREFETCH_AHEAD < list.size()) __builtin_prefetch(list[i + 2 * PREFETCH_AHEAD]);
            if (i + PREFETCH_AHEAD < list.size()) __builtin_prefetch(key(*list[i + PREFETCH_AHEAD]).data());
            const VideoRecord* r = list[i];
            const std::string_view header = key(*r);
            if (header != last) category(header);
            last = header;
            entry(r, sort);
        }
    }
};

class VideoFeedScene : public platform::Scene, public VideoFeedView {
public:
    void create(const platform::SceneEvent&) override {
        addBackdrop(view(), "about_back");
        header_ = addHeaderWithBox(view(), {.text = "VIDEOS",
                                            .size = HEADER_SIZE,
                                            .maxWidth = HEADER_MAX_WIDTH * layout::DISPLAY_SCALE,
                                            .yOffset = HEADER_TEXT_DROP,
                                            .asset = "red_blank_swoosh"});
        // The back button's target depends on the request, so this screen names it, not its spec.
        back_ = addHeaderButtons(view(), {.back = "videoMenu", .help = false},
                                 ButtonActions({{"back", [this] { backTouched(); }}}))
                    .back;
    }

    void show(const platform::SceneEvent& event) override {
        if (event.phase != platform::ScenePhase::Will) return;
        if (const auto* request = event.paramsAs<VideoFeedRequest>()) request_ = *request;
        returnTo = request_.returnAddress;
        makeTables();
        header_.setTitle(request_.title.empty() ? "VIDEOS" : request_.title);
        ANALYTIC("videoFeed-" + request_.sort);
        level_ = 1;
        fill(*main_);
        if (request_.sort == "saved" && main_->rowCount() == 0) showEmptyBookmarksAlert();
    }

    void hide(const platform::SceneEvent& event) override {
        if (event.phase != platform::ScenePhase::Did) return;
        removeTables();
    }

    void refreshList() override {
        if (request_.sort != "saved" || !main_) return;
        removeTables();
        makeTables();
        fill(*main_);
        if (main_->rowCount() == 0) showEmptyBookmarksAlert();
    }

    int level() const override { return level_; }
    std::string headerTitle() const override { return header_.title() ? header_.title()->text() : ""; }

private:
    void makeTables() {
        const double top = layout::TOP + LIST_TOP * layout::DISPLAY_SCALE;
        auto make = [&](const char* id, double left) {
            auto table = platform::TableView::create({
                .id = id,
                .left = left,
                .top = top,
                .width = layout::W,
                .height = layout::REAL_HEIGHT - top,
                .onRowRender = renderRow,
                .onRowTouch = [this](const platform::RowTouchEvent& e) { rowTouched(e); },
            });
            // Under the header, so the list scrolls beneath it.
            view().insert(1, table);
            return table;
        };
        main_ = make("feedTable", 0);
        // Parked beyond the real right edge, so none of it shows in a letterbox bar on that side.
        second_ = make("playlistTable", layout::W + BESIDE_CONTENT());
    }

    void removeTables() {
        for (auto* table : {&main_, &second_}) {
            if (!*table) continue;
            platform::engine().tweens().cancelAll(table->get());
            (*table)->deleteAllRows();
            (*table)->removeSelf();
            table->reset();
        }
        mainRows_ = {};
        secondRows_ = {};
    }

    // Prepares the parameters of every row of the request; the table draws the rows in view.
    void fill(platform::TableView& table) {
        mainRows_ = {};
        RowSet& set = mainRows_;
        const std::string_view sort = request_.sort;
        if (const auto* result = std::get_if<std::shared_ptr<const VideoSearchResult>>(&request_.feed)) {
            if (*result) {
                const VideoSearchResult& found = **result;
                if (!found.title.empty()) {
                    set.category("Titles");
                    for (const VideoRecord* r : found.title) set.entry(r, "title");
                }
                if (!found.artist.empty()) {
                    set.category("Artists");
                    for (std::size_t i = 0; i < found.artist.size(); ++i)
                        set.entry(found.artist[i], "playlistSearch", found.artistTitles[i]);
                }
                if (!found.playlist.empty()) {
                    set.category("Playlist Entries");
                    for (std::size_t i = 0; i < found.playlist.size(); ++i)
                        set.entry(found.playlist[i], "playlistSearch", found.playlistTitles[i]);
                }
            }
        } else if (const auto* lists = std::get_if<const std::vector<VideoPlaylist>*>(&request_.feed)) {
            if (*lists != nullptr) {
                for (const VideoPlaylist& p : **lists) set.playlist(&p, sort);
            }
        } else if (const VideoList* list = std::get<const VideoList*>(request_.feed)) {
            if (sort == "artist") {
                set.grouped(*list, sort, [](const VideoRecord& r) { return r.A1(); });
            } else if (sort == "title") {
                set.grouped(*list, sort, [](const VideoRecord& r) { return firstByte(r.VT()); });
            } else {
                for (const VideoRecord* r : *list) set.entry(r, sort);
            }
        }
        table.insertRows(std::move(set.rows));
    }

    void rowTouched(const platform::RowTouchEvent& event) {
        if (event.phase != platform::RowTouchPhase::Release) return;
        const auto* const* held = event.paramsAs<const FeedRow*>();
        if (held == nullptr || *held == nullptr) return;
        const FeedRow* row = *held;
        if (row->playlist != nullptr) {
            openPlaylist(*row->playlist);
        } else if (row->entry != nullptr) {
            platform::engine().scenes().showOverlay("scenes.videoViewerOverlay",
                                                    {.effect = platform::SceneEffect::CrossFade,
                                                     .time = VIEWER_FADE_MS,
                                                     .params = VideoViewerParams{.entry = row->entry}});
        }
    }

    void openPlaylist(const VideoPlaylist& playlist) {
        if (level_ != 1) return;
        second_->deleteAllRows();
        secondRows_ = {};
        if (playlist.SO == "VT") {
            secondRows_.grouped(playlist.videos, "title",
                                [](const VideoRecord& r) { return firstByte(r.VT()); });
        } else {
            for (const VideoRecord* r : playlist.videos) secondRows_.entry(r, "title");
        }
        second_->insertRows(std::move(secondRows_.rows));
        header_.setTitle(" " + playlist.PT + " ");
        platform::Tweens& tweens = platform::engine().tweens();
        tweens.to(main_, {.time = SLIDE_IN_MS, .x = -layout::W - BESIDE_CONTENT()});
        tweens.to(second_, {.time = SLIDE_IN_MS, .x = 0});
        level_ = 2;
    }

    void backTouched() {
        if (level_ == 2) {
            header_.setTitle(" Playlists ");
            platform::Tweens& tweens = platform::engine().tweens();
            tweens.to(main_, {.time = SLIDE_BACK_MS, .x = 0});
            std::weak_ptr<platform::TableView> second = second_;
            tweens.to(second_,
                      {.time = SLIDE_BACK_MS, .x = layout::W + BESIDE_CONTENT(), .onComplete = [second] {
                           if (auto table = second.lock()) table->deleteAllRows();
                       }});
            level_ = 1;
            return;
        }
        GOTO_SCENE("scenes." + request_.returnAddress, NavigationParams{.ignoreHelp = true});
    }

    void showEmptyBookmarksAlert() {
        showNativeAlert(
            build::TITLE,
            "You don't currently have any videos bookmarked.\n\nYou can bookmark videos by clicking on "
            "the favourite icon in the top right of the video player page.",
            {"Ok"});
    }

    VideoFeedRequest request_;
    HeaderWithBox header_;
    std::shared_ptr<wtf_02::ImageButton> back_;
    std::shared_ptr<platform::TableView> main_, second_;
    RowSet mainRows_, secondRows_;
    int level_ = 1;
};

}  // namespace

void openVideoFeed(VideoFeedRequest request) {
    GOTO_SCENE("scenes.videoFeed", std::move(request));
}

std::unique_ptr<platform::Scene> makeVideoFeedScene() {
    return std::make_unique<VideoFeedScene>();
}
