#pragma once

// The user's options (APP_PREFERENCES, in the platform preference store) and the counters and
// versions the app keeps by itself (APP_LOCAL_DATA, in "appdata.json" in the documents folder).

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {
class Preferences;
}

// The engine's preference store; one is made (in the data root) when the engine has none yet.
platform::Preferences& preferenceStore();

struct AppPreferences {
    bool optionChordFingering = true;
    bool optionChordOpenStrings = false;
    bool optionChordNotes = false;
    bool optionScaleNotes = true;
    bool optionAltDotColour = false;
    bool optionAlwaysShowHelp = true;
    bool optionLeftHandMode = false;
    bool optionLargeStrum = false;
    bool optionPlayerView = false;  // chord symbols, flats by key, barres and natural finger numbers
};

// One option: its key in the store (also its name in the record) and its field.
struct PreferenceKey {
    const char* key;
    bool AppPreferences::*field;
};
// Every option, in the order the options screen lists them.
std::span<const PreferenceKey> preferenceKeys();
inline constexpr const char* PREFERENCE_CATEGORY = "app";

struct LocalAppData {
    int titleViews = 0;                     // title-screen showings over all runs
    std::map<std::string, int> messageIDs;  // show count by message ID key (see messageIdKey)
    double videoDatabaseVersion = 0;
    double clubDatabaseVersion = 0;  // of the club file last saved from the server
};
inline constexpr const char* LOCAL_DATA_FILE = "appdata.json";

// LocalAppData as the JSON object of "appdata.json", and back: a key that is missing or of the
// wrong type keeps its default, and so does a count that is not a whole number.
nlohmann::json localDataToJson(const LocalAppData& data);
LocalAppData localDataFromJson(const nlohmann::json& value);

// The first record of the app-data file's "Preferences" list.
struct OnlinePreferences {
    bool present = false;
    std::optional<double> videoVersion;  // "VideoVersion", when it is a number
    std::optional<double> clubVersion;   // "ClubVersion", when it is a number
};

// Fills APP_PREFERENCES from the store, sets SHOW_FIRST_RUN_HELP and reads "appdata.json". A stored
// "appdata.json" that cannot be read or decoded is logged and moved aside with the suffix
// ".unreadable-" and the time, and the defaults are used.
void READ_PREFERENCES();
// Writes every option to the store, then applies the left-hand mode to MY_UKE.
void STORE_APP_PREFERENCES();
// Replaces "appdata.json" with APP_LOCAL_DATA; false (logged) when it cannot be written, or when the
// stored one could not be read and could not be moved aside either (it is never written over).
bool STORE_LOCAL_APP_DATA();

// count + 1, staying at the largest count once it is reached.
int countUp(int count);
// Applies the versions of the app-data file's "Preferences" list (they only ever rise). A newer club
// version sets REFRESH_CLUB_DATABASE; the club-data download stores it once it has the new file.
void INIT_DOWNLOADED_PREFERENCES(const nlohmann::json& list);
