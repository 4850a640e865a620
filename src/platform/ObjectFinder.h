#pragma once

#include <memory>
#include <string_view>

#include "platform/DisplayObject.h"

namespace platform {

class Engine;

// The top-most shown object with the id (visible with alpha above 0 through every group above it),
// searching in drawing order from the top: the stage's top layer, the overlay, the current scene,
// then the rest of the stage. Null when none is shown.
std::shared_ptr<DisplayObject> findShownObject(Engine& engine, std::string_view id);

// The same search that also returns hidden objects.
std::shared_ptr<DisplayObject> findAnyObject(Engine& engine, std::string_view id);

}  // namespace platform
