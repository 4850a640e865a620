// The video catalogue on small hand-made files: the prepared lists and their orders, playlists and
// lessons, the search with its alerts, bookmarks and the links table.

#include "classes/catalogue/VideoLibrary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

// The record gets each text field, empty where the caller gives nothing, but no SO. extra is laid
// over it last, so a test can add SO or replace a field already set, the title included.
json video(const std::string& id, const std::string& title, const std::string& type = "Song",
           const std::string& artist = "", json extra = json::object()) {
    json r = {{"ID", id},
              {"VT", title},
              {"ST", ""},
              {"A1", artist},
              {"A2", ""},
              {"A3", ""},
              {"P1", ""},
              {"P2", ""},
              {"P3", ""},
              {"P4", ""},
              {"P5", ""},
              {"TY", type},
              {"DT", "Sat Dec 08 2018"}};
    for (auto& [key, value] : extra.items()) r[key] = value;
    return r;
}

Strings ids(const VideoList& list) {
    Strings out;
    for (const VideoRecord* r : list) out.emplace_back(r->ID());
    return out;
}

// Five videos newest first, two filters, a popular list, playlists of every order and one lesson.
json fixture() {
    // DT is the same in each video, so the order by date can only come from the place in
    // VideoList. The SO values 3, 1 and 2 of v1, v2 and v3 match neither that order nor the title
    // order, so the three Mix playlists below give three different results.
    return {
        {"VideoList",
         {video("v1", "banana", "Song", "Zed", {{"P1", "Mix"}, {"SO", 3}}),
          video("v2", "Apple", "Song", "Amy", {{"P2", "Mix"}, {"P3", "Mix"}, {"SO", 1}}),
          video("v3", "cherry", "Blog", "", {{"P1", "Mix"}, {"SO", 2}}), video("v4", "Date", "Cover", "Amy"),
          video("v5", "apple", "Vlog", "Bob", {{"P5", "Course"}})}},
        {"Filters", {{{"FT", "Song"}, {"FC", "Song,,Cover"}}, {{"FT", "Blog"}, {"FC", "Blog, Vlog,Vlog"}}}},
        {"MostPopular", {video("v4", "Date"), video("v1", "banana")}},
        {"Playlists",
         {{{"TI", "Mix"}, {"PT", "The Mix"}, {"DE", "d"}, {"SO", "VT"}},
          {{"TI", "Mix"}, {"PT", "By place"}, {"DE", "d"}, {"SO", "SO"}},
          {{"TI", "Mix"}, {"PT", "As listed"}, {"DE", "d"}, {"SO", ""}},
          {{"TI", "Uke Blog"}, {"PT", "Blog"}, {"DE", "d"}, {"SO", "VT"}, {"FL", "Blog"}}}},
        {"LessonPlaylists",
         {{{"TI", "Course"}, {"PT", "A course"}, {"DE", "d"}, {"SO", ""}, {"ST", "title"}}}},
        {"Links",
         {{{"LT", "TW"}, {"LN", "https://a.example"}},
          {{"LT", "YT"}, {"LN", "https://y.example"}},
          {{"LT", "TW"}, {"LN", "https://b.example"}}}},
    };
}

struct Alerts {
    Strings messages;
    // The callback keeps a pointer to this object, so the Alerts must stay in place and outlive
    // any library given these options.
    VideoLibraryOptions options() {
        return {.appTitle = "Strumora",
                .showAlert = [this](const std::string& title, const std::string& message) {
                    messages.push_back(title + ": " + message);
                }};
    }
};

}  // namespace

TEST(VideoLibrary, PreparesEveryListInItsOrder) {
    const VideoLibrary library(fixture());
    EXPECT_EQ(ids(library.listByDate()), (Strings{"v1", "v2", "v3", "v4", "v5"}));
    // Byte order: capitals before small letters.
    EXPECT_EQ(ids(library.searchList), (Strings{"v2", "v4", "v5", "v1", "v3"}));
    // "Song" items are "Song" and "Cover" (the empty item is skipped).
    EXPECT_EQ(ids(library.listByTitle()), (Strings{"v2", "v4", "v1"}));
    // Items keep their blanks: " Vlog" is an item of its own, beside "Vlog".
    EXPECT_EQ(ids(library.blogList), (Strings{"v3", "v5"}));
    // By first artist, equal artists by title.
    EXPECT_EQ(ids(library.listByArtist()), (Strings{"v2", "v4", "v1"}));
    EXPECT_EQ(ids(library.listByFavourites()), (Strings{"v4", "v1"}));
    // The two agree because the fixture has fewer videos than the 50 at which listByLatest stops.
    EXPECT_EQ(ids(library.listByLatest()), ids(library.listByDate()));
    EXPECT_TRUE(library.listBySaved().empty());
}

TEST(VideoLibrary, PlaylistsKeepTheirOrderAndTheBlogFlagWins) {
    const VideoLibrary library(fixture());
    ASSERT_EQ(library.listByPlaylist().size(), 4u);
    // Playlists sit in file order and may share a TI, so the index tells the three called Mix
    // apart.
    const auto& lists = library.listByPlaylist();
    EXPECT_EQ(ids(lists[0].videos), (Strings{"v2", "v1", "v3"})) << "by title; v2 names Mix twice";
    EXPECT_EQ(ids(lists[1].videos), (Strings{"v2", "v3", "v1"})) << "by SO";
    EXPECT_EQ(ids(lists[2].videos), (Strings{"v1", "v2", "v3"})) << "file order";
    // No video names this playlist: the FL member makes it take the blog list. Its SO asks for
    // title order, which would put v5 (apple) before v3 (cherry).
    EXPECT_EQ(ids(lists[3].videos), (Strings{"v3", "v5"})) << "the blog list in file order, whatever SO";
    // By title: the first playlist with it.
    ASSERT_NE(library.listByPlaylist("Mix"), nullptr);
    EXPECT_EQ(ids(*library.listByPlaylist("Mix")), ids(lists[0].videos));
    // An unknown title gives null, not an empty list, so a caller must check before it follows the
    // pointer.
    EXPECT_EQ(library.listByPlaylist("None"), nullptr);

    ASSERT_EQ(library.listByLesson().size(), 1u);
    EXPECT_EQ(library.listByLesson()[0].ST, "title");
    EXPECT_EQ(ids(*library.listByLesson("Course")), Strings{"v5"});
}

TEST(VideoLibrary, SmallOrOddFilesGiveShortOrEmptyLists) {
    json thirty = fixture();
    thirty["VideoList"] = json::array();
    for (int i = 0; i < 30; ++i) thirty["VideoList"].push_back(video("n" + std::to_string(i), "t"));
    // LessonPlaylists may be missing: the lesson list is then empty and a lookup in it gives null,
    // while the latest videos are listed as usual.
    thirty.erase("LessonPlaylists");
    const VideoLibrary small(thirty);
    EXPECT_EQ(small.listByLatest().size(), 30u);
    EXPECT_TRUE(small.listByLesson().empty());
    EXPECT_EQ(small.listByLesson("Course"), nullptr);

    json sixty = thirty;
    for (int i = 30; i < 60; ++i) sixty["VideoList"].push_back(video("n" + std::to_string(i), "t"));
    // Of n0 to n59 the first 50 are kept, so the last is n49. The thirty videos above were below
    // that cap and all came through.
    EXPECT_EQ(ids(VideoLibrary(sixty).listByLatest()).back(), "n49");

    // These texts are valid JSON of the wrong shape. The constructor takes them and leaves the
    // lists checked here empty, whereas read() gives no library at all for a text such as {}.
    for (const char* text : {"[]", "{}", R"({"VideoList": 3, "Filters": [1], "Playlists": [null]})",
                             R"({"VideoList": [7, {"VT": 5, "ID": "x"}]})"}) {
        const VideoLibrary odd(json::parse(text));
        EXPECT_TRUE(odd.listByTitle().empty()) << text;
        EXPECT_TRUE(odd.listByPlaylist().empty()) << text;
        EXPECT_EQ(odd.search("xyz").total, 0) << text;
    }
}

TEST(VideoLibrary, SearchGroupsTitlesArtistsAndPlaylists) {
    json file = fixture();
    file["VideoList"] = {
        video("t1", "Songs of the Sea", "Song", "Sea Shanty Crew"),  // title and artist: title only
        video("t2", "Blue Moon", "Song", "Ann", {{"ST", "Moonlight SEA"}}),
        video("a1", "Other", "Song", "Ann", {{"A2", "seaside band"}, {"A3", "Sea three"}}),
        video("p1", "Other 2", "Song", "Bo", {{"P3", "Seashore"}, {"P4", "sea again"}}),
        video("x1", "\xC3\xA9t\xC3\xA9 song", "Song", "Bo"),  // "été"
        video("n1", "Nothing", "Song", "Bo"),
    };
    Alerts alerts;
    const VideoLibrary library(file, alerts.options());

    // Blanks and tabs round the query are dropped and A-Z count as a-z, so sea finds both Sea and
    // SEA.
    const VideoSearchResult sea = library.search("  sea\t");
    EXPECT_EQ(ids(sea.title), (Strings{"t2", "t1"})) << "title order";
    EXPECT_EQ(ids(sea.artist), Strings{"a1"});
    EXPECT_EQ(sea.artistTitles, Strings{"seaside band"}) << "the first matching artist, as stored";
    EXPECT_EQ(ids(sea.playlist), Strings{"p1"});
    EXPECT_EQ(sea.playlistTitles, Strings{"Seashore"});
    // Two by title, one by artist and one by playlist. A video counts once: t1 matches in its
    // title and its artist, a1 in two artist fields.
    EXPECT_EQ(sea.total, 4);
    EXPECT_TRUE(alerts.messages.empty());

    // Only a-z are folded: a small accented letter does not find its capital.
    EXPECT_EQ(library.search("\xC3\x89T\xC3\x89").total, 0);
    EXPECT_EQ(library.search("\xC3\xA9T\xC3\xA9").total, 1);
    // No match across two fields ("Nothing" then "" then "Bo").
    EXPECT_EQ(library.search(std::string("NG\0", 3)).total, 0);
    EXPECT_EQ(alerts.messages, (Strings{"Strumora: No results found!", "Strumora: No results found!"}));

    alerts.messages.clear();
    for (std::optional<std::string_view> query :
         std::initializer_list<std::optional<std::string_view>>{" ab ", "", std::nullopt}) {
        // The length counts after trimming, so ab with its blanks has 2 characters and is refused;
        // sea above, with 3, was searched. A missing query is treated like an empty one.
        const VideoSearchResult none = library.search(query);
        EXPECT_EQ(none.total, 0);
        EXPECT_TRUE(none.title.empty() && none.artist.empty() && none.playlist.empty());
    }
    EXPECT_EQ(alerts.messages, Strings(3, "Strumora: Search criteria too small - try again!"));
}

TEST(VideoLibrary, BookmarksGoFirstAndEveryChangeIsSaved) {
    std::vector<json> saved;
    // The title differs from that of v4 in the fixture, so the test can tell the stored record
    // from the one in VideoList.
    const json earlier = json::array({video("v4", "Date (as bookmarked)")});
    VideoLibraryOptions options{
        .loadBookmarks =
            [&] {
                return BookmarkFileLoad{.state = BookmarkFileState::Loaded,
                                        .records = std::make_shared<const json>(earlier)};
            },
        .saveBookmarks =
            [&](const json& records) {
                saved.push_back(records);
                return true;
            },
    };
    VideoLibrary library(fixture(), options);
    ASSERT_EQ(ids(library.listBySaved()), Strings{"v4"});
    EXPECT_EQ(library.listBySaved()[0]->VT(), "Date (as bookmarked)") << "the stored copy, not the list's";
    EXPECT_TRUE(library.isVideoBookmarked("v4"));

    library.bookmarkVideo("v2", true);
    EXPECT_EQ(ids(library.listBySaved()), (Strings{"v2", "v4"}));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.back(), json::array({fixture()["VideoList"][1], earlier[0]})) << "whole records";

    library.bookmarkVideo("missing", false);
    EXPECT_EQ(ids(library.listBySaved()), (Strings{"v2", "v4"}));
    EXPECT_EQ(saved.size(), 2u) << "rewritten all the same";

    library.bookmarkVideo("unknown", true);
    EXPECT_EQ(library.listBySaved().size(), 2u) << "only videos of the list can be bookmarked";

    // Entry 1 is v4, since v2 was put in front. The pointer is taken before the removal and read
    // after it, so the record has to stay alive once it has left the list.
    const VideoRecord* shown = library.listBySaved()[1];
    library.bookmarkVideo("v4", false);
    EXPECT_EQ(ids(library.listBySaved()), Strings{"v2"});
    EXPECT_EQ(shown->VT(), "Date (as bookmarked)") << "a removed bookmark stays readable for its viewer";
    EXPECT_EQ(saved.back(), json::array({fixture()["VideoList"][1]}));
    EXPECT_FALSE(library.isVideoBookmarked("v4"));
}

TEST(VideoLibrary, BookmarkFilesThatCannotBeUsedGiveAnEmptyList) {
    // The third file decodes, but holds an object where an array of records is needed. None of the
    // three may stop the library from being built.
    for (BookmarkFileLoad load : {BookmarkFileLoad{.state = BookmarkFileState::Missing},
                                  BookmarkFileLoad{.state = BookmarkFileState::Undecodable},
                                  BookmarkFileLoad{.state = BookmarkFileState::Loaded,
                                  .records = std::make_shared<const json>(json::object())}}) {
        const VideoLibrary library(fixture(), {.loadBookmarks = [&] { return load; }});
        EXPECT_TRUE(library.listBySaved().empty());
    }
}

TEST(VideoLibrary, ALaterLinkWithTheSameKeyWins) {
    json file = fixture();
    // LT is a number here, so this entry is passed over. Of the fixture's two TW links the later
    // one stays.
    file["Links"].push_back({{"LT", 3}, {"LN", "https://bad.example"}});
    const LinksTable links = VideoLibrary(file).buildLinksTable();
    EXPECT_EQ(links, (LinksTable{{"TW", "https://b.example"}, {"YT", "https://y.example"}}));
    EXPECT_TRUE(VideoLibrary(json::object()).buildLinksTable().empty());
}

// A field may itself hold 0 bytes ("\u0000" in the file): the group of a match and the text shown
// for it come from the field the match lies in, however many 0 bytes come before it.
TEST(VideoLibrary, SearchFindsTheFieldOfAMatchInTextsHoldingZeroBytes) {
    using namespace std::string_literals;
    struct Case {
        const char* id;
        json fields;
        const char* group;  // "title", "artist" or "playlist"
        std::string shown;  // the artist or playlist text reported for the match
    };
    // Each match must be traced to its own field. In a1 the query is found in A2, after a text
    // that itself holds a 0 byte, so counting 0 bytes could not tell where a field begins. In n1
    // the letters are split by a 0 byte or by a field border, so it matches nowhere. The s suffix
    // keeps the 0 bytes; a plain literal would end at the first.
    const Case cases[] = {
        {"t1", {{"VT", std::string(300, '\0') + "Moon"}}, "title", ""},
        {"t2", {{"VT", "x"}, {"ST", "ab\0\0\0\0 moon"s}}, "title", ""},
        {"a1", {{"VT", "x"}, {"A1", "a\0b"s}, {"A2", "\0\0Moonlight"s}}, "artist", "\0\0Moonlight"s},
        {"a2", {{"VT", "\0\0\0\0\0\0\0\0\0\0"s}, {"A3", "MOON"}}, "artist", "MOON"},
        {"p1", {{"VT", "x"}, {"P2", "\0Moon"s}}, "playlist", "\0Moon"s},
        {"p2", {{"VT", std::string(127, '\0')}, {"P5", "Full moon"}}, "playlist", "Full moon"},
        {"n1", {{"VT", "Mo\0on"s}, {"A1", "mo"}, {"P1", "on"}}, "", ""},
    };
    json file = fixture();
    file["VideoList"] = json::array();
    for (const Case& c : cases) file["VideoList"].push_back(video(c.id, "", "Song", "", c.fields));
    const VideoLibrary library(file);

    const VideoSearchResult moon = library.search("moon");
    for (const Case& c : cases) {
        // Gives the place in a group, or -1. The place is then used to look up artistTitles or
        // playlistTitles, which run in step with their lists.
        auto place = [&](const VideoList& list) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (list[i]->ID() == c.id) return static_cast<int>(i);
            }
            return -1;
        };
        const int title = place(moon.title), artist = place(moon.artist), playlist = place(moon.playlist);
        EXPECT_EQ(title >= 0, std::string(c.group) == "title") << c.id;
        EXPECT_EQ(artist >= 0, std::string(c.group) == "artist") << c.id;
        EXPECT_EQ(playlist >= 0, std::string(c.group) == "playlist") << c.id;
        if (artist >= 0) {
            EXPECT_EQ(moon.artistTitles[static_cast<std::size_t>(artist)], c.shown) << c.id;
        }
        if (playlist >= 0) {
            EXPECT_EQ(moon.playlistTitles[static_cast<std::size_t>(playlist)], c.shown) << c.id;
        }
    }
    EXPECT_EQ(moon.total, 6);
}

TEST(VideoLibrary, ReadDecodesAndChecksTheShapeAsItGoes) {
    const std::string good = fixture().dump();
    // A million arrays opened and none closed: a decoder that calls itself for each level could
    // run out of stack here. The outcome must be an ordinary decoding error.
    std::string deep(1'000'000, '[');
    struct Case {
        std::string text;
        // decoded says the text is valid JSON, usable that it has the needed shape as well. {} is
        // decoded but not usable, and LessonPlaylists may be missing but must not be a number.
        bool decoded, usable;
    };
    const Case cases[] = {
        {good, true, true},
        {R"({"VideoList":[],"Filters":[],"MostPopular":[],"Playlists":[],"Links":[]})", true, true},
        {"{}", true, false},
        {R"({"error":"maintenance"})", true, false},
        {R"({"VideoList":[],"Filters":[],"MostPopular":[],"Playlists":[],"Links":{}})", true, false},
        {R"({"VideoList":[],"Filters":[],"MostPopular":[],"Playlists":[],"Links":[],"LessonPlaylists":1})",
         true, false},
        // A member given twice counts as its last value.
        {R"({"VideoList":[],"Filters":[],"MostPopular":[],"Playlists":[],"Links":[],"Links":"x"})", true,
         false},
        {"[" + good + "]", true, false},
        {good + " x", false, false},
        {good.substr(0, good.size() / 2), false, false},
        {"{\"VideoList\":[{\"VT\":\"\xff\"}]}", false, false},
        {deep, false, false},
        {"", false, false},
    };
    // A view is read as it is; a text handed over is decoded in place, and its whenUsable runs for a
    // usable list only. Each way reports the same, the fault at the same place.
    enum class Way { View, InPlace, WhenUsable };
    for (const Case& c : cases) {
        // Set by the View pass, which runs first; the two later ways are held to the same
        // position.
        std::size_t firstErrorPosition = 0;
        for (const Way way : {Way::View, Way::InPlace, Way::WhenUsable}) {
            bool loaded = false;
            // The loader serves as a witness: loaded turns true once the library asks for
            // bookmarks, and must stay false for a refused text.
            const VideoLibraryOptions options{.loadBookmarks = [&] {
                loaded = true;
                return BookmarkFileLoad{};
            }};
            int usableCalls = 0;
            // The argument picks the overload: c.text is read as a view, a temporary string is
            // decoded in place. The copies keep c.text whole for the passes and messages that
            // follow.
            const VideoLibrary::Read read =
                way == Way::View ? VideoLibrary::read(c.text, options)
                : way == Way::InPlace
                    ? VideoLibrary::read(std::string(c.text), options)
                    : VideoLibrary::read(std::string(c.text), options, [&] { ++usableCalls; });
            const std::string name = c.text.substr(0, 60) + " way " + std::to_string(static_cast<int>(way));
            EXPECT_EQ(read.decoded, c.decoded) << name;
            EXPECT_EQ(read.library != nullptr, c.usable) << name;
            EXPECT_EQ(loaded, c.usable) << name << ": only a usable list reads the bookmarks";
            if (way == Way::WhenUsable) {
                EXPECT_EQ(usableCalls, c.usable ? 1 : 0) << name;
            }
            if (!c.decoded) {
                // Positions count from 1, so even the empty text reports a place.
                EXPECT_GE(read.errorPosition, 1u) << name;
                EXPECT_FALSE(read.error.empty()) << name;
                if (way == Way::View) firstErrorPosition = read.errorPosition;
                EXPECT_EQ(read.errorPosition, firstErrorPosition) << name;
            }
        }
    }
    const VideoLibrary::Read read = VideoLibrary::read(good);
    ASSERT_NE(read.library, nullptr);
    EXPECT_EQ(ids(read.library->listByArtist()), (Strings{"v2", "v4", "v1"}));
}

// The bookmark file gets each record as the list gave it: members the app does not read, and members
// of another kind than it reads, come back unchanged; a member given twice counts as its last value.
TEST(VideoLibrary, BookmarksKeepEveryMemberOfTheRecord) {
    // BIG is the largest unsigned 64-bit number and NEG is -(2^53 + 1), so a trip through double
    // would change either. VT and A1 hold a number and an array where the app reads texts.
    const json odd = {
        {"ID", "odd"},
        {"VT", 5},
        {"A1", json::array({"x"})},
        {"SO", 2.5},
        {"TH", {{"url", "https://img.example/1"}, {"sizes", {1, 2.25, nullptr, true, "\u00e9"}}}},
        {"NT", std::string("a\0b", 3)},
        {"BIG", 18446744073709551615ULL},
        {"NEG", -9007199254740993LL}};
    // Places of every kind of number.
    const json big = {{"ID", "big"}, {"SO", 18446744073709551615ULL}};
    const json negative = {{"ID", "negative"}, {"SO", -3}, {"VT", ""}};
    json file = fixture();
    for (const json& r : {odd, big, negative}) file["VideoList"].push_back(r);
    std::vector<json> saved;
    VideoLibrary library(file, {.saveBookmarks = [&](const json& records) {
                             saved.push_back(records);
                             return true;
                         }});
    // Each new bookmark goes to the front, so bookmarking odd last puts it first in the file: odd,
    // big, negative.
    for (const char* id : {"negative", "big", "odd"}) library.bookmarkVideo(id, true);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved.back(), json::array({odd, big, negative}));
    // Comparing the texts as well catches a changed kind of number: as json values 1 and 1.0 are
    // equal, as texts they are not.
    EXPECT_EQ(saved.back().dump(), json::array({odd, big, negative}).dump());
    const VideoRecord& r = *library.listBySaved()[0];
    // The record in use shows the number in VT as an empty text and the array in A1 as no artist,
    // though the file got both unchanged.
    EXPECT_EQ(r.VT(), "");
    EXPECT_FALSE(r.hasA1());
    EXPECT_EQ(r.NT(), std::string("a\0b", 3));
    EXPECT_EQ(r.soKind(), VideoRecord::OrderKind::Number);

    // Written as text because a json object holds a member once and could not carry the repeats.
    // The last value decides even when it is of the wrong kind: A1 ends as 2, so there is no
    // artist.
    const std::string twice =
        R"({"VideoList":[{"ID":"t","VT":"first","VT":"second","SO":1,"SO":"b","A1":"a","A1":2}],
        "Filters":[],"MostPopular":[],"Playlists":[],"Links":[]})";
    const VideoLibrary::Read read = VideoLibrary::read(twice);
    ASSERT_NE(read.library, nullptr);
    const VideoRecord& t = *read.library->listByDate()[0];
    EXPECT_EQ(t.VT(), "second");
    EXPECT_EQ(t.soKind(), VideoRecord::OrderKind::Text);
    EXPECT_EQ(t.soText(), "b");
    EXPECT_FALSE(t.hasA1());
}
