// Touch-to-sound latency of the engine in a real run: the window loop on the real clock, with a
// full-screen pad whose touch listener plays a note sample through the device-mode Audio.
//
// A feeder thread posts left-button presses into SDL's event queue while the loop sleeps, the way
// the desktop delivers a touch. For each press it measures
//   dispatch: from posting the press until the pad's listener calls Audio::play (the loop waking,
//             the backend turning the press into a touch, the stage's hit test and dispatch);
//   mix:      from Audio::play until the end of the first mixing call that produced the sound's
//             samples (Audio::lastStartLatencyMs);
// and reports their sum as touch-to-sound. The device's own output latency (the buffers queued
// behind the mixer, the hardware) is not included.
//
// Runs without a display or sound card by default: SDL_VIDEODRIVER=dummy and SDL_AUDIODRIVER=dummy
// unless already set (SDL_AUDIODRIVER=disk also works; it writes to SDL_DISKAUDIOFILE).

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Shapes.h"

using namespace platform;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int TOUCHES = 50;
constexpr auto SPACING = std::chrono::milliseconds(200);
constexpr auto HOLD = std::chrono::milliseconds(100);  // press to release; the sound has mixed by then
constexpr auto SETTLE = std::chrono::milliseconds(500);
constexpr int WINDOW_W = 375, WINDOW_H = 667;

double msBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void postButton(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.windowID = 1;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = WINDOW_W / 2;
    e.button.y = WINDOW_H / 2;
    SDL_PushEvent(&e);
}

struct Stats {
    double min, median, p95, max;
};

Stats statsOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[static_cast<std::size_t>(std::ceil(q * v.size())) - 1]; };
    return {v.front(), at(0.5), at(0.95), v.back()};
}

void printRow(const char* name, const std::vector<double>& v) {
    const Stats s = statsOf(v);
    std::printf("%-16s %7.2f %7.2f %7.2f %7.2f\n", name, s.min, s.median, s.p95, s.max);
}

}  // namespace

int main() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    setResourceRoot(STRUMORA_RESOURCE_DIR);

    EngineOptions options;
    options.backend = BackendKind::Window;
    options.windowWidth = WINDOW_W;
    options.windowHeight = WINDOW_H;
    Engine engine(options);
    Audio& audio =
        engine.setService(std::make_unique<Audio>([&engine] { return engine.now(); }, AudioMode::Device));
    if (audio.isSilent()) {
        std::fprintf(stderr, "no audio device could be opened\n");
        return 1;
    }
    const Sound* note = audio.load("audio/C4.wav", "C4");
    if (note == nullptr) {
        std::fprintf(stderr, "cannot load audio/C4.wav from %s\n", STRUMORA_RESOURCE_DIR);
        return 1;
    }
    // The app decodes its samples in the frames after the title is drawn, before a touch can come.
    while (audio.decodePending()) {
    }

    std::array<std::atomic<SteadyClock::rep>, TOUCHES> postedAt{};
    std::vector<double> dispatch, mix, total;
    int began = 0, missed = 0;
    std::optional<double> previousMix;

    auto pad = engine.stage().root().make<Rect>(engine.content().width, engine.content().height);
    pad->setPosition(engine.content().width / 2, engine.content().height / 2);
    pad->setTouchListener([&](const TouchEvent& event) {
        if (event.phase == TouchPhase::Began && began < TOUCHES) {
            const auto playedAt = SteadyClock::now();
            audio.play(note);
            const SteadyClock::time_point posted{SteadyClock::duration{postedAt[began++].load()}};
            dispatch.push_back(msBetween(posted, playedAt));
        } else if (event.phase == TouchPhase::Ended && dispatch.size() > mix.size()) {
            // A value unchanged since the last press means no mixing call has picked the sound up.
            const std::optional<double> latest = audio.lastStartLatencyMs();
            if (!latest || latest == previousMix) {
                ++missed;
                dispatch.pop_back();
            } else {
                mix.push_back(*latest);
                total.push_back(dispatch.back() + *latest);
            }
            previousMix = latest;
        }
        return true;
    });

    std::thread feeder([&postedAt] {
        const auto start = SteadyClock::now() + SETTLE;
        for (int i = 0; i < TOUCHES; ++i) {
            std::this_thread::sleep_until(start + i * SPACING);
            postedAt[i].store(SteadyClock::now().time_since_epoch().count());
            postButton(SDL_MOUSEBUTTONDOWN);
            std::this_thread::sleep_until(start + i * SPACING + HOLD);
            postButton(SDL_MOUSEBUTTONUP);
        }
        std::this_thread::sleep_until(start + TOUCHES * SPACING);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    engine.run();
    feeder.join();

    const std::optional<AudioDeviceFacts> facts = audio.deviceFacts();
    std::printf("video driver %s, audio driver %s, %d Hz, %d channels, buffer %d frames (%.2f ms)\n",
                SDL_GetCurrentVideoDriver(), SDL_GetCurrentAudioDriver(), facts ? facts->frequency : 0,
                facts ? facts->outputChannels : 0, facts ? facts->bufferFrames : 0,
                facts ? facts->bufferMs : 0.0);
    std::printf("%d touches %lld ms apart, %zu measured, %d missed\n", TOUCHES,
                static_cast<long long>(SPACING.count()), total.size(), missed);
    if (total.empty()) return 1;
    std::printf("%-16s %7s %7s %7s %7s   (ms)\n", "", "min", "median", "p95", "max");
    printRow("dispatch", dispatch);
    printRow("mix", mix);
    printRow("touch-to-sound", total);
    return missed == 0 ? 0 : 1;
}
