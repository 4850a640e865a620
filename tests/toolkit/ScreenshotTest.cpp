// Renders the chrome headless into PNGs in the build folder (toolkit-shots/), to be looked at, and
// checks the few pixels that show the layering is right.

#include <filesystem>
#include <string_view>

#include "ToolkitFixture.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Text.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_helpOverlay.h"
#include "utils/chrome/globals_pickerFooter.h"

using namespace wtf_02;

namespace {

const std::filesystem::path SHOTS = TOOLKIT_SHOT_DIR;

class ScreenshotTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        std::filesystem::create_directories(SHOTS);
        initialiseHelpOverlayWidgets();
    }
    void TearDown() override {
        resetHelpOverlays();
        ToolkitTest::TearDown();
    }

    // A practice screen's frame: background, header with subtitle, back and help buttons, footer.
    void buildScreen(const std::string& title) {
        addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);
        auto header = addHeaderWithBoxAndSubtitle(view(), {.text = title});
        header.setSubtitle("3 / 14");
        addHeaderButtons(view(), {.back = "title", .help = true}, {});
    }
};

std::vector<LineRecord> chordLibraryHelp() {
    std::vector<LineRecord> lines{
        {.text = "Chord Library", .font = "script", .size = 36, .xOffs = layout::CX, .anchor = 0.5},
        {.leading = 20},
        {.text = "The chord library holds thousands of chord variations across every key and chord type."},
        {.text = ""},
        {.text = "Swipe up or down to change variation, or press and hold to bring up the variation slider."},
        {.text = ""},
    };
    const std::pair<const char*, const char*> rows[] = {
        {"chords_button", "Press to choose the chord key and type"},
        {"play_button", "Press to strum the currently selected chord"},
        {"replay_button", "Press to make the chord playback repeat automatically"},
        {"rev_button", "Press to move back through your recent chord history"},
        {"fwd_button", "Press to move forward through your recent chord history"},
    };
    for (auto [icon, caption] : rows) {
        lines.push_back({.text = caption, .pushY = true, .indent = 60});
        lines.push_back(
            {.popY = true,
             .image = InlineImage{.image = {.x = 30, .asset = icon, .anchorX = 0, .anchorY = 0, .w = 44},
                                  .height = 72}});
    }
    lines.push_back({.divider = Divider{}});
    lines.push_back({.text = ""});
    for (int i = 0; i < 3; ++i) {
        lines.push_back({.text = "Every screen has a page like this one. It scrolls, so there is room for as "
                                 "much help as a screen needs."});
        lines.push_back({.text = ""});
    }
    return lines;
}

TEST_F(ScreenshotTest, HelpOverlayWithALongPage) {
    buildScreen("C major");
    auto button = findWidgetById<ImageButton>(view(), "help");
    auto overlay = openScreenHelp(button, chordLibraryHelp());
    harness().advanceFrames(2);
    ASSERT_TRUE(harness().screenshot(SHOTS / "help-overlay.png"));

    // The page is dimmed: a point of the screen with no help text on it is nearly black.
    auto dim = harness().pixelAt(5, layout::H - 5);
    ASSERT_TRUE(dim);
    EXPECT_LT(dim->r + dim->g + dim->b, 0.5);

    overlay->scrollView()->scrollToPosition(
        {.y = -(overlay->scrollView()->scrollHeight() - overlay->scrollView()->viewHeight()), .time = 0});
    harness().advanceFrames(2);
    ASSERT_TRUE(harness().screenshot(SHOTS / "help-overlay-end.png"));
}

// The first text object below group, in drawing order, whose text starts with prefix.
std::shared_ptr<platform::Text> findText(const platform::Group& group, std::string_view prefix) {
    for (const auto& child : group.children()) {
        if (auto text = std::dynamic_pointer_cast<platform::Text>(child);
            text && text->text().starts_with(prefix))
            return text;
        if (auto inner = std::dynamic_pointer_cast<platform::Group>(child)) {
            if (auto found = findText(*inner, prefix)) return found;
        }
    }
    return nullptr;
}

TEST_F(ScreenshotTest, WelcomePage) {
    buildScreen("Tuner");
    bool due = true;
    auto overlay = showFirstRunHelp(findWidgetById<ImageButton>(view(), "help"), due);
    ASSERT_TRUE(overlay);
    harness().advanceFrames(2);
    ASSERT_TRUE(harness().screenshot(SHOTS / "welcome-overlay.png"));

    // The help header (green) covers the screen's own header (blue).
    auto header = harness().pixelAt(layout::CX, layout::TOP + 10);
    ASSERT_TRUE(header);
    EXPECT_GT(header->g, header->b + 0.2);
    // The screen below is dimmed away where there is no text.
    auto dim = harness().pixelAt(5, layout::H - 5);
    ASSERT_TRUE(dim);
    EXPECT_LT(dim->r + dim->g + dim->b, 0.5);
    // The welcome text is drawn: across its first line lie cream glyph pixels on the dark page.
    auto line = findText(*overlay->page(), "Welcome to Strumora!");
    ASSERT_TRUE(line);
    const platform::Bounds box = line->contentBounds();
    ASSERT_GT(box.yMin, layout::TOP + 40) << "the text starts below the header";
    int cream = 0, dark = 0;
    for (double x = box.xMin; x < box.xMax; x += 3) {
        auto pixel = harness().pixelAt(x, (box.yMin + box.yMax) / 2);
        ASSERT_TRUE(pixel);
        const double sum = pixel->r + pixel->g + pixel->b;
        cream += sum > 2.2 && pixel->r >= pixel->b;
        dark += sum < 0.5;
    }
    EXPECT_GT(cream, 3);
    EXPECT_GT(dark, 3);
}

}  // namespace

namespace {

TEST_F(ScreenshotTest, OpenPickerFooter) {
    buildScreen("C major");
    auto footer = addPickerFooter(
        view(),
        {.columndata = {{.labels = {"C", "C# / Db", "D", "D# / Eb", "E", "F", "F# / Gb", "G"},
                         .startIndex = 3},
                        {.labels = {"major", "minor", "7", "minor 7", "major 7", "sus 4"}, .startIndex = 4}},
         .openButton = "chooseChord",
         .closeButton = "closePicker"});
    harness().advanceFrames(2);
    ASSERT_TRUE(harness().screenshot(SHOTS / "picker-footer-closed.png"));
    footer->forceToggle();
    harness().advance(PickerFooter::SLIDE_MS + 50);
    ASSERT_TRUE(harness().screenshot(SHOTS / "picker-footer-open.png"));

    // The screen above the footer is dimmed, the wheel below it is not.
    auto above = harness().pixelAt(layout::CX, 100);
    auto wheel = harness().pixelAt(10, layout::REAL_HEIGHT - 10);
    ASSERT_TRUE(above && wheel);
    EXPECT_LT(above->r + above->g + above->b, wheel->r + wheel->g + wheel->b);
}

}  // namespace
