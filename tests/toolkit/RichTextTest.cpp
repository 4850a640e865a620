// Rich-text layout: the cursor with pushY and popY, unwrapped centred lines, dividers, blank lines
// and the render callback.

#include "ToolkitFixture.h"
#include "modules/wtf_02/wtf_02.h"

using namespace wtf_02;

namespace {

class RichTextTest : public ToolkitTest {};

// Long enough to wrap inside the margins and to be wider than the screen when set on one line; the
// tests below need both.
const std::string LONG_PARAGRAPH =
    "Swipe up or down to change the variation, or press and hold to bring up the variation slider, "
    "which keeps stepping while your finger stays away from where it started.";

// pushY remembers the cursor where the paragraph starts and popY returns to it, so the image's top
// meets the paragraph's. The page's y is where the cursor starts, not an offset of the group: the
// title's own y is 20.
TEST_F(RichTextTest, PopYPutsAnImageLevelWithTheParagraphBesideIt) {
    // The icon is given only this width; the check on the text after it also needs it to be drawn
    // this high.
    const double iconHeight = 40;
    auto page = richText({.type = "richText",
                          .y = 20,
                          .data = {{.text = "Title", .size = 30},
                                   {.text = LONG_PARAGRAPH, .pushY = true, .indent = 60},
                                   {.popY = true,
                                    .image = InlineImage{.image = {.x = 10,
                                                                   .asset = "play_button",
                                                                   .anchorX = 0,
                                                                   .anchorY = 0,
                                                                   .w = iconHeight},
                                                         .adjustHeight = true}},
                                   {.text = "After"}},
                          .margin = 10,
                          .leading = 4});
    // Each record here becomes one child, in order. Stopping on a wrong count keeps the lookups up
    // to child(3) in range.
    ASSERT_EQ(page->numChildren(), 4u);
    auto title = std::dynamic_pointer_cast<platform::Text>(page->child(0));
    auto paragraph = std::dynamic_pointer_cast<platform::Text>(page->child(1));
    auto icon = std::dynamic_pointer_cast<ImageWidget>(page->child(2));
    auto after = std::dynamic_pointer_cast<platform::Text>(page->child(3));
    ASSERT_TRUE(title && paragraph && icon && after);

    EXPECT_DOUBLE_EQ(title->y(), 20);
    EXPECT_DOUBLE_EQ(paragraph->y(), 20 + title->height() + 4);
    EXPECT_GT(paragraph->lines().size(), 1u);
    // The paragraph wraps inside the margins and its indent.
    EXPECT_DOUBLE_EQ(paragraph->x(), 10 + 60);
    // The margin counts on both sides but the indent only on the left: a layout 320 wide leaves
    // 320 - 20 - 60 = 240.
    EXPECT_DOUBLE_EQ(paragraph->wrapWidth(), layout::W - 2 * 10 - 60);
    EXPECT_DOUBLE_EQ(icon->y(), paragraph->y());
    // The cursor continues below the image, not below the paragraph.
    EXPECT_DOUBLE_EQ(after->y(), icon->y() + iconHeight);
    // Shows that the paragraph reaches lower than the 40-unit icon, so the check above can tell
    // the two cursor positions apart.
    EXPECT_LT(after->y(), paragraph->y() + paragraph->height());
}

// An anchor turns wrapping off, and xOffs is then taken without the margin: x is CX, not CX + 30.
TEST_F(RichTextTest, AnchoredLineIsCentredAndNeverWraps) {
    auto page = richText({.type = "richText",
                          .data = {{.text = LONG_PARAGRAPH, .xOffs = layout::CX, .anchor = 0.5}},
                          .margin = 30});
    auto line = std::dynamic_pointer_cast<platform::Text>(page->child(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->lines().size(), 1u);
    EXPECT_DOUBLE_EQ(line->x(), layout::CX);
    EXPECT_DOUBLE_EQ(line->anchorX(), 0.5);
    EXPECT_GT(line->width(), layout::W);
}

TEST_F(RichTextTest, DefaultDividerIsARedBarHalfTheScreenWideCentred) {
    auto page = richText({.type = "richText", .y = 50, .data = {{.divider = Divider{}}, {.text = "below"}}});
    auto bar = std::dynamic_pointer_cast<platform::Rect>(page->child(0));
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->width(), layout::W / 2);
    EXPECT_DOUBLE_EQ(bar->height(), 2);
    EXPECT_DOUBLE_EQ(bar->x(), layout::CX);
    EXPECT_DOUBLE_EQ(bar->y(), 50);
    // Colour channels are divided by 256, so full red is 255/256, about 0.996, and not 1.
    EXPECT_EQ(bar->fillColor(), (platform::Color{255.0 / 256, 0, 0, 1}));
    // No leading is set here, so the cursor moves by the bar's height alone: 50 + 2 = 52.
    EXPECT_DOUBLE_EQ(page->child(1)->y(), 52);
}

TEST_F(RichTextTest, BlankLinesShadowsHighlightsAndTheRenderCallback) {
    std::vector<RenderRecord> rendered;
    auto page = richText({.type = "richText",
                          .data = {{.text = ""},
                                   {.text = "Lit",
                                    .highlight = "00FF00",
                                    .shadow = true,
                                    .color = "FFFFFF",
                                    .callback = "after lit"},
                                   {},
                                   {.spacing = 7, .leading = 3, .callback = "gap"}},
                          .leading = 2,
                          .lineHeight = 22,
                          .renderCallback = [&](const RenderRecord& r) { rendered.push_back(r); }});
    ASSERT_EQ(page->numChildren(), 3u);  // highlight, shadow, text; the empty record adds nothing
    auto highlight = std::dynamic_pointer_cast<platform::Rect>(page->child(0));
    auto shadow = std::dynamic_pointer_cast<platform::Text>(page->child(1));
    auto lit = std::dynamic_pointer_cast<platform::Text>(page->child(2));
    ASSERT_TRUE(highlight && shadow && lit);
    // The blank first line adds no child but still takes lineHeight plus leading, 22 + 2 = 24.
    EXPECT_DOUBLE_EQ(lit->y(), 22 + 2);
    EXPECT_DOUBLE_EQ(shadow->x(), lit->x() + 2);
    EXPECT_DOUBLE_EQ(highlight->width(), lit->width());
    EXPECT_EQ(lit->fillColor(), (platform::Color{255.0 / 256, 255.0 / 256, 255.0 / 256, 1}));

    // The callback has run by the time richText returns, and only for the two records that name a
    // message.
    ASSERT_EQ(rendered.size(), 2u);
    const double afterLit = 24 + lit->height() + 2;
    EXPECT_EQ(rendered[0].msg, "after lit");
    EXPECT_DOUBLE_EQ(rendered[0].y, afterLit);
    EXPECT_DOUBLE_EQ(rendered[0].w, lit->width());
    // The gap record's own leading of 3 replaces the page's 2, so the cursor moves 7 + 3 = 10; the
    // empty record before it moves nothing.
    EXPECT_DOUBLE_EQ(rendered[1].y, afterLit + 7 + 3);
    EXPECT_EQ(rendered[1].group, page.get());
    EXPECT_DOUBLE_EQ(page->cursor(), afterLit + 10);
}

}  // namespace
