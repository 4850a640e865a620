// Image buttons: frames and touch box, plain and checkbox touch handling, and their operations.

#include <vector>

#include "ToolkitFixture.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/widgets/ScrollView.h"

using namespace wtf_02;
using platform::TouchPhase;

namespace {

class ImageButtonTest : public ToolkitTest {
protected:
    // Builds a button with a recording callback and puts it on the screen. The default 0.5 is a
    // fraction of the screen, so the button lands at CX and H / 2, while values such as 100 are
    // positions in display units.
    std::shared_ptr<ImageButton> makeButton(const std::string& style, double x = 0.5, double y = 0.5) {
        auto button = imageButton({.type = "imageButton", .id = "button", .style = style, .x = x, .y = y},
                                  {.callback = [this](const platform::TouchEvent& e) {
                                      phases.push_back(e.phase);
                                      return true;
                                  }});
        view().insert(button);
        return button;
    }
    std::vector<TouchPhase> phases;  // the phase of every callback call
};

TEST_F(ImageButtonTest, TouchBoxHoldsEveryFrameAndFollowsLeftAnchors) {
    const data::Asset& play = *data::findAsset("play_button");
    auto button = makeButton("playButton", 100, 200);
    const platform::Bounds& box = button->boundingBox();
    EXPECT_DOUBLE_EQ(box.xMin, 100 - play.scaledSize.width / 2);
    EXPECT_DOUBLE_EQ(box.yMax, 200 + play.scaledSize.height / 2);
    // getWidth and getHeight give half the scaled size, the distance from the middle to an edge.
    EXPECT_DOUBLE_EQ(button->getWidth(), play.scaledSize.width / 2);
    EXPECT_DOUBLE_EQ(button->getHeight(), play.scaledSize.height / 2);

    // Menu labels are anchored at their left edge: their box starts at the position.
    auto label = makeButton("about_lt", 50, 200);
    EXPECT_DOUBLE_EQ(label->boundingBox().xMin, 50);
    EXPECT_DOUBLE_EQ(label->boundingBox().width(), data::findAsset("about_lt")->scaledSize.width);
}

TEST_F(ImageButtonTest, ClipAndTopAnchorCutTheTouchBox) {
    // The style is built by hand because the clip, the top anchor and the unknown pressed bitmap
    // are all needed in one button.
    data::ImageButtonStyle style{.normal = {.bitmap = "play_button"},
                                 .pressed = {.bitmap = "no_such_bitmap"}};
    style.anchorY = 0;
    style.clipW = 20;
    style.clipH = 10;
    auto button =
        std::make_shared<ImageButton>(WidgetSpec{.type = "imageButton"}, style, 100, 200, BuildContext{});
    // Half of the whole image, not of the clipped part: the left edge stays where the uncut image
    // would begin, and the clip shortens the box from the right.
    const double half = data::findAsset("play_button")->scaledSize.width / 2;
    const platform::Bounds& box = button->boundingBox();
    EXPECT_DOUBLE_EQ(box.xMin, 100 - half);
    // An anchor of 0 puts the top edge at the given y, so the box runs down from 200.
    EXPECT_DOUBLE_EQ(box.yMin, 200);
    // Clip sizes are in image units and have to be scaled to the display.
    EXPECT_DOUBLE_EQ(box.width(), 20 * layout::DISPLAY_SCALE);
    EXPECT_DOUBLE_EQ(box.height(), 10 * layout::DISPLAY_SCALE);
    // A pressed frame whose bitmap is unknown shows the normal bitmap.
    EXPECT_EQ(button->pressedFrame().file(), button->normalFrame().file());
}

TEST_F(ImageButtonTest, DebugSwitchDrawsTheTouchBox) {
    // The switch is global and read while the button is built. It goes off again before the first
    // assertion, so a failure cannot leave it on for other tests.
    SHOW_TOUCH_BOXES = true;
    auto button = makeButton("playButton", 100, 200);
    SHOW_TOUCH_BOXES = false;
    // The two frames come first and the drawn box last, as child 2.
    ASSERT_EQ(button->numChildren(), 3u);
    auto box = std::dynamic_pointer_cast<platform::Rect>(button->child(2));
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->contentBounds().xMin, button->boundingBox().xMin);
    // Moved with its holder, it is still drawn where touches are tested.
    button->setY(-50);
    // setY moves the drawing and offsetBoundingBox the area tested for touches. Neither does the
    // other's work, so both need the same shift or they drift apart.
    button->offsetBoundingBox(0, -50);
    EXPECT_DOUBLE_EQ(box->contentBounds().yMin, button->boundingBox().yMin);
}

TEST_F(ImageButtonTest, PlainButtonCallsBackOnlyForATouchThatStaysOn) {
    struct Step {
        TouchPhase phase;
        double dx, dy;  // from the button's centre
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool callsBack;
    };
    // A press begins only with a Began on the button. Moving 3 units keeps it, moving 100 loses
    // it, and coming back does not revive it. Cancelled ends it without a call.
    const Case cases[] = {
        {"tap", {{TouchPhase::Began, 0, 0}, {TouchPhase::Ended, 0, 0}}, true},
        {"small wobble",
         {{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 3, 3}, {TouchPhase::Ended, 3, 3}},
         true},
        {"dragged off and released",
         {{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 100, 0}, {TouchPhase::Ended, 100, 0}},
         false},
        {"dragged off and back",
         {{TouchPhase::Began, 0, 0},
          {TouchPhase::Moved, 100, 0},
          {TouchPhase::Moved, 0, 0},
          {TouchPhase::Ended, 0, 0}},
         false},
        {"cancelled", {{TouchPhase::Began, 0, 0}, {TouchPhase::Cancelled, 0, 0}}, false},
        {"began beside it",
         {{TouchPhase::Began, 100, 0}, {TouchPhase::Moved, 0, 0}, {TouchPhase::Ended, 0, 0}},
         false},
    };
    // One button goes through all the cases, so a press left over from one would also show up in
    // the next.
    auto button = makeButton("playButton");
    const double cx = layout::CX, cy = layout::H / 2;
    for (const Case& c : cases) {
        phases.clear();
        for (const Step& s : c.steps) harness().touch(s.phase, cx + s.dx, cy + s.dy);
        // The callback runs once per completed tap, not once per phase.
        EXPECT_EQ(phases.size(), c.callsBack ? 1u : 0u) << c.name;
        EXPECT_FALSE(button->isPressed()) << c.name;
        // Both frames stay in place and alpha decides which is seen. After every outcome the
        // normal one must be back.
        EXPECT_DOUBLE_EQ(button->normalFrame().alpha(), 1) << c.name;
        EXPECT_DOUBLE_EQ(button->pressedFrame().alpha(), 0) << c.name;
    }
}

TEST_F(ImageButtonTest, PressedLookWhileHeld) {
    auto button = makeButton("playButton");
    harness().touch(TouchPhase::Began, layout::CX, layout::H / 2);
    EXPECT_TRUE(button->isPressed());
    EXPECT_DOUBLE_EQ(button->normalFrame().alpha(), 0);
    // Only above zero, because a style may draw its pressed frame partly transparent.
    EXPECT_GT(button->pressedFrame().alpha(), 0);
    // The button holds the touch: a touch beside it passes on, this one does not.
    EXPECT_EQ(engine().stage().focus(0).get(), button.get());
    harness().touch(TouchPhase::Ended, layout::CX, layout::H / 2);
    // Releasing must free the touch. A focus left behind would draw later touches to this button.
    EXPECT_EQ(engine().stage().focus(0), nullptr);
}

TEST_F(ImageButtonTest, CheckboxTogglesOnBeganOncePerTouch) {
    auto box = makeButton("optionCheckbox");
    ASSERT_TRUE(box->isCheckbox());
    // The box's own centre is used, so the test holds for whatever anchor the style has.
    const double x = box->boundingBox().center().x, y = box->boundingBox().center().y;

    harness().touch(TouchPhase::Began, x, y);
    harness().touch(TouchPhase::Moved, x + 200, y);
    harness().touch(TouchPhase::Ended, x + 200, y);
    // A checkbox reacts as the finger lands. The drag away and the release outside neither call
    // again nor undo the toggle.
    EXPECT_EQ(phases, std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_TRUE(box->isPressed());

    harness().tapAt(x, y);
    // Two calls in all, one for each touch, and the second touch turns the box off again.
    EXPECT_EQ(phases.size(), 2u);
    EXPECT_FALSE(box->isPressed());

    auto preset = imageButton({.type = "imageButton", .style = "optionCheckbox", .isPressed = true});
    EXPECT_TRUE(preset->isPressed());
}

TEST_F(ImageButtonTest, InactiveAndDisabledButtonsIgnoreTouches) {
    auto button = makeButton("playButton");
    button->setActive(false);
    harness().tapAt(layout::CX, layout::H / 2);
    EXPECT_TRUE(phases.empty());
    // An inactive button ignores touches but keeps its normal look.
    EXPECT_DOUBLE_EQ(button->normalFrame().alpha(), 1);

    button->setActive(true);
    button->setDisabled(true);
    EXPECT_FALSE(button->isEnabled());
    harness().tapAt(layout::CX, layout::H / 2);
    EXPECT_TRUE(phases.empty());

    button->setDisabled(false);
    harness().tapAt(layout::CX, layout::H / 2);
    // The list was not cleared in between, so one entry means that only the third tap got through.
    EXPECT_EQ(phases.size(), 1u);

    auto hidden =
        imageButton({.type = "imageButton", .style = "playButton", .hidden = true, .active = false});
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_FALSE(hidden->isActive());
}

TEST_F(ImageButtonTest, DisablingTwiceAndEnablingOnceShowsTheNormalFrame) {
    auto button = makeButton("history_back_button");
    // Not every style has a disabled frame, so its presence is checked before it is used.
    ASSERT_NE(button->disabledFrame(), nullptr);
    button->setDisabled(true);
    // At the second call the normal frame is already hidden. A button that remembered this as the
    // state to return to would stay invisible after being enabled.
    button->setDisabled(true);
    EXPECT_FALSE(button->normalFrame().isVisible());
    EXPECT_TRUE(button->disabledFrame()->isVisible());

    button->setDisabled(false);
    EXPECT_TRUE(button->normalFrame().isVisible());
    // Visible means only not hidden here. Between the normal and the pressed frame, alpha still
    // decides which one shows.
    EXPECT_TRUE(button->pressedFrame().isVisible());
    EXPECT_FALSE(button->disabledFrame()->isVisible());
}

TEST_F(ImageButtonTest, OffsetBoundingBoxMovesWhereTouchesLand) {
    auto button = makeButton("playButton");
    const double x = layout::CX, y = layout::H / 2;
    button->setY(-100);                  // its holder moved up by 100 ...
    button->offsetBoundingBox(0, -100);  // ... and said so
    harness().tapAt(x, y - 100);
    EXPECT_EQ(phases.size(), 1u);
    // The old centre must stop reacting, so the box has moved and not just grown.
    EXPECT_FALSE(button->isInside(x, y));
}

TEST_F(ImageButtonTest, HeaderOffsetShiftsTheBoxDown) {
    // The button is not inserted in the view, as only its touch box is tested. With y at 100 and
    // an offset of 50 the box is centred on 150.
    auto button =
        imageButton({.type = "imageButton", .style = "playButton", .x = 100, .y = 100}, {.headerOffset = 50});
    EXPECT_TRUE(button->isInside(100, 150));
    // getHeight is half the height, so this point is the top edge the box would have without the
    // offset.
    EXPECT_FALSE(button->isInside(100, 100 - button->getHeight()));
}

}  // namespace

namespace {

class ScrolledButtonTest : public ToolkitTest {};

TEST_F(ScrolledButtonTest, ButtonInAScrolledViewIsHitOnlyWhereItIsDrawn) {
    const double top = 70;
    // The view starts 70 below the top of the screen and fills the rest, so content at y 200 is
    // drawn at 270.
    auto scroller = platform::ScrollView::create({.top = top, .width = layout::W, .height = layout::H - top});
    view().insert(scroller);
    int taps = 0;
    std::vector<WidgetSpec> list{
        {.type = "rect", .y = 900, .h = 10},  // makes the content tall
        {.type = "imageButton", .id = "play", .style = "playButton", .x = 0.5, .y = 200}};
    // The comparison is true on each call, so the callback counts the event and reports it as
    // handled in one expression. The header offset must equal the view's top, or the touch box
    // would lie 70 above the drawing.
    addWidgetList(*scroller, list, [&](const platform::TouchEvent&) { return ++taps > 0; },
                  {.parentView = scroller, .headerOffset = top});
    auto button = findWidgetById<ImageButton>(*scroller, "play");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentView(), scroller);

    harness().tapAt(layout::CX, top + 200);
    EXPECT_EQ(taps, 1);

    // A time of 0 places the content at once, with no animation to wait for. The button moves up
    // by 100, from 270 to 170.
    scroller->scrollToPosition({.y = -100.0, .time = 0});
    harness().tapAt(layout::CX, top + 200);  // where it used to be
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(button->isPressed());
    harness().tapAt(layout::CX, top + 100);  // where it is drawn now
    EXPECT_EQ(taps, 2);
    // isInside takes the scroll position into account, without any call to offsetBoundingBox here.
    EXPECT_TRUE(button->isInside(layout::CX, top + 100));
    EXPECT_FALSE(button->isInside(layout::CX, top + 200));
}

TEST_F(ScrolledButtonTest, DragThatScrollsCancelsThePress) {
    const double top = 70;
    auto scroller = platform::ScrollView::create({.top = top, .width = layout::W, .height = layout::H - top});
    view().insert(scroller);
    int taps = 0;
    addWidgetList(*scroller,
                  {{.type = "rect", .y = 900, .h = 10},
                   {.type = "imageButton", .id = "play", .style = "playButton", .x = 0.5, .y = 200}},
                  [&](const platform::TouchEvent&) { return ++taps > 0; },
                  {.parentView = scroller, .headerOffset = top});
    // The finger lands on the button at 270 and is lifted at 220. On the way the view takes the
    // touch over for scrolling, so the release must not count as a tap.
    harness().drag(layout::CX, top + 200, layout::CX, top + 150, 200, 10);
    EXPECT_EQ(taps, 0);
    // Proves that the view really scrolled. Without this, zero taps could simply mean that the
    // touch missed the button.
    EXPECT_LT(scroller->contentPosition().y, 0);
}

}  // namespace
