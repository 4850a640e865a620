#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Group.h"

namespace platform {

class Scene;

enum class ScenePhase { Will, Did };
// "will", "did".
std::string_view scenePhaseName(ScenePhase phase);

// What a scene's create, show and hide steps receive.
struct SceneEvent {
    ScenePhase phase = ScenePhase::Will;  // create events are always "did"
    const std::any* params = nullptr;     // the parameters of the switch that caused this (may hold nothing)
    Scene* parent = nullptr;              // for an overlay: the scene below it

    std::string_view phaseName() const { return scenePhaseName(phase); }
    // The parameters as a T, or null when they are absent or of another type.
    template <class T>
    const T* paramsAs() const {
        return params ? std::any_cast<T>(params) : nullptr;
    }
};

// One screen of the app. The scene manager makes it from its factory the first time it is shown and
// keeps it until the manager dies. Its view group is created before create() and is the scene's
// display: everything the scene shows goes into it.
//
// Lifecycle, in this order on every switch from scene A to scene B:
//   1. B.create        (only on B's first visit; the view exists but is not yet shown)
//   2. A.hide  "will"  (A is still on screen)
//   3. B.show  "will"  (B's view is about to appear; on screen but transparent for fading effects)
//   4. the effect runs (input is held)
//   5. A.hide  "did"   (A's view is no longer shown)
//   6. B.show  "did"   (B is fully shown; input flows again)
// Overlays follow the same steps over the current scene, which gets no hide or show events.
// Each step calls the virtual function, whose default calls the matching std::function member
// (onCreate, onShow, onHide) when set, so a scene may be a subclass or a plain Scene with callbacks.
class Scene {
public:
    using Handler = std::function<void(Scene&, const SceneEvent&)>;

    Scene() = default;
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual void create(const SceneEvent& event);
    virtual void show(const SceneEvent& event);
    virtual void hide(const SceneEvent& event);
    // The back key, before the app follows returnTo: a scene that shows something of its own over
    // its screen (an overlay, a page within it) closes that and returns true. The default does
    // nothing and returns false.
    virtual bool backKey() { return false; }

    Handler onCreate;
    Handler onShow;
    Handler onHide;

    // The scene the back key leads to, without the "scenes." prefix ("" for none).
    std::string returnTo;

    const std::string& name() const { return name_; }
    Group& view() const { return *view_; }
    const std::shared_ptr<Group>& viewPtr() const { return view_; }

    // Gives a scene just made its name and its (hidden) view; the scene manager does this once,
    // before create.
    void attach(std::string name, std::shared_ptr<Group> view) {
        name_ = std::move(name);
        view_ = std::move(view);
    }

private:
    std::string name_;
    std::shared_ptr<Group> view_;
};

}  // namespace platform
