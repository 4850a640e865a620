/*
 * Shows the stage in an SDL window and turns SDL's events into engine input. For output, draw()
 * fits the content into the renderer's pixels and present() shows the result. For input,
 * pumpEvents() passes each polled event to handle(), which converts positions from window to
 * content coordinates and injects touches, wheel steps, keys, text or file drops. The two sides
 * share a redraw flag, raised by window changes and by pixel reads and lowered by present().
 * waitUntil() fills the time between frames and gives way early when input arrives.
 */
#include "platform/sdl/WindowBackend.h"

#include "platform/AppEvents.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/sdl/Keys.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/RenderContext.h"

namespace platform {

namespace {

constexpr double SCREEN_FRACTION = 0.9;  // of the usable screen a new window may take
constexpr double WHEEL_STEP = 40;        // content units per wheel notch

class WindowBackend final : public Backend {
public:
    WindowBackend(const Device& device, int width, int height, const std::string& title,
                  bool missingImageBoxes)
        : content_(device.content) {
        // With both hints off SDL does not invent mouse events from touches or touches from the
        // mouse. Otherwise one press could reach the engine twice, under two ids.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
        }
        // One missing dimension discards both, so the window's shape comes wholly from the device.
        // The 1280 by 800 rectangle stands in if the display cannot be queried.
        if (width <= 0 || height <= 0) {
            SDL_Rect usable{0, 0, 1280, 800};
            SDL_GetDisplayUsableBounds(0, &usable);
            // The tighter side decides, and 1.0 keeps a small device from being enlarged. A 1000
            // by 2000 preset on a usable 1280 by 800 gives 1.152 and 0.36, so the window becomes
            // 360 by 720.
            const double fit = std::min({usable.w * SCREEN_FRACTION / device.preset.pixelWidth,
                                         usable.h * SCREEN_FRACTION / device.preset.pixelHeight, 1.0});
            width = std::max(160, static_cast<int>(device.preset.pixelWidth * fit));
            height = std::max(240, static_cast<int>(device.preset.pixelHeight * fit));
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            // The message is copied before the clean-up, because later SDL calls may replace it.
            // The clean-up is done by hand since a destructor does not run for an object whose
            // constructor throws.
            const std::string error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw std::runtime_error("cannot open a window: " + error);
        }
        SDL_SetWindowMinimumSize(window_, 160, 240);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            const std::string error = SDL_GetError();
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw std::runtime_error("cannot make a renderer: " + error);
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) log(std::string("renderer: ") + info.name);
        // SDL can start with text input already on; it stays off here until setTextInput(true)
        // asks for it.
        SDL_StopTextInput();
        context_ = std::make_unique<RenderContext>(renderer_, missingImageBoxes
                                                                  ? RenderContext::MissingImages::Boxed
                                                                  : RenderContext::MissingImages::Blank);
    }

    // The context goes first because it works on the renderer. Left to member destruction, it
    // would outlive the renderer, which this body destroys. The renderer in turn goes before its
    // window.
    ~WindowBackend() override {
        context_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // The letterbox is worked out anew for each frame, so a resize takes effect at the next draw.
    // The content passed here must describe the same area as content_, which toContent() uses, or
    // presses land beside what is drawn.
    void draw(Stage& stage, const ContentArea& content) override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        letterbox_ = computeLetterbox(content, w, h);
        context_->drawFrame(stage.root(), stage.topLayer(), letterbox_.scale, letterbox_.offsetX,
                            letterbox_.offsetY);
    }

    void present() override {
        SDL_RenderPresent(renderer_);
        redraw_ = false;
    }

    // Reads what has been rendered but not yet shown, so call it after draw() and before
    // present(): SDL leaves the back buffer's contents undefined after presenting. The file is
    // written only if the read succeeds.
    bool savePng(const std::filesystem::path& file) override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return false;
        const bool ok =
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
            sdl::savePngFile(s, file);
        SDL_FreeSurface(s);
        redraw_ = true;
        return ok;
    }

    // Takes output pixels, not content units, and returns nothing if the read fails. The value is
    // packed with alpha in the top byte: 0xFF336699 gives red 0.2, green 0.4, blue 0.6 and alpha
    // 1.
    std::optional<Color> pixel(int x, int y) override {
        Uint32 value = 0;
        const SDL_Rect r{x, y, 1, 1};
        if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &value, 4) != 0)
            return std::nullopt;
        redraw_ = true;
        return Color{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0,
                     ((value >> 24) & 0xFF) / 255.0};
    }

    int outputWidth() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return w;
    }
    int outputHeight() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return h;
    }

    bool needsRedraw() const override { return redraw_; }
    void setTextInput(bool on) override { on ? SDL_StartTextInput() : SDL_StopTextInput(); }

    // Stops as soon as the engine reports a quit, leaving later events in the queue unhandled.
    void pumpEvents(Engine& engine) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            handle(engine, e);
            if (engine.quitRequested()) return;
        }
    }

    // The null event pointer leaves a waking event in the queue for the next pumpEvents(). With
    // 16.7 ms left the queue wait is at most 15 ms, and the sleep covers the rest. Waits of 2 ms
    // or less sleep without watching for events.
    void waitUntil(double timeMs, const Clock& clock) override {
        double remaining = timeMs - clock.now();
        if (remaining <= 0) return;
        // Block on the event queue for the bulk of the wait, then sleep the last part precisely.
        if (remaining > 2 && SDL_WaitEventTimeout(nullptr, static_cast<int>(remaining) - 1) == 1) return;
        remaining = timeMs - clock.now();
        if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(remaining));
    }

private:
    // Goes from window units to output pixels, which differ on high-density displays, and then
    // undoes the letterbox. In a 400 by 800 window with 800 by 1600 pixels, (100, 50) becomes
    // pixel (200, 100); with offsets 0 and 50 and scale 2 that is content (100, 25). Points in the
    // left or top bar come out negative.
    Point toContent(double windowX, double windowY) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        const Letterbox lb = computeLetterbox(content_, ow, oh);
        const double px = windowX * ow / std::max(1, ww), py = windowY * oh / std::max(1, wh);
        return {(px - lb.offsetX) / lb.scale, (py - lb.offsetY) / lb.scale};
    }

    // SDL gives finger positions as fractions of the window, so 0.5 across a 400 wide window is
    // 200 before the content conversion.
    Point fingerToContent(float nx, float ny) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        return toContent(nx * ww, ny * wh);
    }

    void handle(Engine& engine, const SDL_Event& e) {
        switch (e.type) {
            case SDL_DROPFILE:
                if (e.drop.file != nullptr) {
                    // SDL hands ownership of the dropped name to the receiver, so it is copied
                    // first and then freed with SDL's own function.
                    const std::string path = e.drop.file;
                    SDL_free(e.drop.file);
                    engine.injectFileDrop(path);
                }
                break;
            case SDL_QUIT:
                appEvents().post("applicationExit");
                engine.requestQuit(0);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                appEvents().post("applicationSuspend");
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                appEvents().post("applicationResume");
                break;
            case SDL_WINDOWEVENT:
                // A minimised window stands for an app sent to the background.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) appEvents().post("applicationSuspend");
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) appEvents().post("applicationResume");
                // In these cases the picture on screen may be lost or have the wrong size even
                // though nothing on the stage has changed.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    redraw_ = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    const Point p = toContent(e.button.x, e.button.y);
                    engine.injectTouch(TouchPhase::Began, p.x, p.y, MOUSE_TOUCH_ID);
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only during a press that began here, so plain hovering never
                // reaches the engine as a touch.
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                    const Point p = toContent(e.motion.x, e.motion.y);
                    engine.injectTouch(TouchPhase::Moved, p.x, p.y, MOUSE_TOUCH_ID);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // Requiring mouseDown_ means an Ended is sent only after a matching Began.
                if (mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = false;
                    const Point p = toContent(e.button.x, e.button.y);
                    engine.injectTouch(TouchPhase::Ended, p.x, p.y, MOUSE_TOUCH_ID);
                }
                break;
            case SDL_MOUSEWHEEL: {
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                const Point p = toContent(mx, my);
                // SDL counts a turn away from the user as positive, and the sign is flipped here:
                // preciseY of 1 injects -40, and half a notch on a fine wheel injects -20.
                engine.injectWheel(p.x, p.y, -e.wheel.preciseX * WHEEL_STEP, -e.wheel.preciseY * WHEEL_STEP);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Point p = fingerToContent(e.tfinger.x, e.tfinger.y);
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                engine.injectTouch(phase, p.x, p.y, static_cast<std::int64_t>(e.tfinger.fingerId) + 1);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key gives one Down and one Up. Repeated characters still arrive through
                // SDL_TEXTINPUT while text input is on.
                if (e.key.repeat) break;
                KeyEvent key;
                key.phase = e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up;
                key.keyName = sdl::keyNameFor(e.key.keysym.sym);
                key.isShiftDown = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                key.isCtrlDown = (e.key.keysym.mod & KMOD_CTRL) != 0;
                engine.injectKeyEvent(key);
                break;
            }
            case SDL_TEXTINPUT:
                engine.injectText(e.text.text);
                break;
            default:
                break;
        }
    }

    // The mouse is the finger with this id; SDL's finger ids are moved up by one to stay clear of it.
    static constexpr std::int64_t MOUSE_TOUCH_ID = 0;

    ContentArea content_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RenderContext> context_;
    Letterbox letterbox_;
    // Starts true so that the first frame is asked for without waiting for a window event.
    bool redraw_ = true;
    bool mouseDown_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const Device& device, int width, int height,
                                           const std::string& title, bool missingImageBoxes) {
    return std::make_unique<WindowBackend>(device, width, height, title, missingImageBoxes);
}

}  // namespace platform
