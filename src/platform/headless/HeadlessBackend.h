#pragma once

#include <memory>

#include "platform/sdl/Backend.h"

namespace platform {

// Draws into an off-screen surface with SDL's software renderer; no window, no events.
std::unique_ptr<Backend> makeHeadlessBackend(const ContentArea& content, double scale,
                                             bool missingImageBoxes);

}  // namespace platform
