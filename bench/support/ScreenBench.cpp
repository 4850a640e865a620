/*
 * Brings the app up in a headless harness on a chosen scene and times how a picker choice reaches
 * the board. Both constructors feed one start routine, which goes through the title scene and
 * records in ok_ whether each wait succeeded. The timing function then drives that app's engine
 * frame by frame, so callers should check ok() first.
 */
#include "ScreenBench.h"

#include <string>
#include <utility>
#include <vector>

#include "data/settings.h"
#include "modules/shell/initialisation.h"
#include "platform/Preferences.h"
#include "scenes/scenes.h"

namespace screen_bench {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

BenchApp::BenchApp(const char* scene, double pixelsPerUnit, double settleMs) {
    start(scene, {.scale = pixelsPerUnit}, settleMs);
}

BenchApp::BenchApp(const char* scene, const std::string& device, double settleMs) {
    start(scene, {.device = device}, settleMs);
}

void BenchApp::start(const char* scene, platform::testing::HarnessOptions options, double settleMs) {
    resetApplication();
    settings_globals::applyBuildVariant(settings_globals::BuildVariant::Release);
    // Everything below reaches the engine through harness_, so it has to exist before the
    // preference, scene and startup calls.
    harness_ = std::make_unique<platform::testing::Harness>(std::move(options));
    if (auto* store = engine().service<platform::Preferences>()) {
        (void)store->setBool("app", "optionAlwaysShowHelp", false);
    }
    registerScenes(engine().scenes());
    startApplication(engine());
    ok_ = waitFor("scenes.title", 20'000);
    GOTO_SCENE(scene);
    // If the title timed out, the short circuit skips this wait and ok_ stays false.
    ok_ = ok_ && waitFor(scene, 3000);
    if (settleMs > 0) harness_->advance(settleMs);
}

BenchApp::~BenchApp() {
    // The engine goes before the application state is reset; left to member destruction, it would
    // outlive that reset.
    harness_.reset();
    resetApplication();
}

bool BenchApp::waitFor(const char* scene, double maxMs) {
    // A scene that is current but still transitioning does not count as arrived.
    return harness_->advanceUntil(
        [&] { return !engine().scenes().isTransitioning() && engine().scenes().currentSceneName() == scene; },
        maxMs);
}

void pickerCloseToBoardDrawn(benchmark::State& state, BenchApp& app, PickerFooter& picker,
                             const HeaderWithSubtitle& header, const PickerRun& run) {
    const double frame = app.engine().frameInterval();
    double handlerMs = 0, drawMs = 0, renderMs = 0;
    int pick = run.firstPick;
    for (auto _ : state) {
        // Every key in turn, walking through the second wheel, so that each close is a new choice.
        const int key = 1 + pick % 12;
        // With secondCount 3, pick 13 gives key 2 and second 2; the pairs repeat after 36 picks.
        const int second = 1 + (pick / 12) % run.secondCount;
        ++pick;
        const std::vector<platform::PickerValue> values = {{key, ""}, {second, ""}};

        auto start = Clock::now();
        picker.options.handler(values);
        const double handler = msSince(start);

        // Stops one frame short of the fade's end, so the title change falls inside the timed
        // loop.
        app.harness().advance(run.fadeMs - frame);
        const std::string before = header.getState().title;
        start = Clock::now();
        // The cap of four frames ends the loop even when the title stays the same.
        for (int frames = 0; header.getState().title == before && frames < 4; ++frames) {
            app.engine().advanceFrame();
        }
        const double draw = msSince(start);
        start = Clock::now();
        app.engine().renderFrame();
        const double render = msSince(start);

        // Manual iteration time is in seconds, hence the division.
        state.SetIterationTime((handler + draw + render) / 1000);
        handlerMs += handler;
        drawMs += draw;
        renderMs += render;
        app.harness().advance(run.fadeMs + run.afterFadeInMs + 2 * frame);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["handler_ms"] = handlerMs / n;
    state.counters["drawFrame_ms"] = drawMs / n;
    state.counters["pixels_ms"] = renderMs / n;
}

}  // namespace screen_bench
