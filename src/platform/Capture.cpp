// The desktop's capture device: SDL's default recording device, queued (SDL_DequeueAudio), so that
// the samples are collected on the main loop.
#include "platform/Capture.h"

#include <SDL.h>

namespace platform {

struct CaptureDevice::State {
    bool audioSubsystem = false;
    SDL_AudioDeviceID device = 0;
    double rate = 0;
    std::string error;

    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

CaptureDevice::CaptureDevice() : state_(std::make_unique<State>()) {}

CaptureDevice::~CaptureDevice() {
    close();
    if (state_->audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool CaptureDevice::open() {
    State& s = *state_;
    if (s.device != 0) return true;
    s.error.clear();
    // SDL counts its subsystem's users: it is taken once, however often the capture reopens, to
    // match the one release when the device goes.
    if (!s.audioSubsystem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return s.fail(std::string("no audio system (") + SDL_GetError() + ")");
        s.audioSubsystem = true;
    }
    if (SDL_GetNumAudioDevices(1) <= 0) return s.fail("no microphone found");
    SDL_AudioSpec want{};
    want.freq = PREFERRED_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = BUFFER_FRAMES;
    SDL_AudioSpec have{};
    s.device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (s.device == 0) return s.fail(std::string("the microphone cannot be opened (") + SDL_GetError() + ")");
    s.rate = have.freq;
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

void CaptureDevice::close() {
    State& s = *state_;
    if (s.device == 0) return;
    SDL_CloseAudioDevice(s.device);
    s.device = 0;
    s.rate = 0;
}

double CaptureDevice::sampleRate() const {
    return state_->rate;
}

bool CaptureDevice::take(std::vector<float>& out) {
    State& s = *state_;
    if (s.device == 0) return false;
    const Uint32 queued = SDL_GetQueuedAudioSize(s.device);
    const std::size_t count = queued / sizeof(float);
    if (count == 0) return true;
    const std::size_t at = out.size();
    out.resize(at + count);
    const Uint32 got =
        SDL_DequeueAudio(s.device, out.data() + at, static_cast<Uint32>(count * sizeof(float)));
    out.resize(at + got / sizeof(float));
    return true;
}

const std::string& CaptureDevice::error() const {
    return state_->error;
}

bool CaptureDevice::refused() const {
    return false;  // a desktop asks no one: a device it may not use does not open
}

}  // namespace platform
