#include "modules/shell/deploymentSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../services/TempFolder.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

}  // namespace

TEST(DeploymentSettings, MissingFileIsWrittenWithTheDefaults) {
    TempFolder folder;
    const fs::path file = folder / "config" / SETTINGS_FILE_NAME;
    const SettingsLoad first = loadDeploymentSettings(file);
    EXPECT_FALSE(first.fileFound);
    EXPECT_TRUE(first.defaultsWritten);
    EXPECT_TRUE(first.settings.serverHost.empty()) << "a new user makes no request";
    EXPECT_TRUE(first.settings.twitterApiHost.empty());
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    const SettingsLoad second = loadDeploymentSettings(file);
    EXPECT_TRUE(second.fileFound);
    EXPECT_FALSE(second.defaultsWritten);
    EXPECT_TRUE(second.problems.empty());
    EXPECT_EQ(second.settings.analyticsProductName, "Strumora");
}

TEST(DeploymentSettings, ValuesWrongTypesAndBrokenFiles) {
    TempFolder folder;
    const fs::path file = folder / SETTINGS_FILE_NAME;
    write(file, R"({"serverHost": "https://server.example", "twitterBearerToken": "AAAA%3D",
                    "pushSenderId": 42, "unknown": "ignored", "website": null})");
    const SettingsLoad load = loadDeploymentSettings(file);
    EXPECT_EQ(load.settings.serverHost, "https://server.example");
    EXPECT_EQ(load.settings.twitterBearerToken, "AAAA%3D");
    EXPECT_EQ(load.settings.pushSenderId, "") << "a number is not taken for a text";
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("pushSenderId"), std::string::npos);

    for (const char* broken : {"<html>error</html>", "[1, 2]", ""}) {
        write(file, broken);
        const SettingsLoad fallback = loadDeploymentSettings(file);
        EXPECT_TRUE(fallback.settings.serverHost.empty()) << broken;
        EXPECT_FALSE(fallback.defaultsWritten) << "the user's file is left as it is";
        EXPECT_EQ(platform::readFile(file).value_or("?"), broken);
    }
}

TEST(DeploymentSettings, AFileThatCannotBeReadIsNeverReplaced) {
    TempFolder folder;
    // A folder where the file should be cannot be read by anyone; a file of mode 000 cannot be read
    // by its owner unless that is the superuser.
    const fs::path inPlace = folder / "folder" / SETTINGS_FILE_NAME;
    fs::create_directories(inPlace);
    std::vector<fs::path> unreadable = {inPlace};
    const fs::path locked = folder / SETTINGS_FILE_NAME;
    write(locked, R"({"serverHost": "https://server.example", "twitterBearerToken": "TOKEN"})");
    fs::permissions(locked, fs::perms::none);
    if (!platform::readFile(locked)) unreadable.push_back(locked);
    for (const fs::path& file : unreadable) {
        const SettingsLoad load = loadDeploymentSettings(file);
        EXPECT_FALSE(load.defaultsWritten) << file;
        EXPECT_TRUE(load.settings.serverHost.empty()) << file;
        ASSERT_EQ(load.problems.size(), 1u) << file;
        EXPECT_NE(load.problems[0].find("cannot be read"), std::string::npos) << load.problems[0];
    }
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(platform::readFile(locked).value_or("").find("TOKEN"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(inPlace));
}

TEST(DeploymentSettings, RefusedValuesKeepTheirDefaults) {
    struct Case {
        const char* name;
        const char* file;
        const char* problemKey;
    };
    const Case cases[] = {
        {"line break in an address", R"({"serverHost": "https://server.example\nX-Evil: 1"})", "serverHost"},
        {"NUL in an address", R"({"serverHost": "https://server.example\u0000/other"})", "serverHost"},
        {"escape in a token", R"({"twitterBearerToken": "AB\u001bC"})", "twitterBearerToken"},
        {"deadline not a number", R"({"requestDeadlineMs": "soon"})", "requestDeadlineMs"},
        {"deadline of zero", R"({"startupRequestDeadlineMs": 0})", "startupRequestDeadlineMs"},
        {"deadline too long", R"({"requestDeadlineMs": 1e12})", "requestDeadlineMs"},
        {"start-up budget of zero", R"({"startupBudgetMs": 0})", "startupBudgetMs"},
    };
    const DeploymentSettings defaults;
    TempFolder folder;
    const fs::path file = folder / SETTINGS_FILE_NAME;
    for (const Case& c : cases) {
        write(file, c.file);
        const SettingsLoad load = loadDeploymentSettings(file);
        EXPECT_EQ(load.settings.serverHost, defaults.serverHost) << c.name;
        EXPECT_EQ(load.settings.twitterBearerToken, defaults.twitterBearerToken) << c.name;
        EXPECT_EQ(load.settings.requestDeadlineMs, defaults.requestDeadlineMs) << c.name;
        EXPECT_EQ(load.settings.startupRequestDeadlineMs, defaults.startupRequestDeadlineMs) << c.name;
        EXPECT_EQ(load.settings.startupBudgetMs, defaults.startupBudgetMs) << c.name;
        ASSERT_EQ(load.problems.size(), 1u) << c.name;
        EXPECT_NE(load.problems[0].find(c.problemKey), std::string::npos) << load.problems[0];
    }
    write(file, R"({"requestDeadlineMs": 5000, "startupRequestDeadlineMs": 800, "startupBudgetMs": 2000})");
    const SettingsLoad good = loadDeploymentSettings(file);
    EXPECT_EQ(good.settings.requestDeadlineMs, 5000);
    EXPECT_EQ(good.settings.startupRequestDeadlineMs, 800);
    EXPECT_EQ(good.settings.startupBudgetMs, 2000);
}

TEST(DeploymentSettings, TheDescriptionShowsNoSecret) {
    DeploymentSettings settings;
    settings.serverHost = "https://server.example";
    settings.website = "https://SECRET-USER:SECRET-PASSWORD@site.example/help?q=a@b";
    settings.twitterBearerToken = "SECRET-TOKEN";
    settings.analyticsAccount = "SECRET-ACCOUNT";
    settings.pushApplicationId = "SECRET-APP";
    settings.pushSenderId = "SECRET-SENDER";
    std::string all;
    for (const std::string& line : describeDeploymentSettings(settings)) all += line + "\n";
    EXPECT_NE(all.find("https://server.example"), std::string::npos);
    EXPECT_NE(all.find("twitterBearerToken: set"), std::string::npos);
    EXPECT_NE(all.find("pushSenderId: set"), std::string::npos);
    EXPECT_NE(all.find("website: https://site.example/help?q=a@b"), std::string::npos) << all;
    EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
}
