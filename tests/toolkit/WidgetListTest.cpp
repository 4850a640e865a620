// The list builder: the relative-coordinate rule, RX/RY, references, lookup by id, and what happens
// to specs that cannot be built.

#include <cmath>

#include "ToolkitFixture.h"
#include "modules/wtf_02/wtf_02.h"

using namespace wtf_02;

namespace {

class WidgetListTest : public ToolkitTest {};

// Each case builds one widget and compares where it ends up. Values up to and including 1 are
// multiplied by the layout width or height and larger ones are taken as units, so x = 1 gives W
// while x = 2 gives 2. An image keeps 0.5 and 1 as they are.
TEST_F(WidgetListTest, RelativeCoordinateRule) {
    struct Case {
        const char* name;
        WidgetSpec spec;
        double expectedX, expectedY;
    };
    const double W = layout::W, H = layout::H;
    const Case cases[] = {
        {"text at x 1 is the right edge", {.type = "text", .x = 1, .y = 0.5}, W, 0.5 * H},
        {"text at x 2 is two units in", {.type = "text", .x = 2, .y = 3}, 2, 3},
        {"rect at y 0 is the top", {.type = "rect", .x = 0, .y = 0}, 0, 0},
        {"negative values are fractions too", {.type = "rect", .x = -5, .y = -0.25}, -5 * W, -0.25 * H},
        {"image positions are never relative",
         {.type = "image", .x = 0.5, .y = 1, .asset = "play_button"},
         0.5,
         1},
        {"text defaults to the centre", {.type = "text"}, layout::CX, layout::CY},
        {"image defaults to the centre", {.type = "image", .asset = "play_button"}, layout::CX, layout::CY},
        {"image offsets are added",
         {.type = "image", .x = 10, .y = 20, .asset = "play_button", .xOffset = 5, .yOffset = -5},
         15,
         15},
        {"RX and OX give x", {.type = "text", .RX = 0.25, .OX = 7}, 0.25 * W + 7, layout::CY},
        {"RY alone gives y", {.type = "rect", .RY = 0.5}, layout::CX, 0.5 * H},
    };
    for (const Case& c : cases) {
        std::vector<WidgetSpec> list{c.spec};
        // The case name doubles as the id for the lookup below. Nothing here removes the widgets
        // of earlier cases from the view, so the names must stay distinct.
        list[0].id = c.name;
        addWidgetList(view(), list);
        auto object = view().findById(c.name);
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_DOUBLE_EQ(object->x(), c.expectedX) << c.name;
        EXPECT_DOUBLE_EQ(object->y(), c.expectedY) << c.name;
    }
}

// Six specs go in and three widgets come out. A spec that fails is skipped without ending the
// list, so spec positions and child positions drift apart: list[3] becomes child 1 and list[5]
// child 2.
TEST_F(WidgetListTest, BuildsInOrderKeepsReferencesAndSkipsWhatCannotBeBuilt) {
    std::vector<WidgetSpec> list{
        {.type = "rect", .id = "below"},
        {.type = "sparkle", .id = "noSuchKind"},
        {.type = "image", .id = "noSuchAsset", .asset = "not_an_asset"},
        {.type = "imageButton", .id = "play", .style = "playButton"},
        {.type = "imageButton", .id = "unstyled", .style = "noSuchStyle"},
        {.type = "text", .id = "above", .hidden = true, .label = "hello"},
    };
    // With keepReferences the builder writes a reference to each built widget back into its spec,
    // so the list has to be a named vector that can be read after the call.
    addWidgetList(view(), list, {}, {.keepReferences = true});

    ASSERT_EQ(view().numChildren(), 3u);
    EXPECT_EQ(view().child(0)->id(), "below");
    EXPECT_EQ(view().child(1)->id(), "play");
    EXPECT_EQ(view().child(2)->id(), "above");
    EXPECT_FALSE(view().child(2)->isVisible());
    EXPECT_EQ(list[3].reference<ImageButton>(), view().child(1));
    EXPECT_EQ(list[4].reference<ImageButton>(), nullptr);
    // A skipped spec keeps an empty reference. It is read through lock(), so a spec observes its
    // widget and does not own it.
    EXPECT_EQ(list[1].widgetReference.lock(), nullptr);
    EXPECT_EQ(widgetOf(view().child(1).get())->style, "playButton");

    const std::string log = logText();
    // The log is matched by the spec's id for an unknown type, by asset name and id for a missing
    // asset, and by the style name for a missing style.
    EXPECT_NE(log.find("noSuchKind"), std::string::npos) << log;
    EXPECT_NE(log.find("not_an_asset"), std::string::npos) << log;
    EXPECT_NE(log.find("noSuchAsset"), std::string::npos) << log;
    EXPECT_NE(log.find("noSuchStyle"), std::string::npos) << log;
}

TEST_F(WidgetListTest, FindWidgetByIdLooksAtDirectChildrenInDrawingOrder) {
    auto nested = std::make_shared<platform::Group>();
    addWidgetList(*nested, {{.type = "rect", .id = "deep"}});
    addWidgetList(view(), {{.type = "rect", .id = "twin", .fill = {0.1}},
                           {.type = "rect", .id = "twin", .fill = {0.9}}});
    // The group holding "deep" does become part of the view, so the failed lookup below shows that
    // the search stops at direct children.
    view().insert(nested);

    auto first = findWidgetById<RectWidget>(view(), "twin");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, view().child(0));

    EXPECT_EQ(findWidgetById(view(), "deep"), nullptr);
    EXPECT_NE(logText().find("ERROR - widget deep not found in group"), std::string::npos);
}

TEST_F(WidgetListTest, KindDefaults) {
    auto box = rect({.type = "rect"});
    EXPECT_EQ(box->id(), "rect");
    EXPECT_DOUBLE_EQ(box->shape().width(), layout::W);
    EXPECT_DOUBLE_EQ(box->shape().height(), layout::REAL_HEIGHT);
    EXPECT_EQ(box->shape().fillColor(), (platform::Color{1, 0, 0, 0.5}));
    EXPECT_DOUBLE_EQ(box->shape().strokeWidth(), 0);

    // A stroke without a width gets 3 instead of the 0 above, and with a radius the shape is no
    // longer available as a plain rect.
    auto outlined = rect({.type = "rect", .stroke = {0}, .radius = 4});
    EXPECT_DOUBLE_EQ(outlined->shape().strokeWidth(), 3);
    EXPECT_EQ(outlined->plainRect(), nullptr);

    auto label = text({.type = "text"});
    EXPECT_EQ(label->text(), "text");
    EXPECT_DOUBLE_EQ(label->fontSize(), 16);
    EXPECT_EQ(label->fillColor(), (platform::Color{1, 1, 1, 1}));

    // A text style supplies what the widget spec leaves out; the widget spec wins where it speaks.
    auto option = text({.type = "text", .style = "optionLabel", .size = 30});
    EXPECT_DOUBLE_EQ(option->fontSize(), 30);
    EXPECT_DOUBLE_EQ(option->anchorX(), 0);
    EXPECT_EQ(option->font(), data::FONT.at("script"));

    // An image is drawn at its asset's scale times its own; a given width replaces both.
    auto picture = image({.type = "image", .asset = "play_button", .xScale = 2});
    const data::Asset& asset = *data::findAsset("play_button");
    EXPECT_DOUBLE_EQ(picture->getWidth(), asset.scaledSize.width * 2);
    EXPECT_DOUBLE_EQ(picture->getHeight(), asset.scaledSize.height * 2);
    // Only w is given, yet the height becomes 30 as well, so one number sets both sides.
    auto sized = image({.type = "image", .asset = "play_button", .w = 30});
    EXPECT_DOUBLE_EQ(sized->getWidth(), 30);
    EXPECT_DOUBLE_EQ(sized->getHeight(), 30);
}

TEST_F(WidgetListTest, RectCaptureSwallowsTouchesEvenWhenHidden) {
    int below = 0;
    auto under = rect({.type = "rect", .parent = &view()});
    under->setTouchListener([&](const platform::TouchEvent&) { return ++below > 0; });
    // Built after the other rectangle with the same default size and place, so it lies on top.
    // Being hidden, it lets the first tap through until capture is switched on.
    auto veil = rect({.type = "rect", .parent = &view(), .hidden = true});

    harness().tapAt(layout::CX, layout::CY);
    EXPECT_EQ(below, 2);  // began and ended
    veil->setCapture(true);
    harness().tapAt(layout::CX, layout::CY);
    EXPECT_EQ(below, 2);
    veil->setCapture(false);
    harness().tapAt(layout::CX, layout::CY);
    EXPECT_EQ(below, 4);
}

TEST_F(WidgetListTest, TextButtonsTakeTheirStyleFirstAndReportToTheList) {
    std::vector<std::string> released;
    addWidgetList(view(),
                  {{.type = "textButton", .id = "plain", .x = 100, .y = 100, .goTo = "title", .label = "Go"},
                   {.type = "textButton",
                    .id = "styled",
                    .style = "visitClub",
                    .x = 100,
                    .y = 300,
                    .width = 200,
                    .active = false}},
                  [&](const platform::TouchEvent& e) {
                      // One listener serves the whole list, so it finds the button through the
                      // event's target and reads goTo from that widget's spec.
                      released.push_back(widgetOf(e.target)->goTo);
                      return true;
                  });
    auto plain = findWidgetById<TextButton>(view(), "plain");
    auto styled = findWidgetById<TextButton>(view(), "styled");
    ASSERT_TRUE(plain && styled);
    EXPECT_DOUBLE_EQ(plain->buttonWidth(), data::DEFAULTS.buttonWidth * layout::DISPLAY_SCALE);
    EXPECT_DOUBLE_EQ(plain->buttonHeight(), data::DEFAULTS.buttonHeight * layout::DISPLAY_SCALE);
    EXPECT_EQ(plain->label(), "Go");
    // The spec asks for 200 but the style's width is used, the reverse of the rule for text, where
    // the spec wins. value() throws if the style has no width.
    EXPECT_DOUBLE_EQ(
        styled->buttonWidth(),
        data::findStyleOf<data::TextButtonStyle>("visitClub")->width.value() * layout::DISPLAY_SCALE);

    harness().tapAt(100, 100);
    EXPECT_EQ(released, std::vector<std::string>{"title"});

    // An inactive button is shown at half opacity and ignores taps, so the count stays at 1 until
    // setActive(true) restores both.
    EXPECT_FALSE(styled->isActive());
    EXPECT_DOUBLE_EQ(styled->alpha(), 0.5);
    harness().tapAt(100, 300);
    EXPECT_EQ(released.size(), 1u);
    styled->setActive(true);
    EXPECT_DOUBLE_EQ(styled->alpha(), 1);
    harness().tapAt(100, 300);
    EXPECT_EQ(released.size(), 2u);
}

TEST_F(WidgetListTest, GroupCenter) {
    auto g = group({.type = "group"});
    g->insert(std::make_shared<platform::Rect>(40, 20))->setAnchor(0, 0);
    g->setScale(0.5);
    // The content is 40 x 20 at scale 0.5, so 20 x 10. In a 100 x 50 area starting at (10, 20)
    // that gives x = 10 + 80 / 2 = 50 and y = 20 + 40 / 2 = 40.
    g->center(100, 50, 10, 20);
    EXPECT_DOUBLE_EQ(g->x(), 10 + (100 - 40 * 0.5) / 2);
    EXPECT_DOUBLE_EQ(g->y(), 20 + (50 - 20 * 0.5) / 2);
}

}  // namespace

namespace {

class StackScrollViewTest : public ToolkitTest {};

TEST_F(StackScrollViewTest, StacksElementsAndGivesThemBackWhenCleared) {
    auto stack = verticalStackScrollView({.type = "verticalStackScrollView", .parent = &view(), .top = 50});
    EXPECT_EQ(stack->id(), "verticalStackScrollView");
    EXPECT_DOUBLE_EQ(stack->y(), 50);
    EXPECT_DOUBLE_EQ(stack->viewHeight(), layout::REAL_HEIGHT);
    EXPECT_FALSE(stack->isScrollBarShown());

    // Blocks start hidden so that the test can see addElement show them, and the top-left anchor
    // makes y the top edge.
    auto block = [](double h) {
        auto r = std::make_shared<platform::Rect>(100, h);
        r->setAnchor(0, 0);
        r->setVisible(false);
        return r;
    };
    auto a = block(300), b = block(200), pinned = block(10);
    stack->addElement(a, 10);
    stack->addElement(b);
    // The third argument fixes the y position, so this block lands at 5 and leaves the next free
    // position alone: 300 + 10 + 200 = 510.
    stack->addElement(pinned, 0, 5.0);
    EXPECT_DOUBLE_EQ(a->y(), 0);
    EXPECT_DOUBLE_EQ(b->y(), 310);
    EXPECT_DOUBLE_EQ(pinned->y(), 5);
    EXPECT_TRUE(a->isVisible());
    EXPECT_DOUBLE_EQ(stack->getNextPosition(), 510);

    stack->addSpacing(40);
    EXPECT_DOUBLE_EQ(stack->getNextPosition(), 550);
    EXPECT_DOUBLE_EQ(stack->scrollHeight(), 550);

    // Scrolls away first, so that a content position of 0 after clearing proves the rewind.
    stack->scrollToPosition({.y = -50.0, .time = 0});
    stack->clearAllElements();
    EXPECT_DOUBLE_EQ(stack->contentPosition().y, 0);
    EXPECT_DOUBLE_EQ(stack->getNextPosition(), 0);
    EXPECT_TRUE(stack->elements().empty());
    EXPECT_FALSE(a->isVisible());
    // Clearing does not destroy the elements: they are hidden and moved to the root group, and can
    // be added again, starting from y = 0.
    EXPECT_EQ(a->parent(), &root());

    stack->addElement(a);
    EXPECT_EQ(a->parent(), &stack->content());
    EXPECT_DOUBLE_EQ(a->y(), 0);

    stack->destroy();
    EXPECT_EQ(stack->parent(), nullptr);
    EXPECT_EQ(a->parent(), &root());
}

}  // namespace
