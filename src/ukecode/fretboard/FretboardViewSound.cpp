// The sound and motion half of the fretboard view: flashes, plucks, strums, and chord and scale
// playback. Both playbacks run on one state machine (StepPlayback); this file prepares what each
// step sounds and shows.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "ukecode/fretboard/FretboardView.h"
#include "ukecode/theory/ScaleStepNote.h"
#include "ukecode/theory/StringNumbers.h"

namespace ukecode {

namespace geo = fretboard_geometry;

namespace {

// The marker holds full size and alpha for this long before it starts to grow and fade, so a whole
// flash lasts 150 + 500 = 650 ms.
constexpr double FLASH_DELAY_MS = 150;
constexpr double FLASH_MS = 500;
constexpr double FLASH_GROWTH = 2.5;  // marker scale at the end of a flash
constexpr double PLUCK_MS = 500;      // the bright copy narrowing back onto the string
constexpr double PLUCK_WIDTH = 2.5;   // its horizontal scale when the string is struck
constexpr double STRING_RETURN_MS = 250;
constexpr double PLUCK_SETTLE_MS = 350;
// The resting line is dimmed to this while the bright copy narrows over it, then fades back to
// STRING_ALPHA.
constexpr double STRUCK_STRING_ALPHA = 0.25;

// Waits after each chord step: three picks, the pause before the strum, the strum, then the end.
constexpr std::array<double, FretboardView::CHORD_STEPS> CHORD_DELAYS = {
    FretboardView::PICK_DELAY_MS,  FretboardView::PICK_DELAY_MS,
    FretboardView::PICK_DELAY_MS,  2 * FretboardView::PICK_DELAY_MS,
    FretboardView::STRUM_DELAY_MS, FretboardView::STRUM_DELAY_MS,
    FretboardView::STRUM_DELAY_MS, 1};

constexpr std::array<int, geo::NUM_COLUMNS> STRING_ORDER = {1, 2, 3, 4};
constexpr std::array<int, geo::NUM_COLUMNS> MIRRORED_ORDER = {4, 3, 2, 1};

// The mapping is its own inverse (left-handed 1 gives 4 and 4 gives 1), so playCurrentChord uses
// it to get from column to string and showChordStep to get back.
int mirroredColumn(int string, bool leftHanded) {
    return leftHanded ? geo::NUM_COLUMNS + 1 - string : string;
}

}  // namespace

// ---------------------------------------------------------------- engine helpers

platform::TimerHandle FretboardView::after(double ms, std::function<void()> callback) {
    // weak_from_this gives a live owner only while a shared_ptr holds the view, so no timer may be
    // set from the constructor.
    return platform::engine().timers().after(ms, std::move(callback), weak_from_this());
}

// Engine::current is tested for null here so that a handle can still be dropped when no engine is
// left; the handle ends up empty either way.
void FretboardView::cancelTween(platform::TweenHandle& handle) {
    if (handle) {
        if (platform::Engine* engine = platform::Engine::current()) engine->tweens().cancel(handle);
    }
    handle = {};
}

// Wraps a completion so that it runs only while the view exists. The wrapped callbacks hold raw
// pointers and references, which would dangle after that.
std::function<void()> FretboardView::guarded(std::function<void()> callback) {
    // Tween targets may outlive the view when someone else holds them.
    return [alive = weak_from_this(), callback = std::move(callback)] {
        if (!alive.expired()) callback();
    };
}

// Joins name and octave, so C in octave 4 gives "C4". A place without a note gives an empty key,
// which playSample and queueSample take as silence.
std::string FretboardView::sampleKey(int column, int fret) const {
    const NoteWithOctave note = myUke().getAltNoteName(column, fret);
    if (note.name.empty()) return {};
    return std::string(note.name) + std::to_string(note.octave);
}

void FretboardView::playSample(const std::string& key) {
    if (setup_.audio == nullptr || key.empty() || !setup_.findNoteSample) return;
    if (const platform::Sound* sound = setup_.findNoteSample(key)) setup_.audio->play(sound);
}

// ---------------------------------------------------------------- flashes and plucks

void FretboardView::flash(int column, int fret, FlashOptions options) {
    // A peg has no fret, so its fret argument is not checked; the column must be in range in both
    // cases because it selects the parts below.
    if (column < 1 || column > geo::NUM_COLUMNS || (!options.isPeg && !validPlace(fret, column))) return;
    const bool open = options.isPeg || fret == 0;
    // This return comes before any tween is touched, so a flash already running on the marker
    // carries on.
    if (open && !options.showOpen) return;

    platform::Tweens& tweens = platform::engine().tweens();
    // A reference to the stored handle, not a copy: it is cancelled, replaced and later cleared
    // through this name.
    platform::TweenHandle& markerTween =
        options.isPeg ? stringParts(column).pegTween : place(fret, column).markerTween;
    const std::shared_ptr<platform::Circle>& marker =
        options.isPeg ? tunerMarker(column) : fingerMarker(fret, column);
    // Must come before the resets: an older tween left running would go on fading and scaling the
    // marker, and its completion would hide it in the middle of the new flash.
    cancelTween(markerTween);
    marker->setAlpha(1);
    marker->setScale(1);
    marker->setVisible(true);
    markerTween = tweens.to(marker, {.time = FLASH_MS,
                                     .delay = FLASH_DELAY_MS,
                                     .alpha = 0,
                                     .xScale = FLASH_GROWTH,
                                     .yScale = FLASH_GROWTH,
                                     .onComplete = guarded([marker = marker.get(), &markerTween] {
                                         marker->setVisible(false);
                                         // Clearing the handle keeps a later cancelTween from
                                         // acting on a tween that has already ended.
                                         markerTween = {};
                                     })});

    if (options.skipDot || options.isPeg) return;
    Place& p = place(fret, column);
    // The earlier fade has to go before the dot is shown again, or its completion would hide the
    // new dot.
    cancelTween(p.dotFade);
    showOneDot(column, fret, "0", false);
    p.dotFade =
        tweens.to(p.dot, {.time = FLASH_MS, .delay = FLASH_DELAY_MS, .alpha = 0, .onComplete = guarded([&p] {
                                                                                     p.dot->setVisible(false);
                                                                                     p.dotFade = {};
                                                                                 })});
}

// Shows a struck string in two stages: a widened bright copy narrows and fades, then the dimmed
// line returns. The speed multiplies the durations, so a larger value is slower: 2 makes the first
// stage 1000 ms and the line's return 500 ms.
void FretboardView::pluck(int column, double speed) {
    if (column < 1 || column > geo::NUM_COLUMNS) return;
    StringParts& parts = stringParts(column);
    platform::Tweens& tweens = platform::engine().tweens();
    cancelTween(parts.pluckTween);
    // The string may still be fading back from an earlier pluck.
    cancelTween(parts.lineTween);
    parts.line->setAlpha(STRUCK_STRING_ALPHA);
    parts.pluck->setAlpha(1);
    parts.pluck->setXScale(PLUCK_WIDTH);
    parts.pluckTween =
        tweens.to(parts.pluck,
                  {
                      .time = PLUCK_MS * speed,
                      .alpha = 0,
                      .xScale = 1,
                      .onComplete = guarded([this, &parts, speed] {
                          // The second stage starts from the first one's completion, so cancelling
                          // pluckTween during the first stage also keeps the line from fading back
                          // too early.
                          platform::Tweens& t = platform::engine().tweens();
                          parts.lineTween =
                              t.to(parts.line, {.time = STRING_RETURN_MS * speed,
                                                .alpha = STRING_ALPHA,
                                                .onComplete = guarded([&parts] { parts.lineTween = {}; })});
                          // Takes over the handle of the finished tween, so a new pluck can cancel
                          // this stage through the same field.
                          parts.pluckTween =
                              t.to(parts.pluck, {.time = PLUCK_SETTLE_MS * speed,
                                                 .alpha = 0,
                                                 .xScale = 1,
                                                 .onComplete = guarded([&parts] { parts.pluckTween = {}; })});
                      }),
                  });
}

void FretboardView::pluckString(int column, int fret, PluckOptions options) {
    if (column < 1 || column > geo::NUM_COLUMNS || (!options.isPeg && !validPlace(fret, column))) return;
    flash(column, fret, {.isPeg = options.isPeg, .showOpen = options.showOpen});
    pluck(column, 1);
    // A peg sounds the open string, whatever fret was passed with it.
    if (options.playSound) playSample(sampleKey(column, options.isPeg ? 0 : fret));
}

// ---------------------------------------------------------------- strums

void FretboardView::soundString(int column, int fret, double speed, const StrumOptions& options) {
    // An unplayable place is skipped on its own; in a strum the other strings keep their times.
    if (!validPlace(fret, column)) return;
    flash(column, fret, {.skipDot = true, .showOpen = options.showOpen});
    pluck(column, speed);
    if (options.playSound) playSample(sampleKey(column, fret));
}

// The first string sounds at once and the others through timers counted from now, so a delay of 30
// ms gives 0, 30, 60 and 90 ms. The time depends on the place in the order, not on how many
// strings really sound.
void FretboardView::strumColumns(const std::array<int, geo::NUM_COLUMNS>& columns, double delayMs,
                                 double speed, const FretsByColumn& frets, const StrumOptions& options) {
    auto fretOf = [&frets](int column) { return ofColumn(frets, column); };
    soundString(columns[0], fretOf(columns[0]), speed, options);
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const int column = columns[i];
        const int fret = fretOf(column);
        // Everything is captured by value because the timers fire after this call has returned,
        // when the caller's frets and options may be gone.
        after(static_cast<double>(i) * delayMs,
              [this, column, fret, speed, options] { soundString(column, fret, speed, options); });
    }
}

void FretboardView::strumStrings(double delayMs, double speed, const FretsByColumn& frets,
                                 StrumOptions options) {
    strumColumns(myUke().leftHandModeActive ? MIRRORED_ORDER : STRING_ORDER, delayMs, speed, frets, options);
}

// Passes a value-initialised frets table, not the current chord's. A direction other than "D" or
// "U" plays nothing.
void FretboardView::strumStringsWithDirection(double delayMs, double speed, std::string_view direction,
                                              StrumOptions options) {
    const bool leftHanded = myUke().leftHandModeActive;
    if (direction == "D") {
        strumColumns(leftHanded ? MIRRORED_ORDER : STRING_ORDER, delayMs, speed, {}, options);
    } else if (direction == "U") {
        strumColumns(leftHanded ? STRING_ORDER : MIRRORED_ORDER, delayMs, speed, {}, options);
    }
}

// Queues only the sounds, at exact frames of the audio stream; no marker flashes and no string
// moves.
void FretboardView::queueStrum(std::int64_t frame, double delayMs, const FretsByColumn& frets,
                               std::string_view direction, int group, double volume) {
    if (setup_.audio == nullptr || !setup_.findNoteSample) return;
    const bool leftHanded = myUke().leftHandModeActive;
    const bool up = direction == "U";
    // An empty direction counts as a down strum; an unknown one queues nothing.
    if (!direction.empty() && !up && direction != "D") return;
    // An up strum and left-handed mode each reverse the order, so both together give 1 to 4 again.
    const auto& order = up != leftHanded ? MIRRORED_ORDER : STRING_ORDER;
    // Kept fractional so that rounding does not add up over the strings: 661.5 frames apart gives
    // 0, 662, 1323 and 1985.
    const double framesApart = delayMs * setup_.audio->frameRate() / 1000.0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int column = order[i];
        const int fret = ofColumn(frets, column);
        if (!validPlace(fret, column)) continue;
        if (const platform::Sound* sound = setup_.findNoteSample(sampleKey(column, fret))) {
            (void)setup_.audio->queue(sound, frame + std::llround(static_cast<double>(i) * framesApart),
                                      volume, group);
        }
    }
}

// ---------------------------------------------------------------- playback

bool FretboardView::queueSample(const std::string& key, std::int64_t frame, int group) {
    if (setup_.audio == nullptr || key.empty() || !setup_.findNoteSample) return false;
    const platform::Sound* sound = setup_.findNoteSample(key);
    // True only if a sample was found and the queue returned a nonzero result.
    return sound != nullptr && setup_.audio->queue(sound, frame, 1, group) != 0;
}

bool FretboardView::queueNote(int column, int fret, std::int64_t frame, int group) {
    if (column < 1 || column > geo::NUM_COLUMNS || fret < 0 || fret > numFrets_) return false;
    return queueSample(sampleKey(column, fret), frame, group);
}

// ---------------------------------------------------------------- chord playback

void FretboardView::playCurrentChord(ChordPlayOptions options) {
    // The fingering and handedness are copied into chord_ because the steps are shown later; a
    // chord change in the meantime does not alter what is playing.
    const ChordFingering fingering = myUke().getChordFingeringPattern();
    chord_.leftHanded = myUke().leftHandModeActive;
    chord_.frets = fingering.frets;
    for (int column = 1; column <= geo::NUM_COLUMNS; ++column) {
        // Notes are stored by step while frets are stored by column: in left-handed mode column 1
        // is string 4 and fills steps 4 and 8.
        const int string = mirroredColumn(column, chord_.leftHanded);
        const std::string key = sampleKey(column, ofColumn(fingering.frets, column));
        // Each string sounds twice: on the way down, and again on the second pass.
        ofStep(chord_.notes, string) = key;
        ofStep(chord_.notes, string + geo::NUM_COLUMNS) = key;
    }
    // startIndex counts from 1 and becomes a zero-based step here. CHORD_STEPS + 1 is allowed and
    // plays no step, only the completion; 0 or less starts at the first step.
    const int first = std::clamp(options.startIndex, 1, CHORD_STEPS + 1) - 1;
    // For one index, sound is called when the step is queued, ahead of its time, and show when it
    // is due, so neither may rely on the other having just run.
    chordPlay_.start(CHORD_STEPS, static_cast<std::size_t>(first),
                     {.wait = [](std::size_t index) { return CHORD_DELAYS[index]; },
                      .sound = [this](std::size_t index, std::int64_t frame,
                                      int group) { queueSample(chord_.notes[index], frame, group); },
                      .show = [this](std::size_t index) { showChordStep(index); }},
                     std::move(options.onComplete), options.startFrame);
}

void FretboardView::showChordStep(std::size_t index) {
    const int step = static_cast<int>(index) + 1;
    // Step 6 is string 2 on the second pass, which is column 3 in left-handed mode.
    const int string = step > geo::NUM_COLUMNS ? step - geo::NUM_COLUMNS : step;
    const int column = mirroredColumn(string, chord_.leftHanded);
    const bool showOpen = setup_.chordOpenStrings && setup_.chordOpenStrings();
    flash(column, ofColumn(chord_.frets, column), {.skipDot = true, .showOpen = showOpen});
    // The string moves even when flash returned early, as it does for an open string with showOpen
    // off.
    pluck(column, 1);
}

// Sounds the mixer may already have reached still play and are shown; the later ones are taken
// back, and the completion then receives true.
void FretboardView::pauseCurrentChord() {
    chordPlay_.pause();
}

void FretboardView::restartCurrentChord() {
    // Continues at the first step not yet sounded. After a stop or an unpaused end it does
    // nothing.
    chordPlay_.restart();
}

void FretboardView::stopCurrentChord() {
    // Calls the completion if a playback was running, and leaves nothing for restart to resume.
    chordPlay_.stop();
}

// ---------------------------------------------------------------- scale playback

void FretboardView::playCurrentScale(ScalePlayOptions options) {
    const Uke& uke = myUke();
    const std::vector<ScaleNoteEntry> entries = uke.getScaleData(options.variation);
    const std::vector<int> octaves = uke.getScaleOctaves();
    // The whole scale: its notes and the closing root; a position: every place of its run.
    const std::size_t count =
        options.variation == 0
            ? std::min({static_cast<std::size_t>(uke.getScaleLength()) + 1, entries.size(), octaves.size()})
            : entries.size();

    // The steps live in a member because the playback reads them by index long after this call
    // returns.
    scaleSteps_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const ScaleNoteEntry& entry = entries[i];
        ScaleStep step;
        // For the whole scale a step flashes every place of its note and plucks no string; for a
        // position it flashes and plucks just the first place. An entry without places still takes
        // up its time.
        if (options.variation == 0) {
            step.places = entry.positions;
        } else if (!entry.positions.empty()) {
            step.places = {entry.positions.front()};
            step.column = entry.positions.front().column;
        }
        // The fallback octave 4 can be reached only for a position, since the whole scale's count
        // is capped by the octave list.
        step.sampleKey =
            scaleStepSampleKey(uke, step.places, entry.note, i < octaves.size() ? octaves[i] : 4);
        scaleSteps_.push_back(std::move(step));
    }
    if (options.pingpong && count >= 2) {
        // Appends the way back without repeating the top: five steps add indices 3, 2, 1, 0 and
        // make nine. The count test also keeps count - 1 from wrapping around at zero.
        for (std::size_t i = count - 1; i-- > 0;) scaleSteps_.push_back(scaleSteps_[i]);
    }
    scalePlay_.start(scaleSteps_.size(), 0,
                     {.wait = [](std::size_t) { return SCALE_DELAY_MS; },
                      .sound = [this](std::size_t index, std::int64_t frame,
                                      int group) { queueSample(scaleSteps_[index].sampleKey, frame, group); },
                      .show = [this](std::size_t index) { showScaleStep(index); }},
                     std::move(options.onComplete), options.startFrame);
}

void FretboardView::showScaleStep(std::size_t index) {
    const ScaleStep& step = scaleSteps_[index];
    for (const Position& position : step.places)
        flash(position.column, position.fret, {.skipDot = true, .showOpen = true});
    // Column 0 means that no single string was chosen for the step.
    if (step.column != 0) pluck(step.column, 1);
}

void FretboardView::pauseCurrentScale() {
    // The same rules as for the chord hold here, on a separate playback with its own state.
    scalePlay_.pause();
}

void FretboardView::restartCurrentScale() {
    scalePlay_.restart();
}

void FretboardView::stopCurrentScale() {
    scalePlay_.stop();
}

}  // namespace ukecode
