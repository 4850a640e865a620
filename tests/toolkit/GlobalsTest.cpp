// The shared numeric and colour operations, fitted titles, the headers and the on-screen log.

#include "ToolkitFixture.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Display.h"
#include "utils/chrome/globals.h"

namespace {

class GlobalsTest : public ToolkitTest {};

TEST_F(GlobalsTest, ButtonColumns) {
    // Each expected fraction is the middle of column i out of n, (i - 0.5) / n: column 2 of 4
    // gives 1.5 / 4 = 0.375.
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
    // Division by 256 means that FF becomes 255/256, just short of 1. Six digits get an alpha of
    // exactly 1, while in an eight-digit text the last pair is the alpha: 80 is 128/256, or one
    // half. Three-digit shorthand is not expanded but refused.
    const Case cases[] = {
        {"FAEBD7", {250.0 / 256, 235.0 / 256, 215.0 / 256, 1}},
        {"ff000080", {255.0 / 256, 0, 0, 128.0 / 256}},
        {"000000", {0, 0, 0, 1}},
        {"GG0000", {0, 0, 0, 1}},  // not a colour: opaque black, logged
        {"FFF", {0, 0, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(convHexColor(c.text), c.expected) << c.text;
    // The fallback looks the same as a real 000000, so the log line is what tells a bad text from
    // black.
    EXPECT_NE(logText().find("bad colour \"GG0000\""), std::string::npos);
}

TEST_F(GlobalsTest, MaxWidthTextShrinksUntilItFits) {
    auto fits = makeMaxWidthText("Tuner");
    // A title that already fits keeps the full size of 36.
    EXPECT_DOUBLE_EQ(fits->fontSize(), 36);
    EXPECT_EQ(fits->font(), data::FONT.at("script"));

    const std::string title = "F# / Gb minor 7 sus 4 add 9";
    const double maxWidth = 0.45 * layout::W;
    auto shrunk = makeMaxWidthText(title);
    EXPECT_LT(shrunk->fontSize(), 36);
    EXPECT_LE(shrunk->width(), maxWidth);
    // One size larger would be too wide, so the size found is the largest that fits in steps of
    // one, not merely one that fits.
    EXPECT_GT(platform::measureTextWidth(title, shrunk->font(), shrunk->fontSize() + 1), maxWidth);

    // Four hundred wide letters cannot fit, so the shrinking has to stop at size 1 instead of
    // running on to zero.
    auto tiny = makeMaxWidthText(std::string(400, 'W'), 36, 10);
    EXPECT_DOUBLE_EQ(tiny->fontSize(), 1);
}

TEST_F(GlobalsTest, SubtitleHeaderKeepsItsLines) {
    auto header = addHeaderWithBoxAndSubtitle(view(), {.text = "C major"});
    // The state is a copy and must be fetched again after each change. Its text objects are the
    // live ones, though, so moving titleObject further down moves the title on screen.
    HeaderState state = header.getState();
    // The title stays empty here although a text was given: the state's title reports what
    // setTitle stored.
    EXPECT_EQ(state.title, "");
    EXPECT_EQ(state.subtitleObject->text(), "1 / 1");
    EXPECT_DOUBLE_EQ(state.titleObject->y(), header.titleLine());
    const double h = data::findAsset("blue_swoosh")->size.height;
    // The line lies 15 image units above the bottom of the swoosh, scaled to the display. With an
    // anchor of 1 the subtitle stands on that line with its bottom edge.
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
    // Looking the title up by id must find the object that the state names, and the child count
    // below shows that no old title was left in the group.
    EXPECT_EQ(header.group()->findById("headerTitle"), state.titleObject);
    EXPECT_EQ(header.group()->numChildren(), 3u);
}

TEST_F(GlobalsTest, BoxHeaderAndFooterPlacement) {
    auto header = addHeaderWithBox(view(), {.text = "Tuner", .xOffset = 5});
    EXPECT_DOUBLE_EQ(header.title()->x(), 0.5 * layout::W + 5);
    EXPECT_DOUBLE_EQ(header.title()->y(), layout::HEADER_CY + layout::TOP);
    header.setTitle("Chord Finder");
    EXPECT_EQ(header.title()->text(), "Chord Finder");
    // Still two children after the new title, so the old text does not remain underneath.
    EXPECT_EQ(header.group()->numChildren(), 2u);

    auto footer = addFooter(view());
    // Measured at the drawn bottom edge, which does not depend on how the image is anchored.
    EXPECT_DOUBLE_EQ(footer->contentBounds().yMax, layout::REAL_HEIGHT);
    EXPECT_DOUBLE_EQ(footer->x(), layout::CX);
}

TEST_F(GlobalsTest, HeaderButtonsSitInTheirColumnsAndReportTheirTaps) {
    std::vector<std::string> touched;
    auto buttons = addHeaderButtons(view(), {.back = "toolsMenu", .help = true}, [&](const auto& event) {
        // The listener gets only the event, so the widget's id and destination are read from the
        // spec attached to the target.
        const wtf_02::WidgetSpec* spec = wtf_02::widgetOf(event.target);
        if (event.phase == platform::TouchPhase::Ended) touched.push_back(spec->id + ">" + spec->goTo);
        return true;
    });
    ASSERT_TRUE(buttons.back && buttons.help);
    EXPECT_EQ(wtf_02::findWidgetById(view(), "back"), buttons.back);
    EXPECT_EQ(wtf_02::findWidgetById(view(), "help"), buttons.help);
    harness().tapAt(BUTTONX(1, 5), layout::HEADER_BUTTON_Y);
    // The help button sits 10 lower than the back button.
    harness().tapAt(BUTTONX(5, 5), layout::HEADER_BUTTON_Y + 10);
    // Help has no destination, so nothing follows its arrow.
    EXPECT_EQ(touched, (std::vector<std::string>{"back>toolsMenu", "help>"}));

    // A screen without help gets no help button, and one without a way back no back button.
    EXPECT_EQ(headerButtonSpecs({.back = "title"}).size(), 1u);
    EXPECT_TRUE(headerButtonSpecs({}).empty());
    auto helpOnly = addHeaderButtons(view(), {.help = true}, {});
    EXPECT_FALSE(helpOnly.back);
    EXPECT_TRUE(helpOnly.help);
}

TEST_F(GlobalsTest, BackdropGoesUnderEverythingAtItsPlacement) {
    // The header goes in first. Only then does index 0 show that the backdrop was put underneath
    // and not simply added first.
    auto header = addHeaderWithBox(view(), {.text = "Tuner"});
    auto top = addBackdrop(view(), "about_back");
    ASSERT_TRUE(top);
    EXPECT_EQ(view().indexOf(*top), 0u);
    EXPECT_EQ(top->id(), "backdrop");
    EXPECT_DOUBLE_EQ(top->contentBounds().yMin, layout::TOP);
    EXPECT_DOUBLE_EQ(top->x(), layout::CX);

    auto centred = addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);
    ASSERT_TRUE(centred);
    EXPECT_DOUBLE_EQ(centred->y(), layout::CY);
    // Takes the middle of the drawn edges, because y alone would not reveal a wrong anchor.
    EXPECT_DOUBLE_EQ((centred->contentBounds().yMin + centred->contentBounds().yMax) / 2, layout::CY);

    EXPECT_FALSE(addBackdrop(view(), "no_such_image"));
}

TEST_F(GlobalsTest, OnScreenLogKeepsTheNewestFortyLines) {
    // The log lines are shared by the whole program, so they are cleared here and again at the end
    // to keep tests apart.
    wtf_02::resetOnScreenLog();
    wtf_02::LOG("before the panel");
    // A line logged before the panel exists goes to the ordinary log, checked at the end, but is
    // not kept for the screen.
    EXPECT_EQ(wtf_02::logLine(1), "");

    platform::Group panel;
    wtf_02::CREATE_LOG_TEXT(panel);
    // Forty lines and one more child in front of them, which is why the newest line is child 1 and
    // not child 0.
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
