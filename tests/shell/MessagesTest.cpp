// External messages shown on the title screen of the running app.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "../services/TempFolder.h"
#include "ShellApp.h"
#include "TestServer.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "platform/Browser.h"
#include "platform/SystemInfo.h"
#include "platform/widgets/Alert.h"

using nlohmann::json;

namespace {

// A message that is valid through 2024 and may be shown once. The id is json because the tests
// pass both a number and a string.
json message(json id, const char* type, const char* text) {
    return {{"ID", id},
            {"START", "2024-01-01"},
            {"END", "2024-12-31"},
            {"VERSION", ""},
            {"PLATFORM", "all"},
            {"TYPE", type},
            {"TXT", text},
            {"LINK", "https://example.org/more"},
            {"DELAY", 0},
            {"REPEAT", 1},
            {"CHANCE", 100}};
}

std::string appData(json messages) {
    return json{{"Preferences", {{{"VideoVersion", 0}, {"ClubVersion", 0}}}},
                {"Messages", std::move(messages)},
                {"Progressions", json::array()}}
        .dump();
}

// The date is fixed before the app starts, so that the check against START and END uses 15 June
// 2024 and not the day of the test run. Without a folder, nothing is shared between runs.
ShellAppOptions onJune15(const TestServer& server, const std::filesystem::path& dataDir = {}) {
    return {.server = server.url(), .dataDir = dataDir, .beforeStart = [] {
                platform::overrideLocalDate(platform::LocalDate{2024, 6, 15});
            }};
}

// Null when no alert is open. The tests call this again after advancing time instead of keeping
// the pointer, since the current alert changes.
const platform::AlertRecord* alert() {
    return platform::alerts().current();
}

// Looks for the text within single lines of the file. A file that cannot be opened yields no lines
// and so gives false.
bool analyticsHas(const std::string& text) {
    std::ifstream in(analyticsFilePath());
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(Messages, AMessageShowsTwoSecondsAfterTheFirstTitleShowingAndOnlyUpToItsRepeat) {
    TempFolder data;
    TestServer server;
    // json::array: a braced list of one json is a copy of it under clang, an array under GCC.
    server.reply("/app/resource/SMR_APP_DATA.json",
                 {.body = appData(json::array({message(7, "yesno", "Learn more?")}))});
    {
        // The inner block ends the first app before the second one starts on the same folder.
        ShellApp app(onJune15(server, data.path()));
        ASSERT_TRUE(app.startToTitle());
        // The two steps bracket the two seconds: nothing yet at 1900 ms, and the alert is there at
        // 2100 ms.
        app.advance(1900);
        EXPECT_EQ(alert(), nullptr);
        app.advance(200);
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->title, "Strumora");
        EXPECT_EQ(alert()->message, "Learn more?");
        EXPECT_EQ(alert()->buttons, (std::vector<std::string>{"Yes", "No"}));
        // The numeric ID 7 becomes the text key "7", and its count is already 1 while the alert is
        // still open.
        EXPECT_EQ(APP_LOCAL_DATA.messageIDs, (std::map<std::string, int>{{"7", 1}}));
        EXPECT_TRUE(analyticsHas("\"label\":\"MSG 7\""));
        EXPECT_TRUE(analyticsHas("\"category\":\"1.45 MESSAGES\""));

        // Buttons are counted from 1, so this answers "Yes", which opens the message's LINK.
        ASSERT_TRUE(platform::alerts().answer(1));
        EXPECT_EQ(app.engine().service<platform::Browser>()->opened(),
                  (std::vector<std::string>{"https://example.org/more"}));
    }
    // The next run finds the count under the same ID and does not show it again.
    ShellApp again(onJune15(server, data.path()));
    ASSERT_TRUE(again.startToTitle());
    // Well past the two seconds, so a message that was still due would be open by now.
    again.advance(2500);
    EXPECT_EQ(alert(), nullptr);
    // One showing in each of the two runs: the number of title views is carried over in the data
    // folder too.
    EXPECT_EQ(APP_LOCAL_DATA.titleViews, 2);
}

TEST(Messages, OneMessagePerVisitInFileOrder) {
    TestServer server;
    // Two objects in braces make an array without json::array, because neither element is a pair
    // that starts with a string.
    server.reply("/app/resource/SMR_APP_DATA.json",
                 {.body = appData({message("first", "ok", "One"), message("second", "ok", "Two")})});
    ShellApp app(onJune15(server));
    // An empty scene gives the test somewhere to go, so that it can leave the title and come back
    // for a second visit.
    app.engine().scenes().registerScene("scenes.elsewhere",
                                        [] { return std::make_unique<platform::Scene>(); });
    ASSERT_TRUE(app.startToTitle());
    app.advance(2100);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message, "One");
    EXPECT_EQ(alert()->buttons, (std::vector<std::string>{"Ok"}));
    ASSERT_TRUE(platform::alerts().answer(1));
    // "Two" is just as valid as "One" and three more seconds pass, so what holds it back is the
    // limit for the visit.
    app.advance(3000);
    EXPECT_EQ(alert(), nullptr) << "at most one per visit";

    GOTO_SCENE("scenes.elsewhere");
    // Lets the scene change finish before the next one is asked for.
    app.advance(400);
    GOTO_SCENE("scenes.title");
    app.advance(2500);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message, "Two");
    // Coming back to the title counts as a new view within the same run as well.
    EXPECT_EQ(APP_LOCAL_DATA.titleViews, 2);
}
