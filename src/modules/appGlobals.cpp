#include "modules/appGlobals.h"

#include "classes/ChordProgressionLibrary.h"
#include "ukecode/Uke.h"

std::unique_ptr<ukecode::Uke> MY_UKE;
std::unique_ptr<ChordProgressionLibrary> CHORD_PROGRESSIONS;
AppPreferences APP_PREFERENCES;
LocalAppData APP_LOCAL_DATA;
bool SHOW_FIRST_RUN_HELP = true;
OnlinePreferences ONLINE_PREFERENCES;
bool REFRESH_CLUB_DATABASE = false;
std::vector<ExternalMessage> EXTERNAL_MESSAGE_CANDIDATES;
SampleTable NOTE_SAMPLES;
SampleTable CHORD_SAMPLES;
SampleTable MISC_SAMPLES;
std::map<std::string, std::string, std::less<>> LINKS;

void resetAppGlobals() {
    MY_UKE.reset();
    CHORD_PROGRESSIONS.reset();
    APP_PREFERENCES = {};
    APP_LOCAL_DATA = {};
    SHOW_FIRST_RUN_HELP = true;
    ONLINE_PREFERENCES = {};
    REFRESH_CLUB_DATABASE = false;
    EXTERNAL_MESSAGE_CANDIDATES.clear();
    NOTE_SAMPLES.clear();
    CHORD_SAMPLES.clear();
    MISC_SAMPLES.clear();
    LINKS.clear();
}
