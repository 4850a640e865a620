/*
 * Moves the app's options and its own counters between memory and storage. Options pass through
 * the KEYS table to the preference store, while counters and database versions pass through JSON
 * to a file in the documents folder. READ_PREFERENCES has to run first: it fills the records that
 * the other functions write or compare with, and it finds out whether the counter file may be
 * written at all. INIT_DOWNLOADED_PREFERENCES then compares the downloaded versions with the
 * stored ones.
 */
#include "modules/shell/preferences.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "data/appState.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/instrumentPreferences.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "ukecode/theory/Uke.h"
#include "utils/helpers/loadsave.h"

namespace {

// Reading and storing both walk this table, so an option without a row here is neither loaded nor
// saved. The key text is what the store knows the option by; changing it would orphan the values
// already stored.
constexpr PreferenceKey KEYS[] = {
    {"optionChordFingering", &AppPreferences::optionChordFingering},
    {"optionChordOpenStrings", &AppPreferences::optionChordOpenStrings},
    {"optionChordNotes", &AppPreferences::optionChordNotes},
    {"optionScaleNotes", &AppPreferences::optionScaleNotes},
    {"optionAltDotColour", &AppPreferences::optionAltDotColour},
    {"optionAlwaysShowHelp", &AppPreferences::optionAlwaysShowHelp},
    {"optionLeftHandMode", &AppPreferences::optionLeftHandMode},
    {"optionLargeStrum", &AppPreferences::optionLargeStrum},
    {"optionPlayerView", &AppPreferences::optionPlayerView},
};

// A count as stored; one beyond the range of a count is read as the nearest count (counts only
// grow, and saturate).
std::optional<int> wholeNumber(const nlohmann::json& value) {
    constexpr double MOST = std::numeric_limits<int>::max(), LEAST = std::numeric_limits<int>::min();
    double d = 0;
    if (value.is_number_unsigned()) {
        d = static_cast<double>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        d = static_cast<double>(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
        d = value.get<double>();
        // A float counts only when it is finite and whole: 3.0 is read as 3, while 3.5 is refused.
        if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    // With a 32-bit int, a stored 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp(d, LEAST, MOST));
}

// Whether the stored local data could not be read or decoded in this run; then the file has been
// moved aside, or, when even that failed, it is never written over.
struct LocalDataFile {
    bool keepOff = false;
};
LocalDataFile& localDataFile() {
    return appPart<LocalDataFile>();
}

// A stored "appdata.json" that exists but cannot be read or decoded is the user's counts all the
// same: it is moved aside with a suffix (a later look can still recover it) before anything new is
// written, and the app runs on the defaults.
void setAsideUnusableLocalData(const std::filesystem::path& file, const std::string& why) {
    // The time in seconds goes into the name, so files set aside at different times do not replace
    // each other.
    const std::string stamp = std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    const std::filesystem::path aside = file.string() + ".unreadable-" + stamp;
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        // From here on STORE_LOCAL_APP_DATA refuses to write, which protects the file still
        // standing under the original name.
        localDataFile().keepOff = true;
        platform::log(std::string(LOCAL_DATA_FILE) + " " + why + " and cannot be moved aside (" +
                      ec.message() + "); using the defaults and leaving it as it is");
    } else {
        platform::log(std::string(LOCAL_DATA_FILE) + " " + why +
                      "; using the defaults, the file is kept as " + aside.filename().string());
    }
}

void readLocalData() {
    // Each read starts afresh, so an earlier failure does not block writing once the file reads
    // well.
    localDataFile() = {};
    const std::filesystem::path file = platform::pathFor(LOCAL_DATA_FILE, platform::Folder::Documents);
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing and is not taken for a first run.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    // A missing file may also be reported through ec, so that one error is accepted. Any other
    // error, such as denied access, goes on to the read, and if that fails the file is set aside.
    if (!exists && (!ec || ec == std::errc::no_such_file_or_directory)) return;  // the first run
    const std::optional<std::string> text = platform::readFile(file);
    if (!text) {
        setAsideUnusableLocalData(file, "cannot be read");
        return;
    }
    const std::optional<nlohmann::json> decoded = loadsave::decodeTable(*text);
    if (!decoded || !decoded->is_object()) {
        setAsideUnusableLocalData(file, "does not decode to an object");
        return;
    }
    APP_LOCAL_DATA = localDataFromJson(*decoded);
}

// None when the record is not an object, the key is missing or its value is not a number, so
// callers can keep what they have.
std::optional<double> number(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// %g drops needless zeros: 12.0 gives "12" and 1.5 gives "1.5".
std::string versionText(double version) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", version);
    return text;
}

}  // namespace

std::span<const PreferenceKey> preferenceKeys() {
    return KEYS;
}

nlohmann::json localDataToJson(const LocalAppData& data) {
    nlohmann::json counts = nlohmann::json::object();
    for (const auto& [id, count] : data.messageIDs) counts[id] = count;
    return {
        {"titleViews", data.titleViews},
        {"messageIDs", std::move(counts)},
        {"videoDatabaseVersion", data.videoDatabaseVersion},
        {"clubDatabaseVersion", data.clubDatabaseVersion},
    };
}

// Fields are read independently of each other: one unusable message count is skipped while the
// other counts and the versions are still taken.
LocalAppData localDataFromJson(const nlohmann::json& value) {
    LocalAppData data;
    if (!value.is_object()) return data;
    if (auto it = value.find("titleViews"); it != value.end()) {
        if (auto views = wholeNumber(*it)) data.titleViews = *views;
    }
    if (auto it = value.find("messageIDs"); it != value.end() && it->is_object()) {
        for (const auto& [id, count] : it->items()) {
            if (auto n = wholeNumber(count)) data.messageIDs[id] = *n;
        }
    }
    if (auto v = number(value, "videoDatabaseVersion")) data.videoDatabaseVersion = *v;
    if (auto v = number(value, "clubDatabaseVersion")) data.clubDatabaseVersion = *v;
    return data;
}

// An option with no stored value keeps what APP_PREFERENCES already holds. The help flag is copied
// only after the loop, since it depends on an option just read.
void READ_PREFERENCES() {
    const platform::Preferences& prefs = preferenceStore();
    for (const PreferenceKey& key : KEYS) {
        if (std::optional<bool> stored = prefs.getBool(PREFERENCE_CATEGORY, key.key))
            APP_PREFERENCES.*key.field = *stored;
    }
    SHOW_FIRST_RUN_HELP = APP_PREFERENCES.optionAlwaysShowHelp;
    READ_INSTRUMENT_PREFERENCES();

    readLocalData();
    // Done after the file is read, which would otherwise bring the old counts back. Only the
    // memory is reset here; the file changes at the next store.
    if (build::RESET_TITLE_VIEWS) {
        APP_LOCAL_DATA.titleViews = 0;
        APP_LOCAL_DATA.messageIDs.clear();
    }
}

// The options go to the store in a single call. If that fails it is only logged, and the
// instrument, when there is one, still follows the options held in memory.
void STORE_APP_PREFERENCES() {
    std::vector<std::pair<std::string, bool>> values;
    for (const PreferenceKey& key : KEYS) values.emplace_back(key.key, APP_PREFERENCES.*key.field);
    if (!preferenceStore().setBools(PREFERENCE_CATEGORY, values))
        platform::log("The options could not be stored");
    if (MY_UKE) MY_UKE->setLeftHandMode(APP_PREFERENCES.optionLeftHandMode);
    if (MY_UKE) MY_UKE->setPlayerView(APP_PREFERENCES.optionPlayerView);
}

// Adding 1 to the largest int would be undefined, so that value is returned unchanged.
int countUp(int count) {
    return count < std::numeric_limits<int>::max() ? count + 1 : count;
}

bool STORE_LOCAL_APP_DATA() {
    if (localDataFile().keepOff) {
        platform::log(std::string("Not writing ") + LOCAL_DATA_FILE + ": the stored one could not be read");
        return false;
    }
    const bool stored = loadsave::saveTable(localDataToJson(APP_LOCAL_DATA), LOCAL_DATA_FILE);
    if (!stored) platform::log(std::string("Could not write ") + LOCAL_DATA_FILE);
    return stored;
}

void INIT_DOWNLOADED_PREFERENCES(const nlohmann::json& list) {
    // Cleared first, so an empty or malformed list leaves no versions from an earlier download.
    // Only the list's first record is looked at.
    ONLINE_PREFERENCES = {};
    if (!list.is_array() || list.empty()) return;
    const nlohmann::json& record = list.front();
    ONLINE_PREFERENCES = {
        .present = record.is_object(),
        .videoVersion = number(record, "VideoVersion"),
        .clubVersion = number(record, "ClubVersion"),
    };

    bool changed = false;
    if (ONLINE_PREFERENCES.videoVersion &&
        APP_LOCAL_DATA.videoDatabaseVersion < *ONLINE_PREFERENCES.videoVersion) {
        platform::log("RESET THE VIDEO DATABASE TO v" + versionText(*ONLINE_PREFERENCES.videoVersion));
        // A stored 3 with 4 offered becomes 4 and is saved below; 3 or less offered changes
        // nothing. The club version is left alone here, so it stays lower, and the refresh is
        // asked for again until its download succeeds.
        APP_LOCAL_DATA.videoDatabaseVersion = *ONLINE_PREFERENCES.videoVersion;
        changed = true;
    }
    if (ONLINE_PREFERENCES.clubVersion &&
        APP_LOCAL_DATA.clubDatabaseVersion < *ONLINE_PREFERENCES.clubVersion) {
        platform::log("RESET THE CLUB DATABASE TO v" + versionText(*ONLINE_PREFERENCES.clubVersion));
        // The new version is stored by the club-data download once the new file is saved.
        REFRESH_CLUB_DATABASE = true;
    }
    if (changed) STORE_LOCAL_APP_DATA();
}

// The engine takes ownership of a store made here, so later calls return the same one while it
// remains the engine's service.
platform::Preferences& preferenceStore() {
    platform::Engine& engine = platform::engine();
    if (platform::Preferences* existing = engine.service<platform::Preferences>()) return *existing;
    return engine.setService(std::make_unique<platform::Preferences>());
}
