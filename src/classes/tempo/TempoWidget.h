#pragma once

// The metronome of the practice screens: a round badge showing the tempo that flashes and clicks
// on every tick. After a count-in it calls the frame callback on every tick and the beat callback
// on every n-th one (beat first).
//
// The count-in and the beat counter advance as each tick is queued (currentDelay and
// currentBeatCount are those of the last tick queued), so aheadCallback knows what a tick will do.
//
// The clicks are placed by sample: every tick has its frame in the audio output (the first tick
// plus whole intervals of frames, so nothing adds up), and the click is queued into the mixer
// QUEUE_AHEAD_MS before it is due, by a frame listener; a slow frame or a busy machine cannot move
// it. The callbacks and the flash follow the audio clock: a one-shot timer runs them when the
// tick's frame is mixed, so what they start at once (a strum) and draw sounds and shows with the
// click. A tempo change keeps the next tick and cancels the queued ones after it; a stop cancels all.

#include <cstdint>
#include <deque>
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

// A tick as it is queued, QUEUE_AHEAD_MS or so before it is heard: what its callbacks will be.
struct TickAhead {
    std::int64_t frame = 0;   // the output frame it sounds at (platform::Audio's stream)
    bool beat = false;        // the beat callback will run
    bool frame_ = false;      // the frame callback will run
    std::int64_t number = 0;  // ticks since the start, count-in included (from 0)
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
    std::function<void(const TickAhead&)> aheadCallback;  // see TempoWidget::aheadCallback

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
    // How far ahead of the output the clicks are queued: longer than the main loop stalls on a busy
    // machine, shorter than the shortest tick (200 ms at 300 bpm).
    static constexpr double QUEUE_AHEAD_MS = 120;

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
    // Runs as each tick is queued, so that what sounds with it (a strum) can be queued by frame
    // too; its callbacks then draw it when it is heard.
    std::function<void(const TickAhead&)> aheadCallback;

    std::shared_ptr<platform::Group> widget;
    std::shared_ptr<platform::Group> background;
    std::shared_ptr<platform::Group> foreground;
    const platform::Text& backgroundLabel() const { return *backgroundLabel_; }
    const platform::Text& foregroundLabel() const { return *foregroundLabel_; }
    bool isTickPending() const;
    bool isFading() const { return static_cast<bool>(fade_); }
    // The output frame of the tick whose callbacks ran last (frames of platform::Audio's stream).
    std::int64_t lastTickFrame() const { return lastRunFrame_; }
    // The audio queue group of the clicks; what is queued with the ticks joins it, so a stop or a
    // tempo change cancels it too.
    int queueGroup() const { return group_; }
    // Whether the ticks are queued into an audio stream (what sounds with them can be too).
    bool queuesSound() const { return liveAudio() != nullptr; }

private:
    struct QueuedTick {
        std::int64_t frame = 0;
        std::uint64_t sound = 0;  // the queued click; 0: none
        bool beat = false, frame_ = false;
        int delayBefore = 0, beatCountBefore = 0;  // the counters as they were before this tick
        std::int64_t number = 0;                   // ticks since the start, count-in included
    };
    // The audio clock, or the engine's clock at the stream's rate when there is no audio.
    platform::Audio* liveAudio() const;
    std::int64_t streamFrame() const;
    std::int64_t leadFrames() const;
    double runTimeOfFrame(std::int64_t frame) const;
    int frameRate() const;
    std::int64_t tickFrame(std::int64_t index) const;

    void fill();
    void armTimer();
    void runDueTicks();
    void count(QueuedTick& tick);
    void tick(const QueuedTick& due);
    void flash();
    void cancelFade();
    void cancelQueued(std::int64_t fromFrame);

    platform::Audio* audio_ = nullptr;
    const platform::Sound* click_ = nullptr;
    std::shared_ptr<platform::Text> backgroundLabel_;
    std::shared_ptr<platform::Text> foregroundLabel_;
    platform::TimerHandle pending_;
    platform::TweenHandle fade_;
    int group_ = 0;                  // the clicks' queue group
    std::int64_t anchorFrame_ = 0;   // the frame of tick 0 of the current interval
    double framesPerTick_ = 0;       // the interval since the anchor, in frames
    std::int64_t nextIndex_ = 0;     // the next tick to queue, counted from the anchor
    std::int64_t nextNumber_ = 0;    // the next tick to queue, counted from the start
    std::int64_t lastRunFrame_ = 0;  // the tick whose callbacks ran last
    bool silentNext_ = false;        // the first tick of a start(true) queues no click
    std::deque<QueuedTick> queued_;  // queued ticks whose callbacks have not run, in order
    std::uint64_t filler_ = 0;       // the frame listener that keeps the queue filled
    // Timers and tweens hold this weakly: a widget destroyed by its own callback ends the tick.
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};
