/*
 * Runs the start-up step that builds the club directory, from a download when a newer file was
 * announced and from a kept copy otherwise. Both paths end in buildDatabase() and then
 * CHAIN(record), in that order, so the next step finds the directory in place. On the download
 * path this happens in the response callback, not in the step itself.
 */
#include "modules/shell/communityData.h"

#include "data/appData.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/dataFiles.h"
#include "modules/shell/preferences.h"
#include "platform/Engine.h"
#include "platform/Http.h"
#include "platform/Log.h"

namespace {

// A club file worth keeping: an object with a list of clubs.
bool isClubFile(const platform::Json& value) {
    if (!value.is_object()) return false;
    auto clubs = value.find("Clubs");
    return clubs != value.end() && clubs->is_array();
}

void buildDatabase(const DataFileLoad& file) {
    COMMUNITY_DATABASE = std::make_unique<CommunityDatabase>(
        file.value, CommunityDatabaseOptions{.log = [](std::string_view line) { platform::log(line); }});
}

void finishRefresh(const ChainRecordPtr& record, const platform::HttpResponse& response) {
    const DataFileLoad file = loadDownloadedDataFile(response, CLUB_DATA_FILE, isClubFile);
    // The stored version only moves up, and only with a saved file: stored 3 and announced 5
    // becomes 5, while announced 3 writes nothing.
    if (file.saved && ONLINE_PREFERENCES.clubVersion &&
        APP_LOCAL_DATA.clubDatabaseVersion < *ONLINE_PREFERENCES.clubVersion) {
        APP_LOCAL_DATA.clubDatabaseVersion = *ONLINE_PREFERENCES.clubVersion;
        STORE_LOCAL_APP_DATA();
    }
    buildDatabase(file);
    CHAIN(record);
}

}  // namespace

void DOWNLOAD_COMMUNITY_DATA(const ChainRecordPtr& record) {
    platform::log("### DOWNLOAD_COMMUNITY_DATA");
    platform::Http* http = platform::engine().service<platform::Http>();
    if (REFRESH_CLUB_DATABASE && http != nullptr) {
        http->get(data::SMR_communityDatabaseUrl(), {},
                  [record](const platform::HttpResponse& response) { finishRefresh(record, response); });
    } else {
        // Without a web service the stored version stays as it is, so the announced file still
        // counts as newer.
        if (REFRESH_CLUB_DATABASE)
            platform::log("No web requests on this platform");
        else
            platform::log("USE EXISITING DATA - ITS NOT CHANGED...");
        buildDatabase(loadKeptDataFile(CLUB_DATA_FILE, isClubFile));
        CHAIN(record);
    }
    platform::log("EXIT DOWNLOAD_COMMUNITY_DATA");
}
