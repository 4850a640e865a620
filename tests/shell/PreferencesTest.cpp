// Preferences and local data across runs of the app on one data folder.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "../services/TempFolder.h"
#include "ShellApp.h"
#include "TestServer.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "platform/Files.h"
#include "ukecode/theory/Uke.h"

using nlohmann::json;

namespace {

// With exceptions turned off, text that doesn't parse gives a discarded value. Calling value() on
// that, or on anything else that is not an object, throws.
json documentsJson(const ShellApp& app, const char* name) {
    return json::parse(readText(app.documents(name)), nullptr, false);
}

// The braces make Preferences a list with a single object that holds both versions. The two other
// lists are present but empty.
std::string appDataWithVersions(double video, double club) {
    return json{{"Preferences", {{{"VideoVersion", video}, {"ClubVersion", club}}}},
                {"Messages", json::array()},
                {"Progressions", json::array()}}
        .dump();
}

}  // namespace

TEST(Preferences, FirstRunHasTheDefaultsAndWritesLocalDataOnTheFirstTitleShowing) {
    // An app-data file that announces no newer data, so that nothing else stores the local data.
    TestServer server;
    server.reply("/app/resource/SMR_APP_DATA.json", {.body = appDataWithVersions(0, 0)});
    ShellApp app({.server = server.url()});
    // The start is not run through to the title, because the defaults and the missing file have to
    // be seen before the title's first showing writes the local data.
    app.start();
    ASSERT_TRUE(app.harness().advanceUntil([] { return CHORD_PROGRESSIONS != nullptr; }, 5'000));
    EXPECT_TRUE(APP_PREFERENCES.optionChordFingering);
    EXPECT_FALSE(APP_PREFERENCES.optionChordOpenStrings);
    EXPECT_TRUE(APP_PREFERENCES.optionScaleNotes);
    EXPECT_TRUE(APP_PREFERENCES.optionAlwaysShowHelp);
    EXPECT_FALSE(APP_PREFERENCES.optionLeftHandMode);
    EXPECT_TRUE(SHOW_FIRST_RUN_HELP);
    EXPECT_EQ(APP_LOCAL_DATA.titleViews, 0);
    EXPECT_FALSE(std::filesystem::exists(app.documents("appdata.json")));

    ASSERT_TRUE(app.harness().advanceUntil([&] { return app.titleShown(); }, 5'000));
    const json stored = documentsJson(app, "appdata.json");
    // The fallback of -1 can't be a real count or version, so a missing key is told apart from a
    // stored 0.
    EXPECT_EQ(stored.value("titleViews", -1), 1);
    EXPECT_EQ(stored.value("videoDatabaseVersion", -1.0), 0.0);
}

TEST(Preferences, StoredOptionsComeBackOnTheNextRun) {
    TempFolder data;
    {
        ShellApp first({.dataDir = data.path()});
        ASSERT_TRUE(first.startToTitle());
        APP_PREFERENCES.optionAlwaysShowHelp = false;
        APP_PREFERENCES.optionLeftHandMode = true;
        // Changing the globals alone stores nothing; this call writes them and also passes
        // left-hand mode on to MY_UKE.
        STORE_APP_PREFERENCES();
        EXPECT_TRUE(MY_UKE->leftHandModeActive) << "storing applies the left-hand mode at once";
    }
    // The first app has ended with its block, so these values come from the shared folder and not
    // from globals it is still using.
    ShellApp second({.dataDir = data.path()});
    ASSERT_TRUE(second.startToTitle());
    EXPECT_FALSE(APP_PREFERENCES.optionAlwaysShowHelp);
    EXPECT_FALSE(SHOW_FIRST_RUN_HELP);
    EXPECT_TRUE(APP_PREFERENCES.optionLeftHandMode);
    EXPECT_TRUE(MY_UKE->leftHandModeActive);
    EXPECT_TRUE(APP_PREFERENCES.optionChordFingering) << "an option never stored keeps its default";
}

TEST(Preferences, DownloadedVersionsOnlyRise) {
    TempFolder data;
    TestServer server;
    // The first pair is what the server announces, the second what must be stored afterwards, and
    // the flags say which of the two databases is reset on the way.
    struct Run {
        double video, club;
        double storedVideo, storedClub;
        bool videoReset, clubReset;
    };
    // The order matters, since each run starts from what the one before has stored. In the third,
    // video 1 is below the stored 3 and changes nothing, while club 5 is above the stored 2 and is
    // taken over.
    const Run runs[] = {
        {3, 2, 3, 2, true, true},    // from the seeded 2 and 0
        {3, 2, 3, 2, false, false},  // the same file again changes nothing
        {1, 5, 3, 5, false, true},   // a lower video version is ignored
    };
    for (const Run& run : runs) {
        server.reply("/app/resource/SMR_APP_DATA.json", {.body = appDataWithVersions(run.video, run.club)});
        // The club version is stored once its file has been saved.
        server.reply("/app/resource/SMR_CLUB_DATA.json", {.body = R"({"CountryCodes": [], "Clubs": []})"});
        ShellApp app({.server = server.url(), .dataDir = data.path(), .beforeStart = [] {
                          // The file is written only if it is not there yet, so just the first run
                          // is seeded. It has no club version, which therefore counts as 0.
                          if (!std::filesystem::exists(
                                  platform::pathFor("appdata.json", platform::Folder::Documents))) {
                              ASSERT_TRUE(platform::writeFileAtomic(
                                  platform::pathFor("appdata.json", platform::Folder::Documents),
                                  R"({"titleViews": 4, "messageIDs": {}, "videoDatabaseVersion": 2})"));
                          }
                      }});
        ASSERT_TRUE(app.startToTitle());
        EXPECT_EQ(APP_LOCAL_DATA.videoDatabaseVersion, run.storedVideo);
        EXPECT_EQ(APP_LOCAL_DATA.clubDatabaseVersion, run.storedClub);
        // The number is part of the video message because 3 is the only version it is ever raised
        // to here. The club message is cut off before its number, as that is 2 in the first run
        // and 5 in the third.
        EXPECT_EQ(app.logged("RESET THE VIDEO DATABASE TO v3"), run.videoReset);
        EXPECT_EQ(app.logged("RESET THE CLUB DATABASE TO v"), run.clubReset);
        EXPECT_EQ(REFRESH_CLUB_DATABASE, run.clubReset);
        // The stored file is checked as well as the globals, because the next run sees only the
        // file.
        const json stored = documentsJson(app, "appdata.json");
        EXPECT_EQ(stored.value("videoDatabaseVersion", -1.0), run.storedVideo);
        EXPECT_EQ(stored.value("clubDatabaseVersion", -1.0), run.storedClub);
    }
}

TEST(Preferences, OldOrDamagedLocalDataFiles) {
    constexpr int MOST = std::numeric_limits<int>::max();
    // A marker that is compared with the case's file text and never written to disk.
    const std::string inAFolder = "(a folder where the file should be)";
    struct Case {
        const char* name;
        std::string file;
        // This includes the view that the title adds itself: 5 in the file becomes 6, and a file
        // without a usable count ends at 1.
        int titleViewsAfterTitle;
        std::map<std::string, int> counts;
        bool setAside;  // the file could not be used: it is kept beside under another name
    };
    // A key of the wrong type loses only its own value, and a count that is too large is held at
    // the largest int and does not wrap round. The file is set aside only if it can't be read or
    // is not a JSON object.
    const Case cases[] = {
        {"an earlier version without the version keys",
         R"({"titleViews": 5, "messageIDs": {"7": 1, "x": 2}})",
         6,
         {{"7", 1}, {"x", 2}},
         false},
        {"keys of the wrong type",
         R"({"titleViews": "5", "messageIDs": [1], "videoDatabaseVersion": "2"})",
         1,
         {},
         false},
        {"a count at its largest", R"({"titleViews": 2147483647})", MOST, {}, false},
        {"counts beyond the largest",
         R"({"titleViews": 1e10, "messageIDs": {"1": 99999999999}})",
         MOST,
         {{"1", MOST}},
         false},
        {"not JSON", "titleViews=5", 1, {}, true},
        {"JSON that is not an object", "[5]", 1, {}, true},
        {"cannot be read", inAFolder, 1, {}, true},
    };
    for (const Case& c : cases) {
        ShellApp app({.beforeStart = [&] {
            const auto file = platform::pathFor("appdata.json", platform::Folder::Documents);
            if (c.file == inAFolder) {
                // Creating a folder inside it puts a folder that is not empty at the file's path,
                // so the app can't read it as a file.
                std::filesystem::create_directories(file / "inside");
            } else {
                ASSERT_TRUE(platform::writeFileAtomic(file, c.file));
            }
        }});
        app.start();
        ASSERT_TRUE(app.harness().advanceUntil([] { return CHORD_PROGRESSIONS != nullptr; }, 5'000))
            << c.name;
        // Checked before the title shows, so these are the message counts as they were loaded.
        EXPECT_EQ(APP_LOCAL_DATA.messageIDs, c.counts) << c.name;
        ASSERT_TRUE(app.harness().advanceUntil([&] { return app.titleShown(); }, 5'000)) << c.name;
        EXPECT_EQ(APP_LOCAL_DATA.titleViews, c.titleViewsAfterTitle) << c.name;
        EXPECT_EQ(APP_LOCAL_DATA.videoDatabaseVersion, 1) << c.name << ": from 0 to the shipped file's 1";
        // A new usable file must have been written even where the old one was set aside.
        EXPECT_EQ(documentsJson(app, "appdata.json").value("titleViews", -1), c.titleViewsAfterTitle)
            << c.name;

        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(app.documents(""))) {
            // The name goes on after this prefix, so the folder is searched for the beginning of
            // the name. The usable files must leave no such entry.
            if (entry.path().filename().string().starts_with("appdata.json.unreadable-"))
                aside.push_back(entry);
        }
        ASSERT_EQ(aside.size(), c.setAside ? 1u : 0u) << c.name;
        if (c.setAside && c.file != inAFolder) {
            // The file kept aside must still hold the old text exactly. The folder case is left
            // out because it has no text to compare.
            EXPECT_EQ(readText(aside[0]), c.file) << c.name;
        }
        // Setting a file aside must also leave a line in the log that names it.
        if (c.setAside) {
            EXPECT_TRUE(app.logged("appdata.json")) << c.name;
        }
    }
}

TEST(Preferences, ResetTitleViewsClearsTheCounts) {
    ShellApp app({.beforeStart = [] {
        // The switch is set before the start because it has to be on when the local data is
        // loaded.
        build::RESET_TITLE_VIEWS = true;
        ASSERT_TRUE(platform::writeFileAtomic(platform::pathFor("appdata.json", platform::Folder::Documents),
                                              R"({"titleViews": 9, "messageIDs": {"1": 1}})"));
    }});
    ASSERT_TRUE(app.startToTitle());
    // The stored 9 is cleared first and the title then adds its own view, which gives 1 and not
    // 10.
    EXPECT_EQ(APP_LOCAL_DATA.titleViews, 1);
    EXPECT_TRUE(APP_LOCAL_DATA.messageIDs.empty());
}
