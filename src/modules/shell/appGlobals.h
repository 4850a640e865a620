#pragma once

// The app-wide objects and flags, all in one place. The start-up chain creates and fills them.
// They are one part of the app state (data/appState.h), so resetApplication() returns every one to
// its start value with the rest: a new one is a member of AppGlobals with its start value, and its
// name a reference to that member.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/appState.h"
#include "modules/shell/externalMessages.h"
#include "modules/shell/preferences.h"
#include "modules/shell/twitter.h"

namespace ukecode {
class Uke;
}
class ChordProgressionLibrary;
class VideoLibrary;
namespace platform {
class Sound;
}

// Loaded sound samples by key ("C4", "Cs4", ...; "progressionBeat"). The sounds belong to the
// engine's audio service and are valid while it lives.
using SampleTable = std::map<std::string, const platform::Sound*, std::less<>>;

struct AppGlobals {
    // Made and destroyed in appGlobals.cpp, where the instrument and the catalogue are complete.
    AppGlobals();
    ~AppGlobals();

    // The instrument model, created by START_APP.
    std::unique_ptr<ukecode::Uke> MY_UKE;
    // The progression catalogue, built by INIT_APP_DATA from the loaded app-data file.
    std::unique_ptr<ChordProgressionLibrary> CHORD_PROGRESSIONS;

    AppPreferences APP_PREFERENCES;
    LocalAppData APP_LOCAL_DATA;
    // True while the welcome help page is still due in this run.
    bool SHOW_FIRST_RUN_HELP = true;
    OnlinePreferences ONLINE_PREFERENCES;
    // Set when the app-data file announced a newer club data file in this run.
    bool REFRESH_CLUB_DATABASE = false;

    // The external messages that may show in this run, in file order.
    std::vector<ExternalMessage> EXTERNAL_MESSAGE_CANDIDATES;

    SampleTable NOTE_SAMPLES;
    SampleTable CHORD_SAMPLES;
    SampleTable MISC_SAMPLES;

    // The video catalogue, built by DOWNLOAD_VIDEO_LIST from the video-list file.
    std::unique_ptr<VideoLibrary> VIDEO_LIBRARY;

    // Our pages by link key, filled from the video list.
    std::map<std::string, std::string, std::less<>> LINKS;

    // The news feed: its state (one of twitter::TWITTER_STATE_...) and its posts, newest first, as
    // DOWNLOAD_TWITTER_FEED left them.
    int TWITTER_STATE = twitter::TWITTER_STATE_WAITING;
    std::vector<twitter::TwitterPost> TWITTER_FEED;
};

inline std::unique_ptr<ukecode::Uke>& MY_UKE = appPart<AppGlobals>().MY_UKE;
inline std::unique_ptr<ChordProgressionLibrary>& CHORD_PROGRESSIONS =
    appPart<AppGlobals>().CHORD_PROGRESSIONS;
inline AppPreferences& APP_PREFERENCES = appPart<AppGlobals>().APP_PREFERENCES;
inline LocalAppData& APP_LOCAL_DATA = appPart<AppGlobals>().APP_LOCAL_DATA;
inline bool& SHOW_FIRST_RUN_HELP = appPart<AppGlobals>().SHOW_FIRST_RUN_HELP;
inline OnlinePreferences& ONLINE_PREFERENCES = appPart<AppGlobals>().ONLINE_PREFERENCES;
inline bool& REFRESH_CLUB_DATABASE = appPart<AppGlobals>().REFRESH_CLUB_DATABASE;
inline std::vector<ExternalMessage>& EXTERNAL_MESSAGE_CANDIDATES =
    appPart<AppGlobals>().EXTERNAL_MESSAGE_CANDIDATES;
inline SampleTable& NOTE_SAMPLES = appPart<AppGlobals>().NOTE_SAMPLES;
inline SampleTable& CHORD_SAMPLES = appPart<AppGlobals>().CHORD_SAMPLES;
inline SampleTable& MISC_SAMPLES = appPart<AppGlobals>().MISC_SAMPLES;
inline std::unique_ptr<VideoLibrary>& VIDEO_LIBRARY = appPart<AppGlobals>().VIDEO_LIBRARY;
inline std::map<std::string, std::string, std::less<>>& LINKS = appPart<AppGlobals>().LINKS;

namespace twitter {
inline int& TWITTER_STATE = appPart<AppGlobals>().TWITTER_STATE;
inline std::vector<TwitterPost>& TWITTER_FEED = appPart<AppGlobals>().TWITTER_FEED;
}  // namespace twitter
