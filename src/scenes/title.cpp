// The title screen: a picture page with the logo, the teacher and the welcome banner, and below the
// first screenful the six menu entries, reached by scrolling up. It counts its visits and gives the
// external messages their chance 2 s after each showing; on its first visit of a run a swipe hint
// blinks until the user scrolls.

#include <algorithm>
#include <string>
#include <vector>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/externalMessages.h"
#include "modules/shell/initialisation.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/buttonActions.h"
#include "scenes/menuLayout.h"
#include "scenes/scenes.h"
#include "utils/chrome/globals.h"
#include "utils/helpers/settings.h"

namespace {

constexpr double MESSAGE_DELAY_MS = 2000;
// With 50 frames counted already, the first change comes after 10 frames rather than 60.
constexpr int HINT_FIRST_COUNT = 50;  // frames already counted when the screen shows
constexpr int HINT_BLINK_FRAMES = 60;
constexpr double ENTRY_SPACING = 90;      // design units between entries
// Three quarters of a slot past entry 6, which is 0.75 * 90 = 67.5 design units.
constexpr double LAST_ENTRY_SLOT = 6.75;  // the page ends a little below entry 6

// Listed from top to bottom: entry i of the page takes element i - 1. The loop in pageSpecs runs
// to a fixed 6, so it must change along with the length of this list.
const MenuEntry TITLE_ENTRIES[] = {
    {.label = "about_lt", .dot = "new_pink_dot", .symbol = "about_sym", .goTo = "about"},
    {.label = "news_lt", .dot = "new_yellow_dot", .symbol = "news_sym", .goTo = "twitterFeed"},
    {.label = "videos_lt", .dot = "new_blue_dot", .symbol = "videos_sym", .goTo = "videoMenu"},
    {.label = "lessons_lt",
     .dot = "new_pink_dot",
     .symbol = "lessons_sym",
     .goTo = "lessonMenu",
     .symbolY = 1},
    {.label = "tools_lt", .dot = "new_yellow_dot", .symbol = "tools_sym", .goTo = "toolsMenu", .symbolY = 1},
    {.label = "options_lt",
     .dot = "new_blue_dot",
     .symbol = "options_sym",
     .goTo = "options",
     .symbolX = -1,
     .symbolY = -1},
};

// An unknown asset counts as height 0, so the layout goes on without it.
double assetHeight(const char* name) {
    const data::Asset* asset = data::findAsset(name);
    return asset != nullptr ? asset->size.height : 0;
}

// Entries start below the first screenful; slot may be fractional (the page's end).
double entryY(double slot) {
    // With a real height of 480 and a scale of 1, entry 1 sits at 480 - 30 + 90 = 540, below the
    // screen's edge, and slot 6.75 ends the page at 1057.5.
    return layout::REAL_HEIGHT - 30 + slot * ENTRY_SPACING * layout::DISPLAY_SCALE;
}

// create builds the page and the hint once. Each showing starts the frame listener and the message
// timer in its Did phase, and hide ends both in its Will phase, so neither runs on behalf of a
// page that has left.
class TitleScene : public platform::Scene {
public:
    void create(const platform::SceneEvent&) override {
        addBackdrop(view(), "fin_ukulele");

        platform::ScrollViewOptions options;
        options.id = "titlePage";
        options.width = layout::W;
        options.height = layout::REAL_HEIGHT;
        options.verticalScroll = true;
        options.horizontalScroll = false;
        options.showScrollBar = false;
        page_ = view().insert(platform::ScrollView::create(std::move(options)));

        specs_ = pageSpecs();
        // The table of named actions is empty, so presses go to the fallback, which hands the
        // event to GOTO.
        wtf_02::addWidgetList(*page_, specs_,
                              ButtonActions({}, {.otherwise = [](const platform::TouchEvent& event,
                                                                 const std::string&) { GOTO(event); }}),
                              {.parentView = page_, .headerOffset = 0, .keepReferences = true});
        // Holds until the Will phase of show sets a height larger by layout::TOP.
        page_->setScrollHeight(entryY(LAST_ENTRY_SLOT));

        // The hint's parent is the scene's view rather than the page, so it does not move with the
        // scrolling. It starts hidden, and onFrame brings it up.
        hint_ = wtf_02::image({.type = "image",
                               .id = "swipe",
                               .x = layout::W,
                               .y = layout::H + 15,
                               .parent = &view(),
                               .hidden = true,
                               .asset = "swipe",
                               .anchorX = 1,
                               .anchorY = 1});
        ANALYTIC("title");
    }

    void show(const platform::SceneEvent& event) override {
        if (event.phase == platform::ScenePhase::Will)
            page_->setScrollHeight(entryY(LAST_ENTRY_SLOT) + layout::TOP);
        const auto* params = event.paramsAs<NavigationParams>();
        // Placed before the phase test, so it runs in both phases; a time of 0 jumps without
        // animation.
        if (params != nullptr && params->resetScreen) page_->scrollToPosition({.y = 0, .time = 0});
        if (event.phase != platform::ScenePhase::Did) return;

        startHintBlinking();
        // Counted before the data is stored, so that the stored copy includes this visit. The
        // result of storing is dropped, and the count in memory stands either way.
        APP_LOCAL_DATA.titleViews = countUp(APP_LOCAL_DATA.titleViews);
        (void)STORE_LOCAL_APP_DATA();
        // The handle is kept for hide to cancel. The callback captures nothing, so it does not
        // depend on this scene object.
        messageTimer_ =
            platform::engine().timers().after(MESSAGE_DELAY_MS, [] { DISPLAY_EXTERNAL_MESSAGE_ALERT(); });
    }

    void hide(const platform::SceneEvent& event) override {
        if (event.phase != platform::ScenePhase::Will) return;
        // A message belongs to the visit of the title page that gave it its chance.
        platform::engine().timers().cancel(messageTimer_);
        stopHintBlinking();
        // Only create makes the hint, so later showings of this scene object go without it.
        removeHint();
    }

private:
    std::vector<wtf_02::WidgetSpec> pageSpecs() const {
        // The same 10 units open the sum in headLine; change both together, or the teacher is
        // placed for a logo that sits elsewhere.
        const double logoTop = 10 + layout::TOP;
        std::vector<wtf_02::WidgetSpec> specs = {
            {.type = "image",
             .id = "logo",
             .x = layout::CX,
             .y = logoTop,
             .asset = "comp_logo",
             .anchorY = 0},
            {.type = "image",
             .id = "welcome",
             .x = 0.6 * layout::W,
             .y = (platform_flags::IS_IPHONE4 ? 1.02 : 0.995) * layout::H,
             .asset = "welcome",
             .anchorY = 1},
            {.type = "image",
             .id = "help",
             .x = 0.3 * layout::W,
             .y = headLine(),
             .asset = "head",
             .xScale = platform_flags::IS_IPAD ? 0.75 : 1.0},
        };
        for (int i = 1; i <= 6; ++i) {
            for (auto& spec : menuEntrySpecs(i, TITLE_ENTRIES[i - 1], entryY(i)))
                specs.push_back(std::move(spec));
        }
        // The version text appears only in builds not meant for release. Version 2.1 with build
        // 345 would read "v 2.1.345".
        if (!build::RELEASE_BUILD) {
            specs.push_back(
                {.type = "text",
                 .id = "version",
                 .x = 3,
                 .y = 3 + layout::TOP,
                 .anchorX = 0,
                 .anchorY = 0,
                 .label = "v " + settings::getVersionText() + "." + std::to_string(build::BUILD_NUMBER),
                 .size = 16,
                 .fill = {1}});
        }
        return specs;
    }

    // The teacher stands halfway down the space under the logo, but never so low that his chin
    // leaves the first screenful.
    static double headLine() {
        const double above = 10 + assetHeight("comp_logo");
        // Take a height of 480, a logo of 90 and a head of 200: above is 100, halfway down is 100
        // + 190 - 35 = 255, and the limit is 480 - 100 - 50 = 330, so 255 wins. With a head of 400
        // the limit drops to 230 and decides.
        double y = std::min(above + (layout::H - above) / 2 - 35, layout::H - assetHeight("head") / 2 - 50);
        // Added after the limit is applied, so here the head may stand up to 20 units below it.
        if (platform_flags::IS_IPHONE4) y += 20;
        return y + layout::TOP;
    }

    void startHintBlinking() {
        // An id of 0 means no listener is registered; the test keeps a repeated showing from
        // adding a second one.
        if (frameListener_ != 0) return;
        frameListener_ = platform::engine().addFrameListener([this](double) { onFrame(); });
    }

    void stopHintBlinking() {
        if (frameListener_ == 0) return;
        platform::engine().removeFrameListener(frameListener_);
        frameListener_ = 0;
    }

    void onFrame() {
        // Once the hint is gone the listener stays registered until hide, doing nothing.
        if (!hint_) return;
        // The content's position turns negative as the page is scrolled up, which shows the user
        // has found the entries.
        if (page_->contentPosition().y < 0) {
            removeHint();
            return;
        }
        // Counting starts at 50 and the first change is to hidden, which the hint already is. It
        // therefore appears on frame 70, disappears on frame 130, and goes on changing every 60
        // frames.
        if (++hintFrames_ >= HINT_BLINK_FRAMES) {
            hint_->setHidden(!hintNextVisible_);
            hintNextVisible_ = !hintNextVisible_;
            hintFrames_ = 0;
        }
    }

    // Can be reached from both onFrame and hide, so a second call must do nothing. The empty
    // pointer also tells onFrame that the blinking is over.
    void removeHint() {
        if (!hint_) return;
        hint_->removeSelf();
        hint_.reset();
    }

    std::shared_ptr<platform::ScrollView> page_;
    std::vector<wtf_02::WidgetSpec> specs_;
    std::shared_ptr<wtf_02::ImageWidget> hint_;
    platform::TimerHandle messageTimer_;
    platform::Engine::ListenerId frameListener_ = 0;
    int hintFrames_ = HINT_FIRST_COUNT;
    bool hintNextVisible_ = false;
};

}  // namespace

std::unique_ptr<platform::Scene> makeTitleScene() {
    return std::make_unique<TitleScene>();
}
