#include "platform/sdl/Blend.h"

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::sdl {

namespace {

// x * y / 255 rounded down, exact for bytes, without a division (SDL's MULT_DIV_255).
inline std::uint8_t mulDiv255(std::uint32_t x, std::uint32_t y) {
    std::uint32_t v = x * y + 1;
    v += v >> 8;
    return static_cast<std::uint8_t>(v >> 8);
}

inline std::uint8_t* row(SDL_Surface* s, int y, int x) {
    return static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

// ARGB8888 words are stored blue, green, red, alpha in memory on a little-endian machine.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
constexpr int B = 0, G = 1, R = 2, A = 3;
#else
constexpr int B = 3, G = 2, R = 1, A = 0;
#endif

// One pixel of each blend, for the pixels the vector loops leave over.
inline void fillPixel(std::uint8_t* d, std::uint32_t inv, const std::uint8_t* add) {
    for (int k = 0; k < 4; ++k) d[k] = static_cast<std::uint8_t>(mulDiv255(inv, d[k]) + add[k]);
}

inline void modulatedPixel(const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* mod, std::uint8_t a) {
    // Multiplying by 255 changes nothing, so an opaque source needs no test of its own, and a
    // transparent one leaves the destination as it was.
    const std::uint8_t sa = mulDiv255(s[A], a);
    const std::uint32_t inv = 255u - sa;
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t c = k == A ? sa : mulDiv255(mulDiv255(s[k], mod[k]), sa);
        d[k] = static_cast<std::uint8_t>(mulDiv255(inv, d[k]) + c);
    }
}

#ifdef __SSE2__
// mulDiv255 on eight 16-bit lanes (every product of two bytes fits in 16 bits).
inline __m128i mulDiv255x8(__m128i x, __m128i y) {
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(1));
    v = _mm_add_epi16(v, _mm_srli_epi16(v, 8));
    return _mm_srli_epi16(v, 8);
}
#endif

}  // namespace

void blendFill(SDL_Surface* dst, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    // SDL: the colour premultiplied by its alpha, plus each destination channel times what is left.
    const std::uint32_t inv = 255u - a;
    std::uint8_t add[4];
    add[R] = mulDiv255(r, a);
    add[G] = mulDiv255(g, a);
    add[B] = mulDiv255(b, a);
    add[A] = a;
#ifdef __SSE2__
    const __m128i invs = _mm_set1_epi16(static_cast<short>(inv));
    const __m128i adds = _mm_setr_epi16(add[0], add[1], add[2], add[3], add[0], add[1], add[2], add[3]);
    const __m128i zero = _mm_setzero_si128();
#endif
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        std::uint8_t* d = row(dst, y, rect.x);
        int x = 0;
#ifdef __SSE2__
        for (; x + 4 <= rect.w; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(d + x * 4);
            const __m128i p = _mm_loadu_si128(at);
            const __m128i lo = _mm_add_epi16(mulDiv255x8(invs, _mm_unpacklo_epi8(p, zero)), adds);
            const __m128i hi = _mm_add_epi16(mulDiv255x8(invs, _mm_unpackhi_epi8(p, zero)), adds);
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < rect.w; ++x) fillPixel(d + x * 4, inv, add);
    }
}

void blendModulated(const Uint8* src, int srcPitch, SDL_Surface* dst, const SDL_Rect& rect, Uint8 r, Uint8 g,
                    Uint8 b, Uint8 a) {
    // SDL: the source channels times the modulation, the colour times the resulting alpha, plus
    // the destination times what is left.
    std::uint8_t mod[4];
    mod[R] = r;
    mod[G] = g;
    mod[B] = b;
    mod[A] = a;
#ifdef __SSE2__
    static_assert(A == 3, "the vector loop takes alpha as the fourth byte of a pixel");
    const __m128i mods = _mm_setr_epi16(mod[0], mod[1], mod[2], mod[3], mod[0], mod[1], mod[2], mod[3]);
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i zero = _mm_setzero_si128();
    // Two pixels on eight lanes: the source's alpha times the modulation, spread over each pixel's
    // lanes, the colours times it, and the destination times what is left.
    const auto blend2 = [&](__m128i s, __m128i d) {
        const __m128i m = mulDiv255x8(s, mods);  // the alpha lanes hold the pixel's alpha
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, 0xFF), 0xFF);
        __m128i c = mulDiv255x8(m, sa);
        c = _mm_or_si128(_mm_andnot_si128(alphaLanes, c), _mm_and_si128(alphaLanes, sa));
        return _mm_add_epi16(mulDiv255x8(_mm_sub_epi16(full, sa), d), c);
    };
#endif
    for (int y = 0; y < rect.h; ++y) {
        const std::uint8_t* s = src + y * srcPitch;
        std::uint8_t* d = row(dst, rect.y + y, rect.x);
        int x = 0;
#ifdef __SSE2__
        for (; x + 4 <= rect.w; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
            auto* at = reinterpret_cast<__m128i*>(d + x * 4);
            const __m128i dp = _mm_loadu_si128(at);
            const __m128i lo = blend2(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
            const __m128i hi = blend2(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < rect.w; ++x) modulatedPixel(s + x * 4, d + x * 4, mod, a);
    }
}

}  // namespace platform::sdl
