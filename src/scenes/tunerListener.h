#pragma once

// The tuner's listening mode: hears the microphone, finds the pitch, and names the note heard with
// its octave and the string of the tuning in use it belongs to (ukecode/theory/TunerReading.h), with a
// meter over +-50 cents whose needle is smoothed and held still through jitter (the readings
// themselves are not). A string held within IN_TUNE_CENTS for CONFIRM_MS is marked in tune until it
// drifts past DRIFT_CENTS; in chromatic mode any note is read and no string is named. It draws into
// a panel of its own that the tuner screen places; the screen highlights the string's peg through
// onStringChange and shows the marks through onMarksChange.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "ukecode/theory/PitchDetector.h"
#include "ukecode/theory/TunerReading.h"

namespace platform {
class Group;
class Rect;
class RoundedRect;
class Text;
}  // namespace platform

class TunerListener {
public:
    static constexpr int WINDOW = 2048;             // samples analysed at once
    static constexpr int HOP = 512;                 // samples between analyses
    static constexpr double METER_CENTS = 50;       // either side of the string's note
    static constexpr double IN_TUNE_CENTS = 2;      // within this the meter turns green and a hold marks it
    static constexpr double DRIFT_CENTS = 5;        // a marked string stays marked within this
    static constexpr double CONFIRM_MS = 500;       // held in tune this long, a string is marked
    static constexpr double ALL_IN_TUNE_MS = 2000;  // how long "All strings in tune" shows
    // Readings in a row past DRIFT_CENTS that unmark a string: one window across the change from
    // one note to the next is no drift.
    static constexpr int DRIFT_READINGS = 4;
    static constexpr double REST_AFTER_MS = 300;  // quiet before the needle rests
    static constexpr double PANEL_HEIGHT = 104;   // units

    // What the panel shows.
    struct Shown {
        bool listening = false;
        std::optional<int> string;  // 1-4 by physical string, while a string is named
        std::string name;           // the note heard with its octave ("G3"), "" when nothing is heard
        double cents = 0;   // the reading: off the string's open note, or the note's in chromatic mode
        double needle = 0;  // where the needle stands: the reading smoothed
        bool inTune = false;
        std::string octave;   // what a string heard in another octave means, or ""
        std::string message;  // the one line shown when there is no microphone
        std::array<bool, ukecode::NUM_STRINGS> marked{};  // the strings held in tune
        bool allInTune = false;                           // "All strings in tune" on show
    };

    // The panel is centred across at x with its top at y, width units wide, inserted into parent.
    TunerListener(platform::Group& parent, double x, double y, double width);
    ~TunerListener();
    TunerListener(const TunerListener&) = delete;
    TunerListener& operator=(const TunerListener&) = delete;

    // Opens the microphone and starts listening; false (and the message shown) when there is none.
    bool start();
    void stop();
    bool isListening() const { return frameListener_ != 0; }

    // Ignores what is heard for ms, so the tuner does not tune to its own reference tone.
    void pauseFor(double ms);
    // Chromatic mode reads any note and names no string; the marks are cleared either way.
    void setChromatic(bool chromatic);
    bool isChromatic() const { return chromatic_; }
    // Forgets the strings marked in tune (a new tuning, a new reference pitch).
    void clearMarks();

    const Shown& shown() const { return shown_; }
    // Called with the string now named, or nothing when the needle comes to rest.
    std::function<void(std::optional<int> string)> onStringChange;
    // Called when listening ends because the microphone was taken away; the panel shows the message.
    std::function<void()> onMicrophoneLost;
    // Called when a string is marked in tune (marked true) or drifts out (false).
    std::function<void(int string, bool marked)> onMarkChange;

private:
    void onFrame(double now);
    void analyse(double now, std::optional<double> hz);
    void rest();
    void draw();
    void confirm(double now);

    std::unique_ptr<ukecode::PitchDetector> detector_;
    ukecode::PitchTracker tracker_;
    std::vector<float> heard_;
    std::size_t consumed_ = 0;
    double pausedUntil_ = 0;
    double lastReadingAt_ = 0;
    platform::Engine::ListenerId frameListener_ = 0;
    Shown shown_;
    ukecode::NeedleFilter needleFilter_;
    bool chromatic_ = false;
    std::optional<double> inTuneSince_;
    int driftReadings_ = 0;  // readings in a row past DRIFT_CENTS of a marked string
    double allInTuneUntil_ = 0;

    double width_;
    std::shared_ptr<platform::Group> panel_;
    std::shared_ptr<platform::RoundedRect> track_, zone_, needle_;
    std::vector<std::shared_ptr<platform::Rect>> ticks_;
    std::shared_ptr<platform::Text> name_, cents_, message_, octave_;
};
