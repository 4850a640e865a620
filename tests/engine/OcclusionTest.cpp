// Occlusion culling: a frame that starts from the top-most opaque full-output object must give the
// same pixels as drawing everything.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Snapshot.h"
#include "platform/headless/Harness.h"
#include "platform/sdl/RenderContext.h"

using namespace platform;
using platform::testing::Harness;

namespace {

constexpr int OUT_W = 120, OUT_H = 200;  // output pixels
constexpr double SCALE = 2;              // so the content is 60 x 100 units
constexpr double W = OUT_W / SCALE, H = OUT_H / SCALE;

constexpr Color RED{1, 0, 0, 1}, GREEN{0, 0.8, 0.2, 1}, BLUE{0.1, 0.2, 0.9, 1};

// Draws frames into a surface in memory with SDL's software renderer, so that a culled and an
// unculled frame can be compared pixel by pixel.
class Occlusion : public ::testing::Test {
public:
    void SetUp() override {
        clearImageCache();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, OUT_W, OUT_H, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        context_ = std::make_unique<RenderContext>(renderer_, RenderContext::MissingImages::Blank);
        // Image files of the full content size: opaque, and the same with a transparent strip.
        opaque_ = writeImage("opaque.png", false);
        holey_ = writeImage("holey.png", true);
    }
    // Things go in reverse order of creation, because the context uses the renderer and the
    // renderer draws into the surface. GoogleTest calls this even when an ASSERT cut SetUp short,
    // hence the null checks.
    void TearDown() override {
        context_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        clearImageCache();
    }

    std::string writeImage(const std::string& name, bool hole) {
        Group g;
        auto left = g.make<Rect>(W, H);
        left->setAnchor(0, 0);
        left->setFillColor(GREEN);
        // The rect shrinks from 60 to 56 units, which leaves a strip of 4 at the right edge
        // unpainted.
        if (hole) left->setSize(W - 4, H);
        auto dot = g.make<Circle>(10);  // detail, so scaling has something to blend
        dot->setPosition(W / 3, H / 3);
        dot->setFillColor(BLUE);
        const auto file = h_.dataDir() / name;
        EXPECT_TRUE(renderToPng(g, static_cast<int>(W), static_cast<int>(H), 1, file));
        return file.string();
    }

    // Everything the cover may hide: a full red backdrop, shapes and a translucent patch.
    void fillBelow(Group& g) {
        // At 58 of 60 units the centred backdrop leaves one unit free on either side. This keeps
        // it from being chosen itself in the cases that expect no cover.
        auto backdrop = g.make<Rect>(W - 2, H);  // a cover itself when it filled the output
        backdrop->setPosition(W / 2, H / 2);
        backdrop->setFillColor(RED);
        g.make<Circle>(15)->setPosition(20, 30);
        auto patch = g.make<RoundedRect>(30, 20, 5);
        patch->setPosition(40, 70);
        patch->setFillColor(BLUE);
        patch->setAlpha(0.5);
    }

    // A full-content image centred on the content.
    std::shared_ptr<Image> coverImage(Group& g, const std::string& file) {
        // The group shares ownership of the image, so the raw pointers that the cases return stay
        // valid as long as their groups do.
        auto img = g.make<Image>(file, W, H);
        img->setPosition(W / 2, H / 2);
        return img;
    }

    std::vector<Uint32> draw(const Group& root, const Group& top, bool culling) {
        context_->setOcclusionCulling(culling);
        context_->drawFrame(root, top, SCALE, 0, 0);
        // SDL may batch drawing commands; without the flush the surface could still lack some of
        // them when it is copied.
        SDL_RenderFlush(renderer_);
        std::vector<Uint32> px(static_cast<std::size_t>(OUT_W * OUT_H));
        // Rows are copied one by one because the surface's pitch may be larger than the 480 bytes
        // of pixels in a row.
        for (int y = 0; y < OUT_H; ++y) {
            std::memcpy(&px[static_cast<std::size_t>(y * OUT_W)],
                        static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch, OUT_W * 4);
        }
        return px;
    }

    // Supplies the data folder for the image files; the frames themselves are drawn by context_.
    Harness h_{{.device = "iphone", .scale = 1}};
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RenderContext> context_;
    std::string opaque_, holey_;
};

TEST_F(Occlusion, CullsOnlyUnderAnOpaqueFullOutputCoverAndKeepsThePixels) {
    struct Case {
        const char* name;
        // Adds the candidate cover (and what it needs) over the backdrop; returns the object that
        // should become the cover, or null when nothing may be culled.
        std::function<const DisplayObject*(Occlusion&, Group& root, Group& top)> build;
    };
    // The first five cases return the object that has to be found as the cover. The other nine
    // each spoil one condition, such as opacity, position, clip or visibility, and expect null.
    const std::vector<Case> cases = {
        {"opaque image",
         [](Occlusion& t, Group& root, Group&) { return t.coverImage(root, t.opaque_).get(); }},
        {"opaque rect bigger than the output",
         [](Occlusion&, Group& root, Group&) {
             // The rect reaches 5 units past the output on each side, so its translucent stroke of
             // 3 stays outside the picture and cannot spoil the cover.
             auto r = root.make<Rect>(W + 10, H + 10);
             r->setPosition(W / 2, H / 2);
             r->setFillColor(GREEN);
             r->setStrokeWidth(3);
             r->setStrokeColor({0, 0, 0, 0.5});
             return r.get();
         }},
        {"rect filled with an opaque image",
         [](Occlusion& t, Group& root, Group&) {
             auto r = root.make<Rect>(W, H);
             r->setPosition(W / 2, H / 2);
             r->setFillImage(t.opaque_);
             return r.get();
         }},
        {"the top-most of two covers, in the top layer",
         [](Occlusion& t, Group& root, Group& top) {
             // This one would do as a cover too, but the one in the top layer is drawn later and
             // hides more, so that is the one expected.
             t.coverImage(root, t.opaque_);
             auto g = top.make<Group>();
             g->setPosition(5, 0);  // shifted back by the child: still over the whole output
             auto img = t.coverImage(*g, t.opaque_);
             img->translate(-5, 0);
             return img.get();
         }},
        {"cover inside a clip as large as the output",
         [](Occlusion& t, Group& root, Group&) {
             auto g = root.make<Group>();
             // A clip equal to the output cuts nothing off, so a clip as such must not rule a
             // cover out.
             g->setClip(Bounds{0, 0, W, H});
             return t.coverImage(*g, t.opaque_).get();
         }},
        {"image with a transparent strip",
         [](Occlusion& t, Group& root, Group&) {
             t.coverImage(root, t.holey_);
             return static_cast<const DisplayObject*>(nullptr);
         }},
        {"translucent image",
         [](Occlusion& t, Group& root, Group&) {
             // Even at 0.99 a little of the backdrop shows through, so nearly opaque is not
             // enough.
             t.coverImage(root, t.opaque_)->setAlpha(0.99);
             return static_cast<const DisplayObject*>(nullptr);
         }},
        {"image with a translucent tint",
         [](Occlusion& t, Group& root, Group&) {
             t.coverImage(root, t.opaque_)->setTint(Color{1, 1, 1, 0.5});
             return static_cast<const DisplayObject*>(nullptr);
         }},
        {"image in a translucent group",
         [](Occlusion& t, Group& root, Group&) {
             auto g = root.make<Group>();
             // The image is opaque in itself; the group's alpha carries down to it and lets the
             // backdrop through.
             g->setAlpha(0.5);
             t.coverImage(*g, t.opaque_);
             return static_cast<const DisplayObject*>(nullptr);
         }},
        {"rect with a translucent fill",
         [](Occlusion&, Group& root, Group&) {
             auto r = root.make<Rect>(W, H);
             r->setPosition(W / 2, H / 2);
             r->setFillColor({0, 1, 0, 0.6});
             return static_cast<const DisplayObject*>(nullptr);
         }},
        {"turned rect",
         [](Occlusion&, Group& root, Group&) {
             // The rect is so large that it still covers the output when turned: a corner 30 and
             // 50 units from the centre lies at about 38 and 54 along its sides, within 60 and
             // 100. No cover is expected all the same.
             auto r = root.make<Rect>(W * 2, H * 2);
             r->setPosition(W / 2, H / 2);
             r->setRotation(10);
             return static_cast<const DisplayObject*>(nullptr);
         }},
        {"image in a scrolled group",
         [](Occlusion& t, Group& root, Group&) {
             auto g = root.make<Group>();
             // The image then spans y -12 to 88, and the lowest 12 units show what lies below.
             g->setPosition(0, -12);
             t.coverImage(*g, t.opaque_);
             return static_cast<const DisplayObject*>(nullptr);
         }},
        {"image in a group clipped short of the output",
         [](Occlusion& t, Group& root, Group&) {
             auto g = root.make<Group>();
             // The clip begins at y 10, so the top 10 units stay uncovered.
             g->setClip(Bounds{0, 10, W, H});
             t.coverImage(*g, t.opaque_);
             return static_cast<const DisplayObject*>(nullptr);
         }},
        {"hidden image",
         [](Occlusion& t, Group& root, Group&) {
             t.coverImage(root, t.opaque_)->setVisible(false);
             return static_cast<const DisplayObject*>(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh groups for each case, while the context is reused. The backdrop goes in first
        // because later children are drawn over earlier ones.
        Group root, top;
        fillBelow(root);
        const DisplayObject* want = c.build(*this, root, top);
        // Drawn above the cover: must still show.
        auto above = top.make<Circle>(8);
        // The circle is translucent and so blends with what is under it: a frame that lost the
        // cover or the circle would differ here.
        above->setPosition(30, 50);
        above->setFillColor({1, 1, 0, 0.7});

        // The frame without culling is the reference, and it must report no cover at all.
        const auto all = draw(root, top, false);
        EXPECT_EQ(context_->lastCover(), nullptr);
        const auto culled = draw(root, top, true);
        // Where null is wanted, this also shows that neither the backdrop nor another shape was
        // taken by mistake.
        EXPECT_EQ(context_->lastCover(), want);
        // The vectors are compared inside EXPECT_TRUE so that a failure prints the message and not
        // the contents of two 24000-pixel frames.
        EXPECT_TRUE(all == culled) << "pixels differ with culling";
    }
}

}  // namespace
