#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/Resample.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/AudioQueue.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Log.h"

namespace platform {

namespace {

constexpr int PREFERRED_FREQUENCY = 48'000;  // frames per second; the device may choose its own
constexpr int VIRTUAL_FREQUENCY = 48'000;    // the stream's rate without a device

// The steady clock does not jump when the system time is changed, so a difference of two readings,
// even from two threads, is a true duration.
std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// NaN is caught first because std::clamp would hand it through, and it would then reach the
// rounding in applyVolume.
double clamp01(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

// Written by the audio thread, read by the main thread.
struct MixTimes {
    std::atomic<std::int64_t> pendingStartNs{0};
    std::atomic<std::int64_t> lastLatencyNs{-1};
    std::atomic<int> observedFrames{0};
    // The stream position at the start of the last mixing call and the steady time of that call.
    std::atomic<std::int64_t> lastBlockStart{0};
    std::atomic<std::int64_t> lastBlockNs{0};
    int bytesPerFrame = 0;
    int outputChannels = 2;
    bool queueMixes = false;  // the device takes 16-bit samples, which the queue mixes
    AudioQueue* queue = nullptr;
    std::mutex tapMutex;
    Audio::OutputTap tap;
};

// SDL_mixer's post-mix hook: its channels (the sounds started at once) are in the stream already;
// the queued sounds are added at their frames.
void afterMix(void* user, Uint8* stream, int len) {
    auto* times = static_cast<MixTimes*>(user);
    const std::int64_t callNs = steadyNowNs();
    const int frames = times->bytesPerFrame > 0 ? len / times->bytesPerFrame : 0;
    if (frames > 0) times->observedFrames.store(frames);
    const std::int64_t blockStart = times->queue->position();
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    if (times->queueMixes && frames > 0) times->queue->mix(samples, frames);
    times->lastBlockStart.store(blockStart);
    times->lastBlockNs.store(callNs);
    if (std::int64_t start = times->pendingStartNs.exchange(0); start != 0) {
        times->lastLatencyNs.store(steadyNowNs() - start);
    }
    if (times->queueMixes && frames > 0) {
        std::lock_guard lock(times->tapMutex);
        if (times->tap) times->tap(samples, frames, times->outputChannels, blockStart);
    }
}

// SDL_mixer converts a file to the device's format in a buffer sized for the worst case of the
// conversion (several times the result) and keeps it; a copy of just the samples holds the same
// sound in a fraction of the memory.
void keepExactSamples(Mix_Chunk* chunk) {
    // A chunk with allocated 0 does not own its buffer, so that buffer must not be freed or
    // replaced here.
    if (chunk->allocated == 0 || chunk->alen == 0) return;
    // SDL's own allocator is needed because Mix_FreeChunk later releases this buffer with
    // SDL_free. If there is no memory for the copy, the chunk keeps its larger buffer and still
    // plays.
    auto* exact = static_cast<Uint8*>(SDL_malloc(chunk->alen));
    if (exact == nullptr) return;
    std::memcpy(exact, chunk->abuf, chunk->alen);
    SDL_free(chunk->abuf);
    chunk->abuf = exact;
}

// Put together byte by byte, so the result is the same on a machine of either byte order: 10 00 00
// 00 gives 16.
std::uint32_t littleEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Whether a RIFF WAVE file has a whole format chunk that names a sound (channels, rate and sample
// size not zero) followed by a data chunk.
bool isWaveFile(std::FILE* file, std::uintmax_t fileSize) {
    unsigned char header[12];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return false;
    bool format = false;
    std::uintmax_t at = sizeof header;
    // Each chunk starts with 8 bytes, a four-letter name and a size, and the position is kept
    // beside the file's own so that the loop ends when no whole chunk header is left.
    while (at + 8 <= fileSize) {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk) return false;
        const std::uint32_t size = littleEndian32(chunk + 4);
        at += 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < sizeof fmt || std::fread(fmt, 1, sizeof fmt, file) != sizeof fmt) return false;
            const unsigned channels = fmt[2] | fmt[3] << 8U;
            const unsigned bits = fmt[14] | fmt[15] << 8U;
            if (channels == 0 || littleEndian32(fmt + 4) == 0 || bits == 0) return false;
            format = true;
            at += sizeof fmt;
            // Sixteen bytes of the format chunk are read already, so only the rest is skipped,
            // plus the padding byte that RIFF puts after an odd size. A size of 18 skips 2 bytes;
            // a size of 17 skips 1 and the padding byte.
            if (std::fseek(file, static_cast<long>(size - sizeof fmt + (size & 1U)), SEEK_CUR) != 0)
                return false;
            at += size - sizeof fmt + (size & 1U);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            return format;  // SDL plays the whole frames of a data chunk that was cut short
        } else {
            if (std::fseek(file, static_cast<long>(size + (size & 1U)), SEEK_CUR) != 0) return false;
            at += size + (size & 1U);
        }
    }
    return false;
}

enum class HeaderCheck { Sound, NotSound, Unchecked };

// Looks at the start of a sound file of a kind whose decoding can wait until it is played: a file
// whose header is wrong would fail to decode, and is reported at load instead.
HeaderCheck checkSoundHeader(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for letters outside ASCII.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Other kinds get no verdict here, and load decodes them at once to find out.
    if (extension != ".wav" && extension != ".ogg" && extension != ".mp3") return HeaderCheck::Unchecked;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return HeaderCheck::NotSound;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return HeaderCheck::NotSound;
    bool sound = false;
    if (extension == ".wav") {
        sound = isWaveFile(file, size);
    } else {
        // Zeroed, so that a file shorter than four bytes is compared against defined values.
        unsigned char magic[4] = {};
        const std::size_t got = std::fread(magic, 1, sizeof magic, file);
        if (extension == ".ogg") {
            sound = got == 4 && std::memcmp(magic, "OggS", 4) == 0;
        } else {
            // An ID3 tag, or the sync bits of the first frame.
            sound = got >= 3 &&
                    (std::memcmp(magic, "ID3", 3) == 0 || (magic[0] == 0xFF && (magic[1] & 0xE0) == 0xE0));
        }
    }
    std::fclose(file);
    return sound ? HeaderCheck::Sound : HeaderCheck::NotSound;
}

}  // namespace

struct Audio::Impl {
    Clock clock;
    bool deviceOpen = false;
    bool audioSubsystem = false;
    int mixInitFlags = 0;
    std::optional<AudioDeviceFacts> facts;
    MixTimes mixTimes;
    AudioQueue queue;
    int nextGroup = 1;

    // What a sound's file turned into, at the sound's slot.
    struct Decoded {
        std::filesystem::path path;
        // The samples in device mode, made on the first play or by Audio::decodePending.
        Mix_Chunk* chunk = nullptr;
        bool undecodable = false;  // decoding was tried and failed: the sound plays nothing
        // The file was still on its way when loaded (a browser page fetches its sounds after the
        // first frame): it is decoded on the first play once it is there.
        bool arriving = false;
    };
    std::vector<std::unique_ptr<Sound>> sounds;
    std::vector<Decoded> decoded;  // one per sound, at its slot
    std::size_t nextToDecode = 0;  // sounds before this place have been decoded or tried
    std::map<std::string, const Sound*, std::less<>> byKey;
    std::array<double, CHANNELS> volumes{};
    double mediaVolume = 1.0;
    double pitchRatio = 1.0;
    bool volumeDisplayHidden = false;

    PlayObserver observer;
    std::optional<double> lastPlay;
    std::FILE* audioLog = nullptr;
    double measuredLatencyMs = 0;
    std::string deviceName;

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
#if SDL_VERSION_ATLEAST(2, 24, 0) && !defined(__EMSCRIPTEN__)
        // The default output device's name, so that a latency measured on it is kept for it alone.
        char* name = nullptr;
        SDL_AudioSpec spec{};
        if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0 && name != nullptr) {
            deviceName = name;
            SDL_free(name);
        }
#endif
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
        mixTimes.outputChannels = outputChannels;
        mixTimes.queueMixes = format == AUDIO_S16SYS && outputChannels > 0;
        if (!mixTimes.queueMixes)
            log("The audio device does not take 16-bit samples; timed sounds are silent");
        queue.setChannels(outputChannels);
        mixTimes.queue = &queue;
        Mix_SetPostMix(&afterMix, &mixTimes);
    }

    void closeDevice() {
        if (deviceOpen) {
            Mix_HaltChannel(-1);
            Mix_SetPostMix(nullptr, nullptr);
            queue.clear();
            for (Decoded& samples : decoded) {
                Mix_FreeChunk(samples.chunk);
                samples.chunk = nullptr;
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
        // The mixer counts channels from 0 and volumes from 0 to 128: a channel at 0.5 under a
        // media volume of 0.5 gives 0.25, so 32.
        Mix_Volume(channel - 1, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    }

    // The decoded samples of a sound this Audio loaded; null for any other sound.
    Decoded* decodedOf(const Sound& sound) {
        const std::size_t slot = sound.slot();
        return slot < sounds.size() && sounds[slot].get() == &sound ? &decoded[slot] : nullptr;
    }

    // Decodes the sound's samples unless that was done or tried; false when it cannot be played.
    bool decode(Decoded& sound) {
        if (sound.chunk != nullptr) return true;
        if (sound.undecodable) {
            if (sound.arriving) hostSoundNotThere(false);
            return false;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(sound.path.c_str());
        if (chunk == nullptr) {
            // Silent while its file is still on its way; tried again on a later play. The host says
            // why nothing sounds (arriving stays set for a file that never came).
            if (sound.arriving && hostResourceArriving(sound.path)) {
                hostSoundNotThere(true);
                return false;
            }
            log("Cannot load sound " + sound.path.string() + ": " + Mix_GetError());
            sound.undecodable = true;
            if (sound.arriving) hostSoundNotThere(false);
            return false;
        }
        keepExactSamples(chunk);
        if (pitchRatio != 1.0) resample(chunk);
        sound.chunk = chunk;
        sound.arriving = false;
        return true;
    }

    int rate() const {
        return facts ? facts->frequency : VIRTUAL_FREQUENCY;
    }

    std::int64_t clockFrame() const {
        const double ms = clock ? clock() : 0.0;
        return static_cast<std::int64_t>(std::floor(ms * VIRTUAL_FREQUENCY / 1000.0 + 1e-6));
    }

    // Without a device the stream stands at the clock's frame.
    std::int64_t streamFrame() {
        if (deviceOpen) return queue.position();
        queue.advanceTo(clockFrame());
        return queue.position();
    }

    std::int64_t bufferFrames() const {
        const int observed = mixTimes.observedFrames.load();
        return observed > 0 ? observed : BUFFER_FRAMES;
    }

    std::int64_t heardFrame() {
        if (!deviceOpen) return streamFrame();
        const std::int64_t blockStart = mixTimes.lastBlockStart.load();
        const std::int64_t elapsedNs = steadyNowNs() - mixTimes.lastBlockNs.load();
        const std::int64_t buffer = bufferFrames();
        // The block mixed last is heard after the one the device is playing.
        const auto since = static_cast<std::int64_t>(static_cast<double>(elapsedNs) * rate() / 1e9);
        return blockStart - buffer + std::clamp<std::int64_t>(since, 0, buffer);
    }

    double clockTimeOfFrame(std::int64_t frame) {
        if (!deviceOpen) return static_cast<double>(frame) * 1000.0 / VIRTUAL_FREQUENCY;
        const double now = clock ? clock() : 0.0;
        return now + static_cast<double>(frame - heardFrame()) * 1000.0 / rate();
    }

    void reportStarted() {
        if (!deviceOpen) queue.advanceTo(clockFrame());
        for (const QueuedStart& start : queue.takeStarted()) {
            const auto* sound = static_cast<const Sound*>(start.tag);
            AudioPlay played;
            played.timeMs = clockTimeOfFrame(start.startFrame);
            played.name = sound->name();
            played.channel = 0;
            played.volume = mediaVolume > 0 ? std::min(1.0, start.gain / mediaVolume) : 0.0;
            played.mediaVolume = mediaVolume;
            played.pitchRatio = pitchRatio;
            played.frame = start.startFrame;
            played.queued = true;
            played.lateFrames = start.startFrame - start.requestedFrame;
            record(played);
        }
    }

    // The chunk's samples (the device's format, which is 16-bit) made pitchRatio times as high.
    void resample(Mix_Chunk* chunk) const {
        if (chunk->allocated == 0 || !facts || SDL_AUDIO_BITSIZE(AUDIO_S16SYS) != 16) return;
        const auto* data = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::vector<std::int16_t> in(data, data + chunk->alen / sizeof(std::int16_t));
        const std::vector<std::int16_t> out =
            resampleForPitch(in, facts->outputChannels, facts->frequency, pitchRatio);
        if (out.empty()) return;  // played as it is rather than not at all
        auto* buffer = static_cast<Uint8*>(SDL_malloc(out.size() * sizeof(std::int16_t)));
        if (buffer == nullptr) return;
        std::memcpy(buffer, out.data(), out.size() * sizeof(std::int16_t));
        SDL_free(chunk->abuf);
        chunk->abuf = buffer;
        chunk->alen = static_cast<Uint32>(out.size() * sizeof(std::int16_t));
    }

    void record(const AudioPlay& play) {
        if (audioLog != nullptr) {
            std::fprintf(audioLog, "%lld %s\n", static_cast<long long>(std::llround(play.timeMs)),
                         play.name.c_str());
            // Flushed after each line, so the log holds every play so far even if the program ends
            // abruptly.
            std::fflush(audioLog);
        }
        if (observer) observer(play);
    }
};

Audio::Audio(Clock clock, AudioMode mode) : impl_(std::make_unique<Impl>()) {
    impl_->clock = std::move(clock);
    // Full volume is also the mixer's own starting value for a channel, so nothing has to be
    // applied when the device opens.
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

// Returns a copy in which the frame count seen by afterMix replaces the requested one, once a
// mixing call has been observed. The duration is worked out again to match.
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
    Impl::Decoded samples{.path = path};
    std::error_code ec;
    if (impl_->deviceOpen && !std::filesystem::exists(path, ec) && hostResourceArriving(path)) {
        samples.arriving = true;
    } else if (!std::filesystem::is_regular_file(path, ec)) {
        // Nothing is decoded without a device, but a missing file is still a fault worth seeing.
        log("Cannot load sound " + path.string() + ": no such file");
        return nullptr;
    } else if (impl_->deviceOpen) {
        const HeaderCheck header = checkSoundHeader(path);
        if (header == HeaderCheck::NotSound) {
            log("Cannot load sound " + path.string() + ": not a sound file of its kind");
            return nullptr;
        }
        if (header == HeaderCheck::Unchecked && !impl_->decode(samples)) return nullptr;
    }
    auto sound = std::make_unique<Sound>(std::string(key), std::string(file), impl_->sounds.size());
    const Sound* loaded = sound.get();
    impl_->decoded.push_back(std::move(samples));
    impl_->sounds.push_back(std::move(sound));
    if (!key.empty()) impl_->byKey[std::string(key)] = loaded;
    return loaded;
}

bool Audio::decodePending() {
    if (!impl_->deviceOpen) return false;
    while (impl_->nextToDecode < impl_->sounds.size()) {
        Impl::Decoded& sound = impl_->decoded[impl_->nextToDecode++];
        // A sound whose file is still arriving is left to its first play.
        if (sound.chunk == nullptr && !sound.undecodable && !sound.arriving) {
            impl_->decode(sound);
            return true;
        }
    }
    return false;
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
    impl_->reportStarted();
    const double now = impl_->clock ? impl_->clock() : 0.0;
    int used = channel;
    if (impl_->deviceOpen) {
        Impl::Decoded* samples = impl_->decodedOf(*sound);
        if (samples == nullptr || !impl_->decode(*samples)) return 0;
        // The stamp is set before the sound starts: set after, a mix that runs in between would
        // take the sound without it, and the latency would be read a buffer late.
        std::int64_t startNs = steadyNowNs();
        impl_->mixTimes.pendingStartNs.store(startNs);
        const int mixChannel = Mix_PlayChannel(channel - 1, samples->chunk, 0);
        if (mixChannel < 0) {
            impl_->mixTimes.pendingStartNs.compare_exchange_strong(startNs, 0);
            return 0;
        }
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
    played.frame = impl_->streamFrame();
    played.pitchRatio = impl_->pitchRatio;
    impl_->record(played);
    impl_->lastPlay = now;
    return used;
}

std::optional<double> Audio::lastPlayTime() const {
    return impl_->lastPlay;
}

void Audio::stop(int channel) {
    if (!impl_->deviceOpen || channel < 0 || channel > CHANNELS) return;
    // Channel 0 becomes -1, which the mixer takes as all channels.
    Mix_HaltChannel(channel - 1);
}

bool Audio::isPlaying(int channel) const {
    if (!impl_->deviceOpen || channel < 1 || channel > CHANNELS) return false;
    return Mix_Playing(channel - 1) != 0;
}

// The values are stored in silent mode too, so volume() and the recorded plays report them there
// as well.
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
    // The media volume is a factor in every channel's volume, so each channel is set again.
    for (int c = 1; c <= CHANNELS; ++c) impl_->applyVolume(c);
}

double Audio::mediaVolume() const {
    return impl_->mediaVolume;
}

bool Audio::setPitchRatio(double ratio) {
    if (!(ratio >= 0.9 && ratio <= 1.1)) return false;
    if (ratio == impl_->pitchRatio) return true;
    impl_->pitchRatio = ratio;
    if (impl_->deviceOpen) {
        // Decoded again at the new pitch: on the next play, or by decodePending meanwhile. The
        // queued sounds point into the old samples, so they go first.
        Mix_HaltChannel(-1);
        impl_->queue.clear();
        for (Impl::Decoded& samples : impl_->decoded) {
            Mix_FreeChunk(samples.chunk);
            samples.chunk = nullptr;
        }
        impl_->nextToDecode = 0;
    }
    return true;
}

double Audio::pitchRatio() const {
    return impl_->pitchRatio;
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

// A log already open is closed first, even when the new file then cannot be opened; in that case
// false is returned and nothing is logged.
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
    // Only the initial -1 is negative. Nanoseconds become milliseconds below: 12,000,000 gives
    // 12.0.
    if (ns < 0) return std::nullopt;
    return static_cast<double>(ns) / 1e6;
}

// ---------------------------------------------------------------- sounds placed by sample

int Audio::frameRate() const {
    return impl_->rate();
}

std::int64_t Audio::streamFrame() const {
    return impl_->streamFrame();
}

std::int64_t Audio::leadFrames() const {
    // One mixing call may be under way while a sound is queued: a buffer's worth keeps clear of it.
    return impl_->deviceOpen ? impl_->bufferFrames() : 0;
}

std::int64_t Audio::heardFrame() const {
    return impl_->heardFrame();
}

double Audio::drawTimeOfFrame(std::int64_t frame) const {
    return impl_->clockTimeOfFrame(frame) + impl_->measuredLatencyMs;
}

void Audio::setMeasuredLatencyMs(double ms) {
    impl_->measuredLatencyMs = ms;
}

double Audio::measuredLatencyMs() const {
    return impl_->measuredLatencyMs;
}

std::string Audio::outputDeviceName() const {
    return impl_->deviceName;
}

double Audio::clockTimeOfFrame(std::int64_t frame) const {
    return impl_->clockTimeOfFrame(frame);
}

int Audio::newQueueGroup() {
    return impl_->nextGroup++;
}

std::uint64_t Audio::queue(const Sound* sound, std::int64_t startFrame, double volume, int group) {
    if (sound == nullptr) return 0;
    QueuedSound queued;
    queued.tag = sound;
    queued.startFrame = startFrame;
    queued.gain = static_cast<float>(clamp01(volume) * impl_->mediaVolume);
    queued.group = group;
    if (impl_->deviceOpen) {
        Impl::Decoded* samples = impl_->decodedOf(*sound);
        if (!impl_->mixTimes.queueMixes || samples == nullptr || !impl_->decode(*samples)) return 0;
        const Mix_Chunk* chunk = samples->chunk;
        queued.samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        queued.frames = impl_->mixTimes.bytesPerFrame > 0 ? chunk->alen / impl_->mixTimes.bytesPerFrame : 0;
    }
    return impl_->queue.add(queued);
}

std::vector<std::uint64_t> Audio::cancelQueued(int group, std::int64_t fromFrame) {
    // Without a device, what the clock has passed has begun and stays.
    impl_->reportStarted();
    return impl_->queue.cancel(group, fromFrame);
}

void Audio::update() {
    impl_->reportStarted();
}

void Audio::setOutputTap(OutputTap tap) {
    std::lock_guard lock(impl_->mixTimes.tapMutex);
    impl_->mixTimes.tap = std::move(tap);
}

}  // namespace platform
