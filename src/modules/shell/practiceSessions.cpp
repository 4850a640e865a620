/*
 * Turns what the engine reports each frame into practice sessions and records them. The frame
 * listener set by startRecording gathers the screen, touches, sounds and microphone state and
 * feeds them to a SessionTracker; a session that the tracker gives back goes through store into
 * the log. All of this shares the one app-wide Recording, so startRecording must have run before
 * results or an end of session have any effect. The log itself is opened only when it is first
 * asked for.
 */
#include "modules/shell/practiceSessions.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <sstream>

#include "data/appState.h"
#include "data/practiceActivity.h"
#include "modules/shell/instrumentPreferences.h"
#include "modules/shell/nativeControls.h"
#include "platform/AppEvents.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Microphone.h"
#include "platform/Text.h"

namespace practice_sessions {

namespace {

// The screens a session is counted on, by scene name, with the tool's name in the log.
constexpr std::pair<std::string_view, std::string_view> PRACTICE_SCENES[] = {
    {"scenes.chordLibrary", "chordLibrary"},
    {"scenes.chordFinder", "chordFinder"},
    {"scenes.scales", "scales"},
    {"scenes.chordProgressions", "chordProgressions"},
    {"scenes.strummingPatterns", "strummingPatterns"},
    {"scenes.tuner", "tuner"},
};

// The state shared by the listeners and the free functions below. A listener id of 0 in
// appEventListener means that none is registered.
struct Recording {
    std::unique_ptr<practice_log::PracticeLog> log;
    bool opened = false;
    bool messageShown = false;
    std::unique_ptr<SessionTracker> tracker;
    std::uint64_t listener = 0;
    platform::Engine* engine = nullptr;
    std::uint64_t appEventListener = 0;
    std::string item;
    // Far in the past, so the first frame on a practice screen reads the item at once instead of
    // waiting out the 250 ms.
    double itemReadAt = -1e9;
    std::optional<double> lastResult;  // engine time of the last listening result

    Recording() = default;
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    ~Recording() {
        if (appEventListener != 0) platform::appEvents().removeListener(appEventListener);
        // The engine may have been replaced or destroyed by now, so the pointer is compared with
        // the current engine before it is used.
        if (engine != nullptr && platform::Engine::current() == engine) engine->removeFrameListener(listener);
    }
};

Recording& recording() {
    return appPart<Recording>();
}

// The flag belongs to the Recording and not to the log, so closing and reopening the log does not
// bring the alert back.
void showMessageOnce(Recording& r) {
    if (r.messageShown || !r.log || r.log->message().empty()) return;
    r.messageShown = true;
    platform::log(r.log->message());
    showNativeAlert("Practice log", r.log->message(), {"OK"});
}

// The tuner's item is the chosen tuning; on the other screens it is the text of the header title,
// found at any depth of the scene's view, or "" when there is none.
std::string currentItem(platform::Engine& engine, const std::string& tool) {
    if (tool == "tuner") return INSTRUMENT_PREFERENCES.tuning;
    platform::Scene* scene = engine.scenes().currentScene();
    if (scene == nullptr) return "";
    auto title = std::dynamic_pointer_cast<platform::Text>(
        scene->view().findById("headerTitle", platform::Group::Search::Descendants));
    return title ? title->text() : "";
}

void store(const std::optional<practice_log::Session>& session) {
    if (!session) return;
    Recording& r = recording();
    if (practice_log::PracticeLog* log = practiceLog()) {
        log->record(*session);
        showMessageOnce(r);
    }
}

}  // namespace

SessionTracker::SessionTracker(WallClock wallClock) : wallClock_(std::move(wallClock)) {}

// The first update with a different tool only closes the old visit and opens the new one, without
// counting any time. Later updates add the activity between lastUpdate_ and now, so now must not
// run backwards.
std::optional<practice_log::Session> SessionTracker::update(double now, const std::string& tool,
                                                            const std::string& item, const Signals& signals) {
    std::optional<practice_log::Session> ended;
    if (tool != tool_) {
        ended = end(now);
        tool_ = tool;
        visitStart_ = now;
        lastUpdate_ = now;
        lastActive_ = now;
        previous_ = {};
        return ended;
    }
    if (tool_.empty()) return ended;
    // The activity between the last update and now: the union of the hold after each touch and
    // sound (this update's and the one before, which may still run) and the listening.
    std::vector<std::pair<double, double> > spans;
    const auto hold = [&](const std::optional<double>& at, double ms) {
        // A touch or sound from before the visit gives no time to it, so the tap that led to this
        // screen does not count here.
        if (at && *at >= visitStart_) spans.emplace_back(*at, *at + ms);
    };
    hold(signals.lastTouch, TOUCH_HOLD_MS);
    hold(previous_.lastTouch, TOUCH_HOLD_MS);
    hold(signals.lastPlay, PLAY_HOLD_MS);
    hold(previous_.lastPlay, PLAY_HOLD_MS);
    if (signals.listening) spans.emplace_back(lastUpdate_, now);
    // Sorting by start lets one pass merge overlaps. With lastUpdate_ 10000 and now 10016, a touch
    // span 9000 to 14000 is cut to 10000 to 10016 and adds 16; a sound span 10010 to 13010 then
    // starts at reached, 10016, and adds nothing.
    std::sort(spans.begin(), spans.end());
    double ms = 0, reached = lastUpdate_;
    for (auto [from, to] : spans) {
        from = std::max(from, reached);
        to = std::min(to, now);
        if (to > from) {
            // The session starts at its first activity, not when the screen opened: activity that
            // began 2500 ms before now puts the start 2 whole seconds before the wall clock's
            // time.
            if (!startWall_) startWall_ = wallClock_() - static_cast<std::int64_t>((now - from) / 1000);
            ms += to - from;
            reached = to;
            lastActive_ = to;
        }
    }
    activeMs_ += ms;
    if (ms > 0) itemMs_[item] += ms;
    previous_ = signals;
    lastUpdate_ = now;
    // Ten minutes without activity close the session but keep tool_, so the visit goes on and new
    // activity starts another session. Moving lastActive_ to now keeps this from running again on
    // each following frame.
    if (now - lastActive_ >= IDLE_END_MS) {
        ended = finish();
        lastActive_ = now;
    }
    return ended;
}

// finish needs tool_, so it is cleared only afterwards. With tool_ empty, the next update on the
// same screen starts a new visit. Time since the last update is not added.
std::optional<practice_log::Session> SessionTracker::end(double now) {
    lastUpdate_ = now;
    auto session = finish();
    tool_.clear();
    return session;
}

void SessionTracker::noteTempos(const std::vector<int>& tempos) {
    if (tool_.empty()) return;
    for (int bpm : tempos) {
        // Only a repeat of the tempo just before is dropped: 80, 80, 100, 80 is kept as 80, 100,
        // 80.
        if (bpm > 0 && (tempos_.empty() || tempos_.back() != bpm)) tempos_.push_back(bpm);
    }
}

void SessionTracker::noteResult(int right, int judged) {
    if (tool_.empty() || judged < 1 || right < 0 || right > judged) return;
    right_ += right;
    judged_ += judged;
}

// Gives the session only if it has a start and enough active time, but clears the totals either
// way, so a visit that was too short does not lend its time to the next one.
std::optional<practice_log::Session> SessionTracker::finish() {
    std::optional<practice_log::Session> out;
    if (!tool_.empty() && startWall_ && activeMs_ >= MIN_ACTIVE_MS) {
        practice_log::Session s;
        s.tool = tool_;
        // The item the player spent most active time on.
        const auto most = std::max_element(itemMs_.begin(), itemMs_.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        s.item = most != itemMs_.end() ? most->first : "";
        s.start = practice_log::localStart(*startWall_);
        s.day = practice_log::localDay(*startWall_);
        // Whole seconds, cut off and not rounded: 12900 ms gives 12.
        s.seconds = static_cast<int>(activeMs_ / 1000);
        std::ostringstream tempos;
        for (std::size_t i = 0; i < tempos_.size(); ++i) tempos << (i ? " " : "") << tempos_[i];
        s.tempos = tempos.str();
        // The session's bpm is its fastest tempo, or 0 when none was noted.
        s.bpm = tempos_.empty() ? 0 : *std::max_element(tempos_.begin(), tempos_.end());
        if (judged_ > 0) s.score = static_cast<double>(right_) / judged_;
        out = s;
    }
    right_ = judged_ = 0;
    activeMs_ = 0;
    startWall_.reset();
    itemMs_.clear();
    tempos_.clear();
    return out;
}

std::string toolOfScene(std::string_view sceneName) {
    for (const auto& [scene, tool] : PRACTICE_SCENES) {
        if (scene == sceneName) return std::string(tool);
    }
    return "";
}

practice_log::PracticeLog* practiceLog() {
    Recording& r = recording();
    if (!r.opened) {
        r.opened = true;
        practice_log::Options options;
        // A page keeps its files in the browser's storage: each committed change is stored there, and
        // the browser is asked not to evict that storage once there is practice to keep.
        options.afterWrite = [] {
            platform::hostFilesChanged();
            platform::hostKeepStoredData();
        };
        r.log = std::make_unique<practice_log::PracticeLog>(
            practice_log::logFileIn(platform::folderPath(platform::Folder::Documents)), options);
        if (!r.log->message().empty()) platform::log(r.log->message());
    }
    return r.log.get();
}

void closePracticeLog() {
    Recording& r = recording();
    // This destroys the log, so pointers handed out by practiceLog must not be used afterwards.
    // With opened cleared, the next call opens it anew.
    r.log.reset();
    r.opened = false;
}

void startRecording(platform::Engine& engine) {
    Recording& r = recording();
    if (r.engine == &engine && r.tracker) return;
    r.engine = &engine;
    r.tracker =
        std::make_unique<SessionTracker>([] { return static_cast<std::int64_t>(std::time(nullptr)); });
    r.listener = engine.addFrameListener([&engine](double now) {
        Recording& rec = recording();
        if (!rec.tracker) return;
        const std::string tool = toolOfScene(engine.scenes().currentSceneName());
        Signals signals;
        signals.lastTouch = engine.lastTouchTime();
        // The later of the touch and the listening result stands as the last touch, so a result
        // holds activity for TOUCH_HOLD_MS too.
        if (rec.lastResult && (!signals.lastTouch || *rec.lastResult > *signals.lastTouch)) {
            signals.lastTouch = rec.lastResult;
        }
        if (auto* audio = engine.service<platform::Audio>()) signals.lastPlay = audio->lastPlayTime();
        if (auto* mic = engine.service<platform::Microphone>()) signals.listening = mic->isOpen();
        // The header is read a few times a second, not every frame.
        if (!tool.empty() && now - rec.itemReadAt >= 250) {
            rec.item = currentItem(engine, tool);
            rec.itemReadAt = now;
        }
        // Tempos are started by a tap on the screen shown, so they belong to the visit in progress.
        auto& tempos = appPart<practice_activity::Tempos>().used;
        if (!tempos.empty()) {
            rec.tracker->noteTempos(tempos);
            tempos.clear();
        }
        // Comes after the tempos are handed over: this update may end the session, and a tempo
        // noted later would miss it.
        store(rec.tracker->update(now, tool, rec.item, signals));
        // While a practice screen is shown, the app going away ends its session.
        if (!tool.empty() && rec.appEventListener == 0) {
            rec.appEventListener = platform::appEvents().addListener([&engine](std::string_view name) {
                if (name == "applicationSuspend" || name == "applicationExit") endSession(engine);
            });
        } else if (tool.empty() && rec.appEventListener != 0) {
            platform::appEvents().removeListener(rec.appEventListener);
            rec.appEventListener = 0;
        }
    });
}

void noteListeningResult(int right, int judged) {
    Recording& r = recording();
    if (!r.tracker || r.engine == nullptr) return;
    r.tracker->noteResult(right, judged);
    // The strum that gave the result is activity, as a touch is.
    r.lastResult = r.engine->now();
}

void endSession(platform::Engine& engine) {
    Recording& r = recording();
    if (!r.tracker) return;
    // The app may come back to the same screen; the next frame then starts a fresh visit there.
    store(r.tracker->end(engine.now()));
}

}  // namespace practice_sessions
