#pragma once

// The settings chosen when the app is deployed: where the maker's server is, the social network's
// interface and account, the analytics and push identifiers, and the addresses the about screen
// opens. They live in a JSON file beside the preference store ("settings.json" in the data folder)
// so that no host, identifier or secret is compiled in. Every key is optional; the defaults make no
// request anywhere, so a new user runs on the shipped copies of the data files.

#include <filesystem>
#include <string>
#include <vector>

struct DeploymentSettings {
    std::string serverHost;                   // the maker's web server, e.g. "https://example.org"; "" = none
    std::string twitterApiHost;               // the social network's API host; "" = none
    std::string twitterAccount = "strumora";  // the maker's account handle
    std::string twitterBearerToken;           // application-only bearer token, already URL-encoded (secret)
    std::string analyticsProductName = "Strumora";
    std::string analyticsAccount;   // the analytics account identifier
    std::string analyticsEndpoint;  // where screen views and events are sent; "" = only the local file
    std::string pushApplicationId;
    std::string pushSenderId;
    std::string website;          // the app's web site; its privacy policy lives below it
    std::string feedbackFormUrl;  // the feedback form opened by the about screen
};

// The settings in force for this run.
DeploymentSettings& DEPLOYMENT_SETTINGS();

inline constexpr const char* SETTINGS_FILE_NAME = "settings.json";

// Beside the preference store: the data root's "settings.json" when one is set (--data-dir),
// otherwise $XDG_CONFIG_HOME/strumora/settings.json.
std::filesystem::path settingsFilePath();

struct SettingsLoad {
    DeploymentSettings settings;
    bool fileFound = false;
    bool defaultsWritten = false;       // the file was missing and a file of defaults was written
    std::vector<std::string> problems;  // lines for the log; never a value
};

// Reads the file; a missing file is replaced by one holding the defaults (so there is something to
// edit), a file that does not decode or is not an object gives the defaults and is left as it is,
// and a key of the wrong type keeps its default. Unknown keys are ignored.
SettingsLoad loadDeploymentSettings(const std::filesystem::path& file);

// The defaults as the text of a settings file.
std::string defaultSettingsFileText();

// Hands the addresses to the tables that build the request addresses (data::setServerHost, setWebsite).
void applyDeploymentSettings(const DeploymentSettings& settings);

// Log lines describing the settings: hosts and addresses as they are, identifiers and the token only
// as "set" or "not set".
std::vector<std::string> describeDeploymentSettings(const DeploymentSettings& settings);
