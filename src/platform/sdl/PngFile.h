#pragma once

#include <filesystem>

struct SDL_Surface;

namespace platform::sdl {

// Encodes the surface as PNG in memory and writes it to the file, checking every write and the
// close, so a full disk or an unwritable path reports failure instead of a half-written image.
[[nodiscard]] bool savePngFile(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace platform::sdl
