#pragma once

// The app in one headless process with its real assets, samples and boards, brought to one screen,
// for the screen benchmarks; and the measure they share of a picker choice drawn on the board.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/headless/Harness.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_pickerFooter.h"

namespace screen_bench {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start);

class BenchApp {
public:
    // The app at pixelsPerUnit pixels per content unit (1: 360 x 640), on the screen named scene,
    // left to run settleMs more after the screen came up.
    explicit BenchApp(const char* scene, double pixelsPerUnit = 1, double settleMs = 0);
    // The app on the device preset named device (its own pixels per content unit), on the screen.
    BenchApp(const char* scene, const std::string& device, double settleMs = 0);
    ~BenchApp();
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    bool ok() const { return ok_; }
    platform::Engine& engine() { return harness_->engine(); }
    platform::testing::Harness& harness() { return *harness_; }
    template <class SceneType>
    SceneType& scene(const char* name) {
        return dynamic_cast<SceneType&>(*engine().scenes().findScene(name));
    }

private:
    void start(const char* scene, platform::testing::HarnessOptions options, double settleMs);
    bool waitFor(const char* scene, double maxMs);

    std::unique_ptr<platform::testing::Harness> harness_;
    bool ok_ = false;
};

struct PickerRun {
    int firstPick = 0;         // where the walk through the choices starts
    int secondCount = 1;       // rows of the second wheel walked through, twelve keys at a time
    double fadeMs = 0;         // the screen's fade out (and in) of the board
    double afterFadeInMs = 0;  // what else runs after the fade-in before the next close
};

// Each iteration: the picker's close handler with a new choice (every key in turn, walking through
// the second wheel), then the frame whose fade-out completion sets the header's title, then drawing
// that frame into pixels. The fades are left out of the time; counters split it into those three
// parts ("handler_ms", "drawFrame_ms", "pixels_ms").
void pickerCloseToBoardDrawn(benchmark::State& state, BenchApp& app, PickerFooter& picker,
                             const HeaderWithSubtitle& header, const PickerRun& run);

}  // namespace screen_bench
