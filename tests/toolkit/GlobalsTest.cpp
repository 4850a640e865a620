// The shared numeric and colour operations, fitted titles, the headers and the on-screen log.

#include "ToolkitFixture.h"
#include "modules/wtf_02.h"
#include "platform/Display.h"
#include "utils/globals.h"

namespace {

class GlobalsTest : public ToolkitTest {};

TEST_F(GlobalsTest, ButtonColumns) {
    const std::tuple<double, double, double> cases[] = {{1, 5, 0.1}, {5, 5, 0.9}, {1, 1, 0.5}, {2, 4, 0.375}};
    for (auto [i, n, fraction] : cases)
        EXPECT_DOUBLE_EQ(BUTTONX(i, n), fraction * layout::W) << i << " of " << n;
    EXPECT_DOUBLE_EQ(limit(-1, 0, 10), 0);
    EXPECT_DOUBLE_EQ(limit(11, 0, 10), 10);
    EXPECT_DOUBLE_EQ(limit(5, 0, 10), 5);
}

TEST_F(GlobalsTest, HexColoursDivideBy256) {
    struct Case {
        const char* text;
        platform::Color expected;
    };
    const Case cases[] = {
        {"FAEBD7", {250.0 / 256, 235.0 / 256, 215.0 / 256, 1}},
        {"ff000080", {255.0 / 256, 0, 0, 128.0 / 256}},
        {"000000", {0, 0, 0, 1}},
        {"GG0000", {0, 0, 0, 1}},  // not a colour: opaque black, logged
        {"FFF", {0, 0, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(convHexColor(c.text), c.expected) << c.text;
    EXPECT_NE(logText().find("bad colour \"GG0000\""), std::string::npos);
}

TEST_F(GlobalsTest, MaxWidthTextShrinksUntilItFits) {
    auto fits = makeMaxWidthText("Tuner");
    EXPECT_DOUBLE_EQ(fits->fontSize(), 36);
    EXPECT_EQ(fits->font(), data::FONT.at("script"));

    const std::string title = "F# / Gb minor 7 sus 4 add 9";
    const double maxWidth = 0.45 * layout::W;
    auto shrunk = makeMaxWidthText(title);
    EXPECT_LT(shrunk->fontSize(), 36);
    EXPECT_LE(shrunk->width(), maxWidth);
    EXPECT_GT(platform::measureTextWidth(title, shrunk->font(), shrunk->fontSize() + 1), maxWidth);

    auto tiny = makeMaxWidthText(std::string(400, 'W'), 36, 10);
    EXPECT_DOUBLE_EQ(tiny->fontSize(), 1);
}

TEST_F(GlobalsTest, SubtitleHeaderKeepsItsLines) {
    auto header = addHeaderWithBoxAndSubtitle(view(), {.text = "C major"});
    HeaderState state = header.getState();
    EXPECT_EQ(state.title, "");
    EXPECT_EQ(state.subtitleObject->text(), "1 / 1");
    EXPECT_DOUBLE_EQ(state.titleObject->y(), header.titleLine());
    const double h = data::findAsset("blue_swoosh")->size.height;
    EXPECT_DOUBLE_EQ(header.subtitleLine(), (h - 15) * layout::DISPLAY_SCALE + layout::TOP);
    EXPECT_DOUBLE_EQ(state.subtitleObject->anchorY(), 1);
    EXPECT_EQ(state.titleObject->fillColor(), HEADER_TEXT_COLOR);

    // Clean view moves the title up; the next subtitle puts it back.
    state.titleObject->setY(30);
    header.setSubtitle("3 / 14");
    state = header.getState();
    EXPECT_EQ(state.subtitle, "3 / 14");
    EXPECT_DOUBLE_EQ(state.titleObject->y(), header.titleLine());

    header.setTitle("D minor");
    state = header.getState();
    EXPECT_EQ(state.title, "D minor");
    EXPECT_EQ(state.titleObject->text(), "D minor");
    EXPECT_EQ(header.group()->findById("headerTitle"), state.titleObject);
    EXPECT_EQ(header.group()->numChildren(), 3u);
}

TEST_F(GlobalsTest, BoxHeaderAndFooterPlacement) {
    auto header = addHeaderWithBox(view(), {.text = "Tuner", .xOffset = 5});
    EXPECT_DOUBLE_EQ(header.title()->x(), 0.5 * layout::W + 5);
    EXPECT_DOUBLE_EQ(header.title()->y(), layout::HEADER_CY + layout::TOP);
    header.setTitle("Chord Finder");
    EXPECT_EQ(header.title()->text(), "Chord Finder");
    EXPECT_EQ(header.group()->numChildren(), 2u);

    auto footer = addFooter(view());
    EXPECT_DOUBLE_EQ(footer->contentBounds().yMax, layout::REAL_HEIGHT);
    EXPECT_DOUBLE_EQ(footer->x(), layout::CX);
}

TEST_F(GlobalsTest, OnScreenLogKeepsTheNewestFortyLines) {
    wtf_02::resetOnScreenLog();
    wtf_02::LOG("before the panel");
    EXPECT_EQ(wtf_02::logLine(1), "");

    platform::Group panel;
    wtf_02::CREATE_LOG_TEXT(panel);
    EXPECT_EQ(panel.numChildren(), 41u);
    EXPECT_EQ(wtf_02::logLine(1), "LOG ACTIVE");
    for (int i = 1; i <= 40; ++i) wtf_02::LOG("line " + std::to_string(i));
    EXPECT_EQ(wtf_02::logLine(1), "line 40");
    EXPECT_EQ(wtf_02::logLine(40), "line 1");
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Text>(panel.child(1))->text(), "line 40");
    EXPECT_NE(logText().find("LOG : before the panel"), std::string::npos);
    wtf_02::resetOnScreenLog();
}

}  // namespace
