#pragma once

// Practice sessions, recorded into the practice log from one place: a frame listener that watches
// which screen is shown and whether the player is active on it, so the practice screens themselves
// know nothing of the log.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practicelog/PracticeLog.h"

namespace platform {
class Engine;
}

namespace practice_sessions {

inline constexpr double MIN_ACTIVE_MS = 10'000;  // a visit with less activity is not a session
inline constexpr double TOUCH_HOLD_MS = 5'000;   // activity after each touch, at most
inline constexpr double PLAY_HOLD_MS = 3'000;    // a sound started keeps the playback active this long
inline constexpr double IDLE_END_MS = 600'000;   // this long without activity ends the session

// What the player does at one moment, as the engine sees it.
struct Signals {
    std::optional<double> lastTouch;  // time of the last touch
    std::optional<double> lastPlay;   // time of the last sound started
    bool listening = false;           // the microphone is open
};

// The sessions of one run on any clock, without an engine: fed once a frame, it gives back each
// session that ends with enough activity. Active time is the union of the times while listening,
// up to PLAY_HOLD_MS after each sound and up to TOUCH_HOLD_MS after each touch.
class SessionTracker {
public:
    using WallClock = std::function<std::int64_t()>;  // seconds since 1970
    explicit SessionTracker(WallClock wallClock);

    // tool is "" off the practice screens; item is what the screen shows being practised now.
    std::optional<practice_log::Session> update(double now, const std::string& tool, const std::string& item,
                                                const Signals& signals);
    // Ends the session there is (leaving the screen, the app going away).
    std::optional<practice_log::Session> end(double now);
    // Tempos a metronome used during the session.
    void noteTempos(const std::vector<int>& tempos);
    // A listening result during the session: `right` of `judged` strums were right. The session's
    // score is the share right over all its results. Ignored off a practice screen, and when the
    // counts make no sense (judged < 1, right < 0 or more than judged).
    void noteResult(int right, int judged);
    double activeMs() const { return activeMs_; }

private:
    std::optional<practice_log::Session> finish();

    WallClock wallClock_;
    std::string tool_;
    double visitStart_ = 0;
    double lastUpdate_ = 0;
    Signals previous_;
    double activeMs_ = 0;
    double lastActive_ = 0;  // when activity last ran
    std::optional<std::int64_t> startWall_;
    std::map<std::string, double> itemMs_;
    std::vector<int> tempos_;
    int right_ = 0, judged_ = 0;
};

// The tool a scene is ("chordLibrary" for "scenes.chordLibrary"), or "" for other scenes.
std::string toolOfScene(std::string_view sceneName);

// Opens the log of the documents folder once and watches the engine's scenes; each ended session
// is recorded. Problems with the log are logged and shown once. Safe to call again.
void startRecording(platform::Engine& engine);
// Keeps a listening result with the session on the practice screen shown, for the practice log's
// score column (0..1, shown on the progress screen over time):
//  - a chord check: each strum judged, noteListeningResult(match ? 1 : 0, 1);
//  - a play-along run, when it ends: noteListeningResult(chordsRight, strumsJudged).
// The session's score is all its right strums over all its judged ones. A result counts as activity
// (the player strummed), so a session of checks alone is recorded; a result off the practice
// screens, or before recording started, is dropped.
void noteListeningResult(int right, int judged);
// Ends and records the session in progress (the app suspends or exits).
void endSession(platform::Engine& engine);
// The app's practice log (opened on first use), or null in builds without one.
practice_log::PracticeLog* practiceLog();
// Closes the log (tests, clearing it from elsewhere).
void closePracticeLog();

}  // namespace practice_sessions
