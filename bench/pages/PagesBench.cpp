// The news and about screens in one headless process with the app's real assets and fonts.
//
// DecodeFeed: a reply of the social network's timeline with as many posts as the app asks for, each
// carrying the author's profile as the network sends it, decoded into the posts the screen keeps.
//
// FirstShowing: the first visit of a screen, which builds its whole page (the news screen from 0 or
// 20 posts, the about screen), switched to at once, then that frame drawn into pixels at 1 pixel
// per content unit. This is the pause a user sees between the tap and the screen.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>

#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/twitter.h"
#include "platform/Preferences.h"
#include "platform/headless/Harness.h"
#include "scenes/scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

nlohmann::json profile() {
    nlohmann::json user = {
        {"id", 123456789},
        {"screen_name", "strumora"},
        {"name", "Strumora"},
        {"description", std::string(160, 'd')},
        {"profile_image_url_https", "https://images.example/profile/123456789/avatar.png"}};
    for (int i = 0; i < 30; ++i) user["field" + std::to_string(i)] = std::string(24, 'x');
    return user;
}

std::string timelineReply(int posts) {
    nlohmann::json reply = nlohmann::json::array();
    for (int i = 0; i < posts; ++i) {
        reply.push_back({{"created_at", "Sat Dec 20 18:30:00 +0000 2025"},
                         {"id", 1000 + i},
                         {"text",
                          "A new lesson is up: the island strum, slow and then up to speed. Grab your uke "
                          "&amp; play along! https://t.example/abc"},
                         {"entities", {{"urls", {{{"url", "https://t.example/abc"}}}}}},
                         {"user", profile()}});
    }
    return reply.dump();
}

void DecodeFeed(benchmark::State& state) {
    const std::string body = timelineReply(twitter::POST_COUNT);
    for (auto _ : state) benchmark::DoNotOptimize(twitter::decodeTwitterFeed(body));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(DecodeFeed)->Unit(benchmark::kMicrosecond);

void FirstShowing(benchmark::State& state, std::unique_ptr<platform::Scene> (*factory)(), int posts) {
    resetApplication();
    settings_globals::applyBuildVariant(settings_globals::BuildVariant::Release);
    auto harness =
        std::make_unique<platform::testing::Harness>(platform::testing::HarnessOptions{.scale = 1});
    platform::Engine& engine = harness->engine();
    if (auto* store = engine.service<platform::Preferences>())
        (void)store->setBool("app", "optionAlwaysShowHelp", false);
    registerScenes(engine.scenes());
    startApplication(engine);
    const bool ok = harness->advanceUntil(
        [&] {
            return !engine.scenes().isTransitioning() && engine.scenes().currentSceneName() == TITLE_SCENE;
        },
        20'000);
    if (!ok) {
        state.SkipWithError("the title screen did not come up");
        return;
    }
    twitter::TWITTER_STATE = twitter::TWITTER_STATE_COMPLETE;
    twitter::TWITTER_FEED = twitter::decodeTwitterFeed(timelineReply(posts));

    int visit = 0;
    double buildMs = 0, renderMs = 0;
    for (auto _ : state) {
        // A screen is built on its first visit only, so each iteration visits a screen of its own.
        const std::string name = "scenes.bench" + std::to_string(++visit);
        engine.scenes().registerScene(name, factory);
        auto start = Clock::now();
        engine.scenes().gotoScene(name, {.effect = platform::SceneEffect::None});
        const double build = msSince(start);
        start = Clock::now();
        engine.renderFrame();
        const double render = msSince(start);
        state.SetIterationTime((build + render) / 1000);
        buildMs += build;
        renderMs += render;
        engine.scenes().gotoScene(TITLE_SCENE, {.effect = platform::SceneEffect::None});
        harness->advanceFrames(1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = buildMs / n;
    state.counters["pixels_ms"] = renderMs / n;
    harness.reset();
    resetApplication();
}
BENCHMARK_CAPTURE(FirstShowing, news_0_posts, makeTwitterFeedScene, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK_CAPTURE(FirstShowing, news_20_posts, makeTwitterFeedScene, 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK_CAPTURE(FirstShowing, about, makeAboutScene, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace
