/*
 * Tests the tree of display objects without drawing it: order and ownership of children, lookup by
 * id, bounds through nested transforms, and the counter that tells when something visible changed.
 * Children are held by shared_ptr and know their parent by a plain pointer, so several tests keep
 * handles and look at both sides after a move or removal.
 */
#include <gtest/gtest.h>

#include "platform/Display.h"

using namespace platform;

namespace {

// Children come in drawing order, so the last id is the front-most object.
std::vector<std::string> ids(const Group& g) {
    std::vector<std::string> out;
    for (const auto& c : g.children()) out.push_back(c->id());
    return out;
}

std::shared_ptr<Rect> rect(Group& g, const std::string& id, double w = 10, double h = 10) {
    auto r = g.make<Rect>(w, h);
    r->setId(id);
    return r;
}

TEST(DisplayTree, InsertRemoveAndRestack) {
    Group g;
    auto a = rect(g, "a");
    auto b = rect(g, "b");
    auto c = rect(g, "c");
    EXPECT_EQ(ids(g), (std::vector<std::string>{"a", "b", "c"}));
    a->toFront();
    EXPECT_EQ(ids(g), (std::vector<std::string>{"b", "c", "a"}));
    a->toBack();
    EXPECT_EQ(ids(g), (std::vector<std::string>{"a", "b", "c"}));
    g.insert(0, c);  // re-inserting moves it
    EXPECT_EQ(ids(g), (std::vector<std::string>{"c", "a", "b"}));
    b->removeSelf();
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(ids(g), (std::vector<std::string>{"c", "a"}));

    Group other;
    other.insert(a);  // moving to another group takes it out of the first
    EXPECT_EQ(ids(g), (std::vector<std::string>{"c"}));
    EXPECT_EQ(a->parent(), &other);
}

TEST(DisplayTree, ChildrenOutliveTheirGroupSafely) {
    std::shared_ptr<Rect> kept;
    {
        auto g = std::make_shared<Group>();
        kept = rect(*g, "kept");
    }
    // The dying group has to clear its children's parent pointers, since a child held elsewhere
    // lives on.
    EXPECT_EQ(kept->parent(), nullptr);
    kept->removeSelf();  // nothing to do, and no dangling parent
}

TEST(DisplayTree, FindByIdIsFirstInDrawingOrderAndOptionallyDeep) {
    Group g;
    auto first = rect(g, "same");
    rect(g, "same");
    auto inner = g.make<Group>();
    auto deep = rect(*inner, "deep");
    EXPECT_EQ(g.findById("same"), first);
    EXPECT_EQ(g.findById("deep"), nullptr);
    EXPECT_EQ(g.findById("deep", Group::Search::Descendants), deep);
}

TEST(DisplayTree, BoundsFollowAnchorsScalesAndGroups) {
    Group stage;
    auto g = stage.make<Group>();
    g->setPosition(100, 50);
    g->setScale(2);
    auto r = g->make<Rect>(20, 10);
    r->setPosition(10, 10);  // centred there by the default anchor
    // In the group the rect spans x 0 to 20 and y 5 to 15; doubled and moved by (100, 50) that is
    // 100 to 140 and 60 to 80.
    Bounds b = r->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 100 + 2 * 0);
    EXPECT_DOUBLE_EQ(b.yMin, 50 + 2 * 5);
    EXPECT_DOUBLE_EQ(b.width(), 40);
    EXPECT_DOUBLE_EQ(b.height(), 20);

    r->setAnchor(0, 1);  // bottom-left corner at the position
    // Now the rect spans x 10 to 30 and y 0 to 10 in the group, so it ends at 50 + 2 * 10 = 70.
    b = r->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 120);
    EXPECT_DOUBLE_EQ(b.yMax, 70);

    auto c = g->make<Circle>(5);
    c->setPosition(-10, 0);
    EXPECT_DOUBLE_EQ(g->localBounds().xMin, -15);
    // Width is in the group's own units, from -15 to 30, without its scale of 2.
    EXPECT_DOUBLE_EQ(g->width(), 45);  // from the circle's left edge to the rect's right edge

    const Point local = r->contentToLocal(r->localToContent({3, -4}));
    EXPECT_DOUBLE_EQ(local.x, 3);
    EXPECT_DOUBLE_EQ(local.y, -4);
}

TEST(DisplayTree, LineBoxRunsBetweenItsPoints) {
    Line l(10, 20, 40, 20);
    l.setStrokeWidth(4);
    EXPECT_DOUBLE_EQ(l.x(), 10);
    EXPECT_DOUBLE_EQ(l.width(), 30);
    // Half the stroke, 2 units, is added on each side and past both ends, whereas width() above
    // leaves the stroke out.
    const Bounds b = l.contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 8);
    EXPECT_DOUBLE_EQ(b.xMax, 42);
    EXPECT_DOUBLE_EQ(b.yMin, 18);
    EXPECT_DOUBLE_EQ(b.yMax, 22);
}

TEST(DisplayTree, ChangesMoveTheDisplayGeneration) {
    Rect r(1, 1);
    const auto before = displayGeneration();
    // x is 0 already, and setting an equal value must not count as a change.
    r.setX(0);  // no change
    EXPECT_EQ(displayGeneration(), before);
    r.setAlpha(0.5);
    EXPECT_GT(displayGeneration(), before);
}

}  // namespace
