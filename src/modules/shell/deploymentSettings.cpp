#include "modules/shell/deploymentSettings.h"

#include <utility>

#include "data/appData.h"
#include "data/appState.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace {

using Field = std::string DeploymentSettings::*;

struct Key {
    const char* name;
    Field field;
    bool secret;  // identifiers and tokens are never written to the log
};

// The file's keys, in the order a file of defaults lists them.
constexpr Key KEYS[] = {
    {"serverHost", &DeploymentSettings::serverHost, false},
    {"twitterApiHost", &DeploymentSettings::twitterApiHost, false},
    {"twitterAccount", &DeploymentSettings::twitterAccount, false},
    {"twitterBearerToken", &DeploymentSettings::twitterBearerToken, true},
    {"analyticsProductName", &DeploymentSettings::analyticsProductName, false},
    {"analyticsAccount", &DeploymentSettings::analyticsAccount, true},
    {"analyticsEndpoint", &DeploymentSettings::analyticsEndpoint, false},
    {"pushApplicationId", &DeploymentSettings::pushApplicationId, true},
    {"pushSenderId", &DeploymentSettings::pushSenderId, true},
    {"website", &DeploymentSettings::website, false},
    {"feedbackFormUrl", &DeploymentSettings::feedbackFormUrl, false},
    {"videoEmbedHost", &DeploymentSettings::videoEmbedHost, false},
    {"videoPrivacyEmbedHost", &DeploymentSettings::videoPrivacyEmbedHost, false},
    {"networkTestHost", &DeploymentSettings::networkTestHost, false},
    {"signerName", &DeploymentSettings::signerName, false},
};

struct NumberKey {
    const char* name;
    int DeploymentSettings::*field;
    int least;
    int most;
};

constexpr NumberKey NUMBER_KEYS[] = {
    {"requestDeadlineMs", &DeploymentSettings::requestDeadlineMs, 100, 600'000},
    {"startupRequestDeadlineMs", &DeploymentSettings::startupRequestDeadlineMs, 100, 60'000},
    {"startupBudgetMs", &DeploymentSettings::startupBudgetMs, 100, 120'000},
};

// A file that exists (or cannot even be looked at) is the user's, whether or not it can be read.
bool mayExist(const std::filesystem::path& file) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    return exists || (ec && ec != std::errc::no_such_file_or_directory);
}

}  // namespace

bool hasControlCharacters(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

std::string addressForLog(std::string_view address) {
    std::string shown = platform::addressWithoutUserInfo(address);
    for (char& c : shown) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = '?';
    }
    return shown;
}

DeploymentSettings& DEPLOYMENT_SETTINGS() {
    return appPart<DeploymentSettings>();
}

std::filesystem::path settingsFilePath() {
    return platform::preferencesFilePath().parent_path() / SETTINGS_FILE_NAME;
}

std::string defaultSettingsFileText() {
    const DeploymentSettings defaults;
    // nlohmann's ordered_json keeps the keys in the order above, which reads better than sorted.
    nlohmann::ordered_json file = nlohmann::ordered_json::object();
    for (const Key& key : KEYS) file[key.name] = defaults.*key.field;
    for (const NumberKey& key : NUMBER_KEYS) file[key.name] = defaults.*key.field;
    return file.dump(2) + "\n";
}

SettingsLoad loadDeploymentSettings(const std::filesystem::path& file) {
    SettingsLoad result;
    std::optional<std::string> text = platform::readFile(file);
    if (!text && mayExist(file)) {
        result.fileFound = true;
        result.problems.push_back("Settings file " + file.string() +
                                  " cannot be read; using the defaults and leaving the file as it is");
        return result;
    }
    if (!text) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        // The file is where the bearer token goes, so only its owner may read it.
        result.defaultsWritten =
            platform::writeFileAtomic(file, defaultSettingsFileText(), platform::FileAccess::OwnerOnly);
        if (!result.defaultsWritten)
            result.problems.push_back("Settings file " + file.string() + " could not be written");
        return result;
    }
    result.fileFound = true;
    platform::JsonResult decoded = platform::decodeJson(*text);
    if (!decoded.ok || !decoded.value.is_object()) {
        result.problems.push_back("Settings file " + file.string() +
                                  " is not a JSON object; using the defaults");
        return result;
    }
    for (const Key& key : KEYS) {
        auto it = decoded.value.find(key.name);
        if (it == decoded.value.end() || it->is_null()) continue;
        if (!it->is_string()) {
            result.problems.push_back(std::string("Setting ") + key.name +
                                      " is not a text; using its default");
            continue;
        }
        std::string value = it->get<std::string>();
        // A line break or a NUL would cut or split the address or header the value goes into.
        if (hasControlCharacters(value)) {
            result.problems.push_back(std::string("Setting ") + key.name +
                                      " holds control characters; using its default");
            continue;
        }
        result.settings.*key.field = std::move(value);
    }
    for (const NumberKey& key : NUMBER_KEYS) {
        auto it = decoded.value.find(key.name);
        if (it == decoded.value.end() || it->is_null()) continue;
        const bool inRange =
            it->is_number() && it->get<double>() >= key.least && it->get<double>() <= key.most;
        if (!inRange) {
            result.problems.push_back(std::string("Setting ") + key.name + " is not a number from " +
                                      std::to_string(key.least) + " to " + std::to_string(key.most) +
                                      "; using its default");
            continue;
        }
        result.settings.*key.field = static_cast<int>(it->get<double>());
    }
    return result;
}

void applyDeploymentSettings(const DeploymentSettings& settings) {
    data::setServerHost(settings.serverHost);
    data::setWebsite(settings.website);
}

std::vector<std::string> describeDeploymentSettings(const DeploymentSettings& settings) {
    std::vector<std::string> lines;
    for (const Key& key : KEYS) {
        const std::string& value = settings.*key.field;
        std::string shown;
        if (key.secret) {
            shown = value.empty() ? "not set" : "set";
        } else {
            shown = value.empty() ? "(none)" : addressForLog(value);
        }
        lines.push_back(std::string("Setting ") + key.name + ": " + shown);
    }
    for (const NumberKey& key : NUMBER_KEYS) {
        lines.push_back(std::string("Setting ") + key.name + ": " + std::to_string(settings.*key.field));
    }
    return lines;
}
