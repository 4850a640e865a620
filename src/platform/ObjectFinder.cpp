#include "platform/ObjectFinder.h"

#include "platform/Engine.h"

namespace platform {

namespace {

// Which objects a search may return: only those on show, or hidden ones too.
enum class Reach { ShownOnly, Hidden };

// Depth first from the top of the drawing order: later children first, a group's children before
// the group itself.
std::shared_ptr<DisplayObject> search(const std::shared_ptr<DisplayObject>& obj, std::string_view id,
                                      Reach reach) {
    const bool shownOnly = reach == Reach::ShownOnly;
    if (shownOnly && (!obj->isVisible() || obj->alpha() <= 0)) return nullptr;
    if (obj->kind() == DisplayKind::Group) {
        const auto& children = static_cast<const Group&>(*obj).children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto found = search(*it, id, reach)) return found;
        }
    }
    return obj->id() == id ? obj : nullptr;
}

std::shared_ptr<DisplayObject> find(Engine& engine, std::string_view id, Reach reach) {
    const auto within = [&](const std::shared_ptr<DisplayObject>& start) -> std::shared_ptr<DisplayObject> {
        if (!start) return nullptr;
        auto found = search(start, id, reach);
        if (found && reach == Reach::ShownOnly && !found->isEffectivelyVisible()) return nullptr;
        return found;
    };
    if (auto o = within(engine.stage().topLayerPtr())) return o;
    if (Scene* overlay = engine.scenes().overlay()) {
        if (auto o = within(overlay->viewPtr())) return o;
    }
    if (Scene* scene = engine.scenes().currentScene()) {
        if (auto o = within(scene->viewPtr())) return o;
    }
    return within(engine.stage().rootPtr());
}

}  // namespace

std::shared_ptr<DisplayObject> findShownObject(Engine& engine, std::string_view id) {
    return find(engine, id, Reach::ShownOnly);
}

std::shared_ptr<DisplayObject> findAnyObject(Engine& engine, std::string_view id) {
    return find(engine, id, Reach::Hidden);
}

}  // namespace platform
