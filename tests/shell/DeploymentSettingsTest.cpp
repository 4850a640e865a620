#include "modules/deploymentSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
    write(file, R"({"serverHost": "https://maker.example", "twitterBearerToken": "AAAA%3D",
                    "pushSenderId": 42, "unknown": "ignored", "website": null})");
    const SettingsLoad load = loadDeploymentSettings(file);
    EXPECT_EQ(load.settings.serverHost, "https://maker.example");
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

TEST(DeploymentSettings, TheDescriptionShowsNoSecret) {
    DeploymentSettings settings;
    settings.serverHost = "https://maker.example";
    settings.twitterBearerToken = "SECRET-TOKEN";
    settings.analyticsAccount = "SECRET-ACCOUNT";
    settings.pushApplicationId = "SECRET-APP";
    settings.pushSenderId = "SECRET-SENDER";
    std::string all;
    for (const std::string& line : describeDeploymentSettings(settings)) all += line + "\n";
    EXPECT_NE(all.find("https://maker.example"), std::string::npos);
    EXPECT_NE(all.find("twitterBearerToken: set"), std::string::npos);
    EXPECT_NE(all.find("pushSenderId: set"), std::string::npos);
    EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
}
