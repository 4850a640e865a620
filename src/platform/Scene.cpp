/*
 * Gives the phase names and the default scene steps, which call the matching callback or do
 * nothing when none is set.
 */
#include "platform/Scene.h"

namespace platform {

std::string_view scenePhaseName(ScenePhase phase) {
    return phase == ScenePhase::Will ? "will" : "did";
}

void Scene::create(const SceneEvent& event) {
    if (onCreate) onCreate(*this, event);
}

void Scene::show(const SceneEvent& event) {
    if (onShow) onShow(*this, event);
}

void Scene::hide(const SceneEvent& event) {
    if (onHide) onHide(*this, event);
}

}  // namespace platform
