#pragma once

// The metronome's click on the screens that keep time with a tempo widget (the progressions
// screen): the tempo widget ticks once per counted note of the chosen meter and keeps the strums
// and chord changes; this adds the clicks of the metronome's grid (ukecode::clickGrid) to each tick
// as it is queued, so accents, mutes, subdivisions and swing sound exactly as on the metronome
// screen, each click at its own output frame in the tick's audio queue group (a stop or a tempo
// change takes them back with the tick). The count-in is whole bars of the meter.
//
// The settings (meter, grouping, accents, subdivision, swing, count-in) are shared by the timed
// screens and kept in the preference store apart from the metronome screen's; the tempo stays each
// screen's own.

#include <functional>
#include <memory>
#include <vector>

#include "classes/tempo/TempoWidget.h"
#include "scenes/metronomePlayer.h"
#include "ukecode/theory/Metronome.h"

namespace platform {
class Group;
class Circle;
}  // namespace platform
namespace wtf_02 {
class TextButton;
}

class TimedClick {
public:
    // Reads the stored settings (defaults where there are none or they do not fit together).
    static ukecode::MetronomeSettings load();
    static void store(const ukecode::MetronomeSettings& settings);

    TimedClick(platform::Audio* audio, MetronomeSounds sounds);

    const ukecode::MetronomeSettings& settings() const { return settings_; }
    // Settings that fail checkSettings are refused (false). The tempo is not used.
    bool set(const ukecode::MetronomeSettings& settings);
    // The tempo widget's count-in for these settings: the number of the first tick with callbacks.
    int widgetDelay() const { return settings_.countInBars * settings_.meter.beats + 1; }
    // A start whose count-in is `countInTicks` ticks (the widget's delay less one).
    void begin(int countInTicks) { countInTicks_ = countInTicks; }
    // Queues the clicks of the tick (of a widget whose own click is off) at `bpm`: the count-in's
    // notes, the first of each bar accented, then the grid of the meter.
    void queue(const TickAhead& tick, int bpm, int group) const;
    // One plain click on the tick (a strum pattern's slots).
    void queueTick(const TickAhead& tick, int group) const;

private:
    platform::Audio* liveAudio() const;

    platform::Audio* audio_;
    MetronomeSounds sounds_;
    ukecode::MetronomeSettings settings_;
    std::vector<ukecode::Click> bar_;  // one bar of the grid, notes from the bar's start
    int countInTicks_ = 0;
};

// The meter rows of the tempo pop-up on a timed screen: a dot per counted note (a tap cycles
// accent, normal, soft, mute), Meter and Grouping, Subdivision and Swing, Count-in.
class MeterRows {
public:
    static constexpr int ROWS = 4;  // rows under the panel's tap row
    struct Options {
        double top = 0;   // the first row's middle
        double gap = 48;  // between rows, output units
        std::function<void(const ukecode::MetronomeSettings&)> changed;
    };
    MeterRows(platform::Group& parent, ukecode::MetronomeSettings settings, Options options);
    ~MeterRows();
    MeterRows(const MeterRows&) = delete;
    MeterRows& operator=(const MeterRows&) = delete;

    // Shows settings chosen elsewhere without telling the owner.
    void show(const ukecode::MetronomeSettings& settings);
    void nextMeter();
    void nextGrouping();
    void nextSubdivision();
    void nextSwing();
    void nextCountIn();
    void cycleAccent(int beat);  // from 1
    const ukecode::MetronomeSettings& settings() const { return settings_; }

private:
    void buildDots();
    void refresh();
    void changed();

    Options options_;
    ukecode::MetronomeSettings settings_;
    std::shared_ptr<platform::Group> group_, dots_;
    std::vector<std::shared_ptr<platform::Circle>> dotShapes_;
    std::shared_ptr<wtf_02::TextButton> meter_, grouping_, subdivision_, swing_, countIn_;
};
