// The practice log with ten years of daily practice (about 50,000 sessions): the progress screen's
// queries, its first frame, and recording one session.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "ScreenBench.h"
#include "Seed.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/practiceSessions.h"
#include "platform/ObjectFinder.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/progress.h"

namespace fs = std::filesystem;

namespace {

constexpr int DAYS = 3652;
constexpr double PER_DAY = 16.4;  // with one day in six left out: about 50,000 sessions
const char* LAST_DAY = "2026-12-31";

// The generated database, made once per run and copied for each benchmark.
const fs::path& generated() {
    static const fs::path file = [] {
        const fs::path dir = fs::temp_directory_path() / ("strumora-log-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        const fs::path f = practice_log::logFileIn(dir);
        practice_log::PracticeLog log(f);
        const int n = practice_seed::seed(log, DAYS, PER_DAY, LAST_DAY);
        std::fprintf(stderr, "practice log bench: %d sessions\n", n);
        return f;
    }();
    return file;
}

void BM_ProgressQueries(benchmark::State& state) {
    practice_log::PracticeLog log(generated());
    for (auto _ : state) {
        auto totals = log.dayTotals("2026-12-04", LAST_DAY);
        auto streaks = practice_log::streaks(log.practiceDays(), LAST_DAY);
        auto top = log.topItems(5);
        auto items = log.tempoItems({"chordProgressions", "strummingPatterns"});
        std::size_t points = 0;
        for (std::size_t i = 0; i < std::min<std::size_t>(items.size(), 4); ++i) {
            points += log.tempoHistory(items[i].tool, items[i].item).size();
        }
        points += log.scoreHistory({"chordLibrary", "chordFinder"}).size();
        points += log.scoreHistory({"chordProgressions", "strummingPatterns"}).size();
        benchmark::DoNotOptimize(totals);
        benchmark::DoNotOptimize(streaks);
        benchmark::DoNotOptimize(top);
        benchmark::DoNotOptimize(points);
        benchmark::DoNotOptimize(log.count());
    }
    state.counters["sessions"] = static_cast<double>(log.count());
}
BENCHMARK(BM_ProgressQueries)->Unit(benchmark::kMillisecond);

void BM_RecordSession(benchmark::State& state) {
    const fs::path copy = generated().string() + ".record";
    fs::copy_file(generated(), copy, fs::copy_options::overwrite_existing);
    {
        practice_log::PracticeLog log(copy);
        practice_log::Session s{.tool = "chordProgressions",
                                .item = "Pop I-V-vi-IV",
                                .start = "2026-12-31T20:00:00",
                                .day = "2026-12-31",
                                .seconds = 300,
                                .bpm = 120,
                                .tempos = "110 120"};
        for (auto _ : state) benchmark::DoNotOptimize(log.record(s));
    }
    fs::remove(copy);
    fs::remove(copy.string() + "-wal");
    fs::remove(copy.string() + "-shm");
    fs::remove(copy.string() + ".lock");
}
BENCHMARK(BM_RecordSession)->Unit(benchmark::kMillisecond);

// The progress screen's first showing in a fresh process, split into its parts. Run each of these
// two alone (--benchmark_filter='FirstShowing/' or 'FirstShowingAfterAFrame'), so that nothing
// before it in the process has decoded the images. Counters: open_log_ms, opening the log (its
// integrity check reads every page of the file); tools_frame_ms (the second one only), drawing the
// tools menu once before, which decodes its images on first draw; first_show_ms, from the tools
// menu to the progress screen's first frame drawn; warm_show_ms, the same again.
void progressFirstShowing(benchmark::State& state, bool frameBefore) {
    for (auto _ : state) {
        state.PauseTiming();
        screen_bench::BenchApp app("scenes.toolsMenu", std::string("android"));
        if (!app.ok()) {
            state.SkipWithError("the tools menu did not come up");
            return;
        }
        const fs::path documents = app.harness().dataDir() / "documents";
        fs::create_directories(documents);
        fs::copy_file(generated(), practice_log::logFileIn(documents), fs::copy_options::overwrite_existing);
        practice_sessions::closePracticeLog();
        progress_screen::setTodayForTests(LAST_DAY);
        auto& scenes = app.engine().scenes();
        const auto show = [&] {
            const auto start = screen_bench::Clock::now();
            GOTO_SCENE("scenes.progress");
            app.harness().advanceUntil([&] { return scenes.currentSceneName() == "scenes.progress"; }, 3000);
            app.engine().renderFrame();
            const double ms = screen_bench::msSince(start);
            app.harness().advanceUntil([&] { return !scenes.isTransitioning(); }, 3000);
            GOTO_SCENE("scenes.toolsMenu");
            app.harness().advanceUntil(
                [&] { return !scenes.isTransitioning() && scenes.currentSceneName() == "scenes.toolsMenu"; },
                3000);
            return ms;
        };
        state.ResumeTiming();
        if (frameBefore) {
            const auto start = screen_bench::Clock::now();
            app.engine().renderFrame();
            state.counters["tools_frame_ms"] = screen_bench::msSince(start);
        }
        const auto start = screen_bench::Clock::now();
        benchmark::DoNotOptimize(practice_sessions::practiceLog());
        state.counters["open_log_ms"] = screen_bench::msSince(start);
        state.counters["first_show_ms"] = show();
        state.counters["warm_show_ms"] = show();
        state.PauseTiming();
        progress_screen::setTodayForTests("");
        practice_sessions::closePracticeLog();
        state.ResumeTiming();
    }
}
void BM_ProgressFirstShowing(benchmark::State& state) {
    progressFirstShowing(state, false);
}
void BM_ProgressFirstShowingAfterAFrame(benchmark::State& state) {
    progressFirstShowing(state, true);
}
BENCHMARK(BM_ProgressFirstShowing)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProgressFirstShowingAfterAFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// From the tools menu to the progress screen's first frame drawn: the screen's queries, building
// its charts and drawing them (at the phone's and the tablet's size).
void BM_ProgressFirstFrame(benchmark::State& state, const char* device) {
    screen_bench::BenchApp app("scenes.toolsMenu", std::string(device));
    if (!app.ok()) {
        state.SkipWithError("the tools menu did not come up");
        return;
    }
    const fs::path documents = app.harness().dataDir() / "documents";
    fs::create_directories(documents);
    fs::copy_file(generated(), practice_log::logFileIn(documents), fs::copy_options::overwrite_existing);
    practice_sessions::closePracticeLog();
    progress_screen::setTodayForTests(LAST_DAY);
    auto& scenes = app.engine().scenes();
    double ms = 0;
    for (auto _ : state) {
        const auto start = screen_bench::Clock::now();
        GOTO_SCENE("scenes.progress");
        app.harness().advanceUntil([&] { return scenes.currentSceneName() == "scenes.progress"; }, 3000);
        app.engine().renderFrame();
        ms += screen_bench::msSince(start);
        state.PauseTiming();
        app.harness().advanceUntil([&] { return !scenes.isTransitioning(); }, 3000);
        GOTO_SCENE("scenes.toolsMenu");
        app.harness().advanceUntil(
            [&] { return !scenes.isTransitioning() && scenes.currentSceneName() == "scenes.toolsMenu"; },
            3000);
        state.ResumeTiming();
    }
    // STRUMORA_PROGRESS_SNAPSHOTS=DIR keeps the frame at this size, to look at.
    if (const char* dir = std::getenv("STRUMORA_PROGRESS_SNAPSHOTS")) {
        GOTO_SCENE("scenes.progress");
        app.harness().advanceUntil(
            [&] { return !scenes.isTransitioning() && scenes.currentSceneName() == "scenes.progress"; },
            3000);
        (void)app.engine().saveScreenshot(fs::path(dir) / (std::string("progress_") + device + ".png"));
        (void)app.harness().tap("bar-2026-12-31");
        app.harness().advance(300);
        (void)app.engine().saveScreenshot(fs::path(dir) / (std::string("progress_day_") + device + ".png"));
        // The end of the page: the tempo and score charts over ten years.
        (void)app.harness().tap("closeDay");
        app.harness().advance(300);
        if (auto* page = dynamic_cast<platform::ScrollView*>(
                platform::findShownObject(app.engine(), "progressPage").get())) {
            page->scrollToPosition({.y = -page->scrollHeight(), .time = 0});
            app.harness().advance(300);
            (void)app.engine().saveScreenshot(fs::path(dir) /
                                              (std::string("progress_end_") + device + ".png"));
        }
    }
    progress_screen::setTodayForTests("");
    practice_sessions::closePracticeLog();
    state.counters["first_frame_ms"] = ms / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_ProgressFirstFrame, phone, "android")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgressFirstFrame, tablet, "ipad")->Unit(benchmark::kMillisecond);

}  // namespace
