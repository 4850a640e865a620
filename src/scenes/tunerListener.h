#pragma once

// The tuner's listening mode: hears the microphone, finds the pitch, and shows the string of the
// tuning in use nearest to it with a meter over +-50 cents. It draws into a panel of its own that
// the tuner screen places; the screen highlights the string's peg through onStringChange.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "ukecode/PitchDetector.h"

namespace platform {
class Group;
class Rect;
class RoundedRect;
class Text;
}  // namespace platform

class TunerListener {
public:
    static constexpr int WINDOW = 2048;           // samples analysed at once
    static constexpr int HOP = 512;               // samples between analyses
    static constexpr double METER_CENTS = 50;     // either side of the string's note
    static constexpr double IN_TUNE_CENTS = 3;    // within this the meter turns green
    static constexpr double SMOOTHING = 0.35;     // share of a new reading taken into the needle
    static constexpr double REST_AFTER_MS = 300;  // quiet before the needle rests
    static constexpr double PANEL_HEIGHT = 86;    // units

    // What the panel shows.
    struct Shown {
        bool listening = false;
        std::optional<int> string;  // 1-4 by physical string, while a note is named
        std::string name;           // the string's note ("G"), "" when nothing is named
        double cents = 0;           // smoothed, off the string's open note
        bool inTune = false;
        std::string message;  // the one line shown when there is no microphone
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

    const Shown& shown() const { return shown_; }
    // Called with the string now named, or nothing when the needle comes to rest.
    std::function<void(std::optional<int> string)> onStringChange;
    // Called when listening ends because the microphone was taken away; the panel shows the message.
    std::function<void()> onMicrophoneLost;

private:
    void onFrame(double now);
    void analyse(double now, std::optional<double> hz);
    void rest();
    void draw();

    std::unique_ptr<ukecode::PitchDetector> detector_;
    ukecode::PitchTracker tracker_;
    std::vector<float> heard_;
    std::size_t consumed_ = 0;
    double pausedUntil_ = 0;
    double lastReadingAt_ = 0;
    platform::Engine::ListenerId frameListener_ = 0;
    Shown shown_;

    double width_;
    std::shared_ptr<platform::Group> panel_;
    std::shared_ptr<platform::RoundedRect> track_, zone_, needle_;
    std::vector<std::shared_ptr<platform::Rect>> ticks_;
    std::shared_ptr<platform::Text> name_, cents_, message_;
};
