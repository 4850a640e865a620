// The floor of a cold start in a window: a bare SDL program that opens what the app opens before its
// first frame (the same window, fitted to the screen as the app fits it, SDL's accelerated renderer,
// the audio device through SDL_mixer at the app's format), draws one frame (a clear and one blended
// image), prints "drawn" and quits.
// shell_bench starts it beside the app, so the app's peak memory has this floor in the same run. It is
// a reference program for the benchmark only, never part of the app.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) return 1;
    // The default device's pixels (the android preset), fitted into 0.9 of the usable screen.
    constexpr int DEVICE_W = 1080, DEVICE_H = 1920;
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    const double fit = std::min({usable.w * 0.9 / DEVICE_W, usable.h * 0.9 / DEVICE_H, 1.0});
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(160, static_cast<int>(DEVICE_W * fit)),
                                          std::max(240, static_cast<int>(DEVICE_H * fit)),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) return 1;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudioDevice(48'000, AUDIO_S16SYS, 2, 512, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0)
        return 1;
    // A frame as the app's first: a clear and a blended image over it.
    SDL_SetRenderDrawColor(renderer, 40, 90, 160, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* image =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    if (image != nullptr) {
        static Uint32 pixels[64 * 64];
        for (Uint32& p : pixels) p = 0x80FFFFFFU;
        SDL_UpdateTexture(image, nullptr, pixels, 64 * 4);
        SDL_SetTextureBlendMode(image, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, image, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    std::printf("drawn\n");
    std::fflush(stdout);
    Mix_CloseAudio();
    if (image != nullptr) SDL_DestroyTexture(image);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
