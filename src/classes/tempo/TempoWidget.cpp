/*
 * Runs a metronome on the frame count of the audio stream and shows it as a flashing badge. A tick
 * travels through a queue: fill() places it on the frame grid, hands its click to the mixer and
 * counts it, armTimer() sets a timer for the front of the queue, and runDueTicks() takes it off
 * when due and passes it to tick() for the callbacks and the flash. A frame listener keeps the
 * queue and the timer supplied while the widget is active. Callbacks may stop, retune or destroy
 * the widget, so queue state is settled before they are called and lifetime_ is checked
 * afterwards. TickSchedule does similar arithmetic on its own, in milliseconds.
 */
#include "classes/tempo/TempoWidget.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/appData.h"
#include "data/practiceActivity.h"
#include "platform/Audio.h"
#include "platform/Engine.h"

namespace {

// A deep teal badge with a sand rim, dim between ticks; the flash shows a sky-blue face with cream digits.
constexpr platform::Color BACKGROUND_FILL{0x2F / 255.0, 0x4A / 255.0, 0x50 / 255.0, 1};
constexpr platform::Color BACKGROUND_RIM{0xD3 / 255.0, 0xA5 / 255.0, 0x40 / 255.0, 1};
constexpr platform::Color BACKGROUND_DIGITS{0x8F / 255.0, 0xA9 / 255.0, 0xAC / 255.0, 1};
constexpr platform::Color FOREGROUND_FILL{0x48 / 255.0, 0xA6 / 255.0, 0xCA / 255.0, 1};
constexpr platform::Color FOREGROUND_RIM{0xFA / 255.0, 0xEB / 255.0, 0xD7 / 255.0, 1};
constexpr platform::Color FOREGROUND_DIGITS{0xFB / 255.0, 0xF3 / 255.0, 0xE9 / 255.0, 1};
constexpr double RIM_WIDTH = 3;  // design units

// An entry in data::FONT wins over the list of data::FONTS(); with neither, the name comes back
// empty.
std::string titleFont() {
    if (auto found = data::FONT.find("title"); found != data::FONT.end()) return found->second;
    for (const data::FontRole& role : data::FONTS())
        if (role.role == "title") return std::string(role.file);
    return {};
}

// Both shapes go into the group. The label is handed back because setBPM() has to change its text
// later.
std::shared_ptr<platform::Text> makeBadge(platform::Group& group, double radius, double rimWidth,
                                          platform::Color fill, platform::Color rim, platform::Color digits,
                                          const std::string& font, double fontSize, int bpm) {
    auto circle = group.make<platform::Circle>(radius);
    circle->setFillColor(fill);
    circle->setStrokeColor(rim);
    circle->setStrokeWidth(rimWidth);
    auto label = group.make<platform::Text>(std::to_string(bpm), font, fontSize);
    label->setFillColor(digits);
    return label;
}

}  // namespace

// ---------------------------------------------------------------- TickSchedule

void TickSchedule::start(double now, double interval) {
    anchor_ = now;
    interval_ = interval;
    count_ = 0;
}

// Works from ideal times, so lateness shortens the next wait instead of adding up. After start(0,
// 500), next(10, 500) returns 490. Then next(505, 250) takes the running tick's ideal time, 500,
// as the new anchor and returns 245, aiming at 750.
double TickSchedule::next(double now, double interval) {
    // The running tick was placed with the old interval, so its ideal time and its lateness are
    // measured before interval_ is replaced.
    const double running = anchor_ + static_cast<double>(count_) * interval_;
    if (interval != interval_ || now - running > interval_) {
        anchor_ = now - running > interval_ ? now : running;
        interval_ = interval;
        count_ = 0;
    }
    ++count_;
    return std::max(0.0, nextIdealTime() - now);
}

// ---------------------------------------------------------------- TempoWidget

TempoWidget::TempoWidget(TempoWidgetOptions options)
    : beatCallback(std::move(options.beatCallback)),
      frameCallback(std::move(options.frameCallback)),
      aheadCallback(std::move(options.aheadCallback)),
      audio_(options.audio),
      click_(options.click) {
    const platform::ContentArea& area = platform::engine().content();
    const double scale = options.displayScale.value_or(data::scaleForContentWidth(area.width));
    // The fallback to 60 keeps bpm positive, which the divisions here and in start() depend on.
    bpm = options.bpm > 0 ? options.bpm : 60;
    delay = 60000.0 / bpm;
    // options.delay is the count-in in ticks; the member delay is the tick interval in ms.
    initialDelay = options.delay;
    initialBeatCount = options.beats;

    const std::string font = options.font.empty() ? titleFont() : options.font;
    const double radius = options.radius * scale;
    // The digits keep their proportion to the badge, so a smaller badge keeps them inside its rim.
    const double digits = scale * options.radius / DEFAULT_RADIUS;
    widget = std::make_shared<platform::Group>();
    widget->setId("tempoWidget");
    background = widget->make<platform::Group>();
    foreground = widget->make<platform::Group>();
    // A radius of 35 at scale 1 gives digits = 35 / 70 = 0.5, so the 78 unit font is drawn at 39.
    backgroundLabel_ = makeBadge(*background, radius, RIM_WIDTH * scale, BACKGROUND_FILL, BACKGROUND_RIM,
                                 BACKGROUND_DIGITS, font, BACKGROUND_FONT_SIZE * digits, bpm);
    foregroundLabel_ = makeBadge(*foreground, radius, RIM_WIDTH * scale, FOREGROUND_FILL, FOREGROUND_RIM,
                                 FOREGROUND_DIGITS, font, FOREGROUND_FONT_SIZE * digits, bpm);
    widget->setPosition(options.x.value_or(area.width / 2), options.y.value_or(area.height / 2));
    foreground->setAlpha(0);
    widget->setAlpha(0);
    if (options.parent != nullptr) options.parent->insert(widget);
}

TempoWidget::~TempoWidget() {
    // The timer, the tween and the listener hold this, so they are withdrawn while an engine
    // exists to withdraw them from. INT64_MIN as the starting frame takes in the whole click
    // group.
    if (platform::Engine* engine = platform::Engine::current()) {
        engine->timers().cancel(pending_);
        engine->tweens().cancel(fade_);
        if (filler_ != 0) engine->removeFrameListener(filler_);
        cancelQueued(INT64_MIN);
    }
    widget->removeSelf();
}

bool TempoWidget::isTickPending() const {
    return active && !queued_.empty();
}

// ---------------------------------------------------------------- the audio clock

platform::Audio* TempoWidget::liveAudio() const {
    // The engine's services go before its scenes: a widget outliving the audio leaves it alone.
    platform::Engine* engine = platform::Engine::current();
    // The stored pointer is compared with the engine's current service before anything is called
    // through it. Callers get null for a silent widget too, and then fall back to the engine's
    // clock.
    if (audio_ == nullptr || engine == nullptr || engine->service<platform::Audio>() != audio_)
        return nullptr;
    return audio_;
}

int TempoWidget::frameRate() const {
    const platform::Audio* audio = liveAudio();
    return audio != nullptr ? audio->frameRate() : 48'000;
}

std::int64_t TempoWidget::streamFrame() const {
    if (const platform::Audio* audio = liveAudio()) return audio->streamFrame();
    // At 48000 frames a second, 500 ms is frame 24000. The small addition keeps a product that
    // rounding left just under a whole number from being floored to the frame before.
    return static_cast<std::int64_t>(std::floor(platform::engine().now() * frameRate() / 1000.0 + 1e-6));
}

std::int64_t TempoWidget::leadFrames() const {
    const platform::Audio* audio = liveAudio();
    return audio != nullptr ? audio->leadFrames() : 0;
}

double TempoWidget::runTimeOfFrame(std::int64_t frame) const {
    // A sound started at once is heard a buffer (the lead) after it starts: the callbacks run that
    // much before the click is heard, when its frame is mixed.
    if (const platform::Audio* audio = liveAudio())
        return audio->drawTimeOfFrame(frame - audio->leadFrames());
    return static_cast<double>(frame) * 1000.0 / frameRate();
}

std::int64_t TempoWidget::tickFrame(std::int64_t index) const {
    // Rounds the product rather than adding rounded steps. At 70 bpm and 48 kHz a tick is
    // 41142.857 frames, so tick 7 lands on 288000; seven steps of 41143 would give 288001.
    return anchorFrame_ + std::llround(static_cast<double>(index) * framesPerTick_);
}

void TempoWidget::cancelQueued(std::int64_t fromFrame) {
    if (platform::Audio* audio = liveAudio(); audio != nullptr && group_ != 0)
        (void)audio->cancelQueued(group_, fromFrame);
}

// ---------------------------------------------------------------- running

void TempoWidget::start(bool silentFirst) {
    if (active) return;
    active = true;
    practice_activity::noteTempo(bpm);
    currentDelay = initialDelay;
    // Starting at 1 makes the first tick after the count-in a beat as well; count() then reloads
    // from initialBeatCount.
    currentBeatCount = 1;
    if (platform::Audio* audio = liveAudio(); audio != nullptr && group_ == 0)
        group_ = audio->newQueueGroup();
    framesPerTick_ = 60.0 * frameRate() / bpm;
    // The first tick lies one lead after the stream position. runTimeOfFrame() takes the lead off
    // again, so the tick is due now and runDueTicks() below can run its callbacks inside start().
    anchorFrame_ = streamFrame() + leadFrames();
    nextIndex_ = 0;
    nextNumber_ = 0;
    silentNext_ = silentFirst;
    queued_.clear();
    const std::weak_ptr<char> alive = lifetime_;
    // Fills the queue once a frame, and arms the timer again if none is pending.
    filler_ = platform::engine().addFrameListener([this, alive](double) {
        if (alive.expired() || !active) return;
        fill();
        armTimer();
    });
    fill();
    runDueTicks();
}

void TempoWidget::stop() {
    if (!active) return;
    active = false;
    cancelFade();
    platform::Engine& engine = platform::engine();
    engine.timers().cancel(pending_);
    pending_ = {};
    if (filler_ != 0) engine.removeFrameListener(filler_);
    filler_ = 0;
    // Clicks already handed to the mixer would otherwise still sound after the stop.
    cancelQueued(INT64_MIN);
    queued_.clear();
    widget->setAlpha(0);
}

void TempoWidget::setBPM(int newBpm) {
    if (newBpm <= 0) return;
    bpm = newBpm;
    delay = 60000.0 / bpm;
    if (active) practice_activity::noteTempo(bpm);
    backgroundLabel_->setText(std::to_string(bpm));
    foregroundLabel_->setText(std::to_string(bpm));
    if (!active) return;
    // The next tick keeps its time; the new interval counts from it, and what was queued after it
    // is cancelled and queued again on the new grid.
    const std::int64_t next = queued_.empty() ? tickFrame(nextIndex_) : queued_.front().frame;
    // Cancelling from the frame after next leaves the click of the kept tick in place.
    cancelQueued(next + 1);
    // Undone from the back, so the counters end as they were before the earliest tick taken back.
    // fill() then gives the replacements the same numbers, and aheadCallback runs for them again.
    while (!queued_.empty() && queued_.back().frame > next) {
        // The counters go back to where they stood before the tick taken back.
        currentDelay = queued_.back().delayBefore;
        currentBeatCount = queued_.back().beatCountBefore;
        nextNumber_ = queued_.back().number;
        queued_.pop_back();
    }
    // Going from 60 to 120 bpm at 48 kHz with the next tick at frame 96000, that tick stays and
    // the one after it moves from 144000 to 120000.
    anchorFrame_ = next;
    framesPerTick_ = 60.0 * frameRate() / bpm;
    // A kept tick still in the queue is index 0 of the new grid, so 1 follows; with an empty
    // queue, index 0 has yet to be queued.
    nextIndex_ = queued_.empty() ? 0 : 1;
    fill();
    armTimer();
}

void TempoWidget::fill() {
    const std::int64_t now = streamFrame();
    // A stall of more than a whole interval (a suspended app) starts the grid again rather than
    // catching up in a burst.
    if (tickFrame(nextIndex_) + framesPerTick_ < static_cast<double>(now)) {
        // Just the grid moves. nextNumber_ and the counters carry on, so the stalled time does not
        // count as ticks.
        anchorFrame_ = now + leadFrames();
        nextIndex_ = 0;
    }
    const auto ahead = static_cast<std::int64_t>(QUEUE_AHEAD_MS * frameRate() / 1000.0);
    platform::Audio* audio = liveAudio();
    // The horizon is 120 ms past the lead, 5760 frames at 48 kHz. The frame is computed afresh
    // each round because aheadCallback may have changed the tempo.
    for (std::int64_t frame = tickFrame(nextIndex_); frame <= now + leadFrames() + ahead;
         frame = tickFrame(nextIndex_)) {
        QueuedTick tick{.frame = frame,
                        .delayBefore = currentDelay,
                        .beatCountBefore = currentBeatCount,
                        .number = nextNumber_++};
        // The click is settled here: toggleClick() affects ticks queued later, not one already in
        // the mixer.
        if (!silentNext_ && playClick && audio != nullptr && click_ != nullptr)
            tick.sound = audio->queue(click_, frame, 1.0, group_);
        silentNext_ = false;
        count(tick);
        queued_.push_back(tick);
        // Advanced before aheadCallback, so a setBPM() called from inside it finds the queue and
        // the index in step.
        ++nextIndex_;
        if (aheadCallback) {
            const std::weak_ptr<char> alive = lifetime_;
            auto callback = aheadCallback;
            callback({.frame = frame, .beat = tick.beat, .frame_ = tick.frame_, .number = tick.number});
            if (alive.expired() || !active) return;
        }
    }
}

void TempoWidget::armTimer() {
    platform::Engine& engine = platform::engine();
    // One timer serves the front tick; the ones behind it get theirs as runDueTicks() empties the
    // queue.
    if (queued_.empty() || engine.timers().isPending(pending_)) return;
    const double wait = std::max(0.0, runTimeOfFrame(queued_.front().frame) - engine.now());
    pending_ = engine.timers().after(
        wait,
        [this] {
            pending_ = {};
            runDueTicks();
        },
        std::weak_ptr<char>(lifetime_));
}

void TempoWidget::runDueTicks() {
    const std::weak_ptr<char> alive = lifetime_;
    platform::Engine& engine = platform::engine();
    while (active && !queued_.empty() && runTimeOfFrame(queued_.front().frame) <= engine.now() + 1e-9) {
        // Copied and removed before the callbacks run, since they may call stop() or setBPM() and
        // change the queue.
        const QueuedTick due = queued_.front();
        queued_.pop_front();
        // The click is recorded as begun before the callbacks start what goes with it.
        if (platform::Audio* audio = liveAudio()) audio->update();
        tick(due);
        if (alive.expired()) return;
        if (active) fill();
    }
    if (active) armTimer();
}

// With a count-in of 4 and 2 ticks per beat, ticks 0 to 2 bring currentDelay from 4 down to 1.
// Tick 3 is frame and beat, tick 4 frame alone, tick 5 frame and beat again. currentDelay then
// stays at 1.
void TempoWidget::count(QueuedTick& tick) {
    if (currentDelay == 1) {
        tick.frame_ = true;
        if (currentBeatCount == 1) {
            tick.beat = true;
            currentBeatCount = initialBeatCount;
        } else {
            --currentBeatCount;
        }
    } else if (currentDelay > 1) {
        // A count-in of 0 or less never reaches 1: the widget only clicks and flashes.
        --currentDelay;
    }
}

void TempoWidget::tick(const QueuedTick& due) {
    // Set first, so lastTickFrame() already names this tick inside its callbacks.
    lastRunFrame_ = due.frame;
    const bool frameTick = due.frame_;
    const bool beatTick = due.beat;

    const std::weak_ptr<char> alive = lifetime_;
    if (beatTick && beatCallback) {
        auto callback = beatCallback;
        callback();
        if (alive.expired()) return;
    }
    // active is not tested between the two callbacks: when the beat callback stops the widget, the
    // frame callback of the same tick still runs.
    if (frameTick && frameCallback) {
        auto callback = frameCallback;
        callback();
        if (alive.expired()) return;
    }
    // A callback that stopped the widget ends the chain and leaves it hidden.
    if (!active) return;
    flash();
}

void TempoWidget::cancelFade() {
    if (fade_) platform::engine().tweens().cancel(fade_);
    fade_ = {};
}

void TempoWidget::flash() {
    // The previous fade has to end first, or it would go on lowering the alpha that is set to 1
    // here.
    cancelFade();
    widget->setAlpha(1);
    foreground->setAlpha(1);
    fade_ = platform::engine().tweens().to(foreground,
                                           {.time = FLASH_MS,
                                            .delay = FLASH_DELAY_MS,
                                            .alpha = 0,
                                            .onComplete = [this, alive = std::weak_ptr<char>(lifetime_)] {
                                                if (!alive.expired()) fade_ = {};
                                            }});
}
