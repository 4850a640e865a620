#include "platform/Microphone.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "audiofile/WavReader.h"
#include "platform/Host.h"
#include "platform/Log.h"

namespace platform {

struct Microphone::State {
    Clock clock;
    MicrophoneSource source;
    std::string file;

    bool open = false;
    std::string error;
    double rate = 0;

    // Device capture.
    bool audioSubsystem = false;
    SDL_AudioDeviceID device = 0;
    int refusalsAtOpen = 0;  // the system's refusals before this capture opened

    // File capture: the recording, read as it is "heard", and how much of it has been.
    audiofile::WavReader recording;
    double openedAtMs = 0;
    std::uint64_t delivered = 0;

    bool fail(std::string why) {
        error = std::move(why);
        log("Microphone: " + error);
        return false;
    }

    bool openDevice() {
        // SDL counts its subsystem's users: it is taken once, however often the capture reopens, to
        // match the one release when the microphone goes.
        if (!audioSubsystem) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
                return fail(std::string("no audio system (") + SDL_GetError() + ")");
            audioSubsystem = true;
        }
        if (SDL_GetNumAudioDevices(1) <= 0) return fail("no microphone found");
        SDL_AudioSpec want{};
        want.freq = PREFERRED_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = BUFFER_FRAMES;
        SDL_AudioSpec have{};
        device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device == 0) return fail(std::string("the microphone cannot be opened (") + SDL_GetError() + ")");
        rate = have.freq;
        refusalsAtOpen = hostCaptureRefusals();
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    bool openFile() {
        if (!recording.open(file)) return fail("cannot read the microphone file (" + recording.error() + ")");
        rate = recording.format().sampleRate;
        openedAtMs = clock();
        delivered = 0;
        return true;
    }
};

Microphone::Microphone(Clock clock, MicrophoneSource source, std::string file)
    : state_(std::make_unique<State>()) {
    state_->clock = std::move(clock);
    state_->source = source;
    state_->file = std::move(file);
}

Microphone::~Microphone() {
    close();
    if (state_->audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Microphone::open() {
    if (state_->open) return true;
    state_->error.clear();
    bool opened = false;
    switch (state_->source) {
        case MicrophoneSource::Device:
            opened = state_->openDevice();
            break;
        case MicrophoneSource::File:
            opened = state_->openFile();
            break;
        case MicrophoneSource::None:
            opened = state_->fail("no microphone found");
            break;
    }
    state_->open = opened;
    return opened;
}

void Microphone::close() {
    if (!state_->open) return;
    if (state_->device != 0) {
        SDL_CloseAudioDevice(state_->device);
        state_->device = 0;
    }
    state_->recording.close();
    state_->open = false;
    state_->rate = 0;
}

bool Microphone::isOpen() const {
    return state_->open;
}

const std::string& Microphone::error() const {
    return state_->error;
}

double Microphone::sampleRate() const {
    return state_->rate;
}

void Microphone::take(std::vector<float>& out) {
    State& s = *state_;
    if (!s.open) return;
    if (s.device != 0) {
        if (hostCaptureRefusals() != s.refusalsAtOpen) {
            s.fail("the microphone was refused");
            close();
            return;
        }
        const Uint32 queued = SDL_GetQueuedAudioSize(s.device);
        const std::size_t count = queued / sizeof(float);
        if (count == 0) return;
        const std::size_t at = out.size();
        out.resize(at + count);
        const Uint32 got =
            SDL_DequeueAudio(s.device, out.data() + at, static_cast<Uint32>(count * sizeof(float)));
        out.resize(at + got / sizeof(float));
        return;
    }
    // What was heard by now, read from the file as it is due (the recording ends with the file).
    const double heardMs = std::max(0.0, s.clock() - s.openedAtMs);
    const double heard = std::min(heardMs * s.rate / 1000, audiofile::MAX_SECONDS * s.rate);
    const auto due = static_cast<std::uint64_t>(heard);
    if (due <= s.delivered) return;
    s.recording.read(out, static_cast<std::size_t>(due - s.delivered));
    s.delivered = due;
    if (!s.recording.error().empty() && s.error.empty()) s.fail(s.recording.error());
}

}  // namespace platform
