/*
 * Tests how images pick, load and draw their files. Each test writes small PNGs into the harness's
 * data folder, builds images from the base name and reads pixels back from the drawn stage. The
 * size variants of one picture get different colours, so the colour on screen tells which file was
 * used. The cache of image sources is shared by the whole process, so tests that load images clear
 * it before and after, and the counts of decoded files start from nothing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Display.h"
#include "platform/Host.h"
#include "platform/Snapshot.h"
#include "platform/headless/Harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

// Writes a flat-coloured image of w x h content units at the given factor.
void writeFlat(const std::filesystem::path& file, int w, int h, int factor, Color color) {
    // The anchor puts the rect's top-left corner at the origin so that it fills the picture. 20 x
    // 10 units at factor 2 become a file of 40 x 20 pixels that still stands for 20 x 10 units.
    Rect r(w, h);
    r.setAnchor(0, 0);
    r.setFillColor(color);
    ASSERT_TRUE(renderToPng(r, w * factor, h * factor, factor, file));
}

// No pixel counts as no match. The tolerance of 0.02 is about five steps of an 8-bit channel and
// absorbs rounding; alpha is not compared.
bool near(const std::optional<Color>& c, Color want) {
    return c && std::abs(c->r - want.r) < 0.02 && std::abs(c->g - want.g) < 0.02 &&
           std::abs(c->b - want.b) < 0.02;
}

constexpr Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1};

TEST(ImageFiles, VariantSuffixByContentScale) {
    struct Case {
        double scale;
        std::string_view suffix;
    };
    // The pairs sit on both sides of each switch: 1.09 keeps the base file and 1.1 takes @2x, 2
    // still takes @2x and 2.1 takes @4x.
    for (const Case& c :
         {Case{1, ""}, Case{1.09, ""}, Case{1.1, "@2x"}, Case{2, "@2x"}, Case{2.1, "@4x"}, Case{3, "@4x"}}) {
        EXPECT_EQ(imageSuffixForScale(c.scale), c.suffix) << c.scale;
    }
    EXPECT_EQ(withImageSuffix("img/dot.png", "@2x"), "img/dot@2x.png");
    // Only a dot in the file name starts an extension. The one in the folder "img.v2" does not, so
    // the suffix goes at the end.
    EXPECT_EQ(withImageSuffix("img.v2/dot", "@4x"), "img.v2/dot@4x");
}

class ImageFixture : public ::testing::Test {
protected:
    void SetUp() override { clearImageCache(); }
    void TearDown() override { clearImageCache(); }
    std::filesystem::path file(const std::string& name) { return h.dataDir() / name; }
    Harness h{{.device = "iphone", .scale = 1}};
};

TEST_F(ImageFixture, DrawsTheVariantThatSuitsTheOutputScale) {
    writeFlat(file("flat.png"), 20, 10, 1, RED);
    writeFlat(file("flat@2x.png"), 20, 10, 2, GREEN);
    writeFlat(file("flat@4x.png"), 20, 10, 4, BLUE);
    auto img = h.engine().stage().root().make<Image>(file("flat.png").string());
    EXPECT_DOUBLE_EQ(img->width(), 20);  // the base file's size in content units
    EXPECT_DOUBLE_EQ(img->height(), 10);
    img->setPosition(50, 50);
    EXPECT_TRUE(near(h.pixelAt(50, 50), RED));  // output scale 1
}

TEST(ImageVariants, ScaleTwoPicksTheAt2xFileAndMissingBaseUsesAVariant) {
    clearImageCache();
    Harness h({.device = "iphone", .scale = 2});
    writeFlat(h.dataDir() / "flat.png", 20, 10, 1, RED);
    writeFlat(h.dataDir() / "flat@2x.png", 20, 10, 2, GREEN);
    // The file has 32 x 32 pixels. The width of 8 expected below shows that the pixel size is
    // divided by the variant's factor even when there is no base file to measure.
    writeFlat(h.dataDir() / "only@4x.png", 8, 8, 4, BLUE);
    auto& root = h.engine().stage().root();
    auto img = root.make<Image>((h.dataDir() / "flat.png").string());
    img->setPosition(50, 50);
    auto only = root.make<Image>((h.dataDir() / "only.png").string());
    only->setPosition(100, 100);
    EXPECT_TRUE(near(h.pixelAt(50, 50), GREEN));
    EXPECT_TRUE(near(h.pixelAt(100, 100), BLUE));
    EXPECT_DOUBLE_EQ(only->width(), 8);
    clearImageCache();
}

TEST(ImageVariants, OnlyTheDrawnFileIsDecodedAndOnlyWhenFirstDrawn) {
    clearImageCache();
    Harness h({.device = "iphone", .scale = 2});
    writeFlat(h.dataDir() / "flat.png", 20, 10, 1, RED);
    writeFlat(h.dataDir() / "flat@2x.png", 20, 10, 2, GREEN);
    auto img = h.engine().stage().root().make<Image>((h.dataDir() / "flat.png").string());
    auto twin = h.engine().stage().root().make<Image>((h.dataDir() / "flat.png").string());
    img->setPosition(50, 50);
    twin->setPosition(150, 50);
    // The same path gives the source that both images share, which is why its count can speak for
    // them.
    const auto source = ImageSource::get((h.dataDir() / "flat.png").string());
    EXPECT_DOUBLE_EQ(img->width(), 20);  // from the header
    EXPECT_EQ(source->decodedFiles(), 0);
    EXPECT_TRUE(near(h.pixelAt(50, 50), GREEN));
    EXPECT_TRUE(near(h.pixelAt(150, 50), GREEN));
    // Two images were drawn, but one file was decoded once for both, and the base file that
    // supplied the size was not decoded.
    EXPECT_EQ(source->decodedFiles(), 1);
    clearImageCache();
}

TEST(ImageVariants, ReleasedPixelsAreDecodedAgainFromTheKeptBytesNotTheFile) {
    clearImageCache();
    Harness h({.device = "iphone", .scale = 2});
    const std::filesystem::path file = h.dataDir() / "flat@2x.png";
    writeFlat(file, 20, 10, 2, GREEN);
    const auto source = ImageSource::get((h.dataDir() / "flat.png").string());
    int factor = 0;
    SDL_Surface* first = source->surfaceFor(2, factor);
    ASSERT_NE(first, nullptr);
    // The value is copied now because the surface is not to be read once its pixels are released.
    const Uint32 pixel = static_cast<const Uint32*>(first->pixels)[0];
    source->releasePixels(factor);
    // A texture made again after long disuse: the file is gone (or changed) by then.
    std::filesystem::remove(file);
    SDL_Surface* again = source->surfaceFor(2, factor);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(factor, 2);
    EXPECT_EQ(again->w, 40);
    EXPECT_EQ(static_cast<const Uint32*>(again->pixels)[0], pixel);
    // The count tells how many files have decoded pixels at the moment, not how often decoding
    // took place, so it is 1 after the second decoding.
    EXPECT_EQ(source->decodedFiles(), 1);
    clearImageCache();
}

TEST(ImageVariants, AWantedFileThatArrivesLaterReplacesItsStandInAtTheNextDraw) {
    clearImageCache();
    Harness h({.device = "iphone", .scale = 3});
    writeFlat(h.dataDir() / "flat@2x.png", 20, 10, 2, GREEN);
    const std::filesystem::path sharp = h.dataDir() / "flat@4x.png";
    bool arriving = true;
    // The hook captures local variables by reference, so it has to be taken out again before the
    // test ends.
    setHostResourceArrivingForTesting(
        [&](const std::filesystem::path& file) { return arriving && file == sharp; });
    auto img = h.engine().stage().root().make<Image>((h.dataDir() / "flat.png").string());
    img->setPosition(50, 50);
    const auto source = ImageSource::get((h.dataDir() / "flat.png").string());
    // The counter runs on across tests, so only its increase is compared.
    const int switchedBefore = imagesSwitchedToArrivedFiles();
    EXPECT_TRUE(near(h.pixelAt(50, 50), GREEN));  // drawn from @2x while @4x is on its way
    EXPECT_TRUE(near(h.pixelAt(50, 50), GREEN));  // and again: nothing arrived yet
    // The file must be in place before the flag drops: a file that is neither there nor on its way
    // is given up for good, as the next test shows.
    writeFlat(sharp, 20, 10, 4, BLUE);
    arriving = false;
    EXPECT_TRUE(near(h.pixelAt(50, 50), BLUE));  // the next draw uses the file that arrived
    // The image is 20 x 10 around (50, 50) and spans x 40 to 60 and y 45 to 55, so (59, 54) is
    // just inside and (61, 50) just outside.
    EXPECT_TRUE(near(h.pixelAt(59, 54), BLUE));  // at the same size in content units
    EXPECT_FALSE(near(h.pixelAt(61, 50), BLUE));
    EXPECT_DOUBLE_EQ(img->width(), 20);
    EXPECT_EQ(source->decodedFiles(), 1);  // the @2x pixels are dropped
    EXPECT_EQ(imagesSwitchedToArrivedFiles(), switchedBefore + 1);
    setHostResourceArrivingForTesting(nullptr);
    clearImageCache();
}

TEST(ImageVariants, AMissingFileThatCannotArriveIsLookedForOnlyOnce) {
    clearImageCache();
    Harness h({.device = "iphone", .scale = 3});
    writeFlat(h.dataDir() / "flat@2x.png", 20, 10, 2, GREEN);
    auto img = h.engine().stage().root().make<Image>((h.dataDir() / "flat.png").string());
    img->setPosition(50, 50);
    EXPECT_TRUE(near(h.pixelAt(50, 50), GREEN));
    writeFlat(h.dataDir() / "flat@4x.png", 20, 10, 4, BLUE);
    // The sharper file exists by now, but the first draw found it absent and that result is kept.
    EXPECT_TRUE(near(h.pixelAt(50, 50), GREEN));  // a desktop does not wait for files
    clearImageCache();
}

TEST_F(ImageFixture, MissingFileDrawsNothingOrABoxAndNeverCrashes) {
    auto& root = h.engine().stage().root();
    // The blue ground makes it visible whether anything was drawn over it.
    auto bg = root.make<Rect>(400, 700);
    bg->setAnchor(0, 0);
    bg->setFillColor(BLUE);
    auto missing = root.make<Image>("img/does-not-exist.png");
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_DOUBLE_EQ(missing->width(), 0);
    // With a size given, the box covers 80 to 120 both ways: (110, 100) is in its open middle and
    // (81, 90) on its left outline.
    auto sized = root.make<Image>("img/does-not-exist.png", 40, 40);
    sized->setPosition(100, 100);
    EXPECT_TRUE(h.screenshot(h.dataDir() / "shot.png"));
    // The placeholder box outlines the asked-for size; its inside shows what lies below.
    EXPECT_TRUE(near(h.pixelAt(110, 100), BLUE));
    EXPECT_FALSE(near(h.pixelAt(81, 90), BLUE));
}

TEST_F(ImageFixture, SheetFramesAreCellsRowByRow) {
    // A 200x250 strip of 20 cells of 50x50, each cell's colour encoding its number.
    Group strip;
    for (int i = 0; i < 20; ++i) {
        auto cell = strip.make<Rect>(50, 50);
        cell->setAnchor(0, 0);
        cell->setPosition((i % 4) * 50, (i / 4) * 50);
        // Frame n is cell i = n - 1, with red n / 20 and blue the rest. Neighbouring frames differ
        // by 0.05, more than the tolerance of near(), so a frame off by one is noticed.
        cell->setFillColor({(i + 1) / 20.0, 0, 1 - (i + 1) / 20.0, 1});
    }
    ASSERT_TRUE(renderToPng(strip, 200, 250, 1, file("strip.png")));
    auto sheet = ImageSheet::grid(file("strip.png").string(), 50, 50, 20);
    ASSERT_EQ(sheet->frameCount(), 20);
    // Frames count from 1. Frame 6 is cell 5, in column 1 of row 1, hence (50, 50); frame 20 is
    // cell 19, in column 3 of row 4, hence (150, 200).
    EXPECT_EQ(sheet->frame(6).x, 50);
    EXPECT_EQ(sheet->frame(6).y, 50);
    EXPECT_EQ(sheet->frame(20).x, 150);
    EXPECT_EQ(sheet->frame(20).y, 200);

    auto dot = h.engine().stage().root().make<SheetImage>(sheet, 6);
    dot->setPosition(100, 100);
    EXPECT_DOUBLE_EQ(dot->width(), 50);
    EXPECT_TRUE(near(h.pixelAt(100, 100), Color{6 / 20.0, 0, 14 / 20.0, 1}));
    dot->setFrame(13);
    EXPECT_TRUE(near(h.pixelAt(100, 100), Color{13 / 20.0, 0, 7 / 20.0, 1}));
    dot->setFrame(21);  // out of range: logged, nothing drawn
    EXPECT_DOUBLE_EQ(dot->width(), 0);
}

}  // namespace
