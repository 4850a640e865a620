// Help overlays and the help-button convention.

#include "ToolkitFixture.h"
#include "modules/wtf_02/wtf_02.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_helpOverlay.h"

using namespace wtf_02;

namespace {

class HelpOverlayTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        initialiseHelpOverlayWidgets();
        // The surface is listed before the help button, so it lies below it and receives the
        // touches that nothing above it takes.
        std::vector<WidgetSpec> screen{{.type = "rect", .id = "surface", .isHitTestable = true},
                                       {.type = "imageButton",
                                        .id = "help",
                                        .style = "helpButton",
                                        .x = BUTTONX(5, 5),
                                        .y = layout::HEADER_BUTTON_Y + 10}};
        addWidgetList(view(), screen, [this](const platform::TouchEvent& e) {
            // Opens the overlay for the screen's own button. While the overlay is open its own
            // help button lies on top and handles the tap instead.
            if (widgetOf(e.target)->id == "help") openScreenHelp(helpButton(), helpPage());
            return true;
        });
        findWidgetById(view(), "surface")->setTouchListener([this](const platform::TouchEvent&) {
            // Counts touch events, not taps: one tap adds two, its Began and its Ended.
            ++surfaceTouches;
            return true;
        });
        // The back key as the shell handles it while an overlay is open.
        engine().addKeyListener([](const platform::KeyEvent& e) {
            // Acts on release only, so one press of the key asks for one close.
            if (e.keyName == "back" && e.phase == platform::KeyPhase::Up) closeHelpOverlayForBackKey();
            return true;
        });
    }
    void TearDown() override {
        // The open overlay is held in a global and would live on into the next test. It is cleared
        // before the base fixture takes its part down.
        resetHelpOverlays();
        ToolkitTest::TearDown();
    }

    std::shared_ptr<ImageButton> helpButton() { return findWidgetById<ImageButton>(view(), "help"); }
    static std::vector<LineRecord> helpPage() {
        std::vector<LineRecord> lines{
            {.text = "Chord Library", .font = "script", .size = 36, .xOffs = layout::CX, .anchor = 0.5}};
        // Thirty wrapping paragraphs make the page taller than the view, which the scrolling
        // checks need.
        for (int i = 0; i < 30; ++i)
            lines.push_back({.text = "A paragraph of help that is long enough to wrap."});
        return lines;
    }
    // The overlay's own help button is drawn exactly over the screen's.
    void tapHelp() { harness().tapAt(BUTTONX(5, 5), layout::HEADER_BUTTON_Y + 10); }

    int surfaceTouches = 0;
};

TEST_F(HelpOverlayTest, HelpButtonOpensAndClosesTheOverlay) {
    std::vector<std::string> events;
    // The action arrives as a view, so it is copied into a string that stays valid after the call.
    HELP_ANALYTICS_EVENT = [&](std::string_view action) { events.emplace_back(action); };

    tapHelp();
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_TRUE(helpButton()->isHidden());
    // The reported action is the text of the page's first line.
    EXPECT_EQ(events, std::vector<std::string>{"Chord Library"});

    // The page scrolls: its scroll height is the page plus a margin below it.
    const auto& scroller = HELP_OVERLAY_REFERENCE->scrollView();
    EXPECT_GT(HELP_OVERLAY_REFERENCE->page()->pageHeight(), scroller->viewHeight());
    EXPECT_DOUBLE_EQ(scroller->scrollHeight(),
                     HELP_OVERLAY_REFERENCE->page()->pageHeight() + 30 * layout::DISPLAY_SCALE);

    // Nothing below the overlay sees touches.
    harness().tapAt(layout::CX, layout::CY);
    // The tap lands on the surface's place but is swallowed by the overlay, and so was the tap
    // that opened it by the button.
    EXPECT_EQ(surfaceTouches, 0);

    // The same spot now hits the overlay's button, which closes it and gives the screen its own
    // button back.
    tapHelp();
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_FALSE(helpButton()->isHidden());
    harness().tapAt(layout::CX, layout::CY);
    // Two events from the single tap made after closing. The closing tap itself did not reach the
    // surface.
    EXPECT_EQ(surfaceTouches, 2);
}

TEST_F(HelpOverlayTest, BackKeyClosesTheOverlayAndTheScreenStays) {
    tapHelp();
    // A weak pointer does not keep the overlay alive, so its expiry proves that closing let go of
    // the last owner.
    std::weak_ptr<HelpOverlay> overlay = HELP_OVERLAY_REFERENCE;
    harness().pressKey("back");
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_TRUE(overlay.expired());
    EXPECT_FALSE(helpButton()->isHidden());
    EXPECT_EQ(view().parent(), &root());
    // With no overlay open there is nothing to close, and the function says so by returning false.
    EXPECT_FALSE(closeHelpOverlayForBackKey());
}

TEST_F(HelpOverlayTest, OverlayNeverClosesItself) {
    int closes = 0;
    // The close callback only counts. Tapping the overlay's help button and calling forceClose
    // each ask for a close, and because the callback does not destroy the overlay, it stays open
    // after both.
    auto overlay = newHelpOverlay({{.text = "Tuner"}}, [&] { ++closes; });
    tapHelp();
    overlay->forceClose();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, overlay);
    EXPECT_EQ(overlay->parent(), &root());
    // Destroying is the step that really removes it: the global reference is cleared and the
    // overlay leaves its parent.
    overlay->destroy();
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_EQ(overlay->parent(), nullptr);
}

TEST_F(HelpOverlayTest, WelcomePageShowsOncePerRun) {
    bool due = true;
    auto welcome = showFirstRunHelp(helpButton(), due);
    ASSERT_NE(welcome, nullptr);
    // The flag is taken by reference and cleared as the page is shown, so the caller's own
    // variable remembers it.
    EXPECT_FALSE(due);
    EXPECT_TRUE(helpButton()->isHidden());
    auto title = std::dynamic_pointer_cast<platform::Text>(welcome->page()->child(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Strumora");
    EXPECT_DOUBLE_EQ(title->x(), layout::CX);

    tapHelp();
    EXPECT_FALSE(helpButton()->isHidden());
    // The page is already closed at this point, so it is the cleared flag and not an open overlay
    // that prevents a second showing.
    EXPECT_EQ(showFirstRunHelp(helpButton(), due), nullptr);
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
}

}  // namespace
