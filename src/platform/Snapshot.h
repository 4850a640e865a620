#pragma once

#include <filesystem>

namespace platform {

class DisplayObject;

// Draws one display object (and everything in it) on a transparent background of pixelWidth by
// pixelHeight and saves it as a PNG. Content coordinates map to pixels by scale, with the content
// origin at the top-left corner. For making images at run time (fixtures, generated artwork).
[[nodiscard]] bool renderToPng(const DisplayObject& object, int pixelWidth, int pixelHeight, double scale,
                               const std::filesystem::path& file);

}  // namespace platform
