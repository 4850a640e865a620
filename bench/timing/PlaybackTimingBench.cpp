// Scale and chord playback and the tuner's replays as the mixer places them: the whole app, on the
// real clock (SDL's dummy video and audio drivers unless set otherwise), plays for a minute with
// repeat on: the scales screen's scale (8 notes 500 ms apart, again 2 s after each ending), the
// chord library's chord (picks and strum, then the strum alone 2 s after each ending) or the
// tuner's A peg (again every 2 s). Every note's first frame in the output is taken from the mixer's
// own record of where it began (AudioPlay::frame) and set against the grid those waits make from
// the first queued note. Reported: the worst distance from the grid in ms, how many notes began
// later than queued (the main loop did not fill the queue in time), and the count.
//
// Quiet: nothing else runs. Loaded: one busy thread per core while the app plays.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "modules/shell/initialisation.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/ObjectFinder.h"
#include "platform/Preferences.h"
#include "scenes/chordLibrary.h"
#include "scenes/scales.h"
#include "scenes/scenes.h"
#include "scenes/tuner.h"
#include "ukecode/fretboard/FretboardView.h"

namespace {

constexpr double RUN_MS = 60'000;

enum class Playback { Scale, Chord, Tuner };

class BusyCores {
public:
    explicit BusyCores(bool busy) {
        if (!busy) return;
        for (unsigned i = 0, n = std::max(1U, std::thread::hardware_concurrency()); i < n; ++i) {
            threads_.emplace_back([this] {
                volatile std::uint64_t x = 0;
                while (!stop_.load(std::memory_order_relaxed)) x = x * 6364136223846793005ULL + 1;
            });
        }
    }
    ~BusyCores() { stop(); }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    void stop() {
        stop_ = true;
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }
    std::size_t threads() const { return threads_.size(); }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

void tapObject(platform::Engine& engine, const char* id) {
    if (auto object = platform::findShownObject(engine, id)) {
        const platform::Point p = object->contentBounds().center();
        engine.injectTouch(platform::TouchPhase::Began, p.x, p.y);
        engine.injectTouch(platform::TouchPhase::Ended, p.x, p.y);
    }
}

// The ideal offset in ms of note i from the first, for the playback's waits and repeats.
std::vector<double> idealOffsets(Playback playback, std::size_t count) {
    using ukecode::FretboardView;
    std::vector<double> offsets;
    double start = 0;
    while (offsets.size() < count) {
        switch (playback) {
            case Playback::Scale:
                for (int i = 0; i < 8; ++i) offsets.push_back(start + i * FretboardView::SCALE_DELAY_MS);
                start += 8 * FretboardView::SCALE_DELAY_MS + ScalesScene::REPEAT_DELAY_MS;
                break;
            case Playback::Chord: {
                // The first play picks and strums; every repeat strums alone. Each ends 1 ms after
                // its last note.
                const bool first = offsets.empty();
                const double pick = FretboardView::PICK_DELAY_MS;
                const double strumAt = first ? 5 * pick : 0;
                if (first)
                    for (int i = 0; i < 4; ++i) offsets.push_back(start + i * pick);
                for (int i = 0; i < 4; ++i)
                    offsets.push_back(start + strumAt + i * FretboardView::STRUM_DELAY_MS);
                start += strumAt + 3 * FretboardView::STRUM_DELAY_MS + 1 + ChordLibraryScene::REPEAT_DELAY_MS;
                break;
            }
            case Playback::Tuner:
                offsets.push_back(start);
                start += TunerScene::REPEAT_MS;
                break;
        }
    }
    offsets.resize(count);
    return offsets;
}

void Playbacks(benchmark::State& state) {
    const auto playback = static_cast<Playback>(state.range(0));
    const bool loaded = state.range(1) != 0;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* scene = playback == Playback::Scale   ? "scenes.scales"
                        : playback == Playback::Chord ? "scenes.chordLibrary"
                                                      : "scenes.tuner";
    for (auto _ : state) {
        BusyCores load(loaded);
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("strumora-playbacks-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        resetApplication();
        platform::setResourceRoot(STRUMORA_RESOURCE_DIR);
        std::vector<platform::AudioPlay> plays;
        int rate = 0;
        double playedAt = -1;
        bool opened = false;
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
            rate = audio->frameRate();
            audio->setPlayObserver([&](const platform::AudioPlay& play) {
                if (playedAt >= 0 && play.queued) plays.push_back(play);
            });
            engine.addFrameListener([&, scene](double now) {
                platform::SceneManager& scenes = engine.scenes();
                if (scenes.isTransitioning()) return;
                if (!opened && scenes.currentSceneName() == "scenes.title") {
                    opened = true;
                    GOTO_SCENE(scene);
                } else if (playedAt < 0 && scenes.currentSceneName() == scene) {
                    tapObject(engine, "repeat");
                    playedAt = now;
                    if (playback == Playback::Tuner) {
                        dynamic_cast<TunerScene&>(*scenes.currentScene())
                            .notePress({.fret = 0, .column = 4, .isPeg = true}, true);
                    } else {
                        tapObject(engine, "play");
                    }
                } else if (playedAt >= 0 && now - playedAt > RUN_MS) {
                    engine.requestQuit(0);
                }
            });
        });
        load.stop();
        resetApplication();
        std::filesystem::remove_all(data);
        if (status != 0 || plays.empty()) {
            state.SkipWithError("the app did not play through an audio device");
            return;
        }
        const std::vector<double> ideal = idealOffsets(playback, plays.size());
        double worst = 0;
        int late = 0;
        for (std::size_t i = 0; i < plays.size(); ++i) {
            const double at = static_cast<double>(plays[i].frame - plays[0].frame);
            worst = std::max(worst, std::abs(at - ideal[i] * rate / 1000.0));
            late += plays[i].lateFrames > 0 ? 1 : 0;
        }
        state.counters["worst_note_error_ms"] = worst * 1000.0 / rate;
        state.counters["notes_begun_late"] = late;
        state.counters["notes"] = static_cast<double>(plays.size());
        state.counters["load_threads"] = static_cast<double>(load.threads());
    }
}
BENCHMARK(Playbacks)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"scale_chord_tuner", "loaded"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
