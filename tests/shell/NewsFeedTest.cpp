// The news feed with a local server standing in for the social network: the request as the server
// sees it, a reply with posts shown on the news screen, the replies that leave the feed without
// posts, and the secret token kept out of the log and the analytics file. Also the date and entity
// rules of the page on their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PagesApp.h"
#include "TestServer.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/deploymentSettings.h"
#include "modules/shell/twitter.h"
#include "modules/wtf_02/wtf_02_richText.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Text.h"
#include "platform/widgets/Alert.h"
#include "platform/widgets/ScrollView.h"

using nlohmann::json;

namespace {

const std::string TIMELINE = "/1.1/statuses/user_timeline.json";
const std::string TOKEN =
    "AAAAAAAAAAAAAAAAAAAAAMLheAAAAAAA0%2BuSeid%2BULvsea4JtiGRiSDSJSI%"
    "3DEUifiRBkKG5E2XzMDjRfl76ZC9Ub0wnz4XsNiRVBChTYbJcE3F";
// The alert a page shows when it is built after the feed has failed; the tests count it by this
// exact text.
const char* NOT_INITIALISED = "News feed not initialised yet!";

// The urls go in as given: json::array() makes a post that has entities but no links in them.
json post(const std::string& createdAt, const std::string& text, const json& urls) {
    return {{"created_at", createdAt},
            {"text", text},
            {"entities", {{"urls", urls}}},
            {"user", {{"screen_name", "strumora_uke"}, {"followers_count", 1234}}}};
}

// The three settings reach the app through settings.json, which is written before beforeStart
// runs. An empty apiHost makes the case without a host.
PagesAppOptions newsOptions(const std::string& apiHost, std::function<void()> beforeStart = {}) {
    return {.settings = {{"twitterApiHost", apiHost},
                         {"twitterAccount", "strumora_uke"},
                         {"twitterBearerToken", TOKEN}},
            .beforeStart = std::move(beforeStart)};
}

// The page's lines of text, top to bottom, each once (a shadow is a copy of its line).
std::vector<std::string> pageLines(PagesApp& app) {
    std::vector<std::string> lines;
    auto text = app.harness().findAs<wtf_02::RichText>("newsText");
    // Without the text object the result is empty, which no test expects, so a missing page shows
    // up as a failed comparison.
    if (!text) return lines;
    for (const auto& child : text->children()) {
        if (auto* line = dynamic_cast<const platform::Text*>(child.get())) {
            // Only the line just before is compared. That drops a shadow lying next to its line,
            // while equal lines with another one between them are both kept.
            if (lines.empty() || lines.back() != line->text()) lines.push_back(line->text());
        }
    }
    return lines;
}

// Counts the whole history, alerts already answered included. A test that starts several apps
// therefore compares with a count it took earlier.
int alertsSaying(const char* message) {
    const auto& history = platform::alerts().history();
    return static_cast<int>(
        std::count_if(history.begin(), history.end(),
                      [&](const platform::AlertRecord& a) { return a.message == message; }));
}

// Scrolls the news page until the object is in the middle of the screen, then taps it.
bool tapOnPage(PagesApp& app, std::string_view id) {
    auto page = app.harness().findAs<platform::ScrollView>("newsPage");
    auto object = app.harness().find(id);
    // Returning false lets the caller's ASSERT_TRUE report a missing object in place of a null
    // pointer being followed.
    if (!page || !object) return false;
    // The distance of the object's centre below the middle of the screen. An object 300 units too
    // low gives 300, and the content position is lowered by 300 to lift it into place.
    const double by = object->contentBounds().center().y - layout::CY;
    page->scrollToPosition({.y = page->contentPosition().y - by, .time = 0});
    app.advance(50);
    return app.harness().tap(id);
}

}  // namespace

TEST(NewsFeed, PostsAreShownWithTheirDatesTextsAndLinks) {
    TestServer server;
    // The posts cover three shapes of entities: two links, an empty list and no entities at all.
    // The first text also holds a doubly escaped ampersand, which must lose one level only.
    const json reply = json::array({
        post("Wed Aug 27 13:08:45 +0000 2008", "Strings &amp;amp; things &lt;3 &amp; more",
             json::array({{{"url", "https://t.example/abc"}}, {{"url", "https://t.example/second"}}})),
        post("Tue Aug 26 09:00:00 +0000 2008", "A post without a link", json::array()),
        {{"created_at", "Mon Aug 25 10:00:00 +0000 2008"}, {"text", "No entities at all"}, {"user", {}}},
    });
    server.reply(TIMELINE, {.body = reply.dump()});
    PagesApp app(newsOptions(server.url()));
    ASSERT_TRUE(app.startToTitle());

    // The feed is fetched once, during start-up, so the request and the parsed posts can be
    // checked before the news page is ever opened.
    ASSERT_EQ(server.requests().size(), 1u);
    const TestServer::Request request = server.requests()[0];
    ASSERT_TRUE(request.headers.contains("Authorization"));
    EXPECT_EQ(request.target, TIMELINE + "?screen_name=strumora_uke&count=20&include_rts=1");
    // The server's library decodes percent escapes in header values; the token itself goes out
    // unchanged (NoRequestWithoutAUsableToken checks the header as built).
    EXPECT_EQ(
        request.headers.at("Authorization"),
        "Bearer AAAAAAAAAAAAAAAAAAAAAMLheAAAAAAA0+uSeid+ULvsea4JtiGRiSDSJSI=EUifiRBkKG5E2XzMDjRfl76ZC9Ub0wnz4"
        "XsNiRVBChTYbJcE3F");
    EXPECT_EQ(twitter::TWITTER_STATE, twitter::TWITTER_STATE_COMPLETE);
    ASSERT_EQ(twitter::TWITTER_FEED.size(), 3u);
    // Of the two links in the first post, the first is the one that is kept.
    EXPECT_EQ(twitter::TWITTER_FEED[0].link, "https://t.example/abc");

    // Set after start-up and before the page is opened, so that the TW button leads to an address
    // this test knows.
    LINKS = {{"TW", "https://twitter.example/strumora"}};
    ASSERT_TRUE(app.openFromTitle("news_lt", "scenes.twitterFeed"));
    EXPECT_EQ(alertsSaying(NOT_INITIALISED), 0);
    // Nine lines: two headings, a date and a text for each of the three posts, and the closing
    // line. The "&lt;" stays as it came, because only the ampersand entity is replaced.
    const std::vector<std::string> expected = {
        "@strumora_uke",
        "Latest News Feed",
        "Wed Aug 27 2008",
        "Strings &amp; things &lt;3 & more",
        "Tue Aug 26 2008",
        "A post without a link",
        "Mon Aug 25 2008",
        "No entities at all",
        "You can follow me on Twitter, Facebook, YouTube, Instragram or Snapchat for more news and updates "
        "by "
        "clicking on the social media buttons below!",
    };
    EXPECT_EQ(pageLines(app), expected);
    // Link objects are numbered by the position of their post, starting at 1, and a post without a
    // link leaves its number unused.
    EXPECT_NE(app.harness().find("link1"), nullptr);
    EXPECT_EQ(app.harness().find("link2"), nullptr) << "an empty list of links";
    EXPECT_EQ(app.harness().find("link3"), nullptr) << "no entities";

    ASSERT_TRUE(tapOnPage(app, "link1"));
    ASSERT_TRUE(tapOnPage(app, "TW"));
    // The browser records the addresses in the order of the taps.
    EXPECT_EQ(app.opened(),
              (std::vector<std::string>{"https://t.example/abc", "https://twitter.example/strumora"}));
    // After both taps the last record in the analytics file still carries the label of this page.
    EXPECT_EQ(app.analytics().back().value("label", ""), build::ANALYTIC_VERSION + " twitter");

    // The token goes to the network and nowhere else.
    EXPECT_TRUE(app.logged("Setting twitterBearerToken: set"));
    // Each log line is searched for the token's full text; the settings line above may say only
    // that it is set.
    for (const std::string& line : app.log()) EXPECT_EQ(line.find(TOKEN), std::string::npos) << line;
    const std::string analytics = platform::readFile(analyticsFilePath()).value_or("");
    // A file that can't be read becomes an empty string, in which the search below would find
    // nothing and pass, so an empty result has to fail first.
    EXPECT_FALSE(analytics.empty());
    EXPECT_EQ(analytics.find(TOKEN), std::string::npos);
}

TEST(NewsFeed, APostOfHundredsOfKilobytesShowsAndScrollsToItsEnd) {
    // Words of full blocks: a block fills its line's height, so the middle of a line is ink where
    // the line starts.
    std::string long_;
    // Every ninth character is a space, so words are eight blocks long. A block takes three bytes
    // in UTF-8, which makes 25 bytes for a word and its space, and the loop ends after 24,000
    // words at exactly 600,000 bytes.
    for (std::size_t i = 0; long_.size() < 600'000; ++i) long_ += i % 9 == 8 ? " " : "\u2588";
    TestServer server;
    server.reply(
        TIMELINE,
        {.body = json::array({post("Wed Aug 27 13:08:45 +0000 2008", long_, json::array())}).dump()});
    PagesApp app(newsOptions(server.url()));
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openFromTitle("news_lt", "scenes.twitterFeed"));

    auto page = app.harness().findAs<platform::ScrollView>("newsPage");
    auto richText = app.harness().findAs<wtf_02::RichText>("newsText");
    ASSERT_TRUE(page && richText);
    std::shared_ptr<platform::Text> text;
    for (const auto& child : richText->children()) {
        // Comparing the whole string also shows that the page has not shortened the post.
        auto line = std::dynamic_pointer_cast<platform::Text>(child);
        if (line && line->text() == long_) text = line;  // the last copy: drawn over its shadow
    }
    ASSERT_NE(text, nullptr);
    const double skip = platform::fontLineSkip(text->font(), text->fontSize());
    const double middle = platform::fontLineHeight(text->font(), text->fontSize()) / 2;
    // The first, middle and last lines are checked, so text that is drawn only near its start
    // fails on the later ones.
    for (const std::size_t line : {std::size_t{0}, text->lines().size() / 2, text->lines().size() - 1}) {
        // That line's middle scrolled to the middle of the screen.
        const double y = text->contentBounds().yMin + middle + static_cast<double>(line) * skip;
        // The same shift as in tapOnPage, here for a line of text and not for an object.
        page->scrollToPosition({.y = page->contentPosition().y - (y - layout::CY), .time = 0});
        app.advance(50);
        // One unit inside the left edge falls on the first block of the line. A pixel close to the
        // fill colour proves that the line was really drawn there.
        const auto pixel = app.harness().pixelAt(text->contentBounds().xMin + 1, layout::CY);
        ASSERT_TRUE(pixel.has_value());
        EXPECT_NEAR(pixel->r, text->fillColor().r, 0.05) << "line " << line;
        EXPECT_NEAR(pixel->g, text->fillColor().g, 0.05) << "line " << line;
        EXPECT_NEAR(pixel->b, text->fillColor().b, 0.05) << "line " << line;
    }
}

TEST(NewsFeed, RepliesWithoutPostsLeaveTheChainGoingAndThePageWithoutPosts) {
    // One kind of reply and the feed state it must lead to. The two flags replace the server's
    // address, so the reply is not used when either is set.
    struct Case {
        const char* name;
        TestServer::Reply reply;
        bool refused = false;  // nothing listens at the host
        bool noHost = false;
        int state;
    };
    // A reply that arrives without an error status counts as complete even when its body holds no
    // usable post. The error state is for a 401, a stalled server, a refused connection and a
    // missing host.
    const Case cases[] = {
        {"an error object",
         {.body = R"({"errors":[{"code":34,"message":"Sorry"}]})"},
         false,
         false,
         twitter::TWITTER_STATE_COMPLETE},
        {"a body that does not decode",
         {.body = "<html>busy</html>"},
         false,
         false,
         twitter::TWITTER_STATE_COMPLETE},
        {"posts that are not objects",
         {.body = R"([1, "two", null])"},
         false,
         false,
         twitter::TWITTER_STATE_COMPLETE},
        {"401",
         {.status = 401, .body = R"({"errors":[{"code":89}]})"},
         false,
         false,
         twitter::TWITTER_STATE_ERROR},
        {"a stalled server", {.body = "[]", .delayMs = 800}, false, false, twitter::TWITTER_STATE_ERROR},
        {"a refused connection", {}, true, false, twitter::TWITTER_STATE_ERROR},
        {"no API host", {}, false, true, twitter::TWITTER_STATE_ERROR},
    };
    for (const Case& c : cases) {
        TestServer server;
        server.reply(TIMELINE, c.reply);
        // noHost is looked at before refused. The local server runs in these cases as well, which
        // lets the check further down show that it received no request.
        const std::string host = c.noHost ? "" : c.refused ? "http://127.0.0.1:1" : server.url();
        PagesApp app(newsOptions(host, [] {
            // The limit has to be in place before the start, because the feed is requested during
            // start-up. At 300 ms it ends the wait well before the stalled server answers after
            // 800 ms.
            platform::engine().service<platform::Http>()->setSettings({.stallTimeoutMs = 300});
        }));
        // Reaching the title in every case shows that a failed feed does not hold up the start.
        ASSERT_TRUE(app.startToTitle()) << c.name;
        EXPECT_EQ(twitter::TWITTER_STATE, c.state) << c.name;
        EXPECT_TRUE(twitter::TWITTER_FEED.empty()) << c.name;
        if (c.noHost) {
            EXPECT_TRUE(server.requests().empty()) << c.name;
        }

        // The history may already hold this alert from an earlier case, so only the increase is
        // judged.
        const int alertsBefore = alertsSaying(NOT_INITIALISED);
        ASSERT_TRUE(app.openFromTitle("news_lt", "scenes.twitterFeed")) << c.name;
        const bool failed = c.state == twitter::TWITTER_STATE_ERROR;
        // The feed is empty in every case, yet the alert appears only for the error state; a
        // complete feed without posts opens the page without it.
        EXPECT_EQ(alertsSaying(NOT_INITIALISED) - alertsBefore, failed ? 1 : 0) << c.name;
        // An open alert is answered first so that it doesn't stand in the way of the taps that
        // follow.
        if (platform::alerts().current() != nullptr) {
            ASSERT_TRUE(platform::alerts().answer(1));
        }
        EXPECT_EQ(pageLines(app).size(), 3u) << c.name << ": the two headings and the closing line";
        // The social buttons do not depend on the feed, so they must be there after a failure as
        // well.
        for (const char* button : {"TW", "FB", "YT", "IN", "SN"})
            EXPECT_NE(app.harness().find(button), nullptr);

        // Leaving and coming back must not raise the count again: the alert belongs to building
        // the page, not to showing it.
        ASSERT_TRUE(app.tapTo("back", "scenes.title")) << c.name;
        ASSERT_TRUE(app.tapTo("news_lt", "scenes.twitterFeed")) << c.name;
        EXPECT_EQ(alertsSaying(NOT_INITIALISED) - alertsBefore, failed ? 1 : 0)
            << c.name << ": only when built";
    }
}

TEST(NewsFeed, NoRequestWithoutAUsableToken) {
    const struct {
        const char* name;
        std::string token;
    } cases[] = {
        {"no token", ""},
        {"a line break that would add a header", "abc\r\nX-Injected: 1"},
        {"a blank", "abc def"},
    };
    for (const auto& c : cases) {
        // The request is built directly from the settings here, so neither an app nor a server is
        // needed.
        DeploymentSettings settings;
        settings.twitterApiHost = "https://api.example";
        settings.twitterBearerToken = c.token;
        const twitter::TwitterRequest request = twitter::twitterFeedRequest(settings);
        // An unusable token leaves both the address and the headers empty and gives a reason in
        // problem.
        EXPECT_TRUE(request.url.empty()) << c.name;
        EXPECT_TRUE(request.headers.empty()) << c.name;
        EXPECT_FALSE(request.problem.empty()) << c.name;
        // The reason must not repeat the token. The empty token is left out because a search for
        // an empty string always succeeds at position 0, which would fail the check.
        if (!c.token.empty()) {
            EXPECT_EQ(request.problem.find(c.token), std::string::npos) << c.name;
        }
    }
    DeploymentSettings settings;
    settings.twitterApiHost = "api.example/";
    settings.twitterAccount = "uke & co";
    settings.twitterBearerToken = TOKEN;
    const twitter::TwitterRequest request = twitter::twitterFeedRequest(settings);
    EXPECT_EQ(request.url,
              "https://api.example" + TIMELINE + "?screen_name=uke%20%26%20co&count=20&include_rts=1");
    // The token's percent escapes stay as they are in the header, unlike the account name, which
    // is escaped for the address.
    EXPECT_EQ(request.headers, (platform::HttpHeaders{{"Authorization", "Bearer " + TOKEN}}));
}

TEST(NewsFeedText, DatesKeepWeekdayMonthDayAndYear) {
    const struct {
        const char* createdAt;
        const char* shown;
    } cases[] = {
        {"Wed Aug 27 13:08:45 +0000 2008", "Wed Aug 27 2008"},
        {"Wed Aug 27", "Wed Aug 27"},
        {"", ""},
    };
    // The time and the offset are dropped from a full date. Text with too few parts comes back
    // unchanged, and an empty string stays empty.
    for (const auto& c : cases) EXPECT_EQ(twitter::newsDate(c.createdAt), c.shown) << c.createdAt;
}

TEST(NewsFeedText, OnlyTheAmpersandEntityIsReplacedInOnePass) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"}, {"&amp;amp;", "&amp;"},
        {"&lt;3 &gt;", "&lt;3 &gt;"},       {"&amp;&amp;", "&&"},
        {"cut off &amp", "cut off &amp"},
    };
    // Replaced text is not looked at again, so "&amp;amp;" ends as "&amp;" and not as "&". An
    // entity without its semicolon is left alone.
    for (const auto& c : cases) EXPECT_EQ(twitter::replaceAmpersands(c.text), c.shown) << c.text;
}
