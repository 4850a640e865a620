// The picker footer: opening and closing by taps and by forceToggle, the touch boxes that move with
// it, HideAll, changeWheelData and setDisabled.

#include "ToolkitFixture.h"
#include "modules/wtf_02/wtf_02.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_pickerFooter.h"

using namespace wtf_02;

namespace {

const std::vector<std::string> KEYS{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const std::vector<std::string> TYPES{"major", "minor", "7"};

class PickerFooterTest : public ToolkitTest {
protected:
    using ToolkitTest::ToolkitTest;
    std::shared_ptr<PickerFooter> makeFooter(const std::string& openButton = "chooseChord") {
        auto surface = rect({.type = "rect", .id = "surface", .parent = &view(), .isHitTestable = true});
        surface->setTouchListener([this](const platform::TouchEvent&) { return ++surfaceTouches > 0; });
        return addPickerFooter(
            view(), {.columndata = {{.labels = KEYS}, {.labels = TYPES, .startIndex = 2}},
                     .handler = [this](const std::vector<platform::PickerValue>& v) { closes.push_back(v); },
                     .openButton = openButton,
                     .closeButton = "closePicker"});
    }
    double buttonY() const { return layout::FOOTER_BUTTON_Y - 32; }
    void tapButton(bool raised) {
        harness().tapAt(layout::CX, buttonY() - (raised ? PickerFooter::SLIDE : 0));
    }
    void settle() { harness().advance(PickerFooter::SLIDE_MS + 50); }

    std::vector<std::vector<platform::PickerValue>> closes;
    int surfaceTouches = 0;
};

TEST_F(PickerFooterTest, TwoQuickTapsOpenTheWheelOnce) {
    auto footer = makeFooter();
    tapButton(false);
    EXPECT_TRUE(footer->isAnimating);
    harness().advance(100);
    tapButton(false);
    settle();
    EXPECT_TRUE(footer->isOpen);
    EXPECT_FALSE(footer->isAnimating);
    EXPECT_DOUBLE_EQ(footer->y(), -PickerFooter::SLIDE);
    EXPECT_DOUBLE_EQ(footer->back->alpha(), 1);
    EXPECT_TRUE(footer->iconOpen->isHidden());
    EXPECT_FALSE(footer->iconOpen->isActive());
    EXPECT_FALSE(footer->iconClose->isHidden());
    EXPECT_TRUE(footer->iconClose->isActive());
    EXPECT_TRUE(closes.empty());
    // The dimmed screen takes no touches while the wheel is up.
    harness().tapAt(layout::CX, 100);
    EXPECT_EQ(surfaceTouches, 0);
    // The wheel now sits on the screen just above its bottom edge.
    EXPECT_DOUBLE_EQ(footer->wheel->contentBounds().yMax, layout::REAL_HEIGHT);
}

TEST_F(PickerFooterTest, ButtonsAnswerWhereTheyAreDrawnAfterOpeningAndClosing) {
    auto footer = makeFooter();
    tapButton(false);
    settle();
    footer->wheel->selectRow(1, 3);

    tapButton(true);
    ASSERT_EQ(closes.size(), 1u);  // the handler runs as the wheel starts to close
    ASSERT_EQ(closes[0].size(), 2u);
    EXPECT_EQ(closes[0][0].index, 3);
    EXPECT_EQ(closes[0][0].value, "D");
    EXPECT_EQ(closes[0][1].index, 2);
    EXPECT_EQ(closes[0][1].value, "minor");
    settle();
    EXPECT_FALSE(footer->isOpen);
    EXPECT_DOUBLE_EQ(footer->y(), 0);
    EXPECT_TRUE(footer->iconClose->isHidden());

    tapButton(false);
    settle();
    EXPECT_TRUE(footer->isOpen);
    EXPECT_EQ(closes.size(), 1u);
}

TEST_F(PickerFooterTest, WithoutAnOpenButtonOnlyForceToggleOpens) {
    auto footer = makeFooter("");
    EXPECT_EQ(footer->iconOpen, nullptr);
    tapButton(false);
    settle();
    EXPECT_FALSE(footer->isOpen);

    footer->forceToggle();
    settle();
    EXPECT_TRUE(footer->isOpen);
    tapButton(true);
    settle();
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_FALSE(footer->isOpen);
    EXPECT_TRUE(footer->iconClose->isHidden());
    EXPECT_FALSE(footer->iconClose->isActive());
}

TEST_F(PickerFooterTest, HideAllKeepsTheState) {
    auto footer = makeFooter();
    footer->forceToggle();
    settle();
    footer->HideAll(false);
    EXPECT_FALSE(footer->isVisible());
    tapButton(true);
    settle();
    EXPECT_TRUE(footer->isOpen);
    EXPECT_TRUE(closes.empty());

    footer->HideAll(true);
    EXPECT_TRUE(footer->isOpen);
    EXPECT_FALSE(footer->iconClose->isHidden());
    tapButton(true);
    EXPECT_EQ(closes.size(), 1u);
}

TEST_F(PickerFooterTest, ChangeWheelDataWhileOpen) {
    auto footer = makeFooter();
    footer->forceToggle();
    settle();
    auto oldWheel = footer->wheel;
    footer->changeWheelData({{.labels = {"one", "two", "three"}}}, 1, 3);
    EXPECT_NE(footer->wheel, oldWheel);
    EXPECT_EQ(oldWheel->parent(), nullptr);
    EXPECT_TRUE(footer->isOpen);
    EXPECT_DOUBLE_EQ(footer->wheel->contentBounds().yMax, layout::REAL_HEIGHT);
    footer->forceToggle();
    ASSERT_EQ(closes.size(), 1u);
    ASSERT_EQ(closes[0].size(), 1u);
    EXPECT_EQ(closes[0][0].value, "three");
}

TEST_F(PickerFooterTest, DisabledButtonsIgnoreTaps) {
    auto footer = makeFooter();
    footer->setDisabled(true);
    tapButton(false);
    settle();
    EXPECT_FALSE(footer->isOpen);
    EXPECT_FALSE(footer->iconClose->isEnabled());
    footer->setDisabled(false);
    tapButton(false);
    settle();
    EXPECT_TRUE(footer->isOpen);
}

// A window taller than the 320x480 content (640x1200 pixels at scale 2): 60 units of letterbox bar
// lie below the footer. The closed wheel must wait below that bar, not just below the content area.
class PickerFooterTallOutputTest : public PickerFooterTest {
protected:
    PickerFooterTallOutputTest() : PickerFooterTest("iphone4", 640, 1200) {}

    // The bar's colour at a few heights below the content area, against the top bar's (nothing there).
    void expectBottomBarEmpty(const char* when) {
        engine().renderFrame();
        const auto empty = engine().pixelAt(layout::CX, -30);
        ASSERT_TRUE(empty);
        for (double below : {1.0, 5.0, 30.0, 59.0}) {
            EXPECT_EQ(engine().pixelAt(layout::CX, layout::REAL_HEIGHT + below), empty)
                << when << ", " << below << " units below the content";
        }
    }
};

TEST_F(PickerFooterTallOutputTest, TheClosedWheelStaysOutOfTheLetterboxBar) {
    ASSERT_DOUBLE_EQ(engine().screenEdges().bottom, layout::REAL_HEIGHT + 60);
    auto footer = makeFooter();
    expectBottomBarEmpty("built");

    tapButton(false);
    settle();
    ASSERT_TRUE(footer->isOpen);
    // Open, the wheel sits right above the bottom of the content area, under its black line.
    engine().renderFrame();
    const auto line = engine().pixelAt(layout::CX, layout::REAL_HEIGHT - PickerFooter::SLIDE + 1);
    ASSERT_TRUE(line);
    EXPECT_LT(line->r + line->g + line->b, 0.1);

    tapButton(true);
    settle();
    ASSERT_FALSE(footer->isOpen);
    expectBottomBarEmpty("closed again");
}

}  // namespace
