/*
 * Keeps listeners in a map under rising ids, so that going through the map follows the order of
 * adding, and calls them for a posted event.
 */
#include "platform/AppEvents.h"

#include <vector>

namespace platform {

AppEvents::ListenerId AppEvents::addListener(Listener listener) {
    const ListenerId id = next_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void AppEvents::removeListener(ListenerId id) {
    listeners_.erase(id);
}

void AppEvents::post(std::string_view name) {
    std::vector<ListenerId> ids;
    // Only the ids are copied: a listener may then change the map, and one added meanwhile waits
    // for the next post.
    for (const auto& entry : listeners_) ids.push_back(entry.first);
    for (ListenerId id : ids) {
        auto it = listeners_.find(id);
        if (it == listeners_.end()) continue;
        Listener listener = it->second;  // the listener may remove itself
        listener(name);
    }
}

AppEvents& appEvents() {
    static AppEvents events;
    return events;
}

}  // namespace platform
