#pragma once

// The app-wide objects and flags, all in one place. The start-up chain creates and fills them;
// resetAppGlobals() returns every one to its start value, so a test can build a fresh app.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modules/externalMessages.h"
#include "modules/preferences.h"

namespace ukecode {
class Uke;
}
class ChordProgressionLibrary;
namespace platform {
class Sound;
}

// The instrument model, created by START_APP.
extern std::unique_ptr<ukecode::Uke> MY_UKE;
// The progression catalogue, built by INIT_APP_DATA from the loaded app-data file.
extern std::unique_ptr<ChordProgressionLibrary> CHORD_PROGRESSIONS;

extern AppPreferences APP_PREFERENCES;
extern LocalAppData APP_LOCAL_DATA;
// True while the welcome help page is still due in this run.
extern bool SHOW_FIRST_RUN_HELP;
extern OnlinePreferences ONLINE_PREFERENCES;
// Set when the app-data file announced a newer club data file in this run.
extern bool REFRESH_CLUB_DATABASE;

// The external messages that may show in this run, in file order.
extern std::vector<ExternalMessage> EXTERNAL_MESSAGE_CANDIDATES;

// Loaded sound samples by key ("C4", "Cs4", ...; "progressionBeat"). The sounds belong to the
// engine's audio service and are valid while it lives.
using SampleTable = std::map<std::string, const platform::Sound*, std::less<>>;
extern SampleTable NOTE_SAMPLES;
extern SampleTable CHORD_SAMPLES;
extern SampleTable MISC_SAMPLES;

// The maker's pages by link key, filled from the video list.
extern std::map<std::string, std::string, std::less<>> LINKS;

void resetAppGlobals();
