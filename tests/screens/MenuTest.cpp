// The title screen and the tools menu as a user meets them: the first path from launch into the
// chord library and back, the visit count and the messages, the swipe hint, the menu entries (dot,
// symbol and label), the screens not built yet, the tools menu's help and passed-on parameters.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <string>
#include <vector>

#include "ScreensApp.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/widgets/Alert.h"
#include "platform/widgets/ScrollView.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

int storedTitleViews() {
    const auto text = platform::readFile(platform::pathFor("appdata.json", platform::Folder::Documents));
    // A missing file and a missing key both give -1, which cannot be mistaken for a count of
    // visits. Text that is not JSON makes parse() throw, which fails the test.
    if (!text) return -1;
    return nlohmann::json::parse(*text).value("titleViews", -1);
}

// Gives the centre in the coordinates tapAt() takes, or (-1, -1) when nothing has the id, so a
// missing object does not end in a null dereference.
platform::Point centreOf(platform::testing::Harness& harness, std::string_view id) {
    auto object = harness.find(id);
    return object ? object->contentBounds().center() : platform::Point{-1, -1};
}

// Compares the whole string, and only with direct children of the group; a text inside a nested
// group is not found.
bool hasText(const platform::Group& group, std::string_view text) {
    for (const auto& child : group.children()) {
        if (auto* t = dynamic_cast<const platform::Text*>(child.get()); t != nullptr && t->text() == text)
            return true;
    }
    return false;
}

}  // namespace

// Goes round twice with the ways back swapped: the chord library is left by button and then by
// key, the tools menu by key and then by button. Each return to the title must add exactly one
// visit.
TEST(Menus, LaunchToTheChordLibraryAndBackCountsEveryTitleVisit) {
    ScreensApp app;
    // Checked after the app is made but before it starts, so the file found later can only come
    // from the title being shown.
    EXPECT_FALSE(std::filesystem::exists(platform::pathFor("appdata.json", platform::Folder::Documents)));
    ASSERT_TRUE(app.startToTitle());
    EXPECT_EQ(APP_LOCAL_DATA.titleViews, 1);
    EXPECT_EQ(storedTitleViews(), 1) << "the first showing writes appdata.json";

    ASSERT_TRUE(app.openChordLibrary());
    EXPECT_EQ(app.engine().scenes().currentScene()->returnTo, "toolsMenu");
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu")) << "the back button";
    app.harness().pressKey("back");
    ASSERT_TRUE(app.waitForScene("scenes.title")) << "the back key";
    EXPECT_EQ(APP_LOCAL_DATA.titleViews, 2);

    ASSERT_TRUE(app.tapTo("tools_lt", "scenes.toolsMenu")) << "the page keeps its scroll position";
    ASSERT_TRUE(app.tapTo("chords_lt", "scenes.chordLibrary"));
    app.harness().pressKey("back");
    ASSERT_TRUE(app.waitForScene("scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));
    EXPECT_EQ(APP_LOCAL_DATA.titleViews, 3);
    // The file is read again at the end to show that later visits are saved too, not just the
    // first.
    EXPECT_EQ(storedTitleViews(), 3);
}

TEST(Menus, DotSymbolAndLabelOfAnEntryLeadToTheSameScreen) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    app.scrollTitleToMenu();
    // Both points are taken once, after the scroll, and used for all three rounds. That works only
    // as long as the title page comes back at the same scroll position.
    const platform::Point symbol = centreOf(app.harness(), "tools_sym");
    const platform::Point label = centreOf(app.harness(), "tools_lt");
    const double dotRadius = 40 * layout::DISPLAY_SCALE;
    struct Case {
        const char* name;
        platform::Point at;
    };
    // The third point lies two units inside the left edge of the dot, at the height of its centre,
    // to reach the dot itself and not the symbol in its middle.
    const Case cases[] = {
        {"label", label},
        {"symbol drawn over the dot", symbol},
        {"rim of the dot beside the symbol", {symbol.x - dotRadius + 2, symbol.y}},
    };
    for (const Case& c : cases) {
        app.harness().tapAt(c.at.x, c.at.y);
        EXPECT_TRUE(app.waitForScene("scenes.toolsMenu")) << c.name;
        app.harness().pressKey("back");
        ASSERT_TRUE(app.waitForScene("scenes.title")) << c.name;
    }
}

// Visits every listed screen twice, since the back button and the back key are separate ways out
// and each must return to the menu the entry is on.
TEST(Menus, EveryEntryLeadsToAScreenThatLeadsBack) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    app.scrollTitleToMenu();
    struct Case {
        const char* from;  // the menu the entry is on
        const char* label;
        const char* scene;
    };
    // Rows for the title must stay ahead of those for the tools menu: the loop can go from the
    // title to the tools menu but has no step for the other direction.
    const Case cases[] = {
        {"scenes.title", "about_lt", "scenes.about"},
        {"scenes.title", "news_lt", "scenes.twitterFeed"},
        {"scenes.title", "options_lt", "scenes.options"},
        {"scenes.toolsMenu", "tuner_lt", "scenes.tuner"},
        {"scenes.toolsMenu", "strumming_lt", "scenes.strummingPatterns"},
        {"scenes.toolsMenu", "finder_lt", "scenes.chordFinder"},
        {"scenes.toolsMenu", "progressions_lt", "scenes.chordProgressions"},
        {"scenes.toolsMenu", "scales_lt", "scenes.scales"},
    };
    for (const Case& c : cases) {
        if (app.settledScene() != c.from) {
            ASSERT_TRUE(app.tapTo("tools_lt", "scenes.toolsMenu"));
        }
        ASSERT_TRUE(app.tapTo(c.label, c.scene)) << c.label;
        // Offline, the news screen says on its first showing that it has no feed.
        if (platform::alerts().current() != nullptr) {
            // The alert is answered before the back button is tapped. It belongs to the first
            // showing, so the second visit below has no such step.
            ASSERT_TRUE(platform::alerts().answer(1));
        }
        ASSERT_TRUE(app.tapTo("back", c.from)) << c.scene << " leads back with its button";
        ASSERT_TRUE(app.tapTo(c.label, c.scene)) << c.label;
        app.harness().pressKey("back");
        ASSERT_TRUE(app.waitForScene(c.from)) << c.scene << " leads back with the back key";
    }
}

TEST(Menus, SwipeHintBlinksOnTheFirstVisitUntilThePageIsScrolled) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    // The search covers the whole stage, so a null result further down means that the hint was
    // removed and not just hidden.
    auto hint = app.harness().engine().stage().root().findById("swipe", platform::Group::Search::Descendants);
    ASSERT_NE(hint, nullptr);

    // Counting frames from the showing: hidden for 70 frames, then 60 on, 60 off, and so on.
    const std::uint64_t shownAt = app.engine().frameCount();
    std::vector<std::uint64_t> toggles;
    bool visible = hint->isVisible();
    // 200 frames hold exactly three changes, at about 70, 130 and 190; the next would come at
    // about 250. Stepping a single frame at a time keeps any change from being missed.
    while (app.engine().frameCount() < shownAt + 200) {
        app.harness().advanceFrames(1);
        if (hint->isVisible() != visible) {
            visible = hint->isVisible();
            toggles.push_back(app.engine().frameCount() - shownAt);
        }
    }
    ASSERT_EQ(toggles.size(), 3u);
    // The first change depends on the frame at which counting began, so it may be one off. The
    // gaps between changes do not, and must be exactly 60.
    EXPECT_NEAR(static_cast<double>(toggles[0]), 70, 1);
    EXPECT_EQ(toggles[1] - toggles[0], 60u);
    EXPECT_EQ(toggles[2] - toggles[1], 60u);

    // Any upward scroll removes it on the next frame, for the rest of the run.
    app.harness().drag(180, 400, 180, 380, 100, 4);
    app.harness().advanceFrames(2);
    EXPECT_EQ(app.harness().engine().stage().root().findById("swipe", platform::Group::Search::Descendants),
              nullptr);
    // Leaves the title and comes back, then waits three seconds, to show that a new visit does not
    // make the hint again.
    app.scrollTitleToMenu();
    ASSERT_TRUE(app.tapTo("tools_lt", "scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));
    app.advance(3000);
    EXPECT_EQ(app.harness().engine().stage().root().findById("swipe", platform::Group::Search::Descendants),
              nullptr);
}

// The scene is changed directly, because reaching the menu entry by hand would take a scroll, and
// a scroll removes the hint by itself.
TEST(Menus, LeavingTheTitleBeforeItWasScrolledRemovesTheHint) {
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    GOTO_SCENE("scenes.toolsMenu");
    ASSERT_TRUE(app.waitForScene("scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));
    app.advance(3000);
    EXPECT_EQ(app.harness().engine().stage().root().findById("swipe", platform::Group::Search::Descendants),
              nullptr);
}

namespace {

// An app whose documents hold app data with one message that always gets its chance on the first
// showing of the title page (delay 0, chance 100), up to `repeat` times.
ScreensApp appWithMessage(int id, const std::string& text, int repeat) {
    // The doubled braces make Preferences and Messages arrays with one object each. The wide date
    // range, the empty VERSION and the platform "all" are there so that only DELAY, REPEAT and
    // CHANCE decide whether the message shows.
    const nlohmann::json appData = {{"Preferences", {{{"VideoVersion", 1}, {"ClubVersion", 1}}}},
                                    {"Messages",
                                     {{{"ID", id},
                                       {"START", "2000-01-01"},
                                       {"END", "2999-12-31"},
                                       {"VERSION", ""},
                                       {"PLATFORM", "all"},
                                       {"TYPE", "ok"},
                                       {"TXT", text},
                                       {"LINK", ""},
                                       {"DELAY", 0},
                                       {"REPEAT", repeat},
                                       {"CHANCE", 100}}}},
                                    {"Progressions", nlohmann::json::array()}};
    // The file has to be in place before the app starts. The hook captures appData by value, so it
    // stays valid after this function returns, and the app is built directly in the caller's
    // variable without a copy or move.
    return ScreensApp({.beforeStart = [appData] {
        ASSERT_TRUE(platform::writeFileAtomic(
            platform::pathFor("SMR_APP_DATA.json", platform::Folder::Documents), appData.dump()));
    }});
}

}  // namespace

TEST(Menus, AMessageGetsItsChanceTwoSecondsAfterEachShowing) {
    ScreensApp app = appWithMessage(7, "Hello from us", 2);
    ASSERT_TRUE(app.startToTitle());
    // Counts in the history and not by the current alert, so messages already answered are still
    // included.
    const auto shown = [] {
        int count = 0;
        for (const auto& alert : platform::alerts().history()) count += alert.message == "Hello from us";
        return count;
    };
    // 1900 ms and then 200 ms more put the two checks on either side of the two-second mark.
    app.advance(1900);
    EXPECT_EQ(shown(), 0);
    app.advance(200);
    ASSERT_EQ(shown(), 1) << "DELAY 0 shows on the first visit of the first run";
    EXPECT_TRUE(platform::alerts().answer(1));

    // With REPEAT at 2, the second visit shows the message again and the third shows nothing,
    // which is why the alert is answered only if there is one.
    for (int visit = 2; visit <= 3; ++visit) {
        GOTO_SCENE("scenes.toolsMenu");
        ASSERT_TRUE(app.waitForScene("scenes.toolsMenu"));
        ASSERT_TRUE(app.tapTo("back", "scenes.title"));
        app.advance(2100);
        if (platform::alerts().current() != nullptr) {
            EXPECT_TRUE(platform::alerts().answer(1));
        }
    }
    EXPECT_EQ(shown(), 2) << "a second chance on the return, and none once REPEAT is reached";
    EXPECT_EQ(APP_LOCAL_DATA.titleViews, 3);
}

// CHANCE 100 and REPEAT 5 would let the message through, so leaving early is the only thing here
// that can hold it back.
TEST(Menus, LeavingTheTitleBeforeTwoSecondsShowsNoMessageOverTheNextScreen) {
    ScreensApp app = appWithMessage(8, "Only on the title page", 5);
    ASSERT_TRUE(app.startToTitle());
    GOTO_SCENE("scenes.toolsMenu");
    ASSERT_TRUE(app.waitForScene("scenes.toolsMenu"));
    app.advance(3000);
    EXPECT_EQ(platform::alerts().current(), nullptr);
    // The empty history also rules out an alert that came up and was closed again during the three
    // seconds.
    EXPECT_TRUE(platform::alerts().history().empty());
}

TEST(Menus, ToolsMenuWelcomesOnceAndOpensItsHelpPage) {
    ScreensApp app({.preferences = {{"optionAlwaysShowHelp", true}}});
    ASSERT_TRUE(app.startToTitle());
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr) << "the title screen has no help";
    app.scrollTitleToMenu();
    ASSERT_TRUE(app.tapTo("tools_lt", "scenes.toolsMenu"));
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr) << "the welcome page";
    // The overlay has a button with the same id, so the menu's own button is looked up in the
    // scene's view. It is hidden while the overlay is open, and a tap on "help" then goes to the
    // overlay's.
    const auto toolsHelp = [&] { return app.engine().scenes().currentScene()->view().findById("help"); };
    EXPECT_FALSE(toolsHelp()->isVisible());
    ASSERT_TRUE(app.harness().tap("help")) << "the overlay's own button";
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_TRUE(toolsHelp()->isVisible());

    ASSERT_TRUE(app.tapTo("back", "scenes.title"));
    ASSERT_TRUE(app.tapTo("tools_lt", "scenes.toolsMenu"));
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr) << "once per run";

    // With the overlay closed, the same id now reaches the menu's button, which opens the page
    // instead of closing it.
    ASSERT_TRUE(app.harness().tap("help"));
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_TRUE(hasText(*HELP_OVERLAY_REFERENCE->page(), "Practice Tools"));
    EXPECT_FALSE(toolsHelp()->isVisible());
    app.harness().pressKey("back");
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr) << "the back key closes only the overlay";
    EXPECT_TRUE(toolsHelp()->isVisible());
    // Half a second gives an unwanted scene change time to finish before the scene is checked.
    app.advance(500);
    EXPECT_EQ(app.settledScene(), "scenes.toolsMenu");
}

// Puts a spy in place of the chord finder to see which parameters the tools menu hands on, once
// without any and once with resetScreen.
TEST(Menus, ToolsMenuShownWithResetScreenStartsAtTheTopAndPassesItOn) {
    // Shared between the test and the hooks, which are kept by the app and run long after they
    // were set.
    auto received = std::make_shared<std::any>();
    ScreensApp app({.beforeStart = [received] {
        platform::engine().scenes().registerScene("scenes.chordFinder", [received] {
            auto spy = std::make_unique<platform::Scene>();
            spy->returnTo = "toolsMenu";
            spy->onShow = [received](platform::Scene&, const platform::SceneEvent& event) {
                // Recorded in the Will phase alone, and overwritten at each showing: a showing
                // without parameters leaves an empty any, so nothing from an earlier one remains.
                if (event.phase == platform::ScenePhase::Will)
                    *received = event.params ? *event.params : std::any{};
            };
            return spy;
        });
    }});
    ASSERT_TRUE(app.startToTitle());
    GOTO_SCENE("scenes.toolsMenu");
    ASSERT_TRUE(app.waitForScene("scenes.toolsMenu"));
    auto page = app.harness().findAs<platform::ScrollView>("toolsPage");
    ASSERT_NE(page, nullptr);
    app.harness().drag(180, 500, 180, 300, 300, 10);
    app.advance(1000);
    // Scrolling down makes y negative. The page has to be away from the top here, or the later
    // check for 0 would prove nothing about the reset.
    ASSERT_LT(page->contentPosition().y, -20) << "scrolled to its end";

    ASSERT_TRUE(app.tapTo("finder_lt", "scenes.chordFinder"));
    // The pointer form of any_cast gives null for an empty any, where the reference form would
    // throw.
    EXPECT_EQ(std::any_cast<NavigationParams>(received.get()), nullptr) << "shown without parameters";
    app.harness().pressKey("back");
    ASSERT_TRUE(app.waitForScene("scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("back", "scenes.title"));

    GOTO_SCENE("scenes.toolsMenu", NavigationParams{.resetScreen = true});
    ASSERT_TRUE(app.waitForScene("scenes.toolsMenu"));
    // Reads the page object found before leaving, so this relies on the menu keeping its view
    // between showings.
    EXPECT_EQ(page->contentPosition().y, 0);
    ASSERT_TRUE(app.tapTo("finder_lt", "scenes.chordFinder"));
    const auto* params = std::any_cast<NavigationParams>(received.get());
    ASSERT_NE(params, nullptr);
    EXPECT_TRUE(params->resetScreen);
}
