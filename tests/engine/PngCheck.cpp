// Tells whether a PNG shows something: at least MIN_COLOURS distinct colours and no single colour
// covering more than MAX_SHARE of it. Used by the smoke test on a screenshot of the real binary.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <unordered_map>

namespace {
constexpr std::size_t MIN_COLOURS = 8;
constexpr double MAX_SHARE = 0.98;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    SDL_Surface* raw = IMG_Load(argv[1]);
    if (!raw) {
        std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return 1;
    std::unordered_map<Uint32, std::size_t> counts;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) ++counts[row[x] | 0xFF000000u];
    }
    std::size_t most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    const double total = static_cast<double>(s->w) * s->h;
    const double share = total > 0 ? most / total : 1;
    std::printf("%s: %dx%d, %zu colours, the commonest covers %.1f%%\n", argv[1], s->w, s->h, counts.size(),
                share * 100);
    SDL_FreeSurface(s);
    return counts.size() >= MIN_COLOURS && share <= MAX_SHARE ? 0 : 1;
}
