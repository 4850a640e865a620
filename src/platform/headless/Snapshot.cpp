/*
 * Draws a single display object onto a transparent off-screen surface and writes it as a PNG file.
 * A temporary software renderer and RenderContext do the drawing, then the pixels are converted in
 * place and saved. The result is false for a size of 0 or less, when the surface or renderer
 * cannot be made, or when saving fails.
 */
#include "platform/Snapshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/DisplayObject.h"
#include "platform/Log.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/RenderContext.h"

namespace platform {

bool renderToPng(const DisplayObject& object, int pixelWidth, int pixelHeight, double scale,
                 const std::filesystem::path& file) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    bool ok = false;
    if (renderer) {
        {
            // The inner block ends the context, and with it its textures, before the renderer is
            // destroyed.
            RenderContext context(renderer, RenderContext::MissingImages::Blank);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            context.drawObject(object, scale);
            SDL_RenderFlush(renderer);
        }
        // Blending onto a transparent surface leaves colours multiplied by their alpha; PNG wants
        // them straight.
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const Uint32 p = row[x];
                const Uint32 a = p >> 24;
                // Alpha 0 would divide by zero, and at 255 both forms are equal.
                if (a == 0 || a == 255) continue;
                const auto straight = [&](int shift) {
                    // A channel of 64 at alpha 128 becomes 64 * 255 / 128 = 127. The limit keeps a
                    // rounded-up channel from spilling into its neighbour.
                    return std::min<Uint32>(255, ((p >> shift) & 0xFF) * 255 / a) << shift;
                };
                row[x] = (a << 24) | straight(16) | straight(8) | straight(0);
            }
        }
        ok = sdl::savePngFile(surface, file);
        SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(surface);
    if (!ok) log("ERROR - cannot save the image " + file.string());
    return ok;
}

}  // namespace platform
