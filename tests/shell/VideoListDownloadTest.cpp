// The video list at start-up, with a local server standing in for our server: good and bad
// replies, the kept documents copy, the links table, and a bookmark file that does not decode.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "../services/TempFolder.h"
#include "ShellApp.h"
#include "TestServer.h"
#include "classes/catalogue/VideoLibrary.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "platform/Files.h"
#include "platform/Http.h"

using nlohmann::json;

namespace {

// The path must match the app's request exactly, since TestServer looks replies up by path and
// answers 404 for the rest.
const std::string LIST_PATH = "/app/resource/SMR_YOUTUBE_VIDEO_LIST.json";

// Builds a small list of the accepted shape, with one video and one link. Callers pass a different
// title and link for each source, so a test can tell from newestTitle() and LINKS which copy was
// used.
std::string videoList(const std::string& title, const std::string& twitter) {
    return json{{"VideoList", {{{"ID", "abc"}, {"VT", title}, {"TY", "Song"}, {"A1", ""}}}},
                {"Filters", {{{"FT", "Song"}, {"FC", "Song"}}}},
                {"MostPopular", json::array()},
                {"Playlists", json::array()},
                {"Links", {{{"LT", "TW"}, {"LN", twitter}}}}}
        .dump();
}

// A missing or empty library gives "", so the caller's comparison fails with a readable message
// instead of a crash.
std::string newestTitle() {
    return VIDEO_LIBRARY && !VIDEO_LIBRARY->listByDate().empty()
               ? std::string(VIDEO_LIBRARY->listByDate().front()->VT())
               : "";
}

// Reads the expected title from the shipped file itself, so the tests need no change when that
// list is updated. This relies on its first record being the one that listByDate() puts first.
std::string shippedNewestTitle() {
    const auto text =
        platform::readFile(platform::pathFor("data/SMR_YOUTUBE_VIDEO_LIST.json", platform::Folder::Resource));
    // If the file is missing, looking up keys in the fallback "{}" ends at a null value, and
    // converting that to a string throws. The test then fails instead of comparing with an empty
    // title.
    return json::parse(text.value_or("{}"))["VideoList"][0]["VT"];
}

// A download is written aside before it is read: nothing of that may stay behind.
bool writeLeftBehind() {
    // With the error code, a folder that cannot be opened gives an empty loop, so the answer is
    // false and no exception is thrown.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::folderPath(platform::Folder::Documents), ec)) {
        if (platform::isAtomicWriteTemporaryName(entry.path().filename().string())) return true;
    }
    return false;
}

// Puts a file into the documents folder in place of an earlier run. A failed ASSERT leaves only
// this function, so the test is marked as failed but its body runs on.
void seed(const std::string& name, const std::string& text) {
    ASSERT_TRUE(platform::writeFileAtomic(platform::pathFor(name, platform::Folder::Documents), text));
}

}  // namespace

TEST(VideoListDownload, AGoodListIsSavedAndBuildsTheLibraryAndLinks) {
    TestServer server;
    const std::string body = videoList("Served", "https://social.example/strumora");
    server.reply(LIST_PATH, {.body = body});
    ShellApp app({.server = server.url()});
    ASSERT_TRUE(app.startToTitle());

    EXPECT_EQ(readText(app.documents("SMR_YOUTUBE_VIDEO_LIST.json")), body);
    EXPECT_FALSE(writeLeftBehind());
    EXPECT_EQ(newestTitle(), "Served");
    EXPECT_EQ(LINKS.at("TW"), "https://social.example/strumora");
    // The address carries a number from 1 to 9999999, so that no cache answers.
    bool asked = false;
    for (const TestServer::Request& request : server.requests()) {
        if (request.path != LIST_PATH) continue;
        asked = true;
        // TestServer records parameters as key=value, so a bare number such as ?123 becomes
        // "123=", and stoi stops at the equals sign. An empty query would make stoi throw, so it
        // is turned into 0, which fails the check below.
        const int number = std::stoi(request.query.empty() ? "0" : request.query);
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 9'999'999);
    }
    // Without this, the loop would pass unnoticed if the list had never been requested.
    EXPECT_TRUE(asked);
    EXPECT_TRUE(app.logged("### DOWNLOAD_VIDEO_LIST"));
}

TEST(VideoListDownload, BadRepliesKeepTheEarlierCopy) {
    const std::string kept = videoList("Kept from an earlier run", "https://kept.example");
    struct Case {
        const char* name;
        TestServer::Reply reply;
        bool earlierCopy;
        const char* logLine;
    };
    // The error status and the stalled reply carry well-formed lists with titles of their own, so
    // using either body would show up as a wrong newest title.
    const Case cases[] = {
        {"error status",
         {.status = 500, .body = videoList("From an error", "x")},
         true,
         "SMR_YOUTUBE_VIDEO_LIST.json failed with status 500"},
        {"error page with 200", {.body = "<html><body>Oops</body></html>"}, true, "Decode failed at 1: "},
        {"truncated list", {.body = "{\"VideoList\": [{\"ID\": "}, true, "Decode failed at"},
        {"stalled reply",
         {.body = videoList("Too late", "x"), .delayMs = 600},
         true,
         "SMR_YOUTUBE_VIDEO_LIST.json failed: "},
        {"error page, no earlier copy", {.body = "<html>Oops</html>"}, false, "Decode failed at"},
    };
    for (const Case& c : cases) {
        TestServer server;
        server.reply(LIST_PATH, c.reply);
        // The earlier copy has to be in place before the app starts, because start-up decides
        // between it and the reply. The 250 ms stall limit set here is what makes the reply
        // delayed by 600 ms fail.
        ShellApp app({.server = server.url(), .beforeStart = [&] {
                          if (c.earlierCopy) seed("SMR_YOUTUBE_VIDEO_LIST.json", kept);
                          // The time-outs of this run are short, so a stalled reply ends quickly.
                          platform::engine().service<platform::Http>()->setSettings(
                              {.connectTimeoutMs = 1000, .stallTimeoutMs = 250});
                      }});
        ASSERT_TRUE(app.startToTitle()) << c.name;
        if (c.earlierCopy) {
            EXPECT_EQ(newestTitle(), "Kept from an earlier run") << c.name;
            EXPECT_EQ(LINKS.at("TW"), "https://kept.example") << c.name;
            EXPECT_EQ(readText(app.documents("SMR_YOUTUBE_VIDEO_LIST.json")), kept) << c.name;
        } else {
            // With neither a usable reply nor a stored copy, the shipped list is the last resort.
            // The bad reply must not have been saved on the way, or the next run would find it.
            EXPECT_EQ(newestTitle(), shippedNewestTitle()) << c.name;
            EXPECT_FALSE(std::filesystem::exists(app.documents("SMR_YOUTUBE_VIDEO_LIST.json"))) << c.name;
        }
        EXPECT_TRUE(app.logged(c.logLine)) << c.name;
        EXPECT_FALSE(writeLeftBehind()) << c.name;
    }
}

// Valid JSON of another shape is no video list: it keeps the stored copy, and a stored copy of
// another shape gives way to the shipped one.
TEST(VideoListDownload, AReplyOrAStoredCopyOfAnotherShapeIsNotUsed) {
    const std::string kept = videoList("Kept from an earlier run", "https://kept.example");
    // A large but well-formed document: 120,000 items of about 100 bytes are some 12 MB of JSON,
    // none of it under the expected keys.
    json wide = {{"data", {{"items", json::array()}}}};
    for (int i = 0; i < 120'000; ++i) wide["data"]["items"].push_back({{"VT", std::string(90, 'x')}});
    std::string deep;
    // Well-formed text nested 100,000 levels deep, about 1.4 MB. A reader that called itself once
    // per level would need as many nested calls, so this must be refused without exhausting the
    // stack.
    for (int i = 0; i < 100'000; ++i) deep += "{\"VideoList\":";
    deep += "[]" + std::string(100'000, '}');
    // This shape and the next two start from a good list and spoil one thing, so the refusal can
    // only come from that key being absent or of the wrong type.
    json noList = json::parse(kept);
    noList.erase("VideoList");
    json listIsObject = json::parse(kept);
    listIsObject["VideoList"] = json::object();
    json playlistsAreText = json::parse(kept);
    playlistsAreText["Playlists"] = "none";
    const std::string shapes[] = {"{}",
                                  R"({"error":"maintenance"})",
                                  wide.dump(),
                                  deep,
                                  noList.dump(),
                                  listIsObject.dump(),
                                  playlistsAreText.dump(),
                                  "[1, 2, 3]"};
    for (const std::string& shape : shapes) {
        // The name is cut to 40 characters because two of the shapes are over a megabyte long, and
        // the size tells shapes with the same beginning apart.
        const std::string name = shape.substr(0, 40) + " (" + std::to_string(shape.size()) + " bytes)";
        {
            // The inner block ends this server and app before the second app of the same round is
            // built.
            TestServer server;
            server.reply(LIST_PATH, {.body = shape});
            ShellApp app(
                {.server = server.url(), .beforeStart = [&] { seed("SMR_YOUTUBE_VIDEO_LIST.json", kept); }});
            ASSERT_TRUE(app.startToTitle()) << name;
            EXPECT_EQ(newestTitle(), "Kept from an earlier run") << name;
            EXPECT_EQ(readText(app.documents("SMR_YOUTUBE_VIDEO_LIST.json")), kept) << name;
            EXPECT_EQ(LINKS.at("TW"), "https://kept.example") << name;
            EXPECT_TRUE(app.logged("SMR_YOUTUBE_VIDEO_LIST.json is not a usable data file")) << name;
            EXPECT_FALSE(writeLeftBehind()) << name;
        }
        // Only the wide and the deep document exceed 1000 bytes, so the other six shapes are also
        // tried as the stored copy.
        if (shape.size() > 1000) continue;  // the stored copy was written from a download
        ShellApp app({.beforeStart = [&] { seed("SMR_YOUTUBE_VIDEO_LIST.json", shape); }});
        ASSERT_TRUE(app.startToTitle()) << name;
        EXPECT_EQ(newestTitle(), shippedNewestTitle()) << name;
        EXPECT_TRUE(app.logged("The stored SMR_YOUTUBE_VIDEO_LIST.json is not a usable data file")) << name;
    }
}

TEST(VideoListDownload, TheLocalListFlagUsesTheShippedCopy) {
    TestServer server;
    // The server holds a good list that would be used without the flag, so a title other than
    // "Served" shows that the flag decided.
    server.reply(LIST_PATH, {.body = videoList("Served", "x")});
    ShellApp app({.server = server.url(), .beforeStart = [] { build::USE_LOCAL_DOWNLOAD_LIST = true; }});
    ASSERT_TRUE(app.startToTitle());
    EXPECT_EQ(newestTitle(), shippedNewestTitle());
    EXPECT_FALSE(LINKS.empty());
}

TEST(VideoListDownload, AnUndecodableBookmarkFileIsSetAsideBeforeANewOneIsWritten) {
    // Cut off in the middle of a string, as a half-written file would be, so not even its first
    // record can be read.
    const std::string broken = "[{\"ID\": \"abc\", \"VT\": \"Half a bookm";
    ShellApp app({.beforeStart = [&] {
        seed("favouriteVideos.json", broken);
        seed("favouriteVideos.json.unreadable", "an older one");
    }});
    ASSERT_TRUE(app.startToTitle());
    ASSERT_NE(VIDEO_LIBRARY, nullptr);
    EXPECT_TRUE(VIDEO_LIBRARY->listBySaved().empty());
    EXPECT_EQ(readText(app.documents("favouriteVideos.json.unreadable-2")), broken);
    EXPECT_EQ(readText(app.documents("favouriteVideos.json.unreadable")), "an older one");
    EXPECT_TRUE(app.logged("kept as favouriteVideos.json.unreadable-2"));

    // The id is copied into a string of its own before bookmarkVideo changes the library, so the
    // later comparison does not depend on the record.
    const std::string id(VIDEO_LIBRARY->listByDate().front()->ID());
    VIDEO_LIBRARY->bookmarkVideo(id, true);
    const json saved = json::parse(readText(app.documents("favouriteVideos.json")));
    // The new file holds the new bookmark alone, with nothing carried over from the broken one.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["ID"], id);
}

// The stored copy is read at every start: a record whose texts hold "\u0000" must not break the
// searches of any later run.
TEST(VideoListDownload, AStoredListWithZeroBytesInItsTextsSearchesCorrectly) {
    json list = json::parse(videoList("x", "https://kept.example"));
    // The strings with a zero byte inside are given a length, as a plain literal would end at the
    // first zero: "\0Moonlight" is 1 + 9 = 10 bytes and "a\0b\0Moon" is 8. In each, "Moon" comes
    // after a zero byte, so a search that stopped there would miss it.
    list["VideoList"] = {
        {{"ID", "zero"},
         {"VT", std::string(200, '\0') + "Moon"},
         {"A1", std::string("\0Moonlight", 10)},
         {"TY", "Song"}},
        {{"ID", "other"}, {"VT", "y"}, {"A1", "x"}, {"P3", std::string("a\0b\0Moon", 8)}, {"TY", "Song"}}};
    ShellApp app({.beforeStart = [&] { seed("SMR_YOUTUBE_VIDEO_LIST.json", list.dump()); }});
    ASSERT_TRUE(app.startToTitle());
    ASSERT_NE(VIDEO_LIBRARY, nullptr);
    // The second round repeats the search on the same library, so a first search that altered the
    // texts or left something behind would show.
    for (int run = 0; run < 2; ++run) {
        const VideoSearchResult moon = VIDEO_LIBRARY->search("moon");
        ASSERT_EQ(moon.title.size(), 1u);
        EXPECT_EQ(moon.title[0]->ID(), "zero");
        ASSERT_EQ(moon.playlist.size(), 1u);
        // The whole 8 bytes must come back, zeros included, so the expected value is built with
        // its length too.
        EXPECT_EQ(moon.playlistTitles, std::vector<std::string>{std::string("a\0b\0Moon", 8)});
        // The A1 text of "zero" also contains "Moon", yet that record is expected under title
        // alone.
        EXPECT_TRUE(moon.artist.empty());
    }
}

TEST(VideoListDownload, EntriesOfTheBookmarkFileThatAreNotRecordsAreSkippedAndTheRestKept) {
    // Six entries, of which two are objects. The number, the text, the null and the empty array
    // are the four that the log line below counts.
    const std::string mixed =
        R"([{"ID": "abc", "VT": "First"}, 7, "text", null, [], {"ID": "def", "VT": "Second"}])";
    // Declared outside the inner block so that the folder outlives the first app and the second
    // one starts on the same files.
    TempFolder data;
    // Looks at the global library at the time of the call, so the same function serves both apps.
    auto savedTitles = [] {
        std::vector<std::string> titles;
        for (const VideoRecord* r : VIDEO_LIBRARY->listBySaved()) titles.emplace_back(r->VT());
        return titles;
    };
    {
        ShellApp app({.dataDir = data.path(), .beforeStart = [&] { seed("favouriteVideos.json", mixed); }});
        ASSERT_TRUE(app.startToTitle());
        EXPECT_EQ(savedTitles(), (std::vector<std::string>{"First", "Second"}));
        EXPECT_EQ(readText(app.documents("favouriteVideos.json.unreadable")), mixed);
        // The file is rewritten during start-up, without waiting for a bookmark to change.
        // Comparing parsed JSON leaves spacing and key order out of the test.
        EXPECT_EQ(json::parse(readText(app.documents("favouriteVideos.json"))),
                  json::parse(R"([{"ID": "abc", "VT": "First"}, {"ID": "def", "VT": "Second"}])"));
        EXPECT_TRUE(
            app.logged("Bookmark file has 4 of 6 entries that are not video records (skipped); kept as "
                       "favouriteVideos.json.unreadable"));
    }
    // The next run reads the records back and sets nothing more aside.
    ShellApp again({.dataDir = data.path()});
    ASSERT_TRUE(again.startToTitle());
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"First", "Second"}));
    // The rewritten file holds only records, so the second start finds nothing to set aside and
    // needs no "-2" name.
    EXPECT_FALSE(std::filesystem::exists(again.documents("favouriteVideos.json.unreadable-2")));
}
