// The club-data step of the start-up chain against a loopback server: where it stands in the chain,
// when it downloads, which copy the directory is built from, and when the club version is stored.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "../services/TempFolder.h"
#include "TestServer.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/communityData.h"
#include "platform/Files.h"
#include "support/TestApp.h"

using nlohmann::json;

namespace {

// The server records requests by path, so these texts serve both to set replies and to check what
// was fetched and in which order.
const std::string APP_DATA_PATH = "/app/resource/SMR_APP_DATA.json";
const std::string CLUB_PATH = "/app/resource/SMR_CLUB_DATA.json";
// Fetched by every start-up, between the app data and the club file.
const std::string VIDEO_LIST_PATH = "/app/resource/SMR_YOUTUBE_VIDEO_LIST.json";

// Only the club version varies; the tests set it equal to or above the stored one to decide
// whether the club file is downloaded.
std::string appDataAnnouncingClubs(double clubVersion) {
    return json{{"Preferences", {{{"VideoVersion", 0}, {"ClubVersion", clubVersion}}}},
                {"Messages", json::array()},
                {"Progressions", json::array()}}
        .dump();
}

// A club file with one club in one named country. The name shows later which copy the directory
// was built from, and equal names give equal text, so the file on disk can be compared with a
// second call.
std::string clubFileWithCountry(const std::string& name) {
    return json{{"CountryCodes", {{{"CODE", "XX"}, {"NAME", name}}}},
                {"Clubs", {{{"CC", "XX"}, {"ST", "S"}, {"CITY", "C"}, {"NAME", "Club"}}}}}
        .dump();
}

// Reads the global directory that the start-up builds. The pointer is tested first, so a directory
// that was never built gives the same "(none)" as one without countries.
std::string firstCountry() {
    if (!COMMUNITY_DATABASE || COMMUNITY_DATABASE->getNumCountries() == 0) return "(none)";
    return COMMUNITY_DATABASE->getCountryList().front();
}

// The first country of the shipped sample directory.
std::string shippedFirstCountry() {
    // If the sample cannot be read, "{}" stands in, the country list is empty and at(0) throws.
    // The test then fails instead of comparing with an empty name.
    const auto text =
        platform::readFile(platform::pathFor("data/SMR_CLUB_DATA.json", platform::Folder::Resource));
    return CommunityDatabase(json::parse(text.value_or("{}"))).getCountryList().at(0);
}

// Seeds the documents folder with a club file and the local data of an earlier run.
void seed(const std::string& clubFile, double storedClubVersion) {
    // An empty clubFile means that no documents copy is written. A failed ASSERT here returns from
    // seed() only; the test is marked as failed but its body goes on.
    if (!clubFile.empty()) {
        ASSERT_TRUE(platform::writeFileAtomic(platform::pathFor(CLUB_DATA_FILE, platform::Folder::Documents),
                                              clubFile));
    }
    ASSERT_TRUE(platform::writeFileAtomic(platform::pathFor("appdata.json", platform::Folder::Documents),
                                          json{{"clubDatabaseVersion", storedClubVersion}}.dump()));
}

// Reads the version from the file, not from memory. If the key is absent the result is -1, which
// no test expects.
double storedClubVersion(const TestApp& app) {
    return json::parse(readText(app.documents("appdata.json")), nullptr, false)
        .value("clubDatabaseVersion", -1.0);
}

}  // namespace

TEST(CommunityDownload, RunsAfterTheVideoListAndBeforeTheFirstScreen) {
    TestApp app;
    ASSERT_TRUE(app.startToTitle());
    std::vector<std::string> order;
    for (const std::string& line : app.log()) {
        for (const char* mark : {"### DOWNLOAD_VIDEO_LIST", "### DOWNLOAD_COMMUNITY_DATA",
                                 "EXIT DOWNLOAD_COMMUNITY_DATA", "### START_APP - LAST ONE!"}) {
            // The marks are collected in log order. A step that ran twice would appear twice and
            // fail the comparison below, as would a missing one.
            if (line.find(mark) != std::string::npos) order.push_back(mark);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"### DOWNLOAD_VIDEO_LIST", "### DOWNLOAD_COMMUNITY_DATA",
                                               "EXIT DOWNLOAD_COMMUNITY_DATA", "### START_APP - LAST ONE!"}));
    EXPECT_EQ(firstCountry(), shippedFirstCountry()) << "a new user's directory is the shipped one";
}

TEST(CommunityDownload, WithoutANewerVersionTheKeptCopyIsUsedAndNothingIsFetched) {
    struct Case {
        const char* name;
        std::string documentsCopy;
        bool useLocalList;
        std::string expected;  // "" = the shipped copy
    };
    // The stored and the announced version are both 3 in every case, so only the state of the
    // documents copy and the forced local list decide which directory is used.
    const Case cases[] = {
        {"a good documents copy", clubFileWithCountry("Kept"), false, "Kept"},
        {"a documents copy that does not decode", "{\"Clubs\": [", false, ""},
        {"a documents copy without clubs", R"({"CountryCodes": []})", false, ""},
        {"the local list forced", clubFileWithCountry("Kept"), true, ""},
    };
    for (const Case& c : cases) {
        TestServer server;
        server.reply(APP_DATA_PATH, {.body = appDataAnnouncingClubs(3)});
        // This reply should stay unused. If the file were fetched after all, the request would
        // show up in the paths and "Served" could turn up as the first country.
        server.reply(CLUB_PATH, {.body = clubFileWithCountry("Served")});
        TestApp app({.server = server.url(), .beforeStart = [&] {
                         seed(c.documentsCopy, 3);
                         // Set on every pass, to true or false, so no case depends on the value
                         // left by the one before.
                         build::USE_LOCAL_DOWNLOAD_LIST = c.useLocalList;
                     }});
        ASSERT_TRUE(app.startToTitle()) << c.name;
        EXPECT_EQ(firstCountry(), c.expected.empty() ? shippedFirstCountry() : c.expected) << c.name;
        EXPECT_EQ(server.paths(), (std::vector<std::string>{APP_DATA_PATH, VIDEO_LIST_PATH})) << c.name;
        EXPECT_TRUE(app.logged("USE EXISITING DATA - ITS NOT CHANGED...")) << c.name;
        // A copy that cannot be used is passed over, not repaired or deleted, so its text on disk
        // is unchanged.
        EXPECT_EQ(readText(app.documents(CLUB_DATA_FILE)), c.documentsCopy) << c.name << ": left as it was";
    }
}

TEST(CommunityDownload, ANewerVersionIsStoredOnlyOnceItsFileIsSaved) {
    struct Case {
        const char* name;
        TestServer::Reply reply;
        bool saved;
    };
    // To be saved, a reply needs a good status as well as a usable club file: the 500 reply
    // carries a valid one and is still refused, and the last reply is valid JSON without clubs.
    const Case cases[] = {
        {"a good file", {.body = clubFileWithCountry("Served")}, true},
        {"an error page", {.status = 404, .body = "<html>Not Found</html>"}, false},
        {"a server error with a club file", {.status = 500, .body = clubFileWithCountry("Served")}, false},
        {"a body that does not decode", {.body = "{\"Clubs\": [{"}, false},
        {"JSON that is not a club file", {.body = R"({"error": "maintenance"})"}, false},
    };
    for (const Case& c : cases) {
        TestServer server;
        server.reply(APP_DATA_PATH, {.body = appDataAnnouncingClubs(4)});
        server.reply(CLUB_PATH, c.reply);
        // The run starts with a kept copy at version 3 while the server announces 4, so a refresh
        // is due and there is something to fall back on.
        TestApp app({.server = server.url(), .beforeStart = [] { seed(clubFileWithCountry("Kept"), 3); }});
        ASSERT_TRUE(app.startToTitle()) << c.name;
        // The club file is requested once in every case, after the video list; a bad reply is not
        // asked for again in the same run.
        EXPECT_EQ(server.paths(), (std::vector<std::string>{APP_DATA_PATH, VIDEO_LIST_PATH, CLUB_PATH}))
            << c.name;
        EXPECT_EQ(firstCountry(), c.saved ? "Served" : "Kept") << c.name;
        // After a good reply the file holds the served body byte for byte. After a bad one the
        // kept copy must not have been overwritten.
        EXPECT_EQ(readText(app.documents(CLUB_DATA_FILE)),
                  c.saved ? c.reply.body : clubFileWithCountry("Kept"))
            << c.name;
        // A failed refresh leaves the old version, so the next run asks again.
        EXPECT_EQ(APP_LOCAL_DATA.clubDatabaseVersion, c.saved ? 4 : 3) << c.name;
        // The version in memory and the one on disk are checked separately, because the next run
        // starts from the file.
        EXPECT_EQ(storedClubVersion(app), c.saved ? 4 : 3) << c.name;
    }
}

TEST(CommunityDownload, AFailedRefreshIsTriedAgainOnTheNextRun) {
    // Both runs use this folder, so what the first one stores is what the second one finds. It is
    // declared first and outlives both apps.
    TempFolder data;
    TestServer server;
    // Only the app data has a reply so far, so the first run learns of version 2 but cannot get
    // the club file.
    server.reply(APP_DATA_PATH, {.body = appDataAnnouncingClubs(2)});
    {
        // The app data arrives, the club file does not: the shipped directory stands in.
        TestApp second({.server = server.url(), .dataDir = data.path()});
        ASSERT_TRUE(second.startToTitle());
        EXPECT_EQ(firstCountry(), shippedFirstCountry());
        // The version stays 0, below the announced 2, which is what makes the next run ask again.
        EXPECT_EQ(APP_LOCAL_DATA.clubDatabaseVersion, 0);
    }
    // The inner block has ended the first app before the second one starts on the same folder. The
    // only thing that changes on the server is that the club file can now be fetched.
    server.reply(CLUB_PATH, {.body = clubFileWithCountry("Served")});
    TestApp third({.server = server.url(), .dataDir = data.path()});
    ASSERT_TRUE(third.startToTitle());
    EXPECT_TRUE(third.logged("RESET THE CLUB DATABASE TO v2"));
    EXPECT_EQ(firstCountry(), "Served");
    // The new version has reached the disk too, so it is no longer behind the announced one.
    EXPECT_EQ(storedClubVersion(third), 2);
}
