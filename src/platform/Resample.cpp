/*
 * Pitches a sound by telling a temporary SDL audio stream that the samples were recorded at a
 * scaled rate, then draining the whole conversion in one pass.
 */
#include "platform/Resample.h"

#include <SDL.h>

#include <cmath>

namespace platform {

std::vector<std::int16_t> resampleForPitch(const std::vector<std::int16_t>& samples, int channels, int rate,
                                           double ratio) {
    if (ratio == 1) return samples;
    // Written as a negation so that a NaN ratio is refused too.
    if (!(ratio > 0) || channels <= 0 || rate <= 0) return {};
    // Read as if recorded at rate * ratio and converted to rate: ratio < 1 gives more frames, a
    // lower pitch.
    const int from = static_cast<int>(std::lround(rate * ratio));
    // At 44100 Hz and ratio 0.9818 the source rate is 43297, so about 1.0185 times as many frames
    // come out.
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), from,
                                                 AUDIO_S16SYS, static_cast<Uint8>(channels), rate);
    if (stream == nullptr) return {};
    std::vector<std::int16_t> out;
    const auto bytes = static_cast<int>(samples.size() * sizeof(std::int16_t));
    // Without the flush the stream could hold back the last frames.
    if (SDL_AudioStreamPut(stream, samples.data(), bytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(std::int16_t));
        const int got =
            SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(std::int16_t)));
        // An error gives -1 and so an empty result.
        out.resize(got > 0 ? static_cast<std::size_t>(got) / sizeof(std::int16_t) : 0);
    }
    SDL_FreeAudioStream(stream);
    return out;
}

}  // namespace platform
