/*
 * Puts a background and a backdrop on the stage and turns the activity indicator on, then takes
 * the backdrop away again later. The app-wide LaunchScreen part keeps only a weak reference to the
 * backdrop, through which both functions find the same object without keeping it alive. Showing
 * again while both pictures are still there adds neither a second time.
 */
#include "modules/shell/launchScreen.h"

#include <memory>

#include "data/appState.h"
#include "data/settings.h"
#include "modules/shell/nativeControls.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "platform/Engine.h"

namespace {

constexpr const char* BACKGROUND_ID = "background";
constexpr const char* LAUNCH_BACKDROP_ID = "launchBackdrop";

struct LaunchScreen {
    std::weak_ptr<platform::DisplayObject> backdrop;
};

}  // namespace

void showLaunchScreen() {
    platform::Group& root = platform::engine().stage().root();
    std::shared_ptr<platform::DisplayObject> background = root.findById(BACKGROUND_ID);
    if (!background) {
        background = wtf_02::image({.type = "image", .id = BACKGROUND_ID, .asset = "fin_front_blue_back"});
        if (background) root.insert(0, background);
    }
    // The title's own backdrop, placed as the title screen places it, so the title fades in over
    // the same picture.
    std::weak_ptr<platform::DisplayObject>& launchBackdrop = appPart<LaunchScreen>().backdrop;
    if (launchBackdrop.expired()) {
        if (auto backdrop = wtf_02::image({.type = "image",
                                           .id = LAUNCH_BACKDROP_ID,
                                           .x = layout::CX,
                                           .y = layout::TOP,
                                           .asset = "fin_ukulele",
                                           .anchorY = 0.0})) {
            // The backdrop goes just above the background: with the background at index 0 it is
            // inserted at 1. Without a background it goes in at index 0.
            const std::size_t above = background ? root.indexOf(*background).value_or(0) + 1 : 0;
            root.insert(above, backdrop);
            launchBackdrop = backdrop;
        }
    }
    setActivityIndicatorVisible(true);
}

void hideLaunchScreen(double fadeMs) {
    setActivityIndicatorVisible(false);
    // The timer's callback captures nothing and looks the backdrop up when it fires, so one that
    // has gone by then is skipped.
    platform::engine().timers().after(fadeMs, [] {
        std::weak_ptr<platform::DisplayObject>& launchBackdrop = appPart<LaunchScreen>().backdrop;
        if (auto backdrop = launchBackdrop.lock()) backdrop->removeSelf();
        launchBackdrop.reset();
    });
}
