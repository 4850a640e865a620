/*
 * Maps a JSON file of text settings to DeploymentSettings and back through one table, KEYS.
 * Loading, writing a file of defaults and describing the values for the log all loop over that
 * table, so they agree on names and order. Loading only returns a result and leaves the shared
 * settings object alone; passing the server host and website on to the data layer is a separate
 * step, applyDeploymentSettings.
 */
#include "modules/deploymentSettings.h"

#include <utility>

#include "data/appData.h"
#include "data/appState.h"
#include "platform/Files.h"
#include "platform/Json.h"

namespace {

using Field = std::string DeploymentSettings::*;

// field is a pointer to member, which lets one loop read or write the matching string in whichever
// DeploymentSettings it is applied to. A new setting needs a row in KEYS, or it is neither loaded,
// written nor described.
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
};

}  // namespace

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
    return file.dump(2) + "\n";
}

SettingsLoad loadDeploymentSettings(const std::filesystem::path& file) {
    SettingsLoad result;
    std::optional<std::string> text = platform::readFile(file);
    if (!text) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        result.defaultsWritten = platform::writeFileAtomic(file, defaultSettingsFileText());
        // The file is where the bearer token goes, so only its owner may read it.
        if (result.defaultsWritten) {
            std::filesystem::permissions(
                file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                std::filesystem::perm_options::replace, ec);
        }
        if (!result.defaultsWritten)
            result.problems.push_back("Settings file " + file.string() + " could not be written");
        return result;
    }
    // Records that there was text to read, whatever it holds: a file with broken JSON returns
    // fileFound true, a problem and the default settings.
    result.fileFound = true;
    platform::JsonResult decoded = platform::decodeJson(*text);
    if (!decoded.ok || !decoded.value.is_object()) {
        result.problems.push_back("Settings file " + file.string() +
                                  " is not a JSON object; using the defaults");
        return result;
    }
    for (const Key& key : KEYS) {
        auto it = decoded.value.find(key.name);
        // An absent or null key keeps its default without a message. A value of another type, such
        // as 42, keeps it too but adds a problem, and the loop goes on so that one bad key does
        // not cost the others. Keys that KEYS does not list are never looked at.
        if (it == decoded.value.end() || it->is_null()) continue;
        if (!it->is_string()) {
            result.problems.push_back(std::string("Setting ") + key.name +
                                      " is not a text; using its default");
            continue;
        }
        result.settings.*key.field = it->get<std::string>();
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
            // A secret's line says just whether it has a value, so its text does not reach the
            // returned lines.
            shown = value.empty() ? "not set" : "set";
        } else {
            shown = value.empty() ? "(none)" : value;
        }
        lines.push_back(std::string("Setting ") + key.name + ": " + shown);
    }
    return lines;
}
