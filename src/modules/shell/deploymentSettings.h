#pragma once

// The settings chosen when the app is deployed: where our server is, the social network's
// interface and account, the analytics and push identifiers, and the addresses the about screen
// opens. They live in a JSON file beside the preference store ("settings.json" in the data folder)
// so that no host, identifier or secret is compiled in. Every key is optional; the defaults make no
// request anywhere, so a new user runs on the shipped copies of the data files.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct DeploymentSettings {
    std::string serverHost;                   // our web server, e.g. "https://example.org"; "" = none
    std::string twitterApiHost;               // the social network's API host; "" = none
    std::string twitterAccount = "strumora";  // our account handle
    std::string twitterBearerToken;           // application-only bearer token, already URL-encoded (secret)
    std::string analyticsProductName = "Strumora";
    std::string analyticsAccount;   // the analytics account identifier
    std::string analyticsEndpoint;  // where screen views and events are sent; "" = only the local file
    std::string pushApplicationId;
    std::string pushSenderId;
    std::string website;             // the app's web site; its privacy policy lives below it
    std::string feedbackFormUrl;     // the feedback form opened by the about screen
    int requestDeadlineMs = 30'000;  // every web request has its answer complete within this
    // Each start-up download (app data, news, video list, clubs) gives up after this...
    int startupRequestDeadlineMs = 3'000;
    // ...and all of them together within this, counted from the start: the title screen shows
    // within it whatever the servers do.
    int startupBudgetMs = 10'000;
    // The video site's embed player: the standard host and the privacy-enhanced one (Android).
    std::string videoEmbedHost = "https://www.youtube.com";
    std::string videoPrivacyEmbedHost = "https://www.youtube-nocookie.com";
    std::string networkTestHost;  // where the viewer's network test goes; "" = serverHost

    // Who signs the about screen's page with Tamberlo.
    std::string signerName = "The Strumora team";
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
// edit), a file that exists but cannot be read or decoded, or is not an object, gives the defaults
// and is left as it is, and a key of the wrong type, a text holding control characters or a number
// out of its range keeps its default. Unknown keys are ignored.
SettingsLoad loadDeploymentSettings(const std::filesystem::path& file);

// The defaults as the text of a settings file.
std::string defaultSettingsFileText();

// Hands the addresses to the tables that build the request addresses (data::setServerHost, setWebsite).
void applyDeploymentSettings(const DeploymentSettings& settings);

// Log lines describing the settings: hosts and addresses without any user name or password they
// hold, identifiers and the token only as "set" or "not set".
std::vector<std::string> describeDeploymentSettings(const DeploymentSettings& settings);

// True when the text holds a control character (a line break, a NUL, DEL...): no setting has one.
bool hasControlCharacters(std::string_view text);
// An address fit for the log: the user information before "@" in its authority is left out, and
// control characters are written as "?".
std::string addressForLog(std::string_view address);
