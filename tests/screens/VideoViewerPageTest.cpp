// The viewer page: its parts for each platform, the date and artist lines, escaping of the record's
// texts, and the page as a real browser (headless Chromium) builds and runs it.

#include "scenes/videoViewerPage.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

using nlohmann::json;

namespace {

// One record of a library built from the JSON object; the record reads the library's copy.
struct Fixture {
    json source;
    VideoRecord record;
    // The library is held by the fixture because the record reads the library's data and must not
    // outlive it. A test that keeps only the record past the fixture's life would read freed
    // memory.
    explicit Fixture(json s) : source(std::move(s)) {
        // The inner braces wrap the one object in an array, so VideoList is a list with a single
        // entry and front() below has something to return.
        const json file = {{"VideoList", {source}}};
        library = std::make_unique<VideoLibrary>(file);
        record = *library->listByDate().front();
    }
    std::unique_ptr<VideoLibrary> library;
};

json base() {
    return {{"ID", "abc_DEF-123"},
            {"VT", "Video title"},
            {"ST", "Song title"},
            {"A1", "Ann"},
            {"A2", ""},
            {"A3", ""},
            {"DT", "Sat Dec 08 2018 18:00:00 GMT"},
            {"NT", "Some notes"},
            {"TY", "Song"}};
}

// Counts occurrences of part, overlapping ones included, because the search resumes one character
// past the last match: "aa" in "aaa" gives 2.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
    return n;
}

}  // namespace

TEST(VideoViewerPage, DatesArtistsAndIdentifiers) {
    // The suffix follows the last digit of the day (1 st, 2 nd, 3 rd), but 11, 12 and 13 take th.
    // What follows the year is dropped, and a date without a year gives an empty text instead of a
    // partial line.
    const std::pair<const char*, const char*> dates[] = {
        {"Sat Dec 08 2018 18:00:00", "8th Dec 2018"},
        {"Mon Jan 1 2001", "1st Jan 2001"},
        {"Mon Jan 22 2001", "22nd Jan 2001"},
        {"Mon Jan 23 2001", "23rd Jan 2001"},
        {"Mon Jan 31 2001", "31st Jan 2001"},
        {"Mon Jan 11 2001", "11th Jan 2001"},
        {"Mon Jan 12 2001", "12th Jan 2001"},
        {"Mon Jan 13 2001", "13th Jan 2001"},
        {"Sat Dec 08", ""},
        {"", ""},
    };
    for (const auto& [dt, shown] : dates) EXPECT_EQ(formatVideoDate(dt), shown) << dt;

    struct Artists {
        const char *a1, *a2, *a3, *line;
    };
    // An empty second artist ends the line even when a third is set: "Ann", "", "Cy" gives just
    // "Ann".
    for (const Artists& a : {Artists{"Ann", "", "", "Ann"}, Artists{"Ann", "Bob", "", "Ann & Bob"},
                             Artists{"Ann", "Bob", "Cy", "Ann, Bob & Cy"}, Artists{"Ann", "", "Cy", "Ann"}}) {
        json s = base();
        s["A1"] = a.a1;
        s["A2"] = a.a2;
        s["A3"] = a.a3;
        // The temporary fixture lives until the end of this full expression, so the library is
        // still there while artistLine reads the record.
        EXPECT_EQ(artistLine(Fixture(s).record), a.line);
    }

    for (const char* id : {"dQw4w9WgXcQ", "a", "A-_9"}) EXPECT_TRUE(isValidVideoId(id)) << id;
    // Refused here are the empty text, 65 characters, a space, a quote, a path and a letter
    // outside ASCII. The ID goes into a URL inside an HTML attribute, where such characters could
    // change its meaning.
    for (const std::string& id : {std::string(), std::string(65, 'a'), std::string("a b"),
                                  std::string("x\"y"), std::string("a/../b"), std::string("\xC3\xA9")})
        EXPECT_FALSE(isValidVideoId(id)) << id;
}

TEST(VideoViewerPage, EachPlatformGetsItsPlayerBlock) {
    const Fixture f(base());
    VideoPageOptions options{.pixelWidth = 750, .contentScale = 0.5};  // W 375, H 210
    options.player = VideoPlayerKind::Apple;
    const std::string apple = videoPageHtml(f.record, options);
    // The query's ampersands must appear as &amp; because the address stands in an HTML attribute.
    EXPECT_NE(
        apple.find(
            "src=\"https://www.youtube.com/embed/abc_DEF-123?modestbranding=1&amp;rel=0&amp;showinfo=1\""),
        std::string::npos);
    for (const char* layer : {"id=\"lb\"", "id=\"rb\"", "id=\"tb\""})
        EXPECT_EQ(count(apple, layer), 1u) << layer;
    EXPECT_NE(apple.find("height=\"210\""), std::string::npos);

    options.player = VideoPlayerKind::Android;
    const std::string android = videoPageHtml(f.record, options);
    EXPECT_NE(android.find("src=\"https://www.youtube-nocookie.com/embed/abc_DEF-123\""), std::string::npos);
    EXPECT_NE(android.find("allow=\"autoplay; encrypted-media\""), std::string::npos);
    EXPECT_EQ(android.find("id=\"lb\""), std::string::npos) << "no blocking layers: the script does nothing";

    options.player = VideoPlayerKind::Amazon;
    const std::string amazon = videoPageHtml(f.record, options);
    // This block takes the full pixel width, not the scaled 375. The height is 9/16 of the width
    // with the fraction cut: 750 * 9 / 16 = 421.875 gives 421.
    EXPECT_NE(amazon.find("width=\"750\" height=\"421\""), std::string::npos);
    EXPECT_NE(amazon.find("margin-left:-7px"), std::string::npos);

    // A scale below 0.5 counts as 0.5.
    EXPECT_EQ(playerSize({.pixelWidth = 1080, .contentScale = 1.0 / 3}).width, 540);
    // The height follows from the raised width: 540 * 9 / 16 = 303.75, cut to 303.
    EXPECT_EQ(playerSize({.pixelWidth = 1080, .contentScale = 1.0 / 3}).height, 303);
}

TEST(VideoViewerPage, MissingPartsAndUnusableIdentifiersAreLeftOut) {
    json s = base();
    s["DT"] = "Sat Dec 08";
    s["ST"] = "";
    // The quote would close the src attribute and turn the rest into an attribute of its own if
    // the ID were written as it is.
    s["ID"] = "x\" onload=\"alert(1)";
    const std::string page = videoPageHtml(Fixture(s).record, {});
    EXPECT_EQ(page.find("Published"), std::string::npos) << "three words: no date line";
    EXPECT_EQ(page.find("<h1>"), std::string::npos);
    EXPECT_EQ(page.find("<iframe"), std::string::npos) << "an unusable ID is no ID";
    // The ID must not turn up elsewhere in the page either, not even in escaped form.
    EXPECT_EQ(page.find("onload"), std::string::npos);
    EXPECT_NE(page.find("Video title<br>"), std::string::npos) << "the rest is written";
    EXPECT_NE(page.find("Some notes"), std::string::npos);
}

namespace {

// Runs headless Chromium on the page file and returns the document as the page script left it.
std::optional<std::string> dumpDom(const std::filesystem::path& page) {
    // The browser gets a profile of its own beside the page, so it shares no state with a user's
    // profile and goes away with the test folder.
    const std::filesystem::path profile = page.parent_path() / "chromium-profile";
    // If the browser hangs, timeout ends it after 60 seconds and exits with a nonzero status,
    // which comes back to the caller as nullopt.
    std::string command =
        "timeout 60 chromium --headless --disable-gpu --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--user-data-dir='" +
        profile.string() + "' ";
    // Chromium refuses to start as root while its sandbox is on, which matters in containers.
    if (geteuid() == 0) command += "--no-sandbox ";
    command += "--dump-dom 'file://" + page.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    std::array<char, 4096> buffer{};
    // Reads to the end of the output before pclose, since a browser still writing to a full pipe
    // would block. The length n is passed on because the buffer is not null-terminated.
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    if (pclose(pipe) != 0) return std::nullopt;
    return out;
}

int styleHeight(const std::string& dom, const std::string& id) {
    // [^>]* keeps the match inside the tag that carries the id, so the height of a later element
    // is not taken by mistake. The id has to come before the style, and a missing height gives -1.
    const std::regex pattern("id=\"" + id + "\"[^>]*height: ?([0-9]+)px");
    std::smatch match;
    return std::regex_search(dom, match, pattern) ? std::stoi(match[1]) : -1;
}

}  // namespace

TEST(VideoViewerPage, ABrowserRunsOnlyThePageScriptAndSizesTheLayers) {
    if (!std::filesystem::exists("/usr/bin/chromium")) GTEST_SKIP() << "chromium is not installed";
    // The process ID keeps test processes that run at the same time out of each other's folders.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("strumora-page-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);

    json s = base();
    // Each hostile text tries another way out of its place: a script element, a quote that closes
    // an attribute, ready-made entities and tags, and a closing div. Those with script would mark
    // the body with their own name, so a failure shows which one ran.
    s["ST"] = "<script>document.body.setAttribute('data-ran', 'st')</script>";
    s["A1"] = "\"><img src=x onerror=\"document.body.setAttribute('data-ran', 'a1')\">";
    s["VT"] = "Tom &amp; <b>Jerry</b>";
    s["NT"] = "</div><script>document.body.setAttribute('data-ran', 'nt')</script>";
    const Fixture f(s);
    // An embed host that answers at once with nothing, so the run needs no network.
    const VideoPageOptions options{.player = VideoPlayerKind::Apple,
                                   .pixelWidth = 750,
                                   .contentScale = 0.5,
                                   .embedHost = "http://127.0.0.1:9"};
    const std::filesystem::path page = dir / "playVideo.html";
    // The temporary stream closes at the end of this statement, so the page is fully on disk
    // before the browser opens it.
    std::ofstream(page) << videoPageHtml(f.record, options);

    const std::optional<std::string> dom = dumpDom(page);
    // Removed before the assertion, which leaves the test at once when the browser failed.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(dom) << "chromium did not run";

    // The search is tied to the body tag because the escaped record texts legitimately contain the
    // word data-ran.
    EXPECT_FALSE(std::regex_search(*dom, std::regex("<body[^>]*data-ran"))) << "no record text ran as script";
    EXPECT_EQ(count(*dom, "<script"), 1u) << "the page's own script only";
    EXPECT_EQ(count(*dom, "<img"), 0u);
    EXPECT_EQ(count(*dom, "<b>"), 0u);
    // The record's own "&amp;" must show as those five characters, so its ampersand is escaped
    // again and the dump reads "&amp;amp;".
    EXPECT_NE(dom->find("Tom &amp;amp; &lt;b&gt;Jerry&lt;/b&gt;"), std::string::npos) << "shown as text";
    EXPECT_NE(
        dom->find("src=\"http://127.0.0.1:9/embed/abc_DEF-123?modestbranding=1&amp;rel=0&amp;showinfo=1\""),
        std::string::npos);

    // lb and rb reach to 40 px above the player's foot, tb to 45 px below its top (H = 210).
    const int lb = styleHeight(*dom, "lb"), rb = styleHeight(*dom, "rb"), tb = styleHeight(*dom, "tb");
    // Also catches the -1 of a missing layer before the arithmetic below uses it.
    ASSERT_GT(tb, 45) << *dom;
    // The player's top is not in the dump, so it is worked out from tb. With a top of 100, tb
    // would be 145 and lb 100 + 210 - 40 = 270.
    const int playerTop = tb - 45;
    EXPECT_EQ(lb, playerTop + 210 - 40);
    EXPECT_EQ(rb, lb);
    EXPECT_GT(playerTop, 20) << "the headings stand above the player";
}
