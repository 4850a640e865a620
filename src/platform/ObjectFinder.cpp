/*
 * Finds a display object by id by walking display trees from the top of the drawing order, with or
 * without regard to visibility. Both public functions go through find(), which tries several
 * starting points in turn and returns the first match from search().
 */
#include "platform/ObjectFinder.h"

#include "platform/Engine.h"

namespace platform {

namespace {

// Depth first from the top of the drawing order: later children first, a group's children before
// the group itself.
std::shared_ptr<DisplayObject> search(const std::shared_ptr<DisplayObject>& obj, std::string_view id,
                                      bool shownOnly) {
    // A hidden or fully transparent group ends the walk here, so its children are not looked at
    // either.
    if (shownOnly && (!obj->isVisible() || obj->alpha() <= 0)) return nullptr;
    if (obj->kind() == DisplayKind::Group) {
        const auto& children = static_cast<const Group&>(*obj).children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto found = search(*it, id, shownOnly)) return found;
        }
    }
    return obj->id() == id ? obj : nullptr;
}

std::shared_ptr<DisplayObject> find(Engine& engine, std::string_view id, bool shownOnly) {
    const auto within = [&](const std::shared_ptr<DisplayObject>& start) -> std::shared_ptr<DisplayObject> {
        if (!start) return nullptr;
        auto found = search(start, id, shownOnly);
        // search() tested only start and what lies below it, so the match is also asked about the
        // groups above start.
        if (found && shownOnly && !found->isEffectivelyVisible()) return nullptr;
        return found;
    };
    if (auto o = within(engine.stage().topLayerPtr())) return o;
    if (Scene* overlay = engine.scenes().overlay()) {
        if (auto o = within(overlay->viewPtr())) return o;
    }
    if (Scene* scene = engine.scenes().currentScene()) {
        if (auto o = within(scene->viewPtr())) return o;
    }
    // The scene views hang under the root as well; searching them earlier lets their match win
    // over other root objects.
    return within(engine.stage().rootPtr());
}

}  // namespace

std::shared_ptr<DisplayObject> findShownObject(Engine& engine, std::string_view id) {
    return find(engine, id, true);
}

std::shared_ptr<DisplayObject> findAnyObject(Engine& engine, std::string_view id) {
    return find(engine, id, false);
}

}  // namespace platform
