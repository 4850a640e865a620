// The video screens as a user meets them, on a small catalogue seeded as the documents copy: every
// menu entry's feed, the search dialog, a playlist and back, the lessons, and the viewer with its
// bookmarks, suspend and back navigation.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreensApp.h"
#include "classes/catalogue/VideoLibrary.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "platform/AppEvents.h"
#include "platform/Browser.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/widgets/Alert.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/TextField.h"
#include "scenes/videoFeed.h"
#include "utils/chrome/globals_helpOverlay.h"

using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

// Every key is filled with a plain value first, so a test names only the fields it cares about. ST
// is the title plus " (song)", which makes each record match a search for "song" whatever its
// title. DT is the same for all, so dates cannot decide the order of a feed.
json video(const std::string& id, const std::string& title, const std::string& artist,
           const std::string& playlist = "", json extra = json::object()) {
    json r = {{"ID", id},
              {"VT", title},
              {"ST", title + " (song)"},
              {"A1", artist},
              {"A2", ""},
              {"A3", ""},
              {"P1", playlist},
              {"P2", ""},
              {"P3", ""},
              {"P4", ""},
              {"P5", ""},
              {"TY", "Song"},
              {"DT", "Sat Dec 08 2018 18:00:00"},
              {"NT", "n"}};
    // Applied last, so extra can replace a default as well as add a key: {{"TY", "Blog"}} turns v4
    // into a blog entry, and {{"SO", 2}} adds a key the defaults lack.
    for (auto& [key, value] : extra.items()) r[key] = value;
    return r;
}

std::string catalogue() {
    // The records are picked so that each feed can be told from the others. Mix holds v1 and v2,
    // whose SO order (v2, v1) is the reverse of their title order (v1, v2). v3 has no artist, v4
    // is the one blog entry and has no playlist, and "Nothing yet" is a lesson that no video
    // names. Two playlists share the TI "Mix" and differ in title, description and sort order.
    json file = {
        {"VideoList",
         {video("v1", "Blue Moon", "Ann", "Mix", {{"SO", 2}}),
          video("v2", "Sea Song", "Bob", "Mix", {{"SO", 1}}), video("v3", "Apple Tree", "", "Course"),
          video("v4", "Blog news", "Cy", "", {{"TY", "Blog"}}), video("v5", "Bright Day", "Ann", "Course")}},
        {"Filters", {{{"FT", "Song"}, {"FC", "Song"}}, {{"FT", "Blog"}, {"FC", "Blog"}}}},
        {"MostPopular", {video("v2", "Sea Song", "Bob")}},
        {"Playlists",
         {{{"TI", "Mix"}, {"PT", "The Mix"}, {"DE", "a mix"}, {"SO", "VT"}},
          {{"TI", "Mix"}, {"PT", "Mix by place"}, {"DE", "ordered"}, {"SO", "SO"}},
          {{"TI", "Uke Blog"}, {"PT", "Blog"}, {"DE", "news"}, {"SO", ""}, {"FL", "Blog"}}}},
        {"LessonPlaylists",
         {{{"TI", "Course"}, {"PT", "A Course"}, {"DE", "learn"}, {"SO", ""}, {"ST", "title"}},
          {{"TI", "Nothing yet"}, {"PT", "Soon"}, {"DE", "empty"}, {"SO", ""}, {"ST", "artist"}}}},
        {"Links", {{{"LT", "YT"}, {"LN", "https://video.example"}}}},
    };
    return file.dump();
}

// The text of every text object under group, depth first.
void allTexts(const platform::Group& group, Strings& into) {
    // Appends without clearing, so a caller can gather several roots into one list by calling it
    // for each.
    for (const auto& child : group.children()) {
        if (const auto* text = dynamic_cast<const platform::Text*>(child.get())) into.push_back(text->text());
        if (const auto* inner = dynamic_cast<const platform::Group*>(child.get())) allTexts(*inner, into);
    }
}

// ASSERT_TRUE needs a function that returns void, which is why this helper reports a failed write
// as a test failure instead of returning a result.
void seed(const std::string& name, const std::string& text) {
    ASSERT_TRUE(platform::writeFileAtomic(platform::pathFor(name, platform::Folder::Documents), text));
}

// Each test gets its own fixture and must call start() first: app_ is null until then and the
// helpers go through it. The helpers act by taps, keys and advanced time, then read back what the
// scenes and tables hold.
class VideoScreens : public ::testing::Test {
protected:
    // The files have to exist before the app reads them during its start, so they are written in
    // the beforeStart callback and not after construction. The callback keeps its own copy of
    // bookmarks.
    void start(std::vector<json> bookmarks = {}, std::string device = "") {
        app_ = std::make_unique<ScreensApp>(
            ScreensAppOptions{.device = std::move(device), .beforeStart = [bookmarks] {
                                  seed("SMR_YOUTUBE_VIDEO_LIST.json", catalogue());
                                  // With no bookmarks no file is written at all, so those tests
                                  // begin without a saved list instead of with an empty one.
                                  if (!bookmarks.empty())
                                      seed("favouriteVideos.json", json(bookmarks).dump());
                              }});
        ASSERT_TRUE(app_->startToTitle());
        ASSERT_NE(VIDEO_LIBRARY, nullptr);
    }
    platform::testing::Harness& harness() { return app_->harness(); }

    // Jumps straight to a scene and waits for it, for tests that are not about the way there. The
    // result tells whether the scene arrived, so wrap the call in ASSERT_TRUE.
    bool goTo(const std::string& scene) {
        GOTO_SCENE(scene);
        return app_->waitForScene(scene);
    }
    // Call it only once the feed scene exists, because the found pointer is dereferenced. A scene
    // of another type makes the reference cast throw std::bad_cast.
    VideoFeedView& feed() {
        return dynamic_cast<VideoFeedView&>(*app_->engine().scenes().findScene("scenes.videoFeed"));
    }
    // The feed has two tables: "feedTable" for its first level and "playlistTable" for an opened
    // playlist. The pointer is null when no table of that id is found.
    std::shared_ptr<platform::TableView> table(const char* id = "feedTable") {
        return harness().findAs<platform::TableView>(id);
    }
    // Each row as "kind:text": "#header" for a category row, else "sort:VT" (or the playlist's title).
    Strings rows(const char* id = "feedTable") {
        // A table that is not found gives an empty list, just as a table without rows does.
        Strings out;
        auto t = table(id);
        if (!t) return out;
        // Table rows count from 1, so the loop runs up to and including rowCount().
        for (std::size_t i = 1; i <= t->rowCount(); ++i) {
            // The pointer form of any_cast yields null instead of throwing when the row holds
            // another type. The type must match exactly, const included.
            const auto* held = std::any_cast<const VideoFeedRow*>(t->rowParams(i));
            if (held == nullptr || *held == nullptr) continue;
            const VideoFeedRow* row = *held;
            // Category rows are sorted out first, since they carry a header and not a video. Of
            // the rest, a row with a playlist shows TI, so two playlists of the same TI look alike
            // here.
            if (t->isCategory(i)) {
                out.push_back("#" + std::string(row->header));
            } else if (row->playlist != nullptr) {
                out.push_back(std::string(row->sort) + ":" + row->playlist->TI);
            } else {
                // The subtitle is added only when the row has one: "title:Blue Moon" without,
                // "playlistSearch:Blue Moon/Ann" with the artist a search result carries.
                out.push_back(std::string(row->sort) + ":" + std::string(row->entry->VT()) +
                              (row->subtitle.empty() ? "" : "/" + std::string(row->subtitle)));
            }
        }
        return out;
    }
    // A tap on row i of the shown table (counted from 1, rows of the default heights).
    void tapRow(std::size_t i, const char* id = "feedTable") {
        // Adds up the heights of the rows above and then half the row's own, to hit its middle.
        // With rows #A, Apple Tree, #B, Blue Moon, row 4 is tapped at 40 + 116 + 40 + 58 = 254
        // below the top of the content. Nothing is scrolled, so choose a row that is already in
        // view.
        auto t = table(id);
        ASSERT_TRUE(t);
        double y = t->contentBounds().yMin;
        for (std::size_t k = 1; k < i; ++k) y += t->isCategory(k) ? 40 : 116;
        y += t->isCategory(i) ? 20 : 58;
        harness().tapAt(180, y);
        app_->advance(300);
    }
    // The subtitle line drawn on row i, or "" when there is none.
    std::string subtitleOf(std::size_t i) {
        // A row without a group gives "(not drawn)" and not "", so it cannot pass for a row that
        // was drawn without a subtitle.
        auto group = table()->rowGroup(i);
        if (!group) return "(not drawn)";
        // The row's drawing sits in a group over its background.
        for (const auto& child : group->children()) {
            // Children that are not groups, such as the background, are passed over; the subtitle
            // is looked for one level further down.
            auto* canvas = dynamic_cast<const platform::Group*>(child.get());
            if (canvas == nullptr) continue;
            for (const auto& item : canvas->children()) {
                auto* text = dynamic_cast<const platform::Text*>(item.get());
                if (text != nullptr && text->id() == "rowSubtitle") return text->text();
            }
        }
        return "";
    }
    // Answers every alert on screen and returns their messages.
    Strings answerAlerts() {
        // Time is advanced before the first look and after each answer, so that an alert raised by
        // the last step, or the next one in line, can come up. Each alert gets its first button.
        // The messages come back in the order shown, and an empty list means that no alert
        // appeared.
        Strings messages;
        app_->advance(50);
        while (const platform::AlertRecord* alert = platform::alerts().current()) {
            messages.push_back(alert->message);
            platform::alerts().answer(1);
            app_->advance(50);
        }
        return messages;
    }
    // The viewer is an overlay above the feed and not a scene of its own, so the current scene
    // stays scenes.videoFeed while it is open.
    bool viewerShown() { return app_->engine().scenes().overlay() != nullptr; }
    // Leaves no alert behind: the network alert is checked and answered here, so a later
    // answerAlerts() returns only what the test itself caused.
    void openViewer(std::size_t row) {
        tapRow(row);
        app_->advance(300);
        ASSERT_TRUE(viewerShown());
        // Without a server the network test fails: its alert is the first to answer.
        EXPECT_EQ(answerAlerts(), Strings{"Network access required to watch videos"});
    }

    std::unique_ptr<ScreensApp> app_;
};

}  // namespace

// Goes the user's whole way from the title page, then makes one round trip from the menu for each
// button. A case relies on the one before it having come back to the menu.
TEST_F(VideoScreens, EveryVideoMenuEntryOpensItsFeed) {
    start();
    app_->scrollTitleToMenu();
    ASSERT_TRUE(app_->tapTo("videos_lt", "scenes.videoMenu"));
    struct Case {
        const char* button;
        const char* title;
        Strings rows;
    };
    // "latest" follows the order of VideoList. The blog entry v4 is listed there and under
    // "ukeblog" but is left out of the feeds sorted by title and artist. Category rows appear
    // where the first letter or the artist changes, so Blue Moon and Bright Day share one "#B".
    const Case cases[] = {
        {"latest",
         "Latest",
         {"top10:Blue Moon", "top10:Sea Song", "top10:Apple Tree", "top10:Blog news", "top10:Bright Day"}},
        {"ukeblog", " Uke Blog ", {"top10:Blog news"}},
        {"playlist", " Playlists ", {"playlist:Mix", "playlist:Mix", "playlist:Uke Blog"}},
        {"favourites", " Most Popular ", {"top10:Sea Song"}},
        {"title",
         " Sort by Title ",
         {"#A", "title:Apple Tree", "#B", "title:Blue Moon", "title:Bright Day", "#S", "title:Sea Song"}},
        // The first artist is empty: its row comes before any category row.
        {"artist",
         " Sort by Artist ",
         {"artist:Apple Tree", "#Ann", "artist:Blue Moon", "artist:Bright Day", "#Bob", "artist:Sea Song"}},
        {"saved", " Saved Videos ", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(app_->tapTo(c.button, "scenes.videoFeed")) << c.button;
        EXPECT_EQ(feed().headerTitle(), c.title) << c.button;
        EXPECT_EQ(rows(), c.rows) << c.button;
        // The feed is shared by several menus, so it has to remember which one opened it; back
        // relies on this.
        EXPECT_EQ(app_->engine().scenes().currentScene()->returnTo, "videoMenu");
        // The subtitle joins artist and playlist with " - ". The separator stays when the artist
        // is empty, as for row 3, Apple Tree.
        if (std::string(c.button) == "latest") {
            EXPECT_EQ(subtitleOf(1), "Ann - Mix");
            EXPECT_EQ(subtitleOf(3), " - Course") << "no artist, a playlist";
        }
        // Collected for every button, not just "saved", so that an unexpected alert fails the
        // case.
        const Strings alerts = answerAlerts();
        if (std::string(c.button) == "saved") {
            ASSERT_EQ(alerts.size(), 1u);
            // rfind with position 0 can match only at the start, so this tests the opening of the
            // message and leaves the rest free.
            EXPECT_EQ(alerts[0].rfind("You don't currently have any videos bookmarked.\n\n", 0), 0u);
        } else {
            EXPECT_TRUE(alerts.empty()) << c.button;
        }
        // Back returns to the menu without offering its first-run help again.
        SHOW_FIRST_RUN_HELP = true;
        // The flag was just switched on, so a menu that treated this return as a first visit would
        // put up its help overlay.
        ASSERT_TRUE(app_->tapTo("back", "scenes.videoMenu")) << c.button;
        EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr) << c.button;
        // Switched off again so the next round starts as the first did; the flag is global and not
        // part of the app object.
        SHOW_FIRST_RUN_HELP = false;
    }
    ASSERT_TRUE(app_->tapTo("back", "scenes.title"));
    ASSERT_TRUE(app_->tapTo("lessons_lt", "scenes.lessonMenu"));
    // The lesson menu is left with the back key, the video menu above with its button, so both
    // ways are covered.
    app_->harness().pressKey("back");
    ASSERT_TRUE(app_->waitForScene("scenes.title")) << "the menus lead back to the title page";
}

TEST_F(VideoScreens, TheSearchDialogSearchesClosesAndShowsResults) {
    start();
    ASSERT_TRUE(goTo("scenes.videoMenu"));
    // The history keeps answered alerts too, so comparing its size shows whether any alert was
    // raised in between.
    const std::size_t alertsBefore = platform::alerts().history().size();
    // Runs the dialog from the menu's search button to the enter key. The text goes into whatever
    // holds the keyboard focus, so this also proves that the dialog focuses its field by itself.
    auto submit = [&](const std::string& text) {
        ASSERT_TRUE(harness().tap("search"));
        auto field = platform::keyboardFocus();
        ASSERT_TRUE(field) << "the field has the focus";
        EXPECT_EQ(field->returnKeyLabel(), "search");
        field->setText(text);
        harness().pressKey("enter");
        app_->advance(100);
    };

    submit("   ");
    EXPECT_FALSE(harness().find("searchField")) << "closed";
    EXPECT_EQ(platform::alerts().history().size(), alertsBefore) << "blanks: no search, no alert";
    EXPECT_EQ(app_->settledScene(), "scenes.videoMenu");

    // Two letters are refused although "Sea Song" contains them; three, as in "ann" below, are
    // enough.
    submit("se");
    EXPECT_EQ(answerAlerts(), Strings{"Search criteria too small - try again!"});
    EXPECT_EQ(app_->settledScene(), "scenes.videoMenu");

    // Focus lost: a tap outside the field closes the dialog without searching.
    ASSERT_TRUE(harness().tap("search"));
    ASSERT_TRUE(harness().find("searchField"));
    // The point lies outside the field, so the tap takes the focus away. The dim layer and the
    // keyboard focus must go together with the field.
    harness().tapAt(180, 600);
    app_->advance(100);
    EXPECT_FALSE(harness().find("searchField"));
    EXPECT_FALSE(harness().find("searchDim"));
    EXPECT_EQ(platform::keyboardFocus(), nullptr);

    // The blanks around the word are dropped and case is ignored. Unlike the feed sorted by title,
    // a search also finds the blog entry.
    submit("  song ");  // in "Sea Song" and in every song title line ("... (song)")
    ASSERT_TRUE(app_->waitForScene("scenes.videoFeed"));
    EXPECT_EQ(feed().headerTitle(), " RESULTS ");
    EXPECT_EQ(rows(), (Strings{"#Titles", "title:Apple Tree", "title:Blog news", "title:Blue Moon",
                               "title:Bright Day", "title:Sea Song"}));

    ASSERT_TRUE(app_->tapTo("back", "scenes.videoMenu"));
    // "ann" is in no title, only in the artist of v1 and v5, so the results have an "#Artists"
    // group and no "#Titles" one.
    submit("ann");
    ASSERT_TRUE(app_->waitForScene("scenes.videoFeed"));
    EXPECT_EQ(rows(), (Strings{"#Artists", "playlistSearch:Blue Moon/Ann", "playlistSearch:Bright Day/Ann"}));
}

TEST_F(VideoScreens, APlaylistSlidesInAndBackLeavesLevelByLevel) {
    start();
    ASSERT_TRUE(goTo("scenes.videoMenu"));
    ASSERT_TRUE(app_->tapTo("playlist", "scenes.videoFeed"));
    struct Case {
        std::size_t row;
        const char* header;
        Strings videos;
    };
    // Both rows open the same two videos and differ only in their sort field. Sorting by VT gives
    // title order with letter rows; sorting by SO puts v2 (1) before v1 (2).
    const Case cases[] = {
        {1, " The Mix ", {"#B", "title:Blue Moon", "#S", "title:Sea Song"}},
        {2, " Mix by place ", {"title:Sea Song", "title:Blue Moon"}},  // by SO, no category rows
    };
    for (const Case& c : cases) {
        tapRow(c.row);
        // The playlist is a second level inside the same scene, so the level, the header and the
        // second table change while the scene does not.
        EXPECT_EQ(feed().level(), 2);
        EXPECT_EQ(feed().headerTitle(), c.header);
        EXPECT_EQ(rows("playlistTable"), c.videos);
        // The table slides in from the side; x near 0 shows that it has arrived within the time
        // tapRow() advances.
        EXPECT_NEAR(table("playlistTable")->x(), 0, 0.5);

        ASSERT_TRUE(harness().tap("back"));
        // Gives the slide back time to finish before the positions are read.
        app_->advance(400);
        // The first back leaves the playlist only. The scene is left by the second one, after the
        // loop.
        EXPECT_EQ(app_->settledScene(), "scenes.videoFeed");
        EXPECT_EQ(feed().level(), 1);
        EXPECT_EQ(feed().headerTitle(), " Playlists ");
        EXPECT_NEAR(table()->x(), 0, 0.5);
        // The second table stays in place but is emptied, so the next playlist starts without rows
        // of the last.
        EXPECT_EQ(table("playlistTable")->rowCount(), 0u);
    }
    ASSERT_TRUE(app_->tapTo("back", "scenes.videoMenu"));
}

TEST_F(VideoScreens, LessonsOpenWithTheirRowKindAndReturnToTheLessonMenu) {
    start();
    ASSERT_TRUE(goTo("scenes.lessonMenu"));
    auto lessons = harness().findAs<platform::TableView>("lessonTable");
    ASSERT_TRUE(lessons);
    ASSERT_EQ(lessons->rowCount(), 2u);

    // Lesson rows are 86 high, so 43 is the middle of the first and another 86 reaches the second.
    // tapRow() does not fit here, as it counts with the feed's heights of 40 and 116.
    const double first = lessons->contentBounds().yMin + 43;
    harness().tapAt(180, first);
    ASSERT_TRUE(app_->waitForScene("scenes.videoFeed"));
    EXPECT_EQ(feed().headerTitle(), " A Course ");
    // The lesson's ST names the kind of its rows, here "title". That is a different use of the key
    // from a video's ST, which is a title line.
    EXPECT_EQ(rows(), (Strings{"#A", "title:Apple Tree", "#B", "title:Bright Day"}));
    app_->harness().pressKey("back");
    ASSERT_TRUE(app_->waitForScene("scenes.lessonMenu")) << "the back key";

    harness().tapAt(180, first + 86);
    ASSERT_TRUE(app_->waitForScene("scenes.videoFeed"));
    EXPECT_EQ(feed().headerTitle(), " Soon ");
    EXPECT_TRUE(rows().empty()) << "a lesson without videos opens an empty feed";
    // An empty lesson stays quiet, whereas an empty list of saved videos raises an alert.
    EXPECT_TRUE(answerAlerts().empty());
    ASSERT_TRUE(app_->tapTo("back", "scenes.lessonMenu")) << "the back button";

    ASSERT_TRUE(app_->tapTo("saved", "scenes.videoFeed"));
    // The same button led back to "videoMenu" from the video menu: the return target follows the
    // menu that opened the feed.
    EXPECT_EQ(app_->engine().scenes().currentScene()->returnTo, "lessonMenu");
}

TEST_F(VideoScreens, TheViewerWritesThePageAndKeepsBookmarks) {
    // The saved feed keeps the order of the file, so v2 comes before v5 although "Bright Day"
    // sorts first by title.
    start({video("v2", "Sea Song", "Bob"), video("v5", "Bright Day", "Ann")});
    ASSERT_TRUE(goTo("scenes.videoMenu"));
    ASSERT_TRUE(app_->tapTo("saved", "scenes.videoFeed"));
    ASSERT_EQ(rows(), (Strings{"saved:Sea Song", "saved:Bright Day"}));

    openViewer(1);
    // The viewer writes a page for the chosen video and hands it to the browser, so the test reads
    // the file as well as the address that was opened.
    const auto page = platform::readFile(platform::pathFor("playVideo.html", platform::Folder::Temporary));
    ASSERT_TRUE(page);
    // The default device is an Android phone: the privacy-enhanced player, no blocking layers.
    EXPECT_NE(page->find("https://www.youtube-nocookie.com/embed/v2\""), std::string::npos);
    EXPECT_EQ(page->find("id=\"lb\""), std::string::npos);
    const auto* browser = app_->engine().service<platform::Browser>();
    ASSERT_FALSE(browser->opened().empty());
    EXPECT_NE(browser->opened().back().find("playVideo.html"), std::string::npos);
    auto favourite = harness().findAs<wtf_02::ImageButton>("favourite");
    ASSERT_TRUE(favourite);
    // The button's pressed state is what shows a video as bookmarked; here it must be set from the
    // stored list when the viewer opens.
    EXPECT_TRUE(favourite->isPressed());

    // Un-bookmark, bookmark again (with its alert), un-bookmark: one refresh when the viewer closes.
    ASSERT_TRUE(harness().tap("favourite"));
    // Only adding a bookmark is announced; removing one is silent.
    EXPECT_TRUE(answerAlerts().empty());
    ASSERT_TRUE(harness().tap("favourite"));
    EXPECT_EQ(answerAlerts(), Strings{"Video bookmarked"});
    EXPECT_EQ(rows(), (Strings{"saved:Sea Song", "saved:Bright Day"})) << "no refresh while it shows";
    ASSERT_TRUE(harness().tap("favourite"));
    // The library changes with the tap, while the list under the viewer waits until it closes.
    EXPECT_FALSE(VIDEO_LIBRARY->isVideoBookmarked("v2"));
    ASSERT_TRUE(harness().tap("back"));
    app_->advance(400);
    EXPECT_FALSE(viewerShown());
    // Three taps leave v2 without its bookmark, and the list is rebuilt from that final state.
    EXPECT_EQ(rows(), Strings{"saved:Bright Day"});
    EXPECT_TRUE(answerAlerts().empty());

    // The last bookmark removed brings the empty-list alert again.
    openViewer(1);
    // Row 1 is Bright Day by now, the one bookmark left.
    ASSERT_TRUE(harness().tap("favourite"));
    ASSERT_TRUE(harness().tap("back"));
    app_->advance(400);
    EXPECT_TRUE(rows().empty());
    const Strings alerts = answerAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("bookmarked"), std::string::npos);
    // Removing the last bookmark stores an empty array; the file itself stays.
    EXPECT_EQ(json::parse(*platform::readFile(
                  platform::pathFor("favouriteVideos.json", platform::Folder::Documents))),
              json::array());
}

// In a browser page the video opens in a new tab: the viewer says so, and no network alert
// contradicts it.
TEST_F(VideoScreens, InABrowserTheViewerSpeaksOfANewTabAndRaisesNoNetworkAlert) {
    start({video("v2", "Sea Song", "Bob")}, "390x844@3");
    ASSERT_TRUE(goTo("scenes.videoMenu"));
    ASSERT_TRUE(app_->tapTo("saved", "scenes.videoFeed"));
    // openViewer() cannot be used here, because it expects the network alert that this test rules
    // out.
    tapRow(1);
    app_->advance(300);
    ASSERT_TRUE(viewerShown());
    EXPECT_TRUE(answerAlerts().empty());
    const auto* browser = app_->engine().service<platform::Browser>();
    ASSERT_FALSE(browser->opened().empty());
    Strings texts;
    // The stage's root and its top layer are both gathered, so the check does not depend on which
    // of them holds the viewer.
    allTexts(app_->engine().stage().root(), texts);
    allTexts(app_->engine().stage().topLayer(), texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Opened in a new tab"), texts.end());
    // The wording for a separate browser must be absent from every text, not merely joined by the
    // new one.
    for (const std::string& text : texts)
        EXPECT_EQ(text.find("default web browser"), std::string::npos) << text;
}

TEST_F(VideoScreens, SuspendClosesTheViewerAndTheBackKeyLeavesTheFeed) {
    start();
    ASSERT_TRUE(goTo("scenes.videoMenu"));
    ASSERT_TRUE(app_->tapTo("latest", "scenes.videoFeed"));
    openViewer(2);
    // The viewer listens for this event while it is open. A listener count of 0 afterwards shows
    // that closing it also removed its listener.
    platform::appEvents().post("applicationSuspend");
    app_->advance(200);
    EXPECT_FALSE(viewerShown());
    EXPECT_EQ(platform::appEvents().listenerCount(), 0u);
    // Only the viewer goes; the feed beneath stays the current scene.
    EXPECT_EQ(app_->settledScene(), "scenes.videoFeed");

    openViewer(2);
    // One press with the viewer open both closes it and leaves the feed for the menu.
    app_->harness().pressKey("back");
    ASSERT_TRUE(app_->waitForScene("scenes.videoMenu"));
    EXPECT_FALSE(viewerShown());
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
}

TEST_F(VideoScreens, ABookmarkOfAVideoTheCatalogueNoLongerListsCanBeRemovedAndAddedAgain) {
    // The bookmark file holds whole records, not just ids, which is why a video missing from the
    // catalogue can still be listed and opened.
    start({video("gone", "Old Song", "Dee"), video("v5", "Bright Day", "Ann")});
    ASSERT_TRUE(goTo("scenes.videoMenu"));
    ASSERT_TRUE(app_->tapTo("saved", "scenes.videoFeed"));
    ASSERT_EQ(rows(), (Strings{"saved:Old Song", "saved:Bright Day"}));
    // Confirms the premise: the library cannot supply this record, so adding the bookmark again
    // has to use the one the viewer shows.
    ASSERT_EQ(VIDEO_LIBRARY->findVideo("gone"), nullptr);

    openViewer(1);
    auto favourite = harness().findAs<wtf_02::ImageButton>("favourite");
    ASSERT_TRUE(favourite);
    EXPECT_TRUE(favourite->isPressed());
    ASSERT_TRUE(harness().tap("favourite"));
    EXPECT_FALSE(VIDEO_LIBRARY->isVideoBookmarked("gone"));
    // The same button object is asked before and after each tap, since the viewer stays open
    // throughout.
    EXPECT_FALSE(favourite->isPressed());

    // Bookmarked again from the record shown: the alert, the heart and the file agree.
    ASSERT_TRUE(harness().tap("favourite"));
    EXPECT_EQ(answerAlerts(), Strings{"Video bookmarked"});
    EXPECT_TRUE(VIDEO_LIBRARY->isVideoBookmarked("gone"));
    EXPECT_TRUE(favourite->isPressed());
    const json stored = json::parse(
        *platform::readFile(platform::pathFor("favouriteVideos.json", platform::Folder::Documents)));
    // The record is back at index 0, ahead of v5, and equal to the seeded one key by key, so
    // nothing was lost on the way through the viewer.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], video("gone", "Old Song", "Dee"));
}
