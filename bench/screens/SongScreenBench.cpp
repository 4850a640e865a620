// The song screen's first frame, in one headless process with the app's real assets: from the tap
// on a song in the list (reading and parsing its file, the chord diagrams' searches, laying out
// and building the sheet) to that frame drawn into pixels by the software renderer, at the phone's
// size (1080 x 1920) and the tablet's (1536 x 2048). Two songs: the shipped Amazing Grace (a tab
// block, six chords) and a generated one of 400 lines (nine chords, tabs, grids and comments),
// its verses repeating or each line different.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ScreenBench.h"
#include "platform/AppEvents.h"

namespace {

using screen_bench::BenchApp;
using screen_bench::Clock;
using screen_bench::msSince;

// About `lines` lines of verses, choruses, a tab, a grid and a comment; its title sorts first.
// With `distinct`, every verse line has words of its own (numbered), as a real song's verses
// do, so that no width is measured once for many lines.
std::string longSong(int lines, bool distinct) {
    std::string text = "{title: Aaa Long Song}\n{key: G}\n{time: 3/4}\n{tempo: 96}\n";
    int number = 0;
    for (int written = 4; written < lines; written += 22) {
        text += "{start_of_verse: Verse}\n";
        for (int i = 0; i < 8; ++i) {
            const std::string n = distinct ? std::to_string(++number) : "";
            text += "[G]Oh" + n + " the [Em]river" + n + " runs [C]down" + n + " to the [D7]sea" + n +
                    " and the [G]willow" + n + " [Am7]bends to the [D]water [G/B]low" + n + "\n";
        }
        text +=
            "{end_of_verse}\n{soc}\n[C]Sing it [G]loud and [D]sing it [G]long\n[Em]all the [C]way [D]home\n"
            "{eoc}\n{chorus}\n{sot}\nA|--0--2--3--|\nE|-----------|\n{eot}\n{sog}\n| G . . | C . . |\n"
            "{eog}\n{c: again}\n";
    }
    return text;
}

void SongScreenFirstFrame(benchmark::State& state, const char* device, const char* song,
                          bool distinct = false) {
    BenchApp app("scenes.songs", std::string(device), 1000);
    if (!app.ok()) {
        state.SkipWithError("the song list did not come up");
        return;
    }
    const std::filesystem::path folder = app.harness().dataDir() / "documents" / "songs";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Aaa-Long-Song.cho") << longSong(400, distinct);
    platform::appEvents().post("songsImported");
    app.harness().advance(100);
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!app.harness().tap(song)) {
            state.SkipWithError("the song is not listed");
            return;
        }
        app.engine().renderFrame();
        state.SetIterationTime(msSince(start) / 1000);
        (void)app.harness().tap("back");
        app.harness().advance(50);
    }
}
BENCHMARK_CAPTURE(SongScreenFirstFrame, phone_amazing_grace, "android", "song2")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SongScreenFirstFrame, tablet_amazing_grace, "ipad", "song2")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SongScreenFirstFrame, phone_400_lines, "android", "song1")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SongScreenFirstFrame, tablet_400_lines, "ipad", "song1")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SongScreenFirstFrame, phone_400_distinct_lines, "android", "song1", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SongScreenFirstFrame, tablet_400_distinct_lines, "ipad", "song1", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
