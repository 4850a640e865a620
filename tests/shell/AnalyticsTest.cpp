// Analytics, push registration and the deployment settings as the running app uses them.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShellApp.h"
#include "TestServer.h"
#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/deploymentSettings.h"
#include "modules/shell/push.h"
#include "platform/Files.h"

using nlohmann::json;

namespace {

std::vector<json> analyticsLines() {
    std::vector<json> lines;
    std::ifstream in(analyticsFilePath());
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line, nullptr, false));
    return lines;
}

void writeSettings(const json& settings) {
    ASSERT_TRUE(platform::writeFileAtomic(settingsFilePath(), settings.dump()));
}

}  // namespace

TEST(Analytics, ScreenViewsAndEventsAreRecordedAndSentToTheEndpoint) {
    TestServer server;
    server.reply("/collect", {.body = "ok"});
    ShellApp app({.beforeStart = [&] {
        writeSettings({{"analyticsAccount", "UA-TEST"}, {"analyticsEndpoint", server.url() + "/collect"}});
    }});
    ASSERT_TRUE(app.startToTitle());
    ANALYTIC_EVENT("HELP", "Practice Tools");
    ANALYTIC_EVENT("LINK", "CLICK OUT", "PRIVACY", 3);
    ASSERT_TRUE(app.harness().advanceUntil([&] { return server.requests().size() == 3; }, 5'000));

    const std::vector<json> lines = analyticsLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "screen");
    EXPECT_EQ(lines[0]["label"], "1.45 title");
    EXPECT_EQ(lines[0]["product"], "Strumora");
    EXPECT_FALSE(lines[0].contains("account")) << "the local record needs no account";
    EXPECT_EQ(lines[1]["category"], "1.45 HELP");
    EXPECT_EQ(lines[1]["action"], "Practice Tools");
    EXPECT_FALSE(lines[1].contains("label"));
    EXPECT_EQ(lines[2]["label"], "PRIVACY");
    EXPECT_EQ(lines[2]["value"], 3);

    const std::string query = server.requests()[0].query;
    EXPECT_NE(query.find("label=1.45 title"), std::string::npos) << query;
    EXPECT_NE(query.find("kind=screen"), std::string::npos) << query;
    EXPECT_NE(query.find("account=UA-TEST"), std::string::npos) << query;
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    EXPECT_EQ(std::filesystem::status(analyticsFilePath()).permissions() & others,
              std::filesystem::perms::none);
}

TEST(Analytics, AFullRecordMovesAsideAndOnlyOnePreviousIsKept) {
    ShellApp app;
    ASSERT_TRUE(app.startToTitle());
    const std::string full(ANALYTICS_FILE_LIMIT_BYTES, 'x');
    ASSERT_TRUE(platform::writeFileAtomic(analyticsPreviousFilePath(), "the one before"));
    ASSERT_TRUE(platform::writeFileAtomic(analyticsFilePath(), full));
    ANALYTIC_EVENT("HELP", "Practice Tools");
    EXPECT_EQ(platform::readFile(analyticsPreviousFilePath()).value_or("").size(), full.size());
    const std::vector<json> lines = analyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["action"], "Practice Tools");
    ANALYTIC_EVENT("HELP", "Chords");
    EXPECT_EQ(analyticsLines().size(), 2u) << "a file under the limit grows";
}

TEST(Analytics, PushAndServerFollowTheSettings) {
    TestServer server;
    server.reply("/app/resource/SMR_APP_DATA.json", {.status = 500});
    ShellApp app({.server = server.url(), .beforeStart = [] {
                      writeSettings({{"serverHost", "http://127.0.0.1:1"},
                                     {"pushApplicationId", "app-id"},
                                     {"pushSenderId", "sender-id"},
                                     {"twitterBearerToken", "TOKEN-THAT-IS-SECRET"}});
                  }});
    ASSERT_TRUE(app.startToTitle());
    EXPECT_EQ(server.paths().front(), "/app/resource/SMR_APP_DATA.json") << "--server wins over the file";
    EXPECT_EQ(data::serverHost(), server.url());

    const PushRegistration& push = pushRegistration();
    EXPECT_TRUE(push.registered);
    EXPECT_EQ(push.applicationId, "app-id");
    EXPECT_EQ(push.senderId, "sender-id");
    ASSERT_TRUE(push.handler);
    push.handler({.title = "t", .message = "m"});  // does nothing, and nothing breaks

    EXPECT_TRUE(app.logged("twitterBearerToken: set"));
    EXPECT_FALSE(app.logged("TOKEN-THAT-IS-SECRET"));
}

TEST(Analytics, TheAmazonBuildRecordsAndRegistersNothing) {
    ShellApp app({.beforeStart = [] { build::AMAZON_BUILD = true; }});
    ASSERT_TRUE(app.startToTitle());
    ANALYTIC_EVENT("HELP", "x");
    EXPECT_FALSE(analyticsStarted());
    EXPECT_FALSE(std::filesystem::exists(analyticsFilePath()));
    EXPECT_FALSE(pushRegistration().registered);
}
