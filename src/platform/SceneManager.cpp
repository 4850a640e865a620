/*
 * Makes scenes on their first visit and moves between them, with at most one overlay above the
 * current scene. A switch request is either queued behind a running transition, parked until its
 * files have arrived, or started; a started one goes from the "will" events through optional
 * tweens to the "did" events, and then the queued request gets its turn. Overlays have their own
 * tween and hiding state. Both kinds of fade hold input through one shared check, so input returns
 * only when neither is running.
 */
#include "platform/SceneManager.h"

#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Shapes.h"
#include "platform/Stage.h"

namespace platform {

namespace {
constexpr double BLOCKER_EXTENT = 100000;  // content units: more than any screen
}  // namespace

// An unknown name gives nullopt, which lets a caller tell a misspelt effect from a wanted "none".
std::optional<SceneEffect> parseSceneEffect(std::string_view name) {
    if (name.empty() || name == "none") return SceneEffect::None;
    if (name == "fade") return SceneEffect::Fade;
    if (name == "crossFade") return SceneEffect::CrossFade;
    return std::nullopt;
}

std::string_view sceneEffectName(SceneEffect effect) {
    switch (effect) {
        case SceneEffect::None:
            return "none";
        case SceneEffect::Fade:
            return "fade";
        case SceneEffect::CrossFade:
            return "crossFade";
    }
    return "none";
}

// Insertion order is stacking order here: the overlay layer goes in after the scene views, and the
// blocker is the overlay layer's first child, so that an overlay's view added later lies above it.
SceneManager::SceneManager(Stage& stage, Tweens& tweens, const Clock& clock)
    : stage_(stage),
      tweens_(tweens),
      clock_(clock),
      group_(std::make_shared<Group>()),
      sceneViews_(std::make_shared<Group>()),
      overlayLayer_(std::make_shared<Group>()) {
    group_->setId("scenes");
    group_->insert(sceneViews_);
    group_->insert(overlayLayer_);
    // A modal overlay sits on an invisible layer that takes every touch and tap that misses it.
    auto blocker = std::make_shared<Rect>(2 * BLOCKER_EXTENT, 2 * BLOCKER_EXTENT);
    blocker->setVisible(false);
    blocker->setTouchListener([](const TouchEvent&) { return true; });
    blocker->setTapListener([](const TapEvent&) { return true; });
    overlayBlocker_ = overlayLayer_->insert(blocker);
    stage_.root().insert(group_);
}

SceneManager::~SceneManager() {
    group_->removeSelf();
    // Scenes die before their views are released so a scene's destructor can still reach its view.
    for (auto& [name, entry] : scenes_) entry.scene.reset();
}

void SceneManager::registerScene(std::string name, Factory factory) {
    scenes_[std::move(name)].factory = std::move(factory);
}

bool SceneManager::isRegistered(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

const std::string& SceneManager::currentSceneName() const {
    return current_ ? current_->name() : noName_;
}

Scene* SceneManager::findScene(std::string_view name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second.scene.get();
}

// Returns the scene, making it on the first visit; null when the name is unknown or the factory
// yields nothing. The create event carries a pointer to the caller's params and no parent, even
// for an overlay.
Scene* SceneManager::obtain(const std::string& name, const std::any& params) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return nullptr;
    Entry& entry = it->second;
    if (entry.scene) return entry.scene.get();
    std::unique_ptr<Scene> scene = entry.factory ? entry.factory() : nullptr;
    if (!scene) {
        log("ERROR - scene " + name + " could not be made");
        return nullptr;
    }
    auto view = std::make_shared<Group>();
    view->setId(name);
    view->setVisible(false);
    scene->attach(name, view);
    sceneViews_->insert(view);
    Scene* raw = scene.get();
    // Stored before create runs, so findScene already finds the scene from inside its own create
    // step.
    entry.scene = std::move(scene);
    raw->create(SceneEvent{ScenePhase::Did, &params, nullptr});
    return raw;
}

void SceneManager::updateInputBlock() {
    const bool blocked = transitioning_ || overlayFades_ > 0;
    // Touches are cancelled only on the change from open to blocked, and before the block is set;
    // a second fade starting under an existing block does not cancel again.
    if (blocked && !stage_.isInputBlocked()) stage_.cancelAllTouches(clock_.now());
    stage_.setInputBlocked(blocked);
}

// The order of the checks matters: a running transition comes first, because current_ may change
// before the request is carried out. True means that the request was started, queued or parked,
// not that the scene is on screen.
bool SceneManager::gotoScene(const std::string& name, SceneOptions options) {
    if (!isRegistered(name)) {
        log("ERROR - scene not found: " + name);
        return false;
    }
    // If B is fading in and A, then C are asked for, C overwrites A here and starts from
    // finishSwitch.
    if (transitioning_) {
        pending_ = Pending{name, std::move(options)};
        return true;
    }
    // Asking for the scene already on screen calls off a switch that is still waiting for files.
    if (current_ && current_->name() == name) {
        if (waiting_) {
            waiting_.reset();
            showWaiting();
        }
        return false;
    }
    waitingOverlay_.reset();
    if (mustWait(name)) {
        waiting_ = Pending{name, std::move(options)};
        showWaiting();
        return true;
    }
    if (waiting_) {
        waiting_.reset();
        showWaiting();
    }
    // Set before the overlay's hide events and the new scene's create, so that a gotoScene call
    // made inside them lands in pending_ instead of starting a nested switch.
    transitioning_ = true;
    updateInputBlock();
    if (overlay_) hideOverlayNow();
    // Shared because the tween callbacks outlive this call and the later "did" events point at
    // these params.
    auto opts = std::make_shared<SceneOptions>(std::move(options));
    Scene* to = obtain(name, opts->params);
    // The events above may have queued another request, so it is run even though this switch
    // failed.
    if (!to) {
        transitioning_ = false;
        updateInputBlock();
        runPending();
        return false;
    }
    startSwitch(to, opts);
    return true;
}

// Sends the "will" events and starts the effect. current_ still names the old scene during its
// hide event and the new one from its show event on.
void SceneManager::startSwitch(Scene* to, const std::shared_ptr<SceneOptions>& opts) {
    Scene* from = current_;
    const SceneEvent will{ScenePhase::Will, &opts->params, nullptr};
    if (from) from->hide(will);
    Group& view = to->view();
    view.toFront();
    // An effect with a time of 0 counts as no effect: the view starts opaque and finishSwitch runs
    // within this call.
    const bool animated = opts->effect != SceneEffect::None && opts->time > 0;
    view.setAlpha(animated ? 0 : 1);
    view.setVisible(true);
    current_ = to;
    to->show(will);

    if (!animated) {
        finishSwitch(from, to, opts);
        return;
    }
    std::shared_ptr<Group> toView = to->viewPtr();
    std::shared_ptr<Group> fromView = from ? from->viewPtr() : nullptr;
    const auto finish = [this, from, to, opts] { finishSwitch(from, to, opts); };
    if (opts->effect == SceneEffect::CrossFade) {
        // Only the fade-in below carries the completion callback, so the switch is finished once.
        if (fromView) switchTweens_.push_back(tweens_.to(fromView, {.time = opts->time, .alpha = 0.0}));
        switchTweens_.push_back(tweens_.to(toView, {.time = opts->time, .alpha = 1.0, .onComplete = finish}));
        return;
    }
    // Fade: out, then in, each over half the time.
    const double half = opts->time / 2;
    // With no old view there is nothing to fade out, and the fade-in still takes half the time:
    // 250 ms of a 500 ms fade.
    if (!fromView) {
        switchTweens_.push_back(tweens_.to(toView, {.time = half, .alpha = 1.0, .onComplete = finish}));
        return;
    }
    // With 500 ms the old view fades from 0 to 250 ms, and its completion starts the new view's
    // fade, which ends at 500 ms.
    switchTweens_.push_back(
        tweens_.to(fromView, {.time = half, .alpha = 0.0, .onComplete = [this, toView, half, finish] {
                                  switchTweens_.push_back(
                                      tweens_.to(toView, {.time = half, .alpha = 1.0, .onComplete = finish}));
                              }}));
}

// Ends a switch, with or without an effect. transitioning_ stays true through both "did" events,
// so a switch requested in them is queued and started by runPending at the very end.
void SceneManager::finishSwitch(Scene* from, Scene* to, const std::shared_ptr<SceneOptions>& opts) {
    // Cancelled before the alphas are reset below, or a leftover fade could overwrite them.
    for (TweenHandle h : switchTweens_) tweens_.cancel(h);
    switchTweens_.clear();
    const SceneEvent did{ScenePhase::Did, &opts->params, nullptr};
    if (from && from != to) {
        from->view().setVisible(false);
        // Made opaque again while hidden, so a later visit does not inherit the faded value.
        from->view().setAlpha(1);
        from->hide(did);
    }
    to->view().setAlpha(1);
    to->show(did);
    transitioning_ = false;
    updateInputBlock();
    runPending();
}

// Only a scene that has not been made can wait; one made earlier opens even while files are
// arriving.
bool SceneManager::mustWait(const std::string& name) const {
    return current_ != nullptr && findScene(name) == nullptr && hostScreensArriving();
}

// Tells the host what is being waited for, a switch taking precedence over an overlay; the empty
// name means nothing is.
void SceneManager::showWaiting() {
    const std::string& name = waiting_ ? waiting_->name : waitingOverlay_ ? waitingOverlay_->name : noName_;
    hostScreenWaiting(name);
}

const std::string& SceneManager::waitingSceneName() const {
    return waiting_ ? waiting_->name : waitingOverlay_ ? waitingOverlay_->name : noName_;
}

void SceneManager::resumeWaiting() {
    if ((!waiting_ && !waitingOverlay_) || hostScreensArriving()) return;
    std::optional<Pending> scene = std::move(waiting_);
    std::optional<PendingOverlay> overlay = std::move(waitingOverlay_);
    // A moved-from optional still holds a value, so both need the reset. They are emptied before
    // the calls below because either call may park a new request, and because gotoScene drops
    // whatever is in waitingOverlay_.
    waiting_.reset();
    waitingOverlay_.reset();
    hostScreenWaiting(noName_);
    if (scene) gotoScene(scene->name, std::move(scene->options));
    if (overlay) showOverlay(overlay->name, std::move(overlay->options));
}

void SceneManager::runPending() {
    if (!pending_ || transitioning_) return;
    // Taken out first, since the gotoScene call can fill pending_ again.
    Pending p = std::move(*pending_);
    pending_.reset();
    gotoScene(p.name, std::move(p.options));
}

bool SceneManager::showOverlay(const std::string& name, OverlayOptions options) {
    if (!isRegistered(name)) {
        log("ERROR - scene not found: " + name);
        return false;
    }
    if (mustWait(name)) {
        waitingOverlay_ = PendingOverlay{name, std::move(options)};
        showWaiting();
        return true;
    }
    // The old overlay goes first: its hide events still point at overlayParams_, which the next
    // line replaces. Showing the same overlay again therefore hides and reshows it.
    if (overlay_) hideOverlayNow();
    overlayParams_ = std::move(options.params);
    Scene* scene = obtain(name, overlayParams_);
    if (!scene) return false;
    overlay_ = scene;
    // obtain puts a new view among the scene views; an overlay belongs in the layer above them.
    overlayLayer_->insert(scene->viewPtr());
    overlayBlocker_->setHitTestable(options.isModal);
    const SceneEvent will{ScenePhase::Will, &overlayParams_, current_};
    const bool animated = options.effect != SceneEffect::None && options.time > 0;
    scene->view().setAlpha(animated ? 0 : 1);
    scene->view().setVisible(true);
    scene->show(will);
    if (!animated) {
        scene->show(SceneEvent{ScenePhase::Did, &overlayParams_, current_});
        return true;
    }
    ++overlayFades_;
    updateInputBlock();
    overlayTween_ = tweens_.to(scene->viewPtr(),
                               {.time = options.time, .alpha = 1.0, .onComplete = [this, scene] {
                                    // The handle is cleared along with the count, so
                                    // stopOverlayTween cannot count this fade down a second time.
                                    overlayTween_ = {};
                                    --overlayFades_;
                                    updateInputBlock();
                                    if (overlay_ == scene)
                                        scene->show(SceneEvent{ScenePhase::Did, &overlayParams_, current_});
                                }});
    return true;
}

// A call during a running fade-out is ignored, even one asking for no effect.
void SceneManager::hideOverlay(SceneEffect effect, double time) {
    if (waitingOverlay_) {
        waitingOverlay_.reset();
        showWaiting();
    }
    if (!overlay_ || overlayHiding_) return;
    if (effect == SceneEffect::None || time <= 0) {
        hideOverlayNow();
        return;
    }
    Scene* scene = overlay_;
    // An overlay still fading in is stopped where it is; its "did" show event is then never sent.
    stopOverlayTween();
    // Set before the event, so a hideOverlay call from the handler returns early.
    overlayHiding_ = true;
    scene->hide(SceneEvent{ScenePhase::Will, &overlayParams_, current_});
    ++overlayFades_;
    updateInputBlock();
    overlayTween_ = tweens_.to(scene->viewPtr(), {.time = time, .alpha = 0.0, .onComplete = [this, scene] {
                                                      overlayTween_ = {};
                                                      --overlayFades_;
                                                      overlayHiding_ = false;
                                                      updateInputBlock();
                                                      if (overlay_ == scene) finishOverlayHide(scene);
                                                  }});
}

void SceneManager::stopOverlayTween() {
    // A fade cancelled here does not reach its completion callback, so its share of overlayFades_
    // is given back here.
    if (overlayTween_ && tweens_.cancel(overlayTween_)) {
        --overlayFades_;
        updateInputBlock();
    }
    overlayTween_ = {};
}

void SceneManager::hideOverlayNow() {
    if (!overlay_) return;
    Scene* scene = overlay_;
    // An overlay caught while fading out has already had its "will" event and gets only the "did".
    const bool willSent = overlayHiding_;
    stopOverlayTween();
    overlayHiding_ = false;
    if (!willSent) scene->hide(SceneEvent{ScenePhase::Will, &overlayParams_, current_});
    finishOverlayHide(scene);
}

void SceneManager::finishOverlayHide(Scene* scene) {
    // Cleared before the event, so overlay() is already null in the "did" handler.
    overlay_ = nullptr;
    overlayBlocker_->setHitTestable(false);
    scene->view().setVisible(false);
    scene->view().setAlpha(1);
    scene->hide(SceneEvent{ScenePhase::Did, &overlayParams_, current_});
}

}  // namespace platform
