// The chord progressions screen keeping time: the whole app plays the first progression at 180 bpm
// with four strums per chord for 60 seconds while every sound it starts is recorded. Each click and
// each strummed note is set against its ideal time: the first click plus whole tick intervals
// (333.33 ms), plus 16 ms per string within a strum. Reported: the largest distance of any click
// and any note from that grid, the mean distance, the drift (the last click's error less the
// first's), how many sounds missed the grid by more than one frame (16.7 ms), and the counts.
//
// RealClock runs the app's own window loop on the real clock (SDL's dummy video and audio drivers
// unless set otherwise), so the figures include the loop's wake-up latency and the drawing of every
// frame; it takes a little over a minute. It also reports the longest time between two frame
// passes: a frame that is slow to draw holds up every timer due while it draws.
//
// VirtualClock runs the same minute headless on the virtual clock, where timers fire at their due
// times: it shows that the screen adds no error of its own, and its time is the CPU cost of a
// minute of playing (ticks, chord changes, strums, tweens; no drawing).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/settings.h"
#include "modules/shell/initialisation.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/headless/Harness.h"
#include "scenes/chordProgressions.h"
#include "scenes/scenes.h"

namespace {

constexpr int BPM = 180;
constexpr double INTERVAL_MS = 60000.0 / BPM;
constexpr double RUN_MS = 60'000;
constexpr double FRAME_MS = 1000.0 / 60;
constexpr double STRING_MS = ChordProgressionsScene::STRUM_DELAY_MS;
constexpr const char* CLICK = "progressionBeat";

struct Sound {
    double timeMs;
    std::string name;
};

struct Figures {
    double maxClickErrorMs = 0;
    double maxNoteErrorMs = 0;
    double driftMs = 0;
    double clicks = 0;
    double notes = 0;
    double offGrid = 0;      // sounds more than a frame from their ideal time
    double meanErrorMs = 0;  // of every click and note, by absolute value
};

Figures measure(const std::vector<Sound>& sounds) {
    Figures f;
    double first = -1;
    double firstError = 0, lastError = 0;
    double tickStart = -1;
    int stringInTick = 0;
    for (const Sound& s : sounds) {
        if (s.name == CLICK) {
            if (first < 0) first = s.timeMs;
            const double n = std::round((s.timeMs - first) / INTERVAL_MS);
            const double error = s.timeMs - (first + n * INTERVAL_MS);
            if (f.clicks == 0) firstError = error;
            lastError = error;
            f.maxClickErrorMs = std::max(f.maxClickErrorMs, std::abs(error));
            f.offGrid += std::abs(error) > FRAME_MS ? 1 : 0;
            f.meanErrorMs += std::abs(error);
            ++f.clicks;
            tickStart = first + n * INTERVAL_MS;
            stringInTick = 0;
            continue;
        }
        if (tickStart < 0) continue;
        const double error = s.timeMs - (tickStart + stringInTick * STRING_MS);
        ++stringInTick;
        f.maxNoteErrorMs = std::max(f.maxNoteErrorMs, std::abs(error));
        f.offGrid += std::abs(error) > FRAME_MS ? 1 : 0;
        f.meanErrorMs += std::abs(error);
        ++f.notes;
    }
    f.driftMs = lastError - firstError;
    if (f.clicks + f.notes > 0) f.meanErrorMs /= f.clicks + f.notes;
    return f;
}

void report(benchmark::State& state, const Figures& f) {
    state.counters["max_click_error_ms"] = f.maxClickErrorMs;
    state.counters["max_note_error_ms"] = f.maxNoteErrorMs;
    state.counters["drift_ms"] = f.driftMs;
    state.counters["mean_error_ms"] = f.meanErrorMs;
    state.counters["off_grid"] = f.offGrid;
    state.counters["clicks"] = f.clicks;
    state.counters["notes"] = f.notes;
}

// Brings the tempo to 180 and presses play.
void startPlaying(ChordProgressionsScene& screen) {
    while (screen.tempo().bpm() < BPM) screen.tempo().step(+1);
    screen.play();
}

void RealClock(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("strumora-timing-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        resetApplication();
        platform::setResourceRoot(STRUMORA_RESOURCE_DIR);
        std::vector<Sound> sounds;
        double playedAt = -1;
        bool openedScreen = false;
        // The longest time between two frame passes while playing: a frame that took long to draw
        // holds up every timer due meanwhile.
        double lastFrame = -1, longestGap = 0;
        const std::string dataArg = data.string();
        const char* argv[] = {"strumora", "--data-dir", dataArg.c_str(), nullptr};
        const int status = platform::appMain(3, argv, [&](platform::Engine& engine) {
            if (auto* store = engine.service<platform::Preferences>())
                (void)store->setBool("app", "optionAlwaysShowHelp", false);
            registerScenes(engine.scenes());
            startApplication(engine);
            if (auto* audio = engine.service<platform::Audio>()) {
                audio->setPlayObserver([&](const platform::AudioPlay& play) {
                    if (playedAt >= 0) sounds.push_back({play.timeMs, play.name});
                });
            }
            engine.addFrameListener([&](double now) {
                if (playedAt >= 0 && lastFrame >= 0) longestGap = std::max(longestGap, now - lastFrame);
                lastFrame = now;
                platform::SceneManager& scenes = engine.scenes();
                if (scenes.isTransitioning()) return;
                if (!openedScreen && scenes.currentSceneName() == "scenes.title") {
                    openedScreen = true;
                    GOTO_SCENE("scenes.chordProgressions");
                } else if (playedAt < 0 && scenes.currentSceneName() == "scenes.chordProgressions") {
                    playedAt = now;
                    startPlaying(dynamic_cast<ChordProgressionsScene&>(*scenes.currentScene()));
                } else if (playedAt >= 0 && now - playedAt > RUN_MS + INTERVAL_MS / 2) {
                    engine.requestQuit(0);
                }
            });
        });
        resetApplication();
        std::filesystem::remove_all(data);
        if (status != 0 || sounds.empty()) {
            state.SkipWithError("the app did not play");
            return;
        }
        report(state, measure(sounds));
        state.counters["longest_frame_gap_ms"] = longestGap;
    }
}
BENCHMARK(RealClock)->Iterations(1)->Unit(benchmark::kSecond);

void VirtualClock(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        resetApplication();
        settings_globals::applyBuildVariant(settings_globals::BuildVariant::Release);
        auto harness = std::make_unique<platform::testing::Harness>();
        if (auto* store = harness->engine().service<platform::Preferences>())
            (void)store->setBool("app", "optionAlwaysShowHelp", false);
        registerScenes(harness->engine().scenes());
        startApplication(harness->engine());
        auto settled = [&](const char* name) {
            return harness->advanceUntil(
                [&] {
                    const auto& scenes = harness->engine().scenes();
                    return !scenes.isTransitioning() && scenes.currentSceneName() == name;
                },
                20'000);
        };
        bool ok = settled("scenes.title");
        GOTO_SCENE("scenes.chordProgressions");
        ok = ok && settled("scenes.chordProgressions");
        if (!ok) {
            state.SkipWithError("the progressions screen did not come up");
            return;
        }
        std::vector<Sound> sounds;
        harness->engine().service<platform::Audio>()->setPlayObserver([&](const platform::AudioPlay& play) {
            sounds.push_back({play.timeMs, play.name});
        });
        auto& screen = dynamic_cast<ChordProgressionsScene&>(*harness->engine().scenes().currentScene());
        state.ResumeTiming();

        startPlaying(screen);
        harness->advance(RUN_MS + INTERVAL_MS / 2);

        state.PauseTiming();
        report(state, measure(sounds));
        harness.reset();
        resetApplication();
        state.ResumeTiming();
    }
}
BENCHMARK(VirtualClock)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
