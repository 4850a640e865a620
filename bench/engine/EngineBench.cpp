// Drawing a frame and dispatching a touch through a tree of 500 display objects, with the
// software renderer at 375x667 (the 750x1334 phone's content area at one pixel per unit).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Snapshot.h"

using namespace platform;

namespace {

constexpr int OBJECTS = 500;

std::unique_ptr<Engine> makeEngine() {
    setLogQuiet(true);
    EngineOptions o;
    o.backend = BackendKind::Headless;
    o.device = "iphone";
    o.headlessScale = 1;
    return std::make_unique<Engine>(o);
}

std::string dotImage() {
    const auto file = std::filesystem::temp_directory_path() / "strumora-bench-dot.png";
    Group art;
    auto c = art.make<Circle>(22);
    c->setPosition(25, 25);
    c->setFillColor({0.18, 0.5, 0.85, 1});
    c->setStrokeWidth(3);
    c->setStrokeColor({0.1, 0.3, 0.55, 1});
    if (!renderToPng(art, 50, 50, 1, file)) return {};
    return file.string();
}

// Half images, half texts, spread over the screen the way a busy screen would be.
void fill(Group& root) {
    const std::string dot = dotImage();
    for (int i = 0; i < OBJECTS; ++i) {
        const double x = 20 + (i * 37) % 340, y = 20 + (i * 53) % 630;
        if (i % 2 == 0) {
            auto img = root.make<Image>(dot);
            img->setPosition(x, y);
            img->setScale(0.6);
        } else {
            auto t = root.make<Text>("row " + std::to_string(i), "", 14);
            t->setPosition(x, y);
        }
    }
}

void BM_DrawFrame500(benchmark::State& state) {
    auto engine = makeEngine();
    fill(engine->stage().root());
    engine->renderFrame();  // textures made once, as on the first frame a screen is shown
    for (auto _ : state) engine->renderFrame();
}
BENCHMARK(BM_DrawFrame500)->Unit(benchmark::kMillisecond);

// A touch that lands on a few objects: the hit test walks all 500.
void BM_TouchDispatch500Spread(benchmark::State& state) {
    auto engine = makeEngine();
    Group& root = engine->stage().root();
    for (int i = 0; i < OBJECTS; ++i) {
        auto r = root.make<Rect>(30, 30);
        r->setPosition(20 + (i * 37) % 340, 20 + (i * 53) % 630);
        r->setTouchListener([](const TouchEvent&) { return false; });
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine->injectTouch(TouchPhase::Began, 187, 333));
}
BENCHMARK(BM_TouchDispatch500Spread)->Unit(benchmark::kMicrosecond);

// The worst case: all 500 lie under the finger in nested groups and none handles the touch.
void BM_TouchDispatch500Stacked(benchmark::State& state) {
    auto engine = makeEngine();
    Group* parent = &engine->stage().root();
    for (int i = 0; i < OBJECTS; ++i) {
        if (i % 50 == 0) parent = parent->make<Group>().get();
        auto r = parent->make<Rect>(100, 100);
        r->setPosition(187, 333);
        r->setTouchListener([](const TouchEvent&) { return false; });
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine->injectTouch(TouchPhase::Began, 187, 333));
}
BENCHMARK(BM_TouchDispatch500Stacked)->Unit(benchmark::kMicrosecond);

}  // namespace
