#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <system_error>
#include <vector>

#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Log.h"

namespace platform {

namespace {

constexpr int PREFERRED_FREQUENCY = 48'000;  // frames per second; the device may choose its own

std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double clamp01(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

// Written by the audio thread, read by the main thread.
struct MixTimes {
    std::atomic<std::int64_t> pendingStartNs{0};
    std::atomic<std::int64_t> lastLatencyNs{-1};
    std::atomic<int> observedFrames{0};
    int bytesPerFrame = 0;
};

void afterMix(void* user, Uint8*, int len) {
    auto* times = static_cast<MixTimes*>(user);
    if (times->bytesPerFrame > 0) times->observedFrames.store(len / times->bytesPerFrame);
    if (std::int64_t start = times->pendingStartNs.exchange(0); start != 0) {
        times->lastLatencyNs.store(steadyNowNs() - start);
    }
}

// SDL_mixer converts a file to the device's format in a buffer sized for the worst case of the
// conversion (several times the result) and keeps it; a copy of just the samples holds the same
// sound in a fraction of the memory.
void keepExactSamples(Mix_Chunk* chunk) {
    if (chunk->allocated == 0 || chunk->alen == 0) return;
    auto* exact = static_cast<Uint8*>(SDL_malloc(chunk->alen));
    if (exact == nullptr) return;
    std::memcpy(exact, chunk->abuf, chunk->alen);
    SDL_free(chunk->abuf);
    chunk->abuf = exact;
}

}  // namespace

struct Audio::Impl {
    Clock clock;
    bool deviceOpen = false;
    bool audioSubsystem = false;
    int mixInitFlags = 0;
    std::optional<AudioDeviceFacts> facts;
    MixTimes mixTimes;

    std::vector<std::unique_ptr<Sound>> sounds;
    std::map<std::string, const Sound*, std::less<>> byKey;
    std::array<double, CHANNELS> volumes{};
    double mediaVolume = 1.0;
    bool volumeDisplayHidden = false;

    PlayObserver observer;
    std::FILE* audioLog = nullptr;

    void openDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log(std::string("No audio device (") + SDL_GetError() + "); running silently");
            return;
        }
        audioSubsystem = true;
        mixInitFlags = Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        if (Mix_OpenAudioDevice(PREFERRED_FREQUENCY, AUDIO_S16SYS, 2, BUFFER_FRAMES, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
            log(std::string("No audio device (") + Mix_GetError() + "); running silently");
            return;
        }
        deviceOpen = true;
        Mix_AllocateChannels(CHANNELS);
        int frequency = 0;
        Uint16 format = 0;
        int outputChannels = 0;
        Mix_QuerySpec(&frequency, &format, &outputChannels);
        AudioDeviceFacts f;
        f.frequency = frequency;
        f.outputChannels = outputChannels;
        f.bufferFrames = BUFFER_FRAMES;
        f.bufferMs = frequency > 0 ? 1000.0 * BUFFER_FRAMES / frequency : 0.0;
        facts = f;
        mixTimes.bytesPerFrame = outputChannels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
        Mix_SetPostMix(&afterMix, &mixTimes);
    }

    void closeDevice() {
        if (deviceOpen) {
            Mix_HaltChannel(-1);
            Mix_SetPostMix(nullptr, nullptr);
            for (auto& sound : sounds) {
                Mix_FreeChunk(static_cast<Mix_Chunk*>(sound->chunk_));
                sound->chunk_ = nullptr;
            }
            Mix_CloseAudio();
        }
        if (mixInitFlags != 0) Mix_Quit();
        if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Channel volumes are applied whenever they or the media volume change, so a play needs no
    // volume work of its own.
    void applyVolume(int channel) {
        if (!deviceOpen) return;
        const double v = volumes[static_cast<std::size_t>(channel - 1)] * mediaVolume;
        Mix_Volume(channel - 1, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    }

    void record(const AudioPlay& play) {
        if (audioLog != nullptr) {
            std::fprintf(audioLog, "%lld %s\n", static_cast<long long>(std::llround(play.timeMs)),
                         play.name.c_str());
            std::fflush(audioLog);
        }
        if (observer) observer(play);
    }
};

Audio::Audio(Clock clock, AudioMode mode) : impl_(std::make_unique<Impl>()) {
    impl_->clock = std::move(clock);
    impl_->volumes.fill(1.0);
    if (mode == AudioMode::Device) impl_->openDevice();
}

Audio::~Audio() {
    impl_->closeDevice();
    if (impl_->audioLog != nullptr) std::fclose(impl_->audioLog);
}

bool Audio::isSilent() const {
    return !impl_->deviceOpen;
}

std::optional<AudioDeviceFacts> Audio::deviceFacts() const {
    std::optional<AudioDeviceFacts> facts = impl_->facts;
    if (facts) {
        if (int observed = impl_->mixTimes.observedFrames.load(); observed > 0) {
            facts->bufferFrames = observed;
            facts->bufferMs = facts->frequency > 0 ? 1000.0 * observed / facts->frequency : 0.0;
        }
    }
    return facts;
}

const Sound* Audio::load(std::string_view file, std::string_view key) {
    const std::filesystem::path given{std::string(file)};
    const std::filesystem::path path = given.is_absolute() ? given : folderPath(Folder::Resource) / given;
    auto sound = std::make_unique<Sound>();
    sound->key_ = std::string(key);
    sound->file_ = std::string(file);
    std::error_code ec;
    if (impl_->deviceOpen && !std::filesystem::exists(path, ec) && hostResourceArriving(path)) {
        sound->arrivingPath_ = path.string();
    } else if (impl_->deviceOpen) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) {
            log("Cannot load sound " + path.string() + ": " + Mix_GetError());
            return nullptr;
        }
        keepExactSamples(chunk);
        sound->chunk_ = chunk;
    } else {
        // Nothing is decoded without a device, but a missing file is still a fault worth seeing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            log("Cannot load sound " + path.string() + ": no such file");
            return nullptr;
        }
    }
    const Sound* loaded = sound.get();
    impl_->sounds.push_back(std::move(sound));
    if (!key.empty()) impl_->byKey[std::string(key)] = loaded;
    return loaded;
}

const Sound* Audio::find(std::string_view key) const {
    auto it = impl_->byKey.find(key);
    return it == impl_->byKey.end() ? nullptr : it->second;
}

int Audio::play(const Sound* sound, int channel) {
    if (sound == nullptr) return 0;
    if (channel < 0 || channel > CHANNELS) {
        log("Cannot play " + sound->name() + " on channel " + std::to_string(channel));
        return 0;
    }
    const double now = impl_->clock ? impl_->clock() : 0.0;
    int used = channel;
    if (impl_->deviceOpen && sound->chunk_ == nullptr && !sound->arrivingPath_.empty()) {
        // Still silent while the file is on its way; decoded once, when it has arrived. Every
        // sound handed out is one this object owns, so it may change it.
        Sound& waiting = const_cast<Sound&>(*sound);
        if (Mix_Chunk* chunk = Mix_LoadWAV(waiting.arrivingPath_.c_str())) {
            keepExactSamples(chunk);
            waiting.chunk_ = chunk;
            waiting.arrivingPath_.clear();
        } else {
            if (!hostResourceArriving(waiting.arrivingPath_)) {
                log("Cannot load sound " + waiting.arrivingPath_ + ": " + Mix_GetError());
                waiting.arrivingPath_.clear();
            }
            return 0;
        }
    }
    if (impl_->deviceOpen) {
        if (sound->chunk_ == nullptr) return 0;
        const std::int64_t startNs = steadyNowNs();
        const int mixChannel = Mix_PlayChannel(channel - 1, static_cast<Mix_Chunk*>(sound->chunk_), 0);
        if (mixChannel < 0) return 0;
        impl_->mixTimes.pendingStartNs.store(startNs);
        used = mixChannel + 1;
    } else if (used == 0) {
        used = 1;
    }
    AudioPlay played;
    played.timeMs = now;
    played.name = sound->name();
    played.channel = used;
    played.volume = impl_->volumes[static_cast<std::size_t>(used - 1)];
    played.mediaVolume = impl_->mediaVolume;
    impl_->record(played);
    return used;
}

void Audio::stop(int channel) {
    if (!impl_->deviceOpen || channel < 0 || channel > CHANNELS) return;
    Mix_HaltChannel(channel - 1);
}

bool Audio::isPlaying(int channel) const {
    if (!impl_->deviceOpen || channel < 1 || channel > CHANNELS) return false;
    return Mix_Playing(channel - 1) != 0;
}

void Audio::setVolume(int channel, double volume) {
    if (channel < 0 || channel > CHANNELS) return;
    const double v = clamp01(volume);
    for (int c = 1; c <= CHANNELS; ++c) {
        if (channel != 0 && c != channel) continue;
        impl_->volumes[static_cast<std::size_t>(c - 1)] = v;
        impl_->applyVolume(c);
    }
}

double Audio::volume(int channel) const {
    if (channel < 1 || channel > CHANNELS) return 0.0;
    return impl_->volumes[static_cast<std::size_t>(channel - 1)];
}

void Audio::setMediaVolume(double volume) {
    impl_->mediaVolume = clamp01(volume);
    for (int c = 1; c <= CHANNELS; ++c) impl_->applyVolume(c);
}

double Audio::mediaVolume() const {
    return impl_->mediaVolume;
}

void Audio::hideSystemVolumeDisplay() {
    impl_->volumeDisplayHidden = true;
}

bool Audio::systemVolumeDisplayHidden() const {
    return impl_->volumeDisplayHidden;
}

void Audio::setPlayObserver(PlayObserver observer) {
    impl_->observer = std::move(observer);
}

bool Audio::setAudioLogFile(const std::string& path) {
    if (impl_->audioLog != nullptr) {
        std::fclose(impl_->audioLog);
        impl_->audioLog = nullptr;
    }
    if (path.empty()) return true;
    impl_->audioLog = std::fopen(path.c_str(), "w");
    return impl_->audioLog != nullptr;
}

std::optional<double> Audio::lastStartLatencyMs() const {
    const std::int64_t ns = impl_->mixTimes.lastLatencyNs.load();
    if (ns < 0) return std::nullopt;
    return static_cast<double>(ns) / 1e6;
}

}  // namespace platform
