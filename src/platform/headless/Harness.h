#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Engine.h"

namespace platform::testing {

struct HarnessOptions {
    std::string device;                 // preset name ("" = default)
    std::filesystem::path dataDir;      // "" = a fresh temporary folder, removed afterwards
    std::filesystem::path resourceDir;  // "" = the build's resource folder
    double scale = 0;                   // output pixels per content unit (0 = the device's)
    int outputWidth = 0;                // the frame's pixel size when not the content's shape (0 = none)
    int outputHeight = 0;
    bool quietLog = true;  // keep diagnostic lines off standard error
};

// A headless engine for one test: virtual clock, off-screen frames, isolated folders. Input goes in
// at content coordinates and is dispatched at once, at the current virtual time.
class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    double now() const { return engine_->now(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Lets ms of virtual time pass (timers at their due times, frames in between).
    void advance(double ms) { engine_->advance(ms); }
    void advanceFrames(int frames = 1);
    // Advances frame by frame until done() is true; false when maxMs passed first.
    bool advanceUntil(const std::function<bool()>& done, double maxMs);

    // The top-most shown object with the id (top layer, overlay, current scene, rest of the stage).
    std::shared_ptr<DisplayObject> find(std::string_view id);
    template <class T>
    std::shared_ptr<T> findAs(std::string_view id) {
        return std::dynamic_pointer_cast<T>(find(id));
    }

    // A touch began and ended at the centre of the shown object; false (nothing sent) when no
    // object with the id is shown.
    bool tap(std::string_view id);
    // A touch began and ended at a content point (twice for numTaps 2, 50 ms apart).
    void tapAt(double x, double y, int numTaps = 1);
    bool touch(TouchPhase phase, double x, double y, std::int64_t id = 0);
    // began at (x0, y0), steps "moved" phases evenly over durationMs, ended at (x1, y1).
    void drag(double x0, double y0, double x1, double y1, double durationMs = 200, int steps = 10,
              std::int64_t id = 0);
    bool key(std::string_view keyName, KeyPhase phase);
    // down, then up.
    void pressKey(std::string_view keyName);
    bool typeText(std::string_view text);

    // Draws the current frame and saves it as a PNG.
    bool screenshot(const std::filesystem::path& file);
    // Draws the current frame and reads one pixel at content coordinates.
    std::optional<Color> pixelAt(double x, double y);

private:
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<Engine> engine_;
};

}  // namespace platform::testing
