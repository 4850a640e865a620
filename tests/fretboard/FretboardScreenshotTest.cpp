// Draws the board with C major as the chord screens show it and saves the frames for a look:
// finger numbers, note names, the red dot style, and in the middle of a strum. The pixels at the fretted
// place and beside it tell whether the dot landed on the neck where it belongs.

#include <gtest/gtest.h>

#include <filesystem>

#include "FretboardFixture.h"
#include "platform/Image.h"

namespace fretboard_test {
namespace {

class FretboardScreenshotTest : public FretboardFixture {};

TEST_F(FretboardScreenshotTest, CMajorInEachDotStyle) {
    // Missing artwork is a broken art step, not a reason to look away.
    ASSERT_TRUE(factory().blueDots()->isLoaded()) << "the dot sheet is not in the resource folder";
    ASSERT_TRUE(platform::ImageSource::get("img/fret_1.png")->isLoaded())
        << "the neck is not in the resource folder";

    const std::filesystem::path folder = FRETBOARD_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    ASSERT_EQ(uke.setChord(1, 1), 32);
    const ukecode::DisplayPattern fingers = uke.getCurrentChordDisplayPattern(1, {.withFingers = true});

    struct Shot {
        const char* file;
        ukecode::ShowPatternOptions options;
        bool red;
    };
    const Shot shots[] = {
        {"fretboard_c_major_fingers.png", {.isTriples = true}, false},
        {"fretboard_c_major_notes.png", {.isTriples = true, .showOpen = true, .showNotes = true}, false},
        {"fretboard_c_major_red.png", {.isTriples = true, .altColour = true}, true},
    };
    for (const Shot& shot : shots) {
        auto board = makeBoard({.topspace = -100});
        board->showPattern(fingers, shot.options);
        harness.advanceFrames(1);
        ASSERT_TRUE(harness.screenshot(folder / shot.file)) << shot.file;

        const std::optional<platform::Color> dot =
            harness.pixelAt(board->columnX(4) - 11, board->rowY(3) + 3);
        const std::optional<platform::Color> empty = harness.pixelAt(board->columnX(2) + 12, board->rowY(3));
        ASSERT_TRUE(dot && empty) << shot.file;
        if (shot.red) {
            EXPECT_GT(dot->r, dot->b + 0.3) << shot.file;
        } else {
            EXPECT_GT(dot->b, dot->r + 0.3) << shot.file;
        }
        // Beside the strings lies the dark rosewood.
        EXPECT_LT(empty->r + empty->g + empty->b, 0.9) << shot.file;
        EXPECT_GE(empty->r, empty->b) << shot.file;
        board->removeSelf();
    }

    // Mid-strum: the struck strings widen and the flashed places grow red.
    openStrings = true;
    auto board = makeBoard({.topspace = -100});
    board->showPattern(fingers, {.isTriples = true});
    board->playCurrentChord({.startIndex = 5});
    harness.advance(200);
    ASSERT_TRUE(harness.screenshot(folder / "fretboard_c_major_strum.png"));
    const std::optional<platform::Color> flash = harness.pixelAt(board->columnX(1) - 12, board->rowY(0));
    ASSERT_TRUE(flash);
    EXPECT_GT(flash->r, flash->g + 0.2);
}

}  // namespace
}  // namespace fretboard_test
