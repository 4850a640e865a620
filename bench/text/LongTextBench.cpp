// Very long downloaded texts laid out and drawn into pixels on a headless phone screen (3 pixels
// per content unit) with the app's real fonts:
//
// VideoRowTitle: a row of the video feed whose title is one unbroken word (the row cuts it to two
// lines and an ellipsis), built and drawn. CategoryRow: a category row of the video menu, whose
// one line is not cut. Sizes in bytes.
//
// NewsPost: a post of prose (words, spaces and paragraphs) wrapped at the news page's width in a
// scroll view, built and drawn at the top ("first") or scrolled to its middle and drawn there
// ("middle", the layout kept from before). Sizes in bytes.
//
// The goal for the largest sizes (a 1 MB title, a 600 KB post) is under 50 ms each.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "Prose.h"
#include "platform/Group.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/headless/Harness.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/videoRows.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double SCREEN_W = 360;  // content units of a phone
constexpr double SCREEN_H = 640;
constexpr double ROW_H = 90;
constexpr double PAGE_MARGIN = 10;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::unique_ptr<platform::testing::Harness> phone() {
    platform::setLogQuiet(true);
    return std::make_unique<platform::testing::Harness>(
        platform::testing::HarnessOptions{.scale = 3, .outputWidth = 1080, .outputHeight = 1920});
}

void VideoRowTitle(benchmark::State& state) {
    const std::string title(static_cast<std::size_t>(state.range(0)), 'x');
    auto harness = phone();
    platform::Engine& engine = harness->engine();
    for (auto _ : state) {
        const auto start = Clock::now();
        auto row = engine.stage().root().insert(std::make_shared<platform::Group>());
        drawVideoRow(*row, SCREEN_W, ROW_H, title, "Lesson 1");
        engine.renderFrame();
        state.SetIterationTime(secondsSince(start));
        row->removeSelf();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * title.size()));
}
BENCHMARK(VideoRowTitle)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A category row of the video menu: its text on one line, not wrapped.
void CategoryRow(benchmark::State& state) {
    const std::string name(static_cast<std::size_t>(state.range(0)), 'x');
    auto harness = phone();
    platform::Engine& engine = harness->engine();
    for (auto _ : state) {
        const auto start = Clock::now();
        auto row = engine.stage().root().insert(std::make_shared<platform::Group>());
        drawCategoryRow(*row, SCREEN_W, ROW_H, name);
        engine.renderFrame();
        state.SetIterationTime(secondsSince(start));
        row->removeSelf();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * name.size()));
}
BENCHMARK(CategoryRow)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

std::shared_ptr<platform::ScrollView> newsPage(platform::Engine& engine, const std::string& post) {
    platform::ScrollViewOptions options;
    options.width = SCREEN_W;
    options.height = SCREEN_H;
    auto page = engine.stage().root().insert(platform::ScrollView::create(std::move(options)));
    auto text = std::make_shared<platform::Text>(
        platform::TextOptions{.text = post, .fontSize = 14, .width = SCREEN_W - 2 * PAGE_MARGIN});
    text->setAnchor(0, 0);
    text->setPosition(PAGE_MARGIN, 0);
    page->insert(text);
    return page;
}

void NewsPost(benchmark::State& state, bool middle) {
    const std::string post = prose(static_cast<std::size_t>(state.range(0)));
    auto harness = phone();
    platform::Engine& engine = harness->engine();
    std::shared_ptr<platform::ScrollView> kept = middle ? newsPage(engine, post) : nullptr;
    if (kept) engine.renderFrame();
    int visit = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (kept) {
            // A new place each time, so that nothing drawn there was drawn before.
            const double y = -(kept->contentHeight() / 2) - (++visit) * SCREEN_H * 2;
            kept->scrollToPosition({.y = y, .time = 0});
            engine.renderFrame();
        } else {
            auto page = newsPage(engine, post);
            engine.renderFrame();
            page->removeSelf();
        }
        state.SetIterationTime(secondsSince(start));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * post.size()));
}
BENCHMARK_CAPTURE(NewsPost, first, false)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(600'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(NewsPost, middle, true)
    ->Arg(600'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
