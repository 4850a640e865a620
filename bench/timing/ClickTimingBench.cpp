// The metronome click as the ear hears it: the whole app plays the first progression at 180 bpm
// for a minute on the real clock (SDL's dummy video and audio drivers unless set otherwise), with
// the strum sounds off so that only the clicks sound. Every mixed block is copied from the audio
// device's output as it goes out; afterwards each click's onset is found in that output (the first
// sample above a threshold after 100 ms of quiet) and set against the grid of the first click plus
// whole tick intervals (16 000 frames at 48 kHz). Reported: the worst and mean distance from the
// grid in ms, how many clicks were begun later than queued (the main loop did not fill the queue in
// time), and the counts.
//
// Quiet: nothing else runs. Loaded: the benchmark first starts one busy thread per core, so every
// core is kept busy while the app plays.
//
// STRUMORA_TIMING_WAV=FILE writes the recorded output there (16-bit WAV) for listening and sox.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "modules/initialisation.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/ObjectFinder.h"
#include "platform/Preferences.h"
#include "scenes/chordProgressions.h"
#include "scenes/scenes.h"

namespace {

constexpr int BPM = 180;
constexpr double RUN_MS = 60'000;
constexpr double QUIET_MS = 100;      // silence before an onset
constexpr int ONSET_THRESHOLD = 800;  // of 32 767

struct Output {
    std::mutex mutex;
    std::vector<std::int16_t> samples;  // the first channel only
    int channels = 0;
    int rate = 0;
    std::int64_t firstFrame = -1;
};

std::vector<std::int64_t> onsets(const std::vector<std::int16_t>& samples, int rate) {
    std::vector<std::int64_t> found;
    const auto quiet = static_cast<std::int64_t>(QUIET_MS * rate / 1000);
    std::int64_t lastLoud = -quiet - 1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(static_cast<int>(samples[i])) < ONSET_THRESHOLD) continue;
        const auto at = static_cast<std::int64_t>(i);
        if (at - lastLoud > quiet) found.push_back(at);
        lastLoud = at;
    }
    return found;
}

void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    auto u32 = [f](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [f](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
}

void tapObject(platform::Engine& engine, const char* id) {
    if (auto object = platform::findShownObject(engine, id)) {
        const platform::Point p = object->contentBounds().center();
        engine.injectTouch(platform::TouchPhase::Began, p.x, p.y);
        engine.injectTouch(platform::TouchPhase::Ended, p.x, p.y);
    }
}

void Clicks(benchmark::State& state) {
    const bool loaded = state.range(0) != 0;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        std::atomic<bool> stopLoad{false};
        std::vector<std::thread> load;
        if (loaded) {
            for (unsigned i = 0, n = std::max(1U, std::thread::hardware_concurrency()); i < n; ++i) {
                load.emplace_back([&stopLoad] {
                    volatile std::uint64_t x = 0;
                    while (!stopLoad.load(std::memory_order_relaxed)) x = x * 6364136223846793005ULL + 1;
                });
            }
        }
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("strumora-clicks-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        resetApplication();
        platform::setResourceRoot(STRUMORA_RESOURCE_DIR);
        Output output;
        std::vector<platform::AudioPlay> plays;
        double playedAt = -1;
        bool openedScreen = false;
        const std::string dataArg = data.string();
        const char* argv[] = {"strumora", "--data-dir", dataArg.c_str(), nullptr};
        const int status = platform::appMain(3, argv, [&](platform::Engine& engine) {
            if (auto* store = engine.service<platform::Preferences>())
                (void)store->setBool("app", "optionAlwaysShowHelp", false);
            registerScenes(engine.scenes());
            startApplication(engine);
            auto* audio = engine.service<platform::Audio>();
            if (audio == nullptr || audio->isSilent()) {
                engine.requestQuit(1);
                return;
            }
            output.rate = audio->frameRate();
            output.samples.reserve(static_cast<std::size_t>((RUN_MS / 1000 + 2) * output.rate));
            audio->setPlayObserver([&](const platform::AudioPlay& play) {
                if (playedAt >= 0 && play.queued) plays.push_back(play);
            });
            engine.addFrameListener([&, audio](double now) {
                platform::SceneManager& scenes = engine.scenes();
                if (scenes.isTransitioning()) return;
                if (!openedScreen && scenes.currentSceneName() == "scenes.title") {
                    openedScreen = true;
                    GOTO_SCENE("scenes.chordProgressions");
                } else if (playedAt < 0 && scenes.currentSceneName() == "scenes.chordProgressions") {
                    auto& screen = dynamic_cast<ChordProgressionsScene&>(*scenes.currentScene());
                    if (screen.strumSoundOn()) tapObject(engine, "soundToggle");
                    while (screen.tempo().bpm() < BPM) screen.tempo().step(+1);
                    audio->setOutputTap(
                        [&output](const std::int16_t* s, int frames, int channels, std::int64_t) {
                            std::lock_guard lock(output.mutex);
                            for (int i = 0; i < frames; ++i) output.samples.push_back(s[i * channels]);
                        });
                    playedAt = now;
                    screen.play();
                } else if (playedAt >= 0 && now - playedAt > RUN_MS + 200) {
                    audio->setOutputTap({});
                    engine.requestQuit(0);
                }
            });
        });
        stopLoad = true;
        for (std::thread& t : load) t.join();
        resetApplication();
        std::filesystem::remove_all(data);
        if (status != 0 || output.samples.empty()) {
            state.SkipWithError("the app did not play through an audio device");
            return;
        }
        if (const char* wav = std::getenv("STRUMORA_TIMING_WAV")) writeWav(wav, output.samples, output.rate);

        const std::vector<std::int64_t> found = onsets(output.samples, output.rate);
        const double framesPerTick = 60.0 * output.rate / BPM;
        double worst = 0, mean = 0;
        for (std::int64_t at : found) {
            const double n = std::round(static_cast<double>(at - found.front()) / framesPerTick);
            const double error = static_cast<double>(at - found.front()) - n * framesPerTick;
            worst = std::max(worst, std::abs(error));
            mean += std::abs(error);
        }
        int late = 0;
        for (const platform::AudioPlay& play : plays) late += play.lateFrames > 0 ? 1 : 0;
        state.counters["worst_click_error_ms"] = worst * 1000.0 / output.rate;
        state.counters["mean_click_error_ms"] =
            found.empty() ? 0 : mean / found.size() * 1000.0 / output.rate;
        state.counters["clicks_heard"] = static_cast<double>(found.size());
        state.counters["clicks_queued"] = static_cast<double>(plays.size());
        state.counters["clicks_begun_late"] = late;
        state.counters["load_threads"] = static_cast<double>(load.size());
    }
}
BENCHMARK(Clicks)->Arg(0)->Arg(1)->ArgName("loaded")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
