/*
 * Builds sample pages that show the widgets in use, one page per call. A common step draws the
 * background and header into a new group, then the builder for the chosen page fills that group,
 * which is what the caller gets. User actions come back as short text lines through the report
 * callback; listeners hold their own copy of it, since the local page record is gone by the time
 * they run. Some pages also act outside their group: they move the keyboard focus, open an alert,
 * write a temporary file or show the activity indicator.
 */
#include "platform/widgets/WidgetDemo.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/widgets/ActivityIndicator.h"
#include "platform/widgets/Alert.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/PickerWheel.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/WebView.h"
#include "platform/widgets/WidgetTheme.h"

namespace platform {

namespace {

const std::string SCRIPT_FONT = "fonts/DancingScript-Bold.otf";
// Shared by the header and the table under it. The controls and picker pages use fixed y values
// instead, so a taller header means moving those by hand.
constexpr double HEADER_HEIGHT = 64;

// What the page builders pass around: the group being filled, the content area's size when the
// page was made, and the callback, which may be empty.
struct Page {
    std::shared_ptr<Group> group;
    double width;
    double height;
    WidgetDemoReport report;

    void say(const std::string& line) const {
        if (report) report(line);
    }
    std::function<void(const TouchEvent&)> releaseReporter(const std::string& id) const {
        // Captures copies rather than this, because the Page is a local of buildWidgetDemo and the
        // button outlives it.
        return [report = report, id](const TouchEvent&) {
            if (report) report("release " + id);
        };
    }
};

// The teal page with its darker edges and a leaf-green header carrying a script title.
Page makePage(const std::string& title, WidgetDemoReport report) {
    const ContentArea& area = engine().content();
    Page p{std::make_shared<Group>(), area.width, area.height, std::move(report)};
    auto back = p.group->make<Rect>(p.width, p.height);
    back->setAnchor(0, 0);
    back->setFillColor(theme::TEAL);
    constexpr int EDGE = 10;
    for (int i = 0; i < EDGE; ++i) {
        // Ten strips, 8 high, stack up from the bottom edge and fade out over 80 units: the lowest
        // has alpha 0.5, the tenth 0.05. Without the cast, i / EDGE would be integer division and
        // every strip would get 0.5.
        const double a = 0.5 * (1 - static_cast<double>(i) / EDGE);
        auto bottom = p.group->make<Rect>(p.width, 8);
        bottom->setAnchor(0, 1);
        bottom->setPosition(0, p.height - i * 8);
        bottom->setFillColor(theme::withAlpha(theme::TEAL_DARK, a));
    }
    auto header = p.group->make<Rect>(p.width, HEADER_HEIGHT);
    header->setAnchor(0, 0);
    header->setFillColor(theme::LEAF);
    auto shade = p.group->make<Rect>(p.width, 3);
    shade->setAnchor(0, 0);
    // Fills the 3 units right below the header; buildLists starts its table at HEADER_HEIGHT + 3
    // to leave it visible.
    shade->setPosition(0, HEADER_HEIGHT);
    shade->setFillColor(theme::withAlpha(theme::SHADOW, 0.25));
    // Inserted before the title and set 2 units right and down, so it shows as a drop shadow
    // behind it.
    auto shadowText = p.group->make<Text>(title, SCRIPT_FONT, 34);
    shadowText->setPosition(p.width / 2 + 2, HEADER_HEIGHT / 2 + 2);
    shadowText->setFillColor(theme::withAlpha(theme::SHADOW, 0.45));
    auto text = p.group->make<Text>(title, SCRIPT_FONT, 34);
    text->setPosition(p.width / 2, HEADER_HEIGHT / 2);
    text->setFillColor(theme::CREAM_LIGHT);
    return p;
}

void addSectionLabel(Group& g, const std::string& label, double x, double y) {
    // The anchor makes x the left edge and y the vertical middle of the text, so labels of any
    // length line up at the same margin.
    auto t = g.make<Text>(label, theme::FONT_ROUNDED_BOLD, 13);
    t->setAnchor(0, 0.5);
    t->setPosition(x, y);
    t->setFillColor(theme::withAlpha(theme::CREAM, 0.85));
}

void buildControls(Page& p) {
    Group& g = *p.group;
    // Two columns of buttons, 130 wide, sit 75 either side of the centre, which leaves a gap of
    // 20. On a page 320 wide they span 20 to 150 and 170 to 300, in line with the section labels
    // at x = 20.
    const double cx = p.width / 2;
    addSectionLabel(g, "BUTTONS", 20, 92);
    g.insert(Button::create({.id = "play",
                             .x = cx - 75,
                             .y = 130,
                             .width = 130,
                             .label = "Play",
                             .onRelease = p.releaseReporter("play")}));
    g.insert(
        Button::create({.id = "stop",
                        .x = cx + 75,
                        .y = 130,
                        .width = 130,
                        .fillColor = {theme::PLUM, theme::darker(theme::PLUM, 0.2)},
                        .strokeColor = {theme::darker(theme::PLUM, 0.3), theme::darker(theme::PLUM, 0.45)},
                        .label = "Stop",
                        .onRelease = p.releaseReporter("stop")}));
    g.insert(
        Button::create({.id = "square",
                        .x = cx - 75,
                        .y = 186,
                        .width = 130,
                        .shape = ButtonShape::Rect,
                        .fillColor = {theme::HONEY, theme::darker(theme::HONEY, 0.15)},
                        .strokeColor = {theme::darker(theme::HONEY, 0.3), theme::darker(theme::HONEY, 0.4)},
                        .labelColor = {theme::INK, theme::INK},
                        .label = "Square",
                        .emboss = true,
                        .onRelease = p.releaseReporter("square")}));
    // Its release is wired up like the others, so one that got through would show as "release
    // disabled" in the report.
    auto off = g.insert(
        Button::create({.id = "disabled",
                        .x = cx + 75,
                        .y = 186,
                        .width = 130,
                        .fillColor = {theme::SUN, theme::SUN},
                        .strokeColor = {theme::darker(theme::SUN, 0.3), theme::darker(theme::SUN, 0.3)},
                        .labelColor = {theme::INK, theme::INK},
                        .label = "Disabled",
                        .enabled = false,
                        .onRelease = p.releaseReporter("disabled")}));
    // Dims the whole button, label included; this is set separately from the enabled option, so
    // changing one does not change the other.
    off->setAlpha(0.5);

    addSectionLabel(g, "TEXT FIELD", 20, 236);
    // Both fields share this listener and the target's id tells them apart, as in "field search
    // submitted" followed by the text. phaseName gives a string_view, which has to become a string
    // before it can be joined.
    const auto fieldReport = [report = p.report](const TextFieldEvent& e) {
        if (report) report("field " + e.target.id() + " " + std::string(e.phaseName()) + " " + e.text);
    };
    auto field = g.insert(TextField::create({.id = "search",
                                             .x = cx,
                                             .y = 272,
                                             .width = p.width - 40,
                                             .placeholder = "Artist or song",
                                             .returnKeyLabel = "search",
                                             .listener = fieldReport}));
    g.insert(TextField::create({.id = "empty",
                                .x = cx,
                                .y = 318,
                                .width = p.width - 40,
                                .placeholder = "Search",
                                .listener = fieldReport}));
    // The focus has to be given before the text is injected, because a field takes typed text only
    // while it holds the focus.
    setKeyboardFocus(field);
    engine().injectText("Somewhere over");

    addSectionLabel(g, "SCROLL VIEW", 20, 362);
    // The panel fills what is left, with 24 free at the bottom: a page 568 high gives a panel of
    // 166 and a scroll view of 150, inset by 8 at top and bottom. The page has to be higher than
    // 418 for the view to have any height.
    const double panelTop = 378, panelH = p.height - panelTop - 24;
    auto panel = g.make<RoundedRect>(p.width - 40, panelH, 14);
    panel->setAnchor(0, 0);
    panel->setPosition(20, panelTop);
    panel->setFillColor(theme::withAlpha(theme::TEAL_DARK, 0.6));
    auto view = g.insert(ScrollView::create(
        {.id = "scroller", .left = 20, .top = panelTop + 8, .width = p.width - 40, .height = panelH - 16}));
    const std::array<Color, 3> dots{theme::rgb(0xF06BA8), theme::rgb(0xF7C948), theme::rgb(0x4AA3DF)};
    const std::array<const char*, 9> names{"Tuner",  "Strumming", "Chords", "Finder", "Progressions",
                                           "Scales", "Videos",    "News",   "Options"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Rows are 56 apart, so the nine centres run from 30 to 478; the scroll height of 534 set
        // after the loop leaves 56 below the last centre.
        const double y = 30 + static_cast<double>(i) * 56;
        auto dot = view->make<Circle>(18);
        dot->setPosition(36, y);
        // The three colours repeat, so the fourth row has the first colour again.
        dot->setFillColor(dots[i % dots.size()]);
        dot->setStrokeColor(theme::darker(dots[i % dots.size()], 0.25));
        dot->setStrokeWidth(2);
        // Returns true for every phase to keep the touch, but reports only when it ends. The name
        // is copied into the listener, so it does not depend on the local array.
        dot->setTouchListener([report = p.report, name = std::string(names[i])](const TouchEvent& e) {
            if (e.phase == TouchPhase::Ended && report) report("dot " + name);
            return true;
        });
        auto label = view->make<Text>(names[i], theme::FONT_ROUNDED, 18);
        label->setAnchor(0, 0.5);
        label->setPosition(66, y);
        label->setFillColor(theme::CREAM);
    }
    view->setScrollHeight(30 + names.size() * 56);
    // Negative y moves the content up. This jump takes no time, so the short scroll after it has
    // only 10 units to cover.
    view->scrollToPosition({.y = -70, .time = 0});
    // Show the scroll bar as it looks during a scroll.
    view->scrollToPosition({.y = -80, .time = 200});
}

// The type the table's rows carry in their std::any; the render callback asks for exactly this
// type.
struct DemoRow {
    std::string title;
    std::string subtitle;
};

// Also serves as the backdrop of the dialogs page, so changes here show up on both pages.
void buildLists(Page& p) {
    Group& g = *p.group;
    auto table = g.insert(TableView::create({
        .id = "table",
        .top = HEADER_HEIGHT + 3,
        .width = p.width,
        .height = p.height - HEADER_HEIGHT - 3,
        .onRowRender =
            [](const RowRenderEvent& e) {
                // Null when the row's parameters hold any other type, for instance a plain string;
                // such a row keeps its background but gets no text.
                const DemoRow* row = e.paramsAs<DemoRow>();
                if (!row) return;
                if (e.isCategory) {
                    auto t = e.row.make<Text>(row->title, SCRIPT_FONT, 24);
                    t->setAnchor(0, 0.5);
                    t->setPosition(18, e.height / 2);
                    t->setFillColor(theme::SUN);
                    return;
                }
                // The same title twice, the darker copy first and 2 units off, gives the shadow.
                // Title and subtitle keep 14 units from the row's top and bottom: in a row 76
                // high, the subtitle's lower edge is at 62.
                auto shadow = e.row.make<Text>(row->title, theme::FONT_ROUNDED_BOLD, 18);
                shadow->setAnchor(0, 0);
                shadow->setPosition(20, 16);
                shadow->setFillColor(theme::withAlpha(theme::SHADOW, 0.5));
                auto title = e.row.make<Text>(row->title, theme::FONT_ROUNDED_BOLD, 18);
                title->setAnchor(0, 0);
                title->setPosition(18, 14);
                title->setFillColor(theme::CREAM);
                auto sub = e.row.make<Text>(row->subtitle, theme::FONT_BODY, 14);
                sub->setAnchor(0, 1);
                sub->setPosition(18, e.height - 14);
                sub->setFillColor(theme::SAND);
                // The row draws its own hairline, 18 short of each side, and the table's lineColor
                // is left unset so that no second line appears. In a row 76 high it covers 74 to
                // 75.
                auto line = e.row.make<Rect>(e.width - 36, 1);
                line->setAnchor(0, 1);
                line->setPosition(18, e.height - 1);
                line->setFillColor(theme::withAlpha(theme::CREAM, 0.18));
            },
        .onRowTouch =
            [report = p.report](const RowTouchEvent& e) {
                // The index counts from 1 and includes category rows: "A" is row 1, so a tap on
                // the first song gives "row 2 press", "row 2 release" and "row 2 tap".
                if (report) report("row " + std::to_string(e.index) + " " + std::string(e.phaseName()));
            },
    }));
    const std::vector<std::pair<std::string, std::vector<DemoRow>>> groups = {
        {"A",
         {{"Across the Universe", "The Beatles"}, {"All of Me", "John Legend"}, {"Aloha Oe", "Traditional"}}},
        {"B", {{"Blue Moon", "Rodgers & Hart"}, {"Budapest", "George Ezra"}, {"Bubbly", "Colbie Caillat"}}},
        {"C", {{"Count on Me", "Bruno Mars"}, {"Creep", "Radiohead"}, {"Country Roads", "John Denver"}}},
    };
    for (const auto& [letter, rows] : groups) {
        // DemoRow is spelled out because std::any keeps the type it is given. It stores a copy, so
        // the rows do not depend on the local groups list. The category must go in before its
        // songs, as it heads the rows that follow it.
        table->insertRow({.height = 40, .isCategory = true, .params = DemoRow{letter, ""}});
        for (const auto& row : rows) table->insertRow({.height = 76, .params = row});
    }
    // Scrolled so that the first category is pinned and the second slides up under it.
    table->scrollToPosition({.y = -60, .time = 0});
}

void buildPicker(Page& p) {
    Group& g = *p.group;
    auto hint = g.make<Text>(TextOptions{.text = "Spin the wheel, or tap a row above or below the band.",
                                         .font = theme::FONT_BODY,
                                         .width = p.width - 60,
                                         .align = TextAlign::Center});
    hint->setPosition(p.width / 2, 140);
    hint->setFillColor(theme::CREAM);
    // The footer: a line, the white backing and the wheel, as the picker footer lays them out.
    const double wheelTop = p.height - PickerWheel::HEIGHT;
    auto line = g.make<Rect>(p.width, 4);
    line->setAnchor(0, 1);
    line->setPosition(0, wheelTop);
    line->setFillColor(theme::PLUM);
    auto backing = g.make<Rect>(p.width, PickerWheel::HEIGHT);
    backing->setAnchor(0, 0);
    backing->setPosition(0, wheelTop);
    backing->setFillColor(theme::CREAM_LIGHT);
    const std::vector<std::string> keys{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const std::vector<std::string> types{"major", "minor", "7", "minor 7", "major 7", "sus2", "sus4",
                                         "dim",   "aug",   "6", "minor 6", "9",       "add9"};
    // Inserted after the backing so that the wheel draws over it. The left edge centres a span of
    // 320 and is rounded down to a whole unit: a page 375 wide gives 27.5, so 27.
    g.insert(PickerWheel::create({.id = "pickerWheel",
                                  .left = std::floor((p.width - 320) / 2),
                                  .top = wheelTop,
                                  .columns = {PickerColumn{.labels = keys, .startIndex = 8, .width = 110},
                                              PickerColumn{.labels = types, .startIndex = 4}},
                                  .onChange = [report = p.report](int column, int row) {
                                      if (report) {
                                          report("picker " + std::to_string(column) + " " +
                                                 std::to_string(row));
                                      }
                                  }}));
}

// The list is built first so that the alert has a filled page behind it. The alert is not inserted
// into the page's group; showAlert gets only its texts and the callback.
void buildDialogs(Page& p) {
    buildLists(p);
    showAlert("Strumora", "Exit App?", {"Yes", "No"}, [report = p.report](const AlertEvent& e) {
        if (report) report("alert " + std::to_string(e.index));
    });
}

void buildBusy(Page& p) {
    Group& g = *p.group;
    const std::filesystem::path page = pathFor("playVideo.html", Folder::Temporary);
    // The file has to exist before the request, since WebView checks for it. If it cannot be
    // written, the page stays with just its background and header, without panel or spinner.
    if (!writeFileAtomic(page, "<html><body>Strumora</body></html>")) return;
    // The panel sits below the middle, where the spinner does not cover it.
    auto web = g.insert(WebView::create({.id = "webView", .top = p.height / 2 + 60}));
    (void)web->requestFile(page);
    activityIndicator().show();
}

}  // namespace

std::string_view widgetDemoPageName(WidgetDemoPage page) {
    // There is no default case, so compilers that check enum switches can point out a page without
    // a name. The empty result covers values outside the enumerators.
    switch (page) {
        case WidgetDemoPage::Controls:
            return "controls";
        case WidgetDemoPage::Lists:
            return "lists";
        case WidgetDemoPage::Picker:
            return "picker";
        case WidgetDemoPage::Dialogs:
            return "dialogs";
        case WidgetDemoPage::Busy:
            return "busy";
    }
    return "";
}

std::shared_ptr<Group> buildWidgetDemo(WidgetDemoPage page, WidgetDemoReport report) {
    static constexpr std::array<const char*, 5> TITLES{"Controls", "Song List", "Chord Picker", "Alerts",
                                                       "Web Page"};
    // The page's numeric value picks the title, so the enumerators must count from 0 in the order
    // of TITLES. A new page needs a title here, a case in the switch below and a name in
    // widgetDemoPageName.
    Page p = makePage(TITLES[static_cast<std::size_t>(page)], std::move(report));
    switch (page) {
        case WidgetDemoPage::Controls:
            buildControls(p);
            break;
        case WidgetDemoPage::Lists:
            buildLists(p);
            break;
        case WidgetDemoPage::Picker:
            buildPicker(p);
            break;
        case WidgetDemoPage::Dialogs:
            buildDialogs(p);
            break;
        case WidgetDemoPage::Busy:
            buildBusy(p);
            break;
    }
    // Only the group leaves this function; the caller has to put it on the display and keep it
    // alive.
    return p.group;
}

}  // namespace platform
