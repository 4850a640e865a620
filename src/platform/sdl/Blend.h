#pragma once

#include <SDL.h>

// Blending straight into an ARGB8888 surface with the arithmetic of SDL's software blitters (SDL 2's
// generic blitter and its blended rectangle fill), so that the pixels are exactly those SDL would
// write, only sooner: SDL runs these cases through per-pixel code with the modulation tested on
// every pixel.
namespace platform::sdl {

// What SDL_RenderFillRect writes with SDL_BLENDMODE_BLEND and the colour (r, g, b, a) over the
// rectangle of dst (already clipped to it).
void blendFill(SDL_Surface* dst, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

// What an unscaled SDL_BLENDMODE_BLEND copy of an ARGB8888 source with the colour modulation (r, g,
// b) and alpha modulation a writes: src points at the source pixel for the rectangle's top-left
// corner of dst (already clipped to it).
void blendModulated(const Uint8* src, int srcPitch, SDL_Surface* dst, const SDL_Rect& rect, Uint8 r, Uint8 g,
                    Uint8 b, Uint8 a);

}  // namespace platform::sdl
