#pragma once

#include <memory>

#include "platform/sdl/Backend.h"

namespace platform {

// Draws into an off-screen surface with SDL's software renderer; no window, no events.
// The surface is width by height pixels, or the content at scale when those are 0.
std::unique_ptr<Backend> makeHeadlessBackend(const ContentArea& content, double scale, int width, int height,
                                             bool missingImageBoxes);

}  // namespace platform
