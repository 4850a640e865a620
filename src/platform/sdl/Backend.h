#pragma once

#include <filesystem>
#include <optional>

#include "platform/ContentArea.h"
#include "platform/Geometry.h"

namespace platform {

class Clock;
class Engine;
class Stage;

// What the engine needs of an output: a window, or an off-screen surface in headless runs.
class Backend {
public:
    virtual ~Backend() = default;

    // Draws both layers of the stage into the output (not yet shown in a window).
    virtual void draw(Stage& stage, const ContentArea& content) = 0;
    // Shows what was drawn (windows only).
    virtual void present() {}
    // Saves the last drawn frame.
    virtual bool savePng(const std::filesystem::path& file) = 0;
    // A pixel of the last drawn frame, in output pixels.
    virtual std::optional<Color> pixel(int x, int y) = 0;
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    // Windows: dispatches pending input to the engine; sleeps until timeMs on the clock or until
    // input arrives; tells whether the window needs drawing though nothing in it changed.
    virtual void pumpEvents(Engine&) {}
    virtual void waitUntil(double, const Clock&) {}
    virtual bool needsRedraw() const { return false; }
    virtual void setTextInput(bool) {}
};

}  // namespace platform
