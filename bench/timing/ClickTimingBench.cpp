// The metronome click as the ear hears it: the whole app plays the first progression at 180 bpm
// for a minute on the real clock (SDL's dummy video and audio drivers unless set otherwise); with
// strums:0 the strum sounds are off so that only the clicks sound. Every mixed block is copied from the audio
// device's output as it goes out; afterwards each click's onset is found in that output (the first
// sample above a threshold after 100 ms of quiet) and set against the grid of the first click plus
// whole tick intervals (16 000 frames at 48 kHz). Reported: the worst and mean distance from the
// grid in ms, how many sounds were begun later than queued (the main loop did not fill the queue in
// time), and the counts.
//
// Strums: the same minute with the strums on. Clicks and notes overlap in the output there, so
// each sound's first frame is taken from the mixer's own record of where it began in the output
// (AudioPlay::frame), set against the grid (the first click plus whole ticks, plus 16 ms a string).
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

#include "modules/shell/initialisation.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/ObjectFinder.h"
#include "platform/Preferences.h"
#include "scenes/chordProgressions.h"
#include "scenes/metronome.h"
#include "scenes/scenes.h"
#include "ukecode/theory/Metronome.h"

namespace {

constexpr int BPM = 180;
constexpr double RUN_MS = 60'000;
constexpr double QUIET_MS = 100;      // silence before an onset
constexpr int ONSET_THRESHOLD = 800;  // of 32 767

// A busy loop on every core while it lives (or until stop), when asked for: the loaded machine.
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

struct Output {
    std::mutex mutex;
    std::vector<std::int16_t> samples;  // the first channel only
    int channels = 0;
    int rate = 0;
    std::int64_t firstFrame = -1;
};

std::vector<std::int64_t> onsets(const std::vector<std::int16_t>& samples, int rate,
                                 double quietMs = QUIET_MS) {
    std::vector<std::int64_t> found;
    const auto quiet = static_cast<std::int64_t>(quietMs * rate / 1000);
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
    const bool strums = state.range(1) != 0;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        BusyCores load(loaded);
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
                    if (screen.strumSoundOn() != strums) tapObject(engine, "soundToggle");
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
        load.stop();
        resetApplication();
        std::filesystem::remove_all(data);
        if (status != 0 || output.samples.empty()) {
            state.SkipWithError("the app did not play through an audio device");
            return;
        }
        if (const char* wav = std::getenv("STRUMORA_TIMING_WAV")) writeWav(wav, output.samples, output.rate);

        const double framesPerTick = 60.0 * output.rate / BPM;
        int late = 0;
        for (const platform::AudioPlay& play : plays) late += play.lateFrames > 0 ? 1 : 0;
        state.counters["sounds_begun_late"] = late;
        state.counters["load_threads"] = static_cast<double>(load.threads());
        if (strums) {
            // From the mixer's records: clicks on the tick grid, each note 16 ms a string after its tick.
            const double stringFrames = ChordProgressionsScene::STRUM_DELAY_MS * output.rate / 1000;
            std::int64_t first = -1, tick = 0;
            int string = 0;
            double worstClick = 0, worstNote = 0, clicks = 0, notes = 0;
            for (const platform::AudioPlay& play : plays) {
                if (play.name == "progressionBeat") {
                    if (first < 0) first = play.frame;
                    tick = std::llround(static_cast<double>(play.frame - first) / framesPerTick);
                    const double ideal =
                        static_cast<double>(first) + static_cast<double>(tick) * framesPerTick;
                    worstClick = std::max(worstClick, std::abs(static_cast<double>(play.frame) - ideal));
                    string = 0;
                    ++clicks;
                } else if (first >= 0) {
                    const double ideal = static_cast<double>(first) +
                                         static_cast<double>(tick) * framesPerTick + string++ * stringFrames;
                    worstNote = std::max(worstNote, std::abs(static_cast<double>(play.frame) - ideal));
                    ++notes;
                }
            }
            state.counters["worst_click_error_ms"] = worstClick * 1000.0 / output.rate;
            state.counters["worst_note_error_ms"] = worstNote * 1000.0 / output.rate;
            state.counters["clicks"] = clicks;
            state.counters["notes"] = notes;
            continue;
        }
        const std::vector<std::int64_t> found = onsets(output.samples, output.rate);
        double worst = 0, mean = 0;
        for (std::int64_t at : found) {
            const double n = std::round(static_cast<double>(at - found.front()) / framesPerTick);
            const double error = static_cast<double>(at - found.front()) - n * framesPerTick;
            worst = std::max(worst, std::abs(error));
            mean += std::abs(error);
        }
        state.counters["worst_click_error_ms"] = worst * 1000.0 / output.rate;
        state.counters["mean_click_error_ms"] =
            found.empty() ? 0 : mean / found.size() * 1000.0 / output.rate;
        state.counters["clicks_heard"] = static_cast<double>(found.size());
        state.counters["clicks_queued"] = static_cast<double>(plays.size());
    }
}
BENCHMARK(Clicks)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"loaded", "strums"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The metronome screen for a minute at 180 bpm in 6/8 with accents (a n s a n m), sixteenths
// swung 66 %, no count-in: every onset in the mixed output against the model's grid of the clicks
// that sound. The click lasts 50 ms and the closest clicks here are 113 ms apart, so an onset is
// the first loud sample after 40 ms of quiet. STRUMORA_METRONOME_WAV=FILE keeps the output.
void MetronomeScreen(benchmark::State& state) {
    const bool loaded = state.range(0) != 0;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const ukecode::MetronomeSettings settings{
        .bpm = BPM,
        .meter = *ukecode::parseMeter("6/8"),
        .grouping = {},
        .accents = {ukecode::Accent::Accent, ukecode::Accent::Normal, ukecode::Accent::Soft,
                    ukecode::Accent::Accent, ukecode::Accent::Normal, ukecode::Accent::Mute},
        .subdivision = ukecode::Subdivision::Sixteenths,
        .swing = 66,
        .countInBars = 0};
    for (auto _ : state) {
        BusyCores load(loaded);
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("strumora-metronome-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        resetApplication();
        platform::setResourceRoot(STRUMORA_RESOURCE_DIR);
        Output output;
        double playedAt = -1;
        bool opened = false;
        const std::string dataArg = data.string();
        const char* argv[] = {"strumora", "--data-dir", dataArg.c_str(), nullptr};
        const int status = platform::appMain(3, argv, [&](platform::Engine& engine) {
            if (auto* store = engine.service<platform::Preferences>()) {
                (void)store->setValues("app", {{"optionAlwaysShowHelp", false},
                                               {"metronomeBpm", BPM},
                                               {"metronomeMeter", "6/8"},
                                               {"metronomeAccents", "ansanm"},
                                               {"metronomeSubdivision", "sixteenths"},
                                               {"metronomeSwing", 66},
                                               {"metronomeCountIn", 0}});
            }
            registerScenes(engine.scenes());
            startApplication(engine);
            auto* audio = engine.service<platform::Audio>();
            if (audio == nullptr || audio->isSilent()) {
                engine.requestQuit(1);
                return;
            }
            output.rate = audio->frameRate();
            output.samples.reserve(static_cast<std::size_t>((RUN_MS / 1000 + 2) * output.rate));
            engine.addFrameListener([&, audio](double now) {
                platform::SceneManager& scenes = engine.scenes();
                if (scenes.isTransitioning()) return;
                if (!opened && scenes.currentSceneName() == "scenes.title") {
                    opened = true;
                    GOTO_SCENE("scenes.metronome");
                } else if (playedAt < 0 && scenes.currentSceneName() == "scenes.metronome") {
                    audio->setOutputTap(
                        [&output](const std::int16_t* s, int frames, int channels, std::int64_t) {
                            std::lock_guard lock(output.mutex);
                            for (int i = 0; i < frames; ++i) output.samples.push_back(s[i * channels]);
                        });
                    playedAt = now;
                    dynamic_cast<MetronomeScene&>(*scenes.currentScene()).play();
                } else if (playedAt >= 0 && now - playedAt > RUN_MS + 200) {
                    audio->setOutputTap({});
                    engine.requestQuit(0);
                }
            });
        });
        load.stop();
        resetApplication();
        std::filesystem::remove_all(data);
        if (status != 0 || output.samples.empty()) {
            state.SkipWithError("the app did not play through an audio device");
            return;
        }
        if (const char* wav = std::getenv("STRUMORA_METRONOME_WAV"))
            writeWav(wav, output.samples, output.rate);
        const std::vector<std::int64_t> found = onsets(output.samples, output.rate, 40);
        std::vector<std::int64_t> expected;
        for (const ukecode::Click& c : ukecode::clickGrid(settings, 32))  // 64 s of 6/8 bars
            if (c.sub != 0 || c.accent != ukecode::Accent::Mute)
                expected.push_back(c.frame(BPM, output.rate));
        double worst = 0;
        std::size_t matched = 0;
        for (std::size_t i = 0; i < found.size() && i < expected.size(); ++i, ++matched)
            worst = std::max(worst, std::abs(static_cast<double>(found[i] - found.front() - expected[i])));
        state.counters["worst_click_error_ms"] = worst * 1000.0 / output.rate;
        state.counters["clicks_heard"] = static_cast<double>(found.size());
        state.counters["clicks_matched"] = static_cast<double>(matched);
        state.counters["load_threads"] = static_cast<double>(load.threads());
    }
}
BENCHMARK(MetronomeScreen)->Arg(0)->Arg(1)->ArgName("loaded")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
