/*
 * Works in output frames: a grid of clicks is laid out from an anchor, their sounds are queued
 * ahead of time, and each counted note is reported once its frame is reached. start and change set
 * the templates, the anchor and the cursor; fill moves the cursor on, queues sounds and notes the
 * counted ones in queued_. runDue empties queued_ into the callback, refills, and has armTimer
 * wait for the next note. A frame listener also calls fill and armTimer while playing.
 * anchorFrame_, anchorNotes_ and framesPerNote_ have to change together, since frameOf combines
 * them.
 */
#include "scenes/metronomePlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/Engine.h"

MetronomePlayer::MetronomePlayer(platform::Audio* audio, MetronomeSounds sounds)
    : audio_(audio), sounds_(sounds) {}

MetronomePlayer::~MetronomePlayer() {
    // stop() needs the engine's timers and frame listeners, so it is skipped once there is no
    // engine.
    if (platform::Engine::current() != nullptr) stop();
}

platform::Audio* MetronomePlayer::liveAudio() const {
    // The engine's services go before its scenes: a player outliving the audio leaves it alone.
    platform::Engine* engine = platform::Engine::current();
    if (audio_ == nullptr || engine == nullptr || engine->service<platform::Audio>() != audio_)
        return nullptr;
    return audio_;
}

int MetronomePlayer::frameRate() const {
    const platform::Audio* audio = liveAudio();
    return audio != nullptr ? audio->frameRate() : 48'000;
}

std::int64_t MetronomePlayer::streamFrame() const {
    if (const platform::Audio* audio = liveAudio()) return audio->streamFrame();
    // Without audio the engine's millisecond clock gives the frame: 10 ms at 48,000 frames a
    // second is frame 480. The small addend keeps a product that lands a hair under a whole frame
    // from being floored to the one before.
    return static_cast<std::int64_t>(std::floor(platform::engine().now() * frameRate() / 1000.0 + 1e-6));
}

std::int64_t MetronomePlayer::leadFrames() const {
    const platform::Audio* audio = liveAudio();
    return audio != nullptr ? audio->leadFrames() : 0;
}

double MetronomePlayer::runTimeOfFrame(std::int64_t frame) const {
    if (const platform::Audio* audio = liveAudio())
        return audio->drawTimeOfFrame(frame - audio->leadFrames());
    return static_cast<double>(frame) * 1000.0 / frameRate();
}

// Has to run after settings_ is replaced. The count-in template is a single bar whatever
// countInBars says, because barTemplate hands out the same one for each count-in bar.
void MetronomePlayer::setTemplates() {
    bar_ = ukecode::clickGrid(settings_, 1);
    ukecode::MetronomeSettings one = settings_;
    one.countInBars = 1;
    countIn_ = ukecode::clickGrid(one, 0, true);
}

const std::vector<ukecode::Click>& MetronomePlayer::barTemplate(int bar) const {
    return bar < settings_.countInBars ? countIn_ : bar_;
}

// At 120 bpm and 48,000 frames a second framesPerNote_ is 24,000, so a click 1.5 notes past the
// anchor falls 36,000 frames after it.
std::int64_t MetronomePlayer::frameOf(double notes) const {
    return anchorFrame_ + std::llround((notes - anchorNotes_) * framesPerNote_);
}

void MetronomePlayer::moveCursorTo(int bar, int beat) {
    // Beats count from 1. A beat the new meter lacks moves to the next bar: beat 4 under a meter
    // of three becomes beat 1 of the bar after.
    if (beat > settings_.meter.beats) {
        ++bar;
        beat = 1;
    }
    cursorBar_ = bar;
    const std::vector<ukecode::Click>& clicks = barTemplate(bar);
    cursorIndex_ = 0;
    while (cursorIndex_ < clicks.size() && clicks[cursorIndex_].beat < beat) ++cursorIndex_;
}

void MetronomePlayer::start(const ukecode::MetronomeSettings& settings) {
    // Comes before the check, so settings that fail it still end a run in progress.
    stop();
    if (ukecode::checkSettings(settings)) return;
    settings_ = ukecode::completed(settings);
    setTemplates();
    playing_ = true;
    // The group is made once and kept for later runs; stop and change cancel by it.
    if (platform::Audio* audio = liveAudio(); audio != nullptr && group_ == 0)
        group_ = audio->newQueueGroup();
    framesPerNote_ = 60.0 * frameRate() / settings_.bpm;
    anchorFrame_ = streamFrame() + leadFrames();
    anchorNotes_ = 0;
    startFrame_ = anchorFrame_;
    cursorBar_ = 0;
    cursorIndex_ = 0;
    const std::weak_ptr<char> alive = lifetime_;
    filler_ = platform::engine().addFrameListener([this, alive](double) {
        // The lifetime is tested first, as playing_ may not be read once the player is gone.
        if (alive.expired() || !playing_) return;
        fill();
        armTimer();
    });
    fill();
    runDue();
}

void MetronomePlayer::stop() {
    if (!playing_) return;
    playing_ = false;
    platform::Engine& engine = platform::engine();
    engine.timers().cancel(timer_);
    timer_ = {};
    if (filler_ != 0) engine.removeFrameListener(filler_);
    filler_ = 0;
    if (platform::Audio* audio = liveAudio()) (void)audio->cancelQueued(group_);
    queued_.clear();
}

void MetronomePlayer::change(const ukecode::MetronomeSettings& settings) {
    if (ukecode::checkSettings(settings)) return;
    if (!playing_) {
        settings_ = ukecode::completed(settings);
        return;
    }
    // The note under way plays out as it was (its subdivisions included); from the next counted
    // note that is not mixed yet the clicks are taken back and the grid goes on with the new
    // settings.
    const std::int64_t cut = streamFrame() + leadFrames();
    // With 24,000 frames a note and the anchor at note 0, a cut 60,000 frames on is at 2.5 notes;
    // next is 3, at 72,000 frames, which in a meter of four is bar 0, beat 4.
    const double notesAtCut = anchorNotes_ + static_cast<double>(cut - anchorFrame_) / framesPerNote_;
    // Strictly after the cut: a note at the cut itself has begun, or is about to.
    const double next = std::floor(notesAtCut + 1e-6) + 1;
    const std::int64_t nextFrame = frameOf(next);
    // Must run while the old settings are in place: it queues what remains of the old grid before
    // the next note. Clicks queued from that note on are then cancelled and their reports dropped.
    fill(nextFrame - 1);
    if (platform::Audio* audio = liveAudio()) (void)audio->cancelQueued(group_, nextFrame);
    while (!queued_.empty() && queued_.back().frame >= nextFrame) queued_.pop_back();
    const int oldBeats = settings_.meter.beats;
    const auto whole = static_cast<long long>(next);
    const int bar = static_cast<int>(whole / oldBeats);
    const int beat = static_cast<int>(whole % oldBeats) + 1;

    settings_ = ukecode::completed(settings);
    setTemplates();
    framesPerNote_ = 60.0 * frameRate() / settings_.bpm;
    moveCursorTo(bar, beat);
    // Pins the note under the cursor to the frame the old grid gave it, with its position
    // recounted in the new meter. Going from four beats to three, bar 0 beat 4 becomes the start
    // of bar 1, which is note 3.
    anchorFrame_ = nextFrame;
    anchorNotes_ =
        static_cast<double>(cursorBar_) * settings_.meter.beats +
        (cursorIndex_ < barTemplate(cursorBar_).size() ? barTemplate(cursorBar_)[cursorIndex_].notes : 0);
    fill();
    armTimer();
}

void MetronomePlayer::fill(std::optional<std::int64_t> until) {
    platform::Audio* audio = liveAudio();
    const std::int64_t now = streamFrame();
    const std::int64_t horizon =
        until.value_or(now + leadFrames() + static_cast<std::int64_t>(QUEUE_AHEAD_MS * frameRate() / 1000.0));
    // A stall longer than a counted note (a suspended app) skips to the next note instead of
    // catching up in a burst of late clicks; the grid stays where it was.
    if (const auto& clicks = barTemplate(cursorBar_); cursorIndex_ < clicks.size()) {
        const double notes =
            static_cast<double>(cursorBar_) * settings_.meter.beats + clicks[cursorIndex_].notes;
        // With 24,000 frames a note, a click due at 24,000 when now is 100,000 is over a note
        // late. notesNow is about 4.17, so next is 5: bar 1, beat 2 in a meter of four.
        if (static_cast<double>(frameOf(notes)) + framesPerNote_ < static_cast<double>(now)) {
            const double notesNow = anchorNotes_ + static_cast<double>(now - anchorFrame_) / framesPerNote_;
            const auto next = static_cast<long long>(std::floor(notesNow)) + 1;
            const int beats = settings_.meter.beats;
            moveCursorTo(static_cast<int>(next / beats), static_cast<int>(next % beats) + 1);
        }
    }
    while (true) {
        const std::vector<ukecode::Click>* clicks = &barTemplate(cursorBar_);
        if (cursorIndex_ >= clicks->size()) {
            ++cursorBar_;
            cursorIndex_ = 0;
            clicks = &barTemplate(cursorBar_);
            // An empty template has no click to index, so filling ends here.
            if (clicks->empty()) return;
        }
        ukecode::Click click = (*clicks)[cursorIndex_];
        click.notes += static_cast<double>(cursorBar_) * settings_.meter.beats;
        // Count-in bars and played bars are each numbered from 1: after two count-in bars,
        // cursorBar_ 2 is bar 1.
        click.bar = cursorBar_ - (click.countIn ? 0 : settings_.countInBars) + 1;
        const std::int64_t frame = frameOf(click.notes);
        // The cursor has not moved yet, so the next call takes up this same click.
        if (frame > horizon) return;
        ++cursorIndex_;
        if (audio != nullptr && click.accent != ukecode::Accent::Mute) {
            const bool accent = click.sub == 0 && click.accent == ukecode::Accent::Accent;
            const double volume = click.sub != 0                            ? SUB_VOLUME
                                  : click.accent == ukecode::Accent::Soft   ? SOFT_VOLUME
                                  : click.accent == ukecode::Accent::Normal ? NORMAL_VOLUME
                                                                            : 1.0;
            const platform::Sound* sound =
                accent && sounds_.accent != nullptr ? sounds_.accent : sounds_.click;
            (void)audio->queue(sound, frame, volume, group_);
        } else if (audio != nullptr && click.sub != 0) {
            // The subdivisions of a muted note still sound: the player mutes a beat, not the pulse.
            (void)audio->queue(sounds_.click, frame, SUB_VOLUME, group_);
        }
        // Muted notes and runs without audio are recorded too, so the callback keeps following the
        // beat.
        if (click.sub == 0) queued_.push_back({click, frame});
    }
}

void MetronomePlayer::armTimer() {
    platform::Engine& engine = platform::engine();
    // One timer is enough: runDue arms the next, and if it fires before a note is due it simply
    // arms again.
    if (queued_.empty() || engine.timers().isPending(timer_)) return;
    const double wait = std::max(0.0, runTimeOfFrame(queued_.front().frame) - engine.now());
    timer_ = engine.timers().after(
        wait,
        [this] {
            // Cleared first so that armTimer, called from runDue, does not take this timer for a
            // pending one.
            timer_ = {};
            runDue();
        },
        std::weak_ptr<char>(lifetime_));
}

void MetronomePlayer::runDue() {
    const std::weak_ptr<char> alive = lifetime_;
    platform::Engine& engine = platform::engine();
    while (playing_ && !queued_.empty() && runTimeOfFrame(queued_.front().frame) <= engine.now() + 1e-9) {
        // Copied and removed before the callback, which may call stop or change and so alter
        // queued_.
        const Queued due = queued_.front();
        queued_.pop_front();
        if (platform::Audio* audio = liveAudio()) audio->update();
        if (onNote_) {
            // The copy keeps the function alive if the callback replaces onNote_ or destroys the
            // player; after the latter no member may be touched, hence the check that follows.
            auto callback = onNote_;
            callback(due.click);
            if (alive.expired()) return;
        }
        if (playing_) fill();
    }
    if (playing_) armTimer();
}
