#pragma once

// Plays the metronome model's grid (ukecode/theory/Metronome.h) through the audio queue: every click is
// queued by its output frame, counted from one anchor so that nothing adds up, QUEUE_AHEAD_MS
// before it is due. The counted notes are reported on the audio clock (for the beat dots). A change
// of tempo or settings while playing keeps what is already mixed, cancels the rest and goes on from
// the next counted note on the new grid (the note under way plays out with its subdivisions).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Timers.h"
#include "ukecode/theory/Metronome.h"

namespace platform {
class Audio;
class Sound;
}  // namespace platform

struct MetronomeSounds {
    const platform::Sound* accent = nullptr;  // the distinct accent click
    const platform::Sound* click = nullptr;   // normal, soft (quieter) and subdivisions (quieter still)
};

class MetronomePlayer {
public:
    static constexpr double QUEUE_AHEAD_MS = 120;  // as the tempo widget's
    static constexpr double NORMAL_VOLUME = 0.8;
    static constexpr double SOFT_VOLUME = 0.4;
    static constexpr double SUB_VOLUME = 0.3;

    // The counted note (or count-in note) now heard; muted ones too.
    using NoteCallback = std::function<void(const ukecode::Click&)>;

    MetronomePlayer(platform::Audio* audio, MetronomeSounds sounds);
    ~MetronomePlayer();
    MetronomePlayer(const MetronomePlayer&) = delete;
    MetronomePlayer& operator=(const MetronomePlayer&) = delete;

    // Starts with the count-in of the settings; the first click a lead after now. Settings that
    // fail checkSettings start nothing.
    void start(const ukecode::MetronomeSettings& settings);
    void stop();
    // While playing: from the next counted note on.
    void change(const ukecode::MetronomeSettings& settings);
    bool playing() const { return playing_; }
    const ukecode::MetronomeSettings& settings() const { return settings_; }
    void setNoteCallback(NoteCallback callback) { onNote_ = std::move(callback); }
    // The output frame of the first click of the last start.
    std::int64_t startFrame() const { return startFrame_; }

private:
    struct Queued {
        ukecode::Click click;  // notes counted from the start of the run
        std::int64_t frame = 0;
    };
    platform::Audio* liveAudio() const;
    std::int64_t streamFrame() const;
    std::int64_t leadFrames() const;
    int frameRate() const;
    double runTimeOfFrame(std::int64_t frame) const;
    void setTemplates();
    const std::vector<ukecode::Click>& barTemplate(int bar) const;
    std::int64_t frameOf(double notes) const;
    void moveCursorTo(int bar, int beat);
    // Queues the clicks up to the frame given, or QUEUE_AHEAD_MS ahead of the output.
    void fill(std::optional<std::int64_t> until = std::nullopt);
    void armTimer();
    void runDue();

    platform::Audio* audio_;
    MetronomeSounds sounds_;
    ukecode::MetronomeSettings settings_;
    std::vector<ukecode::Click> bar_, countIn_;  // one bar of each, notes from the bar's start
    bool playing_ = false;
    int group_ = 0;
    std::int64_t anchorFrame_ = 0;
    double anchorNotes_ = 0;
    double framesPerNote_ = 0;
    std::int64_t startFrame_ = 0;
    int cursorBar_ = 0;  // from 0, the count-in's bars first
    std::size_t cursorIndex_ = 0;
    std::deque<Queued> queued_;  // counted notes whose report is due
    std::uint64_t filler_ = 0;
    platform::TimerHandle timer_;
    NoteCallback onNote_;
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};
