// The software renderer's shortcuts (opaque images copied unblended, stretched images kept from
// frame to frame, rounded boxes filled in strips) must give exactly the pixels of drawing every
// frame through SDL's own paths.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Snapshot.h"
#include "platform/headless/Harness.h"
#include "platform/sdl/Blend.h"
#include "platform/sdl/RenderContext.h"

using namespace platform;
using platform::testing::Harness;

namespace {

// Frames are drawn at scale 1, so scene coordinates in these tests are also pixel coordinates of
// the output.
constexpr int OUT_W = 160, OUT_H = 120;

// Gives each test a software renderer whose target is a plain surface in memory, and a render
// context that knows both. The context can thus draw through SDL or write to the surface itself,
// and draw() reads the result from the same memory either way.
class SoftwareDrawing : public ::testing::Test {
public:
    void SetUp() override {
        // Images loaded by an earlier test must not be served again here, since every test writes
        // files of the same names.
        clearImageCache();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, OUT_W, OUT_H, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        context_ = std::make_unique<RenderContext>(renderer_, RenderContext::MissingImages::Blank);
        // This has to be the very surface the renderer draws into; otherwise pixels written
        // directly and pixels drawn by SDL would land in different places.
        context_->setSoftwareTarget(surface_);
        opaque_ = writeImage("opaque.png", 1);
        clear_ = writeImage("clear.png", 0.6);
    }
    void TearDown() override {
        // The order matters: the context goes while its renderer still exists, and the renderer
        // before the surface it draws into. The null checks are needed because gtest runs TearDown
        // even when an ASSERT in SetUp has failed.
        context_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        clearImageCache();
    }

    // A 40 x 30 image with detail for a stretch to blend: stripes, a dot, edges of the given opacity.
    std::string writeImage(const std::string& name, double opacity) {
        Group g;
        auto back = g.make<Rect>(40, 30);
        back->setAnchor(0, 0);
        back->setFillColor({0.9, 0.5, 0.1, opacity});
        // Stripes start at x = 4, 12, 20, 28 and 36, so the last ends at 39, just inside the 40
        // wide image. They stay opaque whatever the opacity asked for; only the background takes
        // it.
        for (int i = 0; i < 5; ++i) {
            auto stripe = g.make<Rect>(3, 30);
            stripe->setAnchor(0, 0);
            stripe->setPosition(4 + 8 * i, 0);
            stripe->setFillColor({0.1, 0.3 + 0.1 * i, 0.8, 1});
        }
        g.make<Circle>(6)->setPosition(27, 13);
        const auto file = h_.dataDir() / name;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so works only in
        // void functions.
        EXPECT_TRUE(renderToPng(g, 40, 30, 1, file));
        return file.string();
    }

    // Draws the frame over a backdrop with a translucent patch, and reads every pixel.
    std::vector<Uint32> draw(const Group& scene) {
        Group root, top;
        auto back = root.make<Rect>(OUT_W, OUT_H);
        back->setAnchor(0, 0);
        back->setFillColor({0.2, 0.6, 0.3, 1});
        // Covers 35 to 85 both ways, so scenes blend over two different backgrounds and a wrong
        // blend is less likely to go unseen.
        auto patch = root.make<Rect>(50, 50);
        patch->setPosition(60, 60);
        patch->setFillColor({0.1, 0.1, 0.9, 0.4});
        context_->drawFrame(root, scene, 1, 0, 0);
        // SDL queues drawing commands; without the flush the surface could still lack the last of
        // them when its memory is read below.
        SDL_RenderFlush(renderer_);
        std::vector<Uint32> px(static_cast<std::size_t>(OUT_W * OUT_H));
        // Copied row by row because the surface's pitch may exceed the 160 * 4 = 640 bytes of
        // visible pixels. Padding would otherwise get into the comparison.
        for (int y = 0; y < OUT_H; ++y) {
            std::memcpy(&px[static_cast<std::size_t>(y * OUT_W)],
                        static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch, OUT_W * 4);
        }
        return px;
    }

    Harness h_{{.device = "iphone", .scale = 1}};
    // Null until SetUp succeeds in making them, which is what TearDown tests for.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RenderContext> context_;
    std::string opaque_, clear_;
};

TEST_F(SoftwareDrawing, KeptStretchesAndUnblendedCopiesGiveTheRenderersPixels) {
    struct Case {
        const char* name;
        // The fixture is passed in so that a case can reach the image files, whose names are known
        // only once SetUp has run.
        std::function<void(SoftwareDrawing&, Group&)> build;
    };
    // Returns the image so that a case can go on to fade or tint it. The position is the image's
    // centre.
    const auto image = [](Group& g, const std::string& file, double w, double h, double x, double y) {
        auto img = g.make<Image>(file, w, h);
        img->setPosition(x, y);
        return img;
    };
    const std::vector<Case> cases = {
        {"opaque image at its size",
         [&](SoftwareDrawing& t, Group& g) { image(g, t.opaque_, 40, 30, 50, 40); }},
        {"opaque image stretched",
         [&](SoftwareDrawing& t, Group& g) { image(g, t.opaque_, 53, 37, 50, 40); }},
        {"translucent image stretched and shrunk",
         [&](SoftwareDrawing& t, Group& g) {
             image(g, t.clear_, 61, 47, 50, 50);
             // Smaller than the 40 x 30 source, with a height that is not a whole number of
             // pixels.
             image(g, t.clear_, 29, 21.5, 120, 90);
         }},
        {"stretched, faded and tinted",
         [&](SoftwareDrawing& t, Group& g) {
             image(g, t.opaque_, 70, 45, 70, 60)->setAlpha(0.45);
             image(g, t.clear_, 50, 35, 110, 40)->setTint(Color{0.5, 1, 0.7, 0.8});
         }},
        {"stretched over the output's edges",
         [&](SoftwareDrawing& t, Group& g) {
             // Spans x -35 to 55 and y 65 to 135, crossing the left and bottom edges. The next one
             // spans x 105 to 195 and y -25 to 45, crossing the right and top.
             image(g, t.opaque_, 90, 70, 10, 100);
             image(g, t.clear_, 90, 70, 150, 10);
         }},
        {"stretched inside a clip",
         [&](SoftwareDrawing& t, Group& g) {
             auto clipped = g.make<Group>();
             clipped->setClip(Bounds{30, 20, 90, 75});
             // Spans x 20 to 100, so the clip's left edge at 30 cuts through the stretched
             // picture.
             image(*clipped, t.clear_, 80, 60, 60, 50);   // cut by the clip
             image(*clipped, t.opaque_, 25, 19, 50, 40);  // inside it
         }},
        {"a sheet's frame stretched",
         [&](SoftwareDrawing& t, Group& g) {
             // Four frames of 20 x 15 fill the 40 x 30 sheet two by two. Stretching one must give
             // the same edges in every frame, whether or not a kept copy is used.
             auto sheet = ImageSheet::grid(t.clear_, 20, 15, 4);
             auto frame = g.make<SheetImage>(sheet, 4, 33, 26);
             frame->setPosition(80, 60);
         }},
        {"rect filled with a stretched image",
         [&](SoftwareDrawing& t, Group& g) {
             auto r = g.make<Rect>(66, 44);
             r->setPosition(80, 60);
             r->setFillImage(t.clear_);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is new for each case but the context is not, so textures cached by earlier
        // cases may still be there, as in a running program.
        Group scene;
        c.build(*this, scene);
        // The first frame draws through the renderer's own stretch; the later ones may reuse one.
        const auto first = draw(scene);
        // Two repeats are needed: a stretch is first kept during the second frame, so the third is
        // one that can draw wholly from the kept copy. Comparing inside EXPECT_TRUE reports the
        // frame only, not the differing pixels.
        for (int frame = 2; frame <= 3; ++frame) EXPECT_TRUE(draw(scene) == first) << "frame " << frame;
    }
}

TEST_F(SoftwareDrawing, BlendsStraightIntoTheSurfaceAsSdlDoes) {
    struct Case {
        const char* name;
        std::function<void(SoftwareDrawing&, Group&)> build;
    };
    const auto rounded = [](Group& g, double w, double h, double radius, Color fill, double alpha) {
        auto r = g.make<RoundedRect>(w, h, radius);
        r->setPosition(80, 60);
        r->setFillColor(fill);
        r->setAlpha(alpha);
        return r;
    };
    const std::vector<Case> cases = {
        {"translucent rects, one over the output's edge",
         [](SoftwareDrawing&, Group& g) {
             // Centred on the output and larger than it, from x -20 to 180 and y -15 to 135, so it
             // has to be cut at all four edges.
             auto veil = g.make<Rect>(200, 150);
             veil->setPosition(80, 60);
             veil->setFillColor({0, 0, 0, 0.45});
             auto r = g.make<Rect>(37, 23);
             r->setPosition(30, 90);
             r->setFillColor({0.9, 0.8, 0.1, 0.7});
         }},
        {"faded rounded boxes with strokes (shadows, cards)",
         [&](SoftwareDrawing&, Group& g) {
             for (int i = 0; i < 4; ++i)
                 rounded(g, 120 - 4 * i, 80 - 4 * i, 14, {0, 0, 0, 1}, 0.06 * (i + 1));
             // The odd size puts the edges between pixels: 80 - 101 / 2 = 29.5.
             auto card = rounded(g, 101, 63, 9, {1, 1, 1, 1}, 1);
             card->setStrokeWidth(3);
             card->setStrokeColor({0.3, 0.4, 0.9, 0.35});
             // The radius is half the height, so the straight parts of the sides vanish and the
             // ends are half circles.
             rounded(g, 33, 17, 8.5, {0.8, 0.2, 0.6, 1}, 0.8);
         }},
        {"circles and an opaque tinted box",
         [&](SoftwareDrawing&, Group& g) {
             rounded(g, 50, 30, 6, {0.2, 0.7, 0.9, 1}, 1);
             auto c = g.make<Circle>(17);
             c->setPosition(110, 40);
             c->setFillColor({0.9, 0.1, 0.1, 0.5});
         }},
        {"clipped, faded and tinted images and text",
         [](SoftwareDrawing& t, Group& g) {
             auto clipped = g.make<Group>();
             clipped->setClip(Bounds{25, 15, 130, 100});
             // Drawn at the file's own 40 x 30, so no stretch is involved. It starts at x = 20 and
             // is cut by the clip at 25.
             auto img = clipped->make<Image>(t.clear_, 40, 30);
             img->setPosition(40, 30);
             img->setAlpha(0.6);
             auto tinted = clipped->make<Image>(t.opaque_, 40, 30);
             tinted->setPosition(120, 95);
             tinted->setTint(Color{0.4, 0.9, 0.5, 1});
             auto text = clipped->make<Text>(TextOptions{.text = "Strum along", .fontSize = 18});
             text->setPosition(70, 60);
             text->setFillColor({0.1, 0.2, 0.7, 0.9});
             auto faded = clipped->make<RoundedRect>(90, 40, 10);
             faded->setPosition(30, 90);
             faded->setFillColor({1, 1, 1, 0.5});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Group scene;
        c.build(*this, scene);
        // The same scene is drawn by SDL first as the reference, then with direct blending. Only
        // this switch changes between the two draws, so any difference comes from the direct path.
        context_->setDirectBlending(false);
        const auto sdl = draw(scene);
        context_->setDirectBlending(true);
        EXPECT_TRUE(draw(scene) == sdl);
    }
}

// Every source alpha and modulation step over a range of destinations, against SDL itself.
TEST(SoftwareBlend, GivesSdlsPixelsForEveryAlpha) {
    // 256 columns let x stand for every value of a byte; the 64 rows vary the other channels. The
    // renderer draws into the second surface, while the first takes the functions under test.
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl);
    ASSERT_NE(renderer, nullptr);
    const auto fill = [](SDL_Surface* s, const std::function<Uint32(int, int)>& pixel) {
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = pixel(x, y);
    };
    // Destinations: every channel value somewhere, with varied alpha.
    const auto destination = [](int x, int y) {
        // For example x = 10, y = 2 gives alpha 56, red 10, green 8 and blue 10 ^ 8 = 2, that is
        // 0x380A0802.
        return (static_cast<Uint32>((x * 5 + y * 3) & 255) << 24) | (static_cast<Uint32>(x) << 16) |
               (static_cast<Uint32>((y * 4) & 255) << 8) | static_cast<Uint32>(x ^ (y * 4));
    };
    // Compares whole memory, alpha bytes included, so a result that only looks the same on screen
    // still fails.
    const auto same = [&] { return std::memcmp(ours->pixels, sdl->pixels, sdl->pitch * sdl->h) == 0; };
    const SDL_Rect all{0, 0, 256, 64};
    // Steps of 3 give 86 alphas and hit both ends exactly, as 85 * 3 = 255.
    for (int a = 0; a < 256; a += 3) {
        const Uint8 alpha = static_cast<Uint8>(a);
        fill(ours, destination);
        fill(sdl, destination);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // Green follows alpha too, so the fill's colour changes along with its opacity.
        SDL_SetRenderDrawColor(renderer, 200, alpha, 31, alpha);
        SDL_RenderFillRect(renderer, nullptr);
        SDL_RenderFlush(renderer);
        sdl::blendFill(ours, all, 200, alpha, 31, alpha);
        EXPECT_TRUE(same()) << "fill at alpha " << a;

        // Sources: every alpha along x, white and coloured rows.
        fill(src, [](int x, int y) {
            // Alpha equals x. Odd rows are white; even rows have red y * 4 over fixed green and
            // blue, so row 2 is 0x087F10.
            return (static_cast<Uint32>(x) << 24) |
                   (y % 2 ? 0xFFFFFFu : (static_cast<Uint32>(y * 4) << 16) | 0x7F10u);
        });
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, src);
        ASSERT_NE(t, nullptr);
        // The fourth member is unused, as the alpha modulation is set on its own below. The second
        // colour dims red, leaves green alone and nearly removes blue.
        for (const SDL_Color mod : {SDL_Color{255, 255, 255, 0}, SDL_Color{90, 255, 3, 0}}) {
            if (mod.r == 255 && alpha == 255) continue;  // SDL's other blitter, not replaced
            // The fill check above has changed both surfaces, and so does each pass of this loop;
            // blending must start from equal destinations again.
            fill(ours, destination);
            fill(sdl, destination);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(t, alpha);
            SDL_RenderCopy(renderer, t, nullptr, nullptr);
            SDL_RenderFlush(renderer);
            sdl::blendModulated(static_cast<const Uint8*>(src->pixels), src->pitch, ours, all, mod.r, mod.g,
                                mod.b, alpha);
            EXPECT_TRUE(same()) << "copy at alpha " << a << " with colour " << int(mod.r);
        }
        SDL_DestroyTexture(t);
    }
    // The renderer goes before the surface it draws into.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(src);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(ours);
}

TEST_F(SoftwareDrawing, KeepsAStretchOnlyOfASizeDrawnTwiceRunning) {
    Group scene;
    auto img = scene.make<Image>(clear_, 50, 40);
    img->setPosition(80, 60);
    draw(scene);
    // Counted after the first draw, so it already includes whatever the image itself needs; only
    // the kept stretch can add to it.
    const std::size_t once = context_->cachedTextures();
    draw(scene);
    EXPECT_EQ(context_->cachedTextures(), once + 1) << "the stretch is kept at the second frame";
    // Zooming: a new size every frame is stretched by the renderer and not kept.
    for (int i = 1; i <= 5; ++i) {
        // Sizes run from 51 x 41 to 55 x 45 and each is drawn once, so none qualifies for keeping.
        // Without that rule a zoom would add one texture per frame.
        img->setSize(50 + i, 40 + i);
        draw(scene);
    }
    EXPECT_EQ(context_->cachedTextures(), once + 1);
}

}  // namespace
