/*
 * Renders stage frames without a window: a software renderer draws into a 32-bit ARGB surface in
 * memory, and a RenderContext issues the drawing. Each of the three uses the one made before it,
 * so the destructor takes them down in reverse order. draw fills the surface, and savePng and
 * pixel then read that same memory, so both show the latest frame.
 */
#include "platform/headless/HeadlessBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/Stage.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/RenderContext.h"

namespace platform {

namespace {

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(const ContentArea& content, double scale, int width, int height, bool missingImageBoxes) {
        const bool sized = width > 0 && height > 0;
        // Width and height count only when both are positive: 800 by 0 is ignored. Otherwise
        // content 320 wide at scale 1.5 gives 480, never less than 1.
        const int w = sized ? width : std::max(1, static_cast<int>(std::lround(content.width * scale)));
        const int h = sized ? height : std::max(1, static_cast<int>(std::lround(content.height * scale)));
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_)
            throw std::runtime_error(std::string("cannot make the off-screen surface: ") + SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            // A destructor does not run when its constructor throws, so the surface is freed by
            // hand.
            SDL_FreeSurface(surface_);
            throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
        }
        context_ = std::make_unique<RenderContext>(renderer_, missingImageBoxes
                                                                  ? RenderContext::MissingImages::Boxed
                                                                  : RenderContext::MissingImages::Blank);
        context_->setSoftwareTarget(surface_);
    }

    ~HeadlessBackend() override {
        // The context's textures belong to the renderer, so they must be destroyed before it.
        context_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    void draw(Stage& stage, const ContentArea& content) override {
        const Letterbox lb = computeLetterbox(content, surface_->w, surface_->h);
        context_->drawFrame(stage.root(), stage.topLayer(), lb.scale, lb.offsetX, lb.offsetY);
        // SDL may queue commands; flushing puts them in the surface before it is read.
        SDL_RenderFlush(renderer_);
    }

    bool savePng(const std::filesystem::path& file) override { return sdl::savePngFile(surface_, file); }

    std::optional<Color> pixel(int x, int y) override {
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return std::nullopt;
        // Rows are pitch bytes apart, which may exceed width * 4, so the step is taken in bytes.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                          y * surface_->pitch);
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[x], surface_->format, &r, &g, &b, &a);
        return Color{r / 255.0, g / 255.0, b / 255.0, a / 255.0};
    }

    int outputWidth() const override { return surface_->w; }
    int outputHeight() const override { return surface_->h; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RenderContext> context_;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend(const ContentArea& content, double scale, int width, int height,
                                             bool missingImageBoxes) {
    return std::make_unique<HeadlessBackend>(content, scale, width, height, missingImageBoxes);
}

}  // namespace platform
