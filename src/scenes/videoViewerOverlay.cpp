// The video viewer: an overlay over the feed that writes a page for one video into the temporary
// folder and shows it in the web view under its own header, with a heart button that bookmarks the
// video. It closes with its back button, and by itself when the app is suspended or ends.

#include "scenes/videoViewerOverlay.h"

#include <memory>
#include <string>

#include "classes/catalogue/VideoLibrary.h"
#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/deploymentSettings.h"
#include "modules/shell/nativeControls.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/AppEvents.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Shapes.h"
#include "platform/widgets/WebView.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "scenes/videoFeed.h"
#include "scenes/videoViewerPage.h"
#include "utils/chrome/globals.h"
#include "utils/helpers/loadsave.h"

namespace {

constexpr double HEADER_HEIGHT = 80;  // design units: the header image
constexpr double LINE_HEIGHT = 2;
constexpr double BACK_MS = 250;
constexpr double SUSPEND_MS = 50;
// The same colour as the page's CSS background, #496c73, so the area does not change colour when
// the web view appears over it.
constexpr platform::Color PAGE_BACKGROUND{0x49 / 255.0, 0x6c / 255.0, 0x73 / 255.0, 1};

// The Amazon build is tested first, so it keeps its own player even where IS_ANDROID is also true.
// Whatever matches neither test gets the Apple page.
VideoPlayerKind playerKind() {
    if (build::AMAZON_BUILD) return VideoPlayerKind::Amazon;
    if (platform_flags::IS_ANDROID) return VideoPlayerKind::Android;
    return VideoPlayerKind::Apple;
}

const char* platformLine(VideoPlayerKind kind) {
    switch (kind) {
        case VideoPlayerKind::Amazon:
            return "PLAY VIDEO ON KINDLE...";
        case VideoPlayerKind::Android:
            return "PLAY VIDEO ON ANDROID DEVICE...";
        // Leaves the switch for the return after it, which also gives the function a value on
        // every path.
        case VideoPlayerKind::Apple:
            break;
    }
    return "PLAY VIDEO ON APPLE / SIMULATOR DEVICE...";
}

// A host from the deployment settings replaces the built-in test address. It is joined to the path
// with nothing in between.
std::string networkTestUrl() {
    const std::string& host = DEPLOYMENT_SETTINGS().networkTestHost;
    if (host.empty()) return data::SMR_networkAvailableTest();
    return host + std::string(data::NETWORK_TEST_PATH);
}

// Work is split over the scene's phases: the Will phase of show resets the state, starts the
// network test and writes the page; the next phase creates the web view and loads that page.
// Hiding removes the web view first and the app listener last. The scene can be shown more than
// once, so whatever belongs to one video is reset in willShow, not in create.
class VideoViewerOverlay : public platform::Scene {
public:
    // Covers a scene destroyed without completing its hide; stopListening does nothing if the
    // listener is already gone.
    ~VideoViewerOverlay() override { stopListening(); }

    void create(const platform::SceneEvent&) override {
        const double ds = layout::DISPLAY_SCALE;
        // The lower edge of the header, kept because didShow places the web view by it.
        headerBottom_ = layout::TOP + HEADER_HEIGHT * ds;
        auto background = view().insert(
            std::make_shared<platform::Rect>(layout::W, layout::REAL_HEIGHT - headerBottom_ + LINE_HEIGHT));
        background->setId("viewerBackground");
        background->setAnchor(0, 0);
        background->setPosition(0, headerBottom_);
        background->setFillColor(PAGE_BACKGROUND);
        auto line = view().insert(std::make_shared<platform::Rect>(layout::W, LINE_HEIGHT));
        line->setId("viewerLine");
        line->setAnchor(0, 0);
        line->setPosition(0, headerBottom_);
        line->setFillColor({0, 0, 0, 1});

        wtf_02::addWidgetList(
            view(),
            {
                {.type = "image",
                 .id = "viewerHeader",
                 .x = layout::CX,
                 .y = layout::TOP,
                 .asset = "uke_tv_head",
                 .anchorY = 0},
                {.type = "imageButton",
                 .id = "back",
                 .style = "backButton",
                 .x = BUTTONX(1, 5),
                 .y = layout::HEADER_BUTTON_Y},
                {.type = "imageButton",
                 .id = "favourite",
                 .style = "favouriteButton",
                 .x = BUTTONX(5, 5),
                 .y = layout::HEADER_BUTTON_Y,
                 .isCheckbox = true},
            },
            ButtonActions(
                {{"back",
                  [] { platform::engine().scenes().hideOverlay(platform::SceneEffect::CrossFade, BACK_MS); }},
                 {"favourite", [this] { favouriteTouched(); }}}),
            {.keepReferences = false});
        // The widgets are created from specs, so the buttons are looked up by id afterwards;
        // favourite_ is needed to set its visibility and pressed look for each video.
        back_ = wtf_02::findWidgetById<wtf_02::ImageButton>(view(), "back");
        favourite_ = wtf_02::findWidgetById<wtf_02::ImageButton>(view(), "favourite");
    }

    void show(const platform::SceneEvent& event) override {
        if (event.phase == platform::ScenePhase::Will) {
            willShow(event);
        } else {
            didShow();
        }
    }

    void hide(const platform::SceneEvent& event) override {
        if (event.phase == platform::ScenePhase::Will) {
            // The web view goes before the transition starts, which also ends the page and any
            // video playing in it.
            if (webView_) {
                webView_->removeSelf();
                webView_.reset();
            }
            if (bookmarkRemoved_) {
                // The cast gives null when the parent is not a video feed, and then nothing is
                // refreshed. The refresh waits until now so the feed's rows are not rebuilt while
                // the viewer is in use.
                if (auto* feed = dynamic_cast<VideoFeedView*>(event.parent)) feed->refreshList();
            }
        } else {
            stopListening();
        }
    }

private:
    void willShow(const platform::SceneEvent& event) {
        // Drops a listener left from an earlier show, so that one at most is registered.
        stopListening();
        // Captures nothing, since it only asks the engine to hide the current overlay; the short
        // fade suits an app that is about to stop.
        listener_ = platform::appEvents().addListener([](std::string_view name) {
            if (name == "applicationSuspend" || name == "applicationExit")
                platform::engine().scenes().hideOverlay(platform::SceneEffect::Fade, SUSPEND_MS);
        });

        // In a browser page the video plays in a frame of the page, whose player shows for itself
        // whether the network is there; the page's own test request would be refused by the
        // browser's rules for requests to other sites and say "required" while the video plays.
        auto* http = platform::currentDevice().preset.platformName == "Web"
                         ? nullptr
                         : platform::engine().service<platform::Http>();
        if (http != nullptr) {
            // The reply may arrive after the overlay has closed, so the callback captures nothing.
            // It looks only at networkError; a reply with any other outcome stays silent.
            http->get(networkTestUrl(), {}, [](const platform::HttpResponse& response) {
                if (response.networkError)
                    showNativeAlert(build::TITLE, "Network access required to watch videos", {"Ok"});
            });
        }

        // Cleared together with the identifier and the page flag, so nothing from the previous
        // video carries over to this one.
        bookmarkRemoved_ = false;
        const auto* params = event.paramsAs<VideoViewerParams>();
        entry_ = params != nullptr ? params->entry : nullptr;
        videoId_.clear();
        pageWritten_ = false;
        // Comes before the heart button is set up, because writePage is what fills in videoId_.
        if (entry_ != nullptr) writePage(*entry_);
        // Bookmarks are kept by identifier; a record without a usable one has nothing to bookmark.
        if (favourite_) {
            favourite_->setVisible(!videoId_.empty());
            // The pressed look is taken from the library, so a video bookmarked earlier opens with
            // its heart already on.
            favourite_->setPressed(!videoId_.empty() && VIDEO_LIBRARY &&
                                   VIDEO_LIBRARY->isVideoBookmarked(videoId_));
        }
    }

    void writePage(const VideoRecord& record) {
        const platform::Engine& engine = platform::engine();
        // The page needs the inverse of the engine's scale: a content scale of 2 becomes 0.5. Zero
        // or a negative value becomes 1, which avoids a division by zero.
        const double scale = engine.device().content.contentScale;
        const VideoPageOptions options{
            .player = playerKind(),
            .pixelWidth = engine.device().preset.pixelWidth,
            .contentScale = scale > 0 ? 1 / scale : 1,
            .embedHost = DEPLOYMENT_SETTINGS().videoEmbedHost,
            .privacyEmbedHost = DEPLOYMENT_SETTINGS().videoPrivacyEmbedHost,
        };
        if (record.hasID() && !isValidVideoId(record.ID()))
            platform::log("Video ID not usable in an address; shown without the player");
        // Set before the file is written, so the video can still be bookmarked if saving the page
        // fails.
        if (isValidVideoId(record.ID())) videoId_ = std::string(record.ID());

        pageWritten_ = loadsave::saveString(videoPageHtml(record, options), VIDEO_PAGE_FILE,
                                            platform::Folder::Temporary);
        if (!pageWritten_) {
            platform::log("Create local video file failed!");
            return;
        }
        // A play is counted only when the page was written and holds a player; a record without a
        // usable identifier still gets its page of text.
        if (!videoId_.empty()) {
            ANALYTIC("playVideo-" + videoId_);
            platform::log(platformLine(options.player));
        }
    }

    void didShow() {
        // Starts below the dividing line and fills the rest of the screen, leaving the header's
        // buttons uncovered.
        const double top = headerBottom_ + LINE_HEIGHT;
        webView_ = view().insert(platform::WebView::create({.id = "videoWebView",
                                                            .left = 0,
                                                            .top = top,
                                                            .width = layout::W,
                                                            .height = layout::REAL_HEIGHT - top}));
        // If the file could not be written the web view stays empty, which also keeps it from
        // loading a page left by an earlier video.
        if (pageWritten_) webView_->requestFile(VIDEO_PAGE_FILE, platform::Folder::Temporary);
    }

    // The button has already flipped its look when this runs; afterwards it shows what is stored.
    void favouriteTouched() {
        // Both are needed below: the identifier is the bookmark's key, and the library stores it.
        if (videoId_.empty() || !VIDEO_LIBRARY) return;
        if (!VIDEO_LIBRARY->isVideoBookmarked(videoId_)) {
            // The record shown is bookmarked even when the catalogue no longer lists it.
            const bool stored = VIDEO_LIBRARY->bookmarkVideo(videoId_, true, entry_);
            showNativeAlert(build::TITLE, stored ? "Video bookmarked" : "This video cannot be bookmarked",
                            {"Ok"});
        } else {
            VIDEO_LIBRARY->bookmarkVideo(videoId_, false);
            // Stays set even if the video is bookmarked again before closing; the feed then
            // rebuilds from the live list, which is correct either way.
            bookmarkRemoved_ = true;
        }
        // Read back from the library, so a refused bookmark turns the heart off again.
        favourite_->setPressed(VIDEO_LIBRARY->isVideoBookmarked(videoId_));
    }

    // Zero stands for no listener, which makes repeated calls harmless: willShow, hide and the
    // destructor all call this.
    void stopListening() {
        if (listener_ != 0) platform::appEvents().removeListener(listener_);
        listener_ = 0;
    }

    // Not owned; the record must stay alive while the overlay is up, since a touch on the heart
    // passes it to bookmarkVideo.
    const VideoRecord* entry_ = nullptr;
    std::string videoId_;  // "" when the record has no usable identifier
    bool pageWritten_ = false;
    bool bookmarkRemoved_ = false;
    double headerBottom_ = 0;
    std::shared_ptr<wtf_02::ImageButton> back_, favourite_;
    std::shared_ptr<platform::WebView> webView_;
    platform::AppEvents::ListenerId listener_ = 0;
};

}  // namespace

std::unique_ptr<platform::Scene> makeVideoViewerOverlayScene() {
    return std::make_unique<VideoViewerOverlay>();
}
