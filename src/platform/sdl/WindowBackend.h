#pragma once

#include <memory>
#include <string>

#include "platform/Device.h"
#include "platform/sdl/Backend.h"

namespace platform {

// A resizable window showing the content area letterboxed, with the accelerated renderer where there
// is one and the software renderer otherwise. Throws std::runtime_error when no window can be opened.
// width and height 0 give the device's shape fitted to the screen.
std::unique_ptr<Backend> makeWindowBackend(const Device& device, int width, int height,
                                           const std::string& title, bool missingImageBoxes);

}  // namespace platform
