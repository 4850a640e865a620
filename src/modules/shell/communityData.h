#pragma once

// The club directory's data: COMMUNITY_DATABASE, built at start-up by the chain step
// DOWNLOAD_COMMUNITY_DATA from the club-data file.

#include <memory>

#include "classes/catalogue/CommunityDatabase.h"
#include "data/appState.h"
#include "modules/shell/initialisation.h"

inline constexpr const char* CLUB_DATA_FILE = "SMR_CLUB_DATA.json";

struct CommunityData {
    // Null until DOWNLOAD_COMMUNITY_DATA has run; then a directory, empty when no copy was usable.
    std::unique_ptr<CommunityDatabase> COMMUNITY_DATABASE;
};
inline std::unique_ptr<CommunityDatabase>& COMMUNITY_DATABASE = appPart<CommunityData>().COMMUNITY_DATABASE;

// A start-up chain step. When the app-data file announced a newer club file (REFRESH_CLUB_DATABASE),
// the file is downloaded; a 2xx reply that decodes to a club file replaces the documents copy, and
// only then is the announced version stored, so a failed refresh is tried again on the next run.
// The directory is built from the new file, else the documents copy, else the shipped copy. Calls
// CHAIN once, whatever happens.
void DOWNLOAD_COMMUNITY_DATA(const ChainRecordPtr& record);
