#pragma once

// The metronome of the practice screens: a round badge showing the tempo that flashes and clicks
// on every tick. After a count-in it calls the frame callback on every tick and the beat callback
// on every n-th one (beat first).
//
// Ticks are one-shot timers re-armed after the callbacks. Each is aimed at its ideal time (the
// first tick plus whole intervals) rather than one interval after the previous tick fired, so
// timers that fire late never add up to a slower tempo.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Group.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/Timers.h"
#include "platform/Tweens.h"

namespace platform {
class Audio;
class Sound;
}  // namespace platform

// The ideal times of a chain of ticks: the start plus n intervals, re-based at the tick where the
// interval changes. Times in ms.
class TickSchedule {
public:
    void start(double now, double interval);
    // Called as a tick runs: its ideal time becomes the base of the next. Returns the delay from now
    // to the next tick's ideal time. A tick more than a whole interval late re-bases on now, so
    // a stall (a suspended app) does not make the ticks catch up in a burst.
    double next(double now, double interval);
    // The ideal time of the tick last scheduled by next().
    double nextIdealTime() const { return anchor_ + static_cast<double>(count_) * interval_; }

private:
    double anchor_ = 0;       // ideal time of tick 0 of the current interval
    double interval_ = 0;     // the interval since the anchor
    std::int64_t count_ = 0;  // the tick last scheduled, counted from the anchor
};

struct TempoWidgetOptions {
    platform::Group* parent = nullptr;  // the widget is inserted here when given
    double radius = 70;                 // design units
    std::optional<double> x;            // default: the middle of the screen
    std::optional<double> y;
    int bpm = 60;
    int beats = 1;  // ticks per beat callback
    int delay = 0;  // count-in: tick number delay is the first with callbacks; 0 or less: never
    std::function<void()> beatCallback;
    std::function<void()> frameCallback;

    platform::Audio* audio = nullptr;        // none: silent
    const platform::Sound* click = nullptr;  // the beat click ("progressionBeat")
    std::optional<double> displayScale;      // empty: the screen width / 320
    std::string font;                        // "" = the app's "title" font
};

class TempoWidget {
public:
    static constexpr double FLASH_DELAY_MS = 16;
    static constexpr double FLASH_MS = 256;
    static constexpr double DEFAULT_RADIUS = 70;        // design units
    static constexpr double BACKGROUND_FONT_SIZE = 78;  // design units, for a badge of the default radius
    static constexpr double FOREGROUND_FONT_SIZE = 89;

    explicit TempoWidget(TempoWidgetOptions options = {});
    ~TempoWidget();
    TempoWidget(const TempoWidget&) = delete;
    TempoWidget& operator=(const TempoWidget&) = delete;

    // Starts counting from the count-in with a tick at once; nothing while running.
    void start(bool silentFirst = false);
    void stop();
    // The tick already scheduled keeps its interval; the next one uses the new.
    void setBPM(int bpm);
    void toggleClick() { playClick = !playClick; }
    // Ticks per beat callback, from the next reload of the beat counter.
    void setFrameCount(int count) { initialBeatCount = count; }

    // State, read by the screens. initialBeatCount may also be assigned directly.
    int bpm = 60;
    double delay = 1000;  // ms between ticks: 60000 / bpm
    bool playClick = true;
    bool active = false;
    int initialDelay = 0;
    int currentDelay = 0;
    int initialBeatCount = 1;
    int currentBeatCount = 1;
    std::function<void()> beatCallback;
    std::function<void()> frameCallback;

    std::shared_ptr<platform::Group> widget;
    std::shared_ptr<platform::Group> background;
    std::shared_ptr<platform::Group> foreground;
    const platform::Text& backgroundLabel() const { return *backgroundLabel_; }
    const platform::Text& foregroundLabel() const { return *foregroundLabel_; }
    bool isTickPending() const;
    bool isFading() const { return static_cast<bool>(fade_); }

private:
    void tick(bool silent);
    void flash();
    void cancelFade();

    platform::Audio* audio_ = nullptr;
    const platform::Sound* click_ = nullptr;
    std::shared_ptr<platform::Text> backgroundLabel_;
    std::shared_ptr<platform::Text> foregroundLabel_;
    platform::TimerHandle pending_;
    platform::TweenHandle fade_;
    TickSchedule schedule_;
    // Timers and tweens hold this weakly: a widget destroyed by its own callback ends the tick.
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};
