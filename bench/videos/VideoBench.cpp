// The video catalogue at a scale far beyond our server's list: 100,000 generated videos with 2,000
// artists, 200 playlists and lessons (26 MB of JSON).
//
// Load: what the start-up step does with a copy of the list, downloaded or stored: the text is made
// (a copy of the file's), handed over, decoded in place straight into the library, and freed before
// every list is prepared (a download is written aside before, and put in place once it is known to be
// usable). Its counters give the peak of the memory in use meanwhile (the text included) in MB and as
// a multiple of the file's size, and what the library holds once the text is gone (only RapidJSON's
// small working stack, from malloc, is not counted). The generated videos share one date;
// distinctDates:1 gives each its own, for a list whose only repeated texts are artists, playlists and
// types. inPlace:0 is the way a download was read before: a view of a body that stays held until the
// library is built.
// Download: the list fetched through our Http layer (libcurl) from a server on this machine and read
// in its completion, the body counted from its first byte. handedOver:1 is the start-up step: the
// completion takes the body over, which is decoded in place and freed before the lists are
// prepared; handedOver:0 reads a view of a body the web layer holds until the completion returns.
// FirstSearch: the first search of a fresh library, which folds the searched texts once.
// Search: a later search, common ("ukulele", in many titles) and rare (one artist).
// OpenTitleFeed: the switch to the feed with the title list (every row's parameters prepared and
// the rows in view drawn) and the first frame drawn into pixels, at 1 pixel per content unit.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>

#include "classes/catalogue/VideoLibrary.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/videoList.h"
#include "platform/Http.h"
#include "platform/Preferences.h"
#include "platform/headless/Harness.h"
#include "scenes/scenes.h"
#include "scenes/videoFeed.h"

// Every allocation of the program is counted, by its usable size, so that a benchmark can tell the peak
// of the memory in use while it runs.
namespace {
std::atomic<std::size_t> liveBytes{0}, peakBytes{0};

void* counted(void* block) {
    if (block == nullptr) throw std::bad_alloc();
    const std::size_t now =
        liveBytes.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) + malloc_usable_size(block);
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return block;
}

void uncounted(void* block) noexcept {
    if (block == nullptr) return;
    liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}
}  // namespace

void* operator new(std::size_t size) {
    return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size) {
    return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new(std::size_t size, std::align_val_t align) {
    return counted(std::aligned_alloc(
        static_cast<std::size_t>(align),
        (size + static_cast<std::size_t>(align) - 1) & ~(static_cast<std::size_t>(align) - 1)));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* block) noexcept {
    uncounted(block);
}
void operator delete[](void* block) noexcept {
    uncounted(block);
}
void operator delete(void* block, std::size_t) noexcept {
    uncounted(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    uncounted(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    uncounted(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    uncounted(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    uncounted(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    uncounted(block);
}

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int RECORDS = 100'000;
constexpr int ARTISTS = 2'000;
constexpr int PLAYLISTS = 200;

const char* const WORDS[] = {"Blue",  "Moon", "Ukulele", "Tutorial", "Song",   "River",  "Sea",  "Night",
                             "Day",   "Love", "Heart",   "Road",     "Home",   "Summer", "Rain", "Lesson",
                             "Strum", "Easy", "Chords",  "Waltz",    "Island", "Dream",  "Star", "Light"};

const json& catalogue() {
    static const json file = [] {
        std::mt19937 random(42);
        auto word = [&] { return std::string(WORDS[random() % std::size(WORDS)]); };
        json videos = json::array();
        for (int i = 0; i < RECORDS; ++i) {
            const std::string title = word() + " " + word() + " " + word() + " - Ukulele Tutorial";
            const std::string artist = "Artist " + std::to_string(random() % ARTISTS);
            const std::string playlist = "Playlist " + std::to_string(random() % PLAYLISTS);
            videos.push_back({{"ID", "id" + std::to_string(i)},
                              {"VT", title},
                              {"ST", title.substr(0, title.find(" - "))},
                              {"A1", artist},
                              {"A2", i % 7 == 0 ? "Guest " + std::to_string(i % 300) : ""},
                              {"A3", ""},
                              {"P1", playlist},
                              {"P2", i % 5 == 0 ? "Playlist " + std::to_string(random() % PLAYLISTS) : ""},
                              {"P3", ""},
                              {"P4", ""},
                              {"P5", ""},
                              {"TY", i % 10 == 0 ? "Blog" : "Song"},
                              {"DT", "Sat Dec 08 2018 18:00:00 GMT+0000"},
                              {"NT", "Notes for video " + std::to_string(i)},
                              {"SO", i % 50}});
        }
        json playlists = json::array(), lessons = json::array();
        for (int p = 0; p < PLAYLISTS; ++p) {
            const std::string title = "Playlist " + std::to_string(p);
            const char* order = p % 3 == 0 ? "VT" : p % 3 == 1 ? "SO" : "";
            (p % 4 == 0 ? lessons : playlists)
                .push_back({{"TI", title}, {"PT", title}, {"DE", "d"}, {"SO", order}, {"ST", "title"}});
        }
        playlists.push_back({{"TI", "Uke Blog"}, {"PT", "Blog"}, {"DE", "d"}, {"SO", ""}, {"FL", "Blog"}});
        return json{{"VideoList", videos},
                    {"Filters", {{{"FT", "Song"}, {"FC", "Song,Cover"}}, {{"FT", "Blog"}, {"FC", "Blog"}}}},
                    {"MostPopular", json(videos.begin(), videos.begin() + 20)},
                    {"Playlists", playlists},
                    {"LessonPlaylists", lessons},
                    {"Links", {{{"LT", "YT"}, {"LN", "https://video.example"}}}}};
    }();
    return file;
}

const std::string& catalogueText() {
    static const std::string text = catalogue().dump();
    return text;
}

std::unique_ptr<VideoLibrary> readCatalogue(const std::string& text) {
    return std::move(VideoLibrary::read(text).library);
}

// The same list with a date of its own on every video (the same length: the time of day counts the
// videos), so that only artists, playlists and types repeat.
const std::string& catalogueTextWithDistinctDates() {
    static const std::string text = [] {
        std::string out = catalogueText();
        const std::string date = "\"DT\":\"Sat Dec 08 2018 18:00:00";
        std::size_t n = 0;
        for (std::size_t at = out.find(date); at != std::string::npos;
             at = out.find(date, at + date.size())) {
            char clock[9];
            std::snprintf(clock, sizeof clock, "%02zu:%02zu:%02zu", n / 3600 % 24, n / 60 % 60, n % 60);
            out.replace(at + date.size() - 8, 8, clock);
            ++n;
        }
        return out;
    }();
    return text;
}

void Load(benchmark::State& state) {
    const std::string& text = state.range(0) == 0 ? catalogueText() : catalogueTextWithDistinctDates();
    double peak = 0, held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::free(std::malloc(64 * 1024));
        const std::size_t before = liveBytes.load();
        peakBytes.store(before);
        state.ResumeTiming();
        std::unique_ptr<VideoLibrary> library;
        if (state.range(1) == 0) {
            auto body = std::make_unique<std::string>(text);
            library = std::move(VideoLibrary::read(std::string_view(*body)).library);
        } else {
            library = std::move(VideoLibrary::read(std::string(text)).library);
        }
        benchmark::DoNotOptimize(library->listByTitle().size());
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(peakBytes.load() - before));
        held = static_cast<double>(liveBytes.load() - before);
        library.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_x_file"] = peak / static_cast<double>(text.size());
    state.counters["held_MB"] = held / 1e6;
}
BENCHMARK(Load)
    ->ArgNames({"distinctDates", "inPlace"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void Download(benchmark::State& state) {
    const std::string& text = catalogueText();
    httplib::Server server;
    // The server sends from the text itself, so it holds no copy that would count in the peak.
    server.Get("/list", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(text.size(), "application/json",
                                      [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          sink.write(text.data() + offset,
                                                     std::min<std::size_t>(length, 65536));
                                          return true;
                                      });
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    platform::Http http({.maxBodyBytes = text.size()});
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/list";
    const bool handedOver = state.range(0) != 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = liveBytes.load();
        peakBytes.store(before);
        state.ResumeTiming();
        std::unique_ptr<VideoLibrary> library;
        bool done = false;
        http.get(url, {}, [&](platform::HttpResponse&& response) {
            done = true;
            if (handedOver) {
                library = std::move(VideoLibrary::read(std::move(response.body)).library);
            } else {
                library = std::move(VideoLibrary::read(std::string_view(response.body)).library);
            }
        });
        while (!done) {
            http.wait(5);
            http.poll();
        }
        if (!library) {
            state.SkipWithError("the download did not give a library");
            break;
        }
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(peakBytes.load() - before));
        library.reset();
        state.ResumeTiming();
    }
    server.stop();
    serving.join();
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_x_file"] = peak / static_cast<double>(text.size());
}
BENCHMARK(Download)->ArgName("handedOver")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first search of a library also folds the searched texts once; the memory then held by the
// library is counted after it.
void FirstSearch(benchmark::State& state) {
    const std::string& text = catalogueText();
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = liveBytes.load();
        auto library = readCatalogue(text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(library->search("ukulele").total);
        state.PauseTiming();
        held = static_cast<double>(liveBytes.load() - before);
        library.reset();
        state.ResumeTiming();
    }
    state.counters["held_MB"] = held / 1e6;
}
BENCHMARK(FirstSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

void Search(benchmark::State& state) {
    const std::unique_ptr<VideoLibrary> library = readCatalogue(catalogueText());
    (void)library->search("warm up");
    const char* query = state.range(0) == 0 ? "ukulele" : "artist 1234";
    int total = 0;
    for (auto _ : state) total = library->search(query).total;
    state.counters["results"] = total;
}
BENCHMARK(Search)->ArgName("rare")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void OpenTitleFeed(benchmark::State& state) {
    resetApplication();
    settings_globals::applyBuildVariant(settings_globals::BuildVariant::Release);
    auto harness =
        std::make_unique<platform::testing::Harness>(platform::testing::HarnessOptions{.scale = 1});
    platform::Engine& engine = harness->engine();
    if (auto* store = engine.service<platform::Preferences>())
        (void)store->setBool("app", "optionAlwaysShowHelp", false);
    registerScenes(engine.scenes());
    startApplication(engine);
    const bool up = harness->advanceUntil(
        [&] {
            return !engine.scenes().isTransitioning() && engine.scenes().currentSceneName() == "scenes.title";
        },
        20'000);
    if (!up) {
        state.SkipWithError("the app did not come up");
        return;
    }
    VIDEO_LIBRARY = makeVideoLibrary(catalogue());
    double switchMs = 0, pixelsMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        engine.scenes().gotoScene("scenes.videoFeed",
                                  {.params = VideoFeedRequest{.feed = &VIDEO_LIBRARY->listByTitle(),
                                                              .sort = "title",
                                                              .title = " Sort by Title ",
                                                              .returnAddress = "videoMenu"}});
        const double switched = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        start = Clock::now();
        engine.renderFrame();
        const double drawn = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime((switched + drawn) / 1000);
        switchMs += switched;
        pixelsMs += drawn;
        engine.scenes().gotoScene("scenes.videoMenu");
        harness->advance(100);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["switch_ms"] = switchMs / n;
    state.counters["pixels_ms"] = pixelsMs / n;
    harness.reset();
    resetApplication();
}
BENCHMARK(OpenTitleFeed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
