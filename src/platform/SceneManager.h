#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"
#include "platform/Tweens.h"

namespace platform {

class Clock;
class Stage;

enum class SceneEffect {
    None,       // switch at once
    Fade,       // the old view fades out over half the time, then the new one fades in
    CrossFade,  // the old view fades out while the new one fades in, over the whole time
};
// "none" (also ""), "fade", "crossFade".
std::optional<SceneEffect> parseSceneEffect(std::string_view name);
std::string_view sceneEffectName(SceneEffect effect);

struct SceneOptions {
    SceneEffect effect = SceneEffect::None;
    double time = 0;  // ms
    std::any params;  // passed to the scenes' events as they are
};

struct OverlayOptions {
    SceneEffect effect = SceneEffect::None;  // Fade and CrossFade both fade the overlay in
    double time = 0;
    std::any params;
    bool isModal = true;  // a modal overlay swallows every touch that does not hit it
};

// Scenes by name (for example "scenes.title"), their views and the transitions between them. Scene
// views live in the manager's group, which sits in the stage root. See Scene for the order of events.
class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    SceneManager(Stage& stage, Tweens& tweens, const Clock& clock);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Replaces an earlier factory of that name (a scene already made stays as it is).
    void registerScene(std::string name, Factory factory);
    bool isRegistered(std::string_view name) const;

    // Switches to the scene. An unknown name is logged and returns false; the current scene returns
    // false and does nothing. A switch asked for while a transition runs (also from inside a scene's
    // event) starts when that transition has ended; only the last such request is kept. An overlay
    // that is shown is hidden at once (its hide events run) first.
    bool gotoScene(const std::string& name, SceneOptions options = {});

    // Shows an overlay scene above the current one; one that is already shown is hidden first.
    bool showOverlay(const std::string& name, OverlayOptions options = {});
    // A screen not made yet whose files are still on their way (hostScreensArriving: a browser page
    // fetches every screen's fonts and images but the first's after its first frame) is not opened at
    // once: the switch or the overlay waits, the host showing that it is loading, and is made by
    // resumeWaiting once the files are there. A later switch replaces a waiting one; hideOverlay and
    // a switch drop a waiting overlay. The first scene never waits (its files come first).
    // Called once a frame by the engine.
    void resumeWaiting();
    // The scene waiting for its files to arrive ("" when none).
    const std::string& waitingSceneName() const;
    // Hides the overlay (nothing when none is shown).
    void hideOverlay(SceneEffect effect = SceneEffect::None, double time = 0);

    // "" before the first switch.
    const std::string& currentSceneName() const;
    Scene* currentScene() const { return current_; }
    Scene* overlay() const { return overlay_; }
    // A scene made earlier, or null.
    Scene* findScene(std::string_view name) const;
    bool isTransitioning() const { return transitioning_; }

    Group& group() const { return *group_; }

private:
    struct Entry {
        Factory factory;
        std::unique_ptr<Scene> scene;
    };
    struct Pending {
        std::string name;
        SceneOptions options;
    };
    struct PendingOverlay {
        std::string name;
        OverlayOptions options;
    };
    bool mustWait(const std::string& name) const;
    void showWaiting();
    Scene* obtain(const std::string& name, const std::any& params);
    void startSwitch(Scene* to, const std::shared_ptr<SceneOptions>& options);
    void finishSwitch(Scene* from, Scene* to, const std::shared_ptr<SceneOptions>& options);
    void runPending();
    void updateInputBlock();
    void hideOverlayNow();
    void stopOverlayTween();
    void finishOverlayHide(Scene* scene);

    Stage& stage_;
    Tweens& tweens_;
    const Clock& clock_;
    std::shared_ptr<Group> group_;  // in the stage root: scene views, then the overlay layer
    std::shared_ptr<Group> sceneViews_;
    std::shared_ptr<Group> overlayLayer_;  // the modal blocker, then the overlay's view
    std::shared_ptr<DisplayObject> overlayBlocker_;
    std::map<std::string, Entry, std::less<>> scenes_;
    Scene* current_ = nullptr;
    Scene* overlay_ = nullptr;
    std::any overlayParams_;
    bool transitioning_ = false;
    bool overlayHiding_ = false;
    int overlayFades_ = 0;
    TweenHandle overlayTween_;
    std::vector<TweenHandle> switchTweens_;
    std::optional<Pending> pending_;
    std::optional<Pending> waiting_;
    std::optional<PendingOverlay> waitingOverlay_;
    std::string noName_;
};

}  // namespace platform
