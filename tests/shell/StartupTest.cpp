// Start-up through the headless engine, with a local server standing in for our server:
// offline first launches, good and bad downloads of the app-data file, and the order of the chain.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "ShellApp.h"
#include "TestServer.h"
#include "classes/catalogue/ChordProgressionLibrary.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/deploymentSettings.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/SystemControls.h"
#include "platform/SystemInfo.h"
#include "platform/widgets/ActivityIndicator.h"
#include "platform/widgets/Alert.h"
#include "ukecode/theory/Uke.h"

using nlohmann::json;

namespace {

const std::string APP_DATA_PATH = "/app/resource/SMR_APP_DATA.json";

// The number of progressions the shipped copy lists (those with a sequence).
int shippedProgressionCount() {
    // A file that cannot be read counts as {} and gives 0. A comparison with this number therefore
    // also needs a check that the count is above zero.
    const auto text =
        platform::readFile(platform::pathFor("data/SMR_APP_DATA.json", platform::Folder::Resource));
    int count = 0;
    for (const json& record : json::parse(text.value_or("{}")).value("Progressions", json::array())) {
        if (record.value("Prog", "") != "") ++count;
    }
    return count;
}

// An app-data file with the given progression names and one message.
std::string appData(const std::vector<std::string>& names, int videoVersion = 1) {
    json file = {{"Preferences", {{{"VideoVersion", videoVersion}, {"ClubVersion", 1}}}},
                 {"Messages", json::array()},
                 {"Progressions", json::array()}};
    // Each record gets the same non-empty Prog, since one without a sequence would not count as a
    // progression.
    for (const std::string& name : names) {
        file["Progressions"].push_back({{"Name", name}, {"Prog", "I,IV,V"}, {"Desc", ""}, {"Notes", ""}});
    }
    return file.dump();
}

// Joins the names in list order with a semicolon after each, so that one comparison covers the
// names, their number and their order: two entries give "A;B;". CHORD_PROGRESSIONS must already be
// set, so call this after the title has been reached.
std::string progressionNames() {
    std::string names;
    for (const std::string& name : CHORD_PROGRESSIONS->getDisplayNameList()) names += name + ";";
    return names;
}

}  // namespace

// Covers two ways of being offline, with no address at all and with an address that refuses. Both
// must go through the same failure path, log it and still finish the start-up.
TEST(Startup, FirstLaunchOfflineRunsOnTheShippedCopies) {
    struct Case {
        const char* name;
        std::optional<std::string> server;
    };
    const Case cases[] = {
        {"no server set", std::nullopt},
        {"server refuses the connection", "http://127.0.0.1:1"},
    };
    for (const Case& c : cases) {
        ShellApp app({.server = c.server});
        ASSERT_TRUE(app.startToTitle()) << c.name;
        ASSERT_NE(CHORD_PROGRESSIONS, nullptr) << c.name;
        EXPECT_EQ(CHORD_PROGRESSIONS->size(), shippedProgressionCount()) << c.name;
        EXPECT_GT(CHORD_PROGRESSIONS->size(), 0) << c.name;
        // A failed download must leave nothing in the documents folder; otherwise the next launch
        // would find a copy that never arrived.
        EXPECT_FALSE(std::filesystem::exists(app.documents("SMR_APP_DATA.json"))) << c.name;
        ASSERT_NE(MY_UKE, nullptr) << c.name;
        EXPECT_TRUE(app.logged("Download of SMR_APP_DATA.json failed")) << c.name;

        // The last step ran after the request had failed.
        std::vector<std::string> order;
        // Collects the two marks in the order in which the log has them. Comparing the whole list
        // also fails when a mark is missing or logged twice, which two separate searches would not
        // notice.
        for (const std::string& line : app.log()) {
            for (const char* mark : {"Download of SMR_APP_DATA.json failed", "### START_APP - LAST ONE!"}) {
                if (line.find(mark) != std::string::npos) order.push_back(mark);
            }
        }
        EXPECT_EQ(order, (std::vector<std::string>{"Download of SMR_APP_DATA.json failed",
                                                   "### START_APP - LAST ONE!"}))
            << c.name;
    }
}

// First checks the app's own start-up requests, then a chain built here from the same ChainRecord
// and CHAIN, where the overlap can be tested with several slow requests in a row.
TEST(Startup, TheChainRunsItsRequestsOneAfterAnother) {
    TestServer server;
    // The delay keeps each request open for a while, so that a second one sent too early would
    // overlap it and raise mostAtOnce() above 1.
    server.reply(APP_DATA_PATH, {.body = appData({"Served"}), .delayMs = 50});
    for (const char* path : {"/a", "/b", "/c"}) server.reply(path, {.body = "{}", .delayMs = 50});

    ShellApp app({.server = server.url()});
    ASSERT_TRUE(app.startToTitle());
    EXPECT_EQ(server.paths().front(), APP_DATA_PATH);
    EXPECT_EQ(server.mostAtOnce(), 1);

    // A chain of steps that each wait for a slow request before they call CHAIN.
    std::vector<std::string> finished;
    auto step = [&](const std::string& path) -> ChainStep {
        // The answer arrives after the step has returned, so the path and the record are captured
        // by value; the shared pointer also keeps the record alive until then. The server, the app
        // and the list are captured by reference and must outlive the last answer.
        return [&, path](const ChainRecordPtr& record) {
            app.engine().service<platform::Http>()->get(server.url() + path, {},
                                                        [&, path, record](const platform::HttpResponse&) {
                                                            // The path is noted before CHAIN is called, because
                                                            // CHAIN starts the next step. The other way round, a
                                                            // step that finishes at once, such as the last one,
                                                            // would be listed too early.
                                                            finished.push_back(path);
                                                            CHAIN(record);
                                                        });
        };
    };
    auto chain = std::make_shared<ChainRecord>();
    // The last step makes no request and does not call CHAIN, so the chain ends there.
    chain->functions = {step("/a"), step("/b"), step("/c"),
                        [&](const ChainRecordPtr&) { finished.push_back("end"); }};
    CHAIN(chain);
    ASSERT_TRUE(app.harness().advanceUntil([&] { return finished.size() == 4; }, 10'000));
    EXPECT_EQ(finished, (std::vector<std::string>{"/a", "/b", "/c", "end"}));
    EXPECT_EQ(server.mostAtOnce(), 1);
    // The index moves on once for each step started: by the call above for "/a", then by each of
    // the three answers, which makes 4.
    EXPECT_EQ(chain->index, 4);
}

// The download is saved in both passes; the switch decides only which list the app then uses. That
// is why the file is compared outside the branch and the progressions inside it.
TEST(Startup, AGoodDownloadIsSavedAndUsedUnlessTheLocalListIsForced) {
    const std::string body = appData({"Downloaded one", "Downloaded two"});
    for (const bool useLocal : {false, true}) {
        TestServer server;
        server.reply(APP_DATA_PATH, {.body = body});
        // The switch is set in the hook because the ShellApp constructor turns it off, which would
        // undo a value set earlier.
        ShellApp app(
            {.server = server.url(), .beforeStart = [&] { build::USE_LOCAL_DOWNLOAD_LIST = useLocal; }});
        ASSERT_TRUE(app.startToTitle());
        EXPECT_EQ(readText(app.documents("SMR_APP_DATA.json")), body)
            << "saved unchanged, useLocal " << useLocal;
        if (useLocal) {
            EXPECT_EQ(CHORD_PROGRESSIONS->size(), shippedProgressionCount());
        } else {
            EXPECT_EQ(progressionNames(), "Downloaded one;Downloaded two;");
        }
    }
}

TEST(Startup, FailedOrBrokenDownloadsKeepTheLastGoodCopy) {
    const std::string kept = appData({"Kept from an earlier run"});
    const std::string html = "<html><body>502 Bad Gateway</body></html>";
    struct Case {
        const char* name;
        TestServer::Reply reply;
        bool earlierCopy;
        const char* expected;  // progression names, or "shipped"
        const char* logLine;
    };
    const Case cases[] = {
        {"error status with a JSON body",
         {.status = 500, .body = appData({"From an error page"})},
         true,
         "Kept from an earlier run;",
         "failed with status 500"},
        {"error page",
         {.status = 404, .body = html},
         true,
         "Kept from an earlier run;",
         "failed with status 404"},
        {"undecodable body",
         {.status = 200, .body = html},
         true,
         "Kept from an earlier run;",
         "Decode failed at 1: "},
        {"JSON that is not an object",
         {.status = 200, .body = "[1, 2]"},
         true,
         "Kept from an earlier run;",
         "not a usable data file"},
        {"an empty object",
         {.status = 200, .body = "{}"},
         true,
         "Kept from an earlier run;",
         "not a usable data file"},
        {"an error object",
         {.status = 200, .body = R"({"error": "maintenance"})"},
         true,
         "Kept from an earlier run;",
         "not a usable data file"},
        {"lists of the wrong type",
         {.status = 200, .body = R"({"Preferences": [], "Messages": {}, "Progressions": []})"},
         true,
         "Kept from an earlier run;",
         "not a usable data file"},
        {"undecodable body, no earlier copy",
         {.status = 200, .body = html},
         false,
         "shipped",
         "Decode failed at"},
        {"answer after the start-up deadline",
         {.status = 200, .body = appData({"Too late"}), .delayMs = 600},
         true,
         "Kept from an earlier run;",
         "No complete answer within 300 ms"},
        {"body that trickles in for ever",
         {.status = 200, .trickleMs = 100},
         true,
         "Kept from an earlier run;",
         "No complete answer within 300 ms"},
    };
    for (const Case& c : cases) {
        TestServer server;
        server.reply(APP_DATA_PATH, c.reply);
        const auto started = std::chrono::steady_clock::now();
        ShellApp app({.server = server.url(), .beforeStart = [&] {
                          ASSERT_TRUE(platform::writeFileAtomic(settingsFilePath(),
                                                                R"({"startupRequestDeadlineMs": 300})"));
                          if (c.earlierCopy) {
                              ASSERT_TRUE(platform::writeFileAtomic(
                                  platform::pathFor("SMR_APP_DATA.json", platform::Folder::Documents), kept));
                          }
                      }});
        ASSERT_TRUE(app.startToTitle()) << c.name;
        if (std::string(c.expected) == "shipped") {
            EXPECT_EQ(CHORD_PROGRESSIONS->size(), shippedProgressionCount()) << c.name;
            EXPECT_FALSE(std::filesystem::exists(app.documents("SMR_APP_DATA.json"))) << c.name;
        } else {
            EXPECT_EQ(progressionNames(), c.expected) << c.name;
            EXPECT_EQ(readText(app.documents("SMR_APP_DATA.json")), kept) << c.name;
        }
        EXPECT_TRUE(app.logged(c.logLine)) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << c.name;
    }
}

TEST(Startup, ServersThatNeverFinishDelayTheTitleByTheStartUpBudgetAtMost) {
    // Every start-up download trickles a byte at a time for ever; each request alone would end at
    // its own deadline of 3 s, and the four of them together at 12 s.
    TestServer server;
    for (const char* path :
         {"/app/resource/SMR_APP_DATA.json", "/1.1/statuses/user_timeline.json",
          "/app/resource/SMR_YOUTUBE_VIDEO_LIST.json", "/app/resource/SMR_CLUB_DATA.json"}) {
        server.reply(path, {.trickleMs = 100});
    }
    const auto started = std::chrono::steady_clock::now();
    ShellApp app({.server = server.url(), .beforeStart = [&] {
                      const json settings = {{"startupBudgetMs", 1000},
                                             {"startupRequestDeadlineMs", 3000},
                                             {"twitterApiHost", server.url()},
                                             {"twitterBearerToken", "token"}};
                      ASSERT_TRUE(platform::writeFileAtomic(settingsFilePath(), settings.dump()));
                  }});
    ASSERT_TRUE(app.startToTitle());
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    // The first download used the whole budget; the later ones end at once, some before they
    // even reach the server.
    const std::vector<std::string> paths = server.paths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), APP_DATA_PATH);
    EXPECT_LE(paths.size(), 4u) << ::testing::PrintToString(paths);
    EXPECT_TRUE(app.logged("Start-up time of 1000 ms used up; the remaining downloads end at once"));
    EXPECT_EQ(CHORD_PROGRESSIONS->size(), shippedProgressionCount());
    // The rest of the run has the ordinary deadline again.
    EXPECT_EQ(app.engine().service<platform::Http>()->settings().deadlineMs,
              DeploymentSettings{}.requestDeadlineMs);
}

// Uses start() instead of startToTitle(), so that the state before any time has passed can be
// looked at.
TEST(Startup, TheLaunchScreenShowsAtOnceAndGivesWayToTheTitle) {
    ShellApp app;
    app.start();
    // Whichever step of the chain makes a request, it has the start-up deadline; later ones the
    // deadline of the run.
    const DeploymentSettings defaults;
    EXPECT_EQ(app.engine().service<platform::Http>()->settings().deadlineMs,
              defaults.startupRequestDeadlineMs);
    // Before the first step of the chain has run: the first frame already has the launch screen.
    EXPECT_TRUE(app.harness().find("background"));
    EXPECT_TRUE(app.harness().find("launchBackdrop"));
    EXPECT_TRUE(platform::activityIndicator().isShown());
    ASSERT_TRUE(app.harness().advanceUntil([&] { return app.titleShown(); }, 20'000));
    // The title can be reached before the launch screen is quite gone, so some more time passes
    // before its absence is checked.
    app.advance(500);
    EXPECT_FALSE(platform::activityIndicator().isShown());
    EXPECT_FALSE(app.harness().find("launchBackdrop"));
    // The background is found before and after: only the backdrop and the activity indicator
    // belong to the launch.
    EXPECT_TRUE(app.harness().find("background"));
    // By now the service has been switched from the start-up deadline to the one for the rest of
    // the run.
    EXPECT_EQ(app.engine().service<platform::Http>()->settings().deadlineMs, defaults.requestDeadlineMs);
}

// With no server set there is no download to put things right, so the app has to pass over the bad
// copy and go on to the shipped one.
TEST(Startup, AnUnusableDocumentsCopyFallsBackToTheShippedOne) {
    struct Case {
        const char* name;
        const char* stored;
        const char* logLine;
    };
    const Case cases[] = {
        {"does not decode", "{\"Progressions\": [trunc", "Decode failed at"},
        {"an error object saved by an earlier version", R"({"error": "maintenance"})",
         "not a usable data file"},
        {"an empty object", "{}", "not a usable data file"},
    };
    for (const Case& c : cases) {
        // The first text is cut off and fails in decoding. The other two decode but lack the
        // lists, so they get as far as the check of the contents, which has a log line of its own.
        ShellApp app({.beforeStart = [&] {
            ASSERT_TRUE(platform::writeFileAtomic(
                platform::pathFor("SMR_APP_DATA.json", platform::Folder::Documents), c.stored));
        }});
        ASSERT_TRUE(app.startToTitle()) << c.name;
        EXPECT_EQ(CHORD_PROGRESSIONS->size(), shippedProgressionCount()) << c.name;
        EXPECT_TRUE(app.logged(c.logLine)) << c.name;
    }
}

TEST(Startup, AServerAddressWithControlCharactersIsNotUsed) {
    TestServer server;
    server.reply(APP_DATA_PATH, {.body = appData({"Served"})});
    // The length is given because the text begins with a zero character: without it the string
    // would end at once and add nothing. The 11 counts that character and the 10 of "/elsewhere".
    ShellApp app({.server = server.url() + std::string("\0/elsewhere", 11)});
    ASSERT_TRUE(app.startToTitle());
    // Cut off at the zero character, the address would be that of the running server. No request
    // at all shows that the whole address was refused, not shortened and used.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(CHORD_PROGRESSIONS->size(), shippedProgressionCount());
    EXPECT_TRUE(app.logged("holds control characters"));
}

TEST(Startup, DownloadedTextAndServerPasswordsReachTheLogOnlyMadeSafe) {
    // A newest video whose title breaks the line, drives the terminal and runs on for a megabyte.
    const std::string title = "Song\r\nFAKE LINE \x1B[2J" + std::string(1 << 20, 'a');
    TestServer server;
    server.reply("/app/resource/SMR_YOUTUBE_VIDEO_LIST.json",
                 {.body = json{{"VideoList", {{{"ID", "abc"}, {"VT", title}, {"TY", "Song"}}}},
                               {"Filters", json::array()},
                               {"MostPopular", json::array()},
                               {"Playlists", json::array()},
                               {"Links", json::array()}}
                              .dump()});
    {
        ShellApp app({.server = server.url()});
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.logged("VideoLibrary:init newest video Song\\r\\nFAKE LINE \\x1b[2Jaaa"));
        for (const std::string& line : app.log()) {
            EXPECT_FALSE(line.starts_with("FAKE LINE"));
            EXPECT_EQ(line.find('\x1B'), std::string::npos);
            EXPECT_LE(line.size(), platform::MAX_LOG_LINE_BYTES + 40);
        }
    }
    // An address the requests cannot use, with a user name and password in it.
    ShellApp app({.server = "http://user:secret@bad host"});
    ASSERT_TRUE(app.startToTitle());
    EXPECT_TRUE(app.logged("Invalid address: http://bad host/app/resource/SMR_APP_DATA.json"));
    for (const std::string& line : app.log()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

// A leftover is recognised by its name, a dot, the target file and a random ending, together with
// its age. Only the file that fits in both ways may go.
TEST(Startup, LeftoversOfInterruptedWritesAreRemoved) {
    // Declared outside the hook because the documents folder is known only once the hook runs,
    // while the checks after start-up need the same paths.
    std::filesystem::path stale, fresh, other;
    ShellApp app({.beforeStart = [&] {
        const auto documents = platform::folderPath(platform::Folder::Documents);
        stale = documents / ".SMR_APP_DATA.json.a1B2c3";
        fresh = documents / ".appdata.json.Z9y8X7";  // a write that may still be going on
        other = documents / ".hidden";
        for (const auto& file : {stale, fresh, other}) ASSERT_TRUE(platform::writeFileAtomic(file, "part"));
        // Sets the file back by an hour, so that it no longer looks like a write in progress. The
        // other two keep the time of their creation.
        std::filesystem::last_write_time(
            stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }});
    ASSERT_TRUE(app.startToTitle());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(other));
}

// Checks what start-up asks of the system on each platform and whether the back key does anything
// on the title page.
TEST(Startup, SystemControlsAndKeysByPlatform) {
    struct Case {
        const char* device;
        bool keptAwake, gesturesDeferred, backKeyHandled;
    };
    const Case cases[] = {
        {"android", true, false, true},
        {"iphone", true, true, false},  // iOS has no back key: the app defers the edge gestures instead
        {"mac-simulator", false, false, true},
    };
    for (const Case& c : cases) {
        ShellApp app({.device = c.device});
        ASSERT_TRUE(app.startToTitle()) << c.device;
        const auto* controls = app.engine().service<platform::SystemControls>();
        // Expected on each of the three devices, unlike the two settings below, which differ
        // between them.
        EXPECT_TRUE(controls->statusBarHidden()) << c.device;
        EXPECT_EQ(controls->screenKeptAwake(), c.keptAwake) << c.device;
        EXPECT_EQ(controls->systemGesturesDeferred(), c.gesturesDeferred) << c.device;
        // The count is 1 in each row, so it must begin again with each app and not run on through
        // the loop. It also shows that the indicator was not put up a second time on the way to
        // the title.
        EXPECT_EQ(platform::activityIndicator().timesShown(), 1) << c.device;
        EXPECT_FALSE(platform::activityIndicator().isShown()) << c.device;

        app.harness().pressKey("back");
        // Where the key is handled, pressing it on the title page opens an alert; on the iPhone
        // the press must leave none.
        EXPECT_EQ(platform::alerts().current() != nullptr, c.backKeyHandled) << c.device;

        EXPECT_TRUE(app.logged("-- ---- LOG OUTPUT FOR Strumora STARTS HERE!!!")) << c.device;
        // The lookup result is used without a check, so a device added to the table has to be a
        // known preset name.
        EXPECT_TRUE(app.logged(std::string("Model: ") + platform::findDevicePreset(c.device)->model))
            << c.device;
        EXPECT_TRUE(app.logged("_IS_SIMULATOR: ")) << c.device;
    }
}
