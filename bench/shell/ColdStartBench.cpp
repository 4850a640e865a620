// A cold start in a real process: the strumora binary runs offline on a fresh data folder with the
// shipped data, and reports when it has drawn the first frame of the title screen's fade and its
// first frame at rest. Measured here: the wall time from before the process is started until each
// report arrives (the time: the title at rest; first_frame_ms: the first frame of the fade), and
// the process's peak resident memory. Headless, and in a real window with sound (needs a display, for example
// Xvfb, and an audio driver, for example SDL_AUDIODRIVER=dummy; skipped without a display), beside
// the floor of a bare SDL program that opens the same window, renderer and audio (BareWindow.cpp).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double firstMs = -1;   // until the title's first frame was reported
    double reportMs = -1;  // until the title frame at rest was reported
    double peakMb = 0;
    bool ok = false;
};

// Starts the program and notes when each marker first appears in its output.
Run watch(const std::vector<const char*>& argv, const char* firstMarker, const char* lastMarker) {
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }

    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (run.firstMs < 0 && text.find(firstMarker) != std::string::npos) {
            run.firstMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        if (run.reportMs < 0 && text.find(lastMarker) != std::string::npos) {
            run.reportMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.peakMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    run.ok = run.firstMs >= 0 && run.reportMs >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

Run coldStart(bool inWindow) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("strumora-coldstart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::string dataArg = data.string();
    std::vector<const char*> argv = {STRUMORA_BINARY, "--data-dir", dataArg.c_str(), "--startup-report"};
    if (!inWindow) argv.push_back("--headless");
    argv.push_back(nullptr);
    const Run run = watch(argv, "title first drawn", "title frame");
    std::filesystem::remove_all(data);
    return run;
}

template <class Start>
void coldStarts(benchmark::State& state, bool inWindow, Start start) {
    if (inWindow && std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display for a window (run under Xvfb)");
        return;
    }
    double peak = 0, first = 0;
    for (auto _ : state) {
        const Run run = start();
        if (!run.ok) {
            state.SkipWithError("strumora did not report its title frame");
            return;
        }
        state.SetIterationTime(run.reportMs / 1000.0);
        peak = std::max(peak, run.peakMb);
        first += run.firstMs;
    }
    state.counters["peak_MiB"] = peak;
    state.counters["first_frame_ms"] = first / static_cast<double>(state.iterations());
}

void BM_ColdStartToTitleFrame(benchmark::State& state) {
    coldStarts(state, false, [] { return coldStart(false); });
}
BENCHMARK(BM_ColdStartToTitleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ColdStartToTitleFrameInAWindow(benchmark::State& state) {
    coldStarts(state, true, [] { return coldStart(true); });
}
BENCHMARK(BM_ColdStartToTitleFrameInAWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor under the figures in a window: bare_window opens the same window, renderer and audio
// device and draws one frame (its time is until that frame, as first_frame_ms).
void BM_BareSdlWindowFloor(benchmark::State& state) {
    coldStarts(state, true, [] { return watch({BARE_WINDOW_BINARY, nullptr}, "drawn", "drawn"); });
}
BENCHMARK(BM_BareSdlWindowFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
