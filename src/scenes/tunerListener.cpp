/*
 * Listens to the microphone and shows on a small panel which string or note is sounding and how
 * far off it is. start opens the microphone and registers a frame listener; on each frame onFrame
 * collects samples, cuts them into windows and passes each detected pitch to analyse, which names
 * it, and to confirm, which decides whether a string earns or loses its in-tune mark. All of them
 * write their result to shown_, and draw copies that state to the widgets. Changes of string, of
 * marks and the loss of the microphone are reported to the owner through callbacks.
 */
#include "scenes/tunerListener.h"

#include <algorithm>
#include <cmath>

#include "data/appData.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/instrumentPreferences.h"
#include "platform/Group.h"
#include "platform/Microphone.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "ukecode/theory/StringNumbers.h"
#include "ukecode/theory/Uke.h"

namespace {

constexpr double TRACK_HEIGHT = 10;  // units
constexpr double NEEDLE_WIDTH = 6;
constexpr double NEEDLE_HEIGHT = 30;
constexpr double NAME_SIZE = 30;
constexpr double CENTS_SIZE = 16;
constexpr double MESSAGE_SIZE = 15;
constexpr double OCTAVE_SIZE = 12;
constexpr const char* ALL_IN_TUNE = "All strings in tune";
constexpr const char* NO_MICROPHONE = "No microphone to listen with: touch a peg to tune by ear";
// A browser's user said no: the permission is the page's, kept by the browser, so asking again
// only hears no again until it is allowed there.
constexpr const char* MICROPHONE_REFUSED =
    "The microphone is not allowed: allow it in the browser's site settings, then touch Listen";
constexpr platform::Color PANEL{0.184, 0.290, 0.314, 0.85};  // the darker teal of the pages
constexpr platform::Color TRACK{0.843, 0.859, 0.871, 0.35};
constexpr platform::Color LEAF{0.6, 0.812, 0.267, 1};   // in tune
constexpr platform::Color SUN{0.961, 0.871, 0.357, 1};  // off
constexpr platform::Color RESTING{0.843, 0.859, 0.871, 0.6};
constexpr platform::Color CREAM{250.0 / 255, 235.0 / 255, 215.0 / 255, 1};

// Uses find so that an unknown role gives an empty font name instead of an exception or a new
// entry in the table.
std::string fontOf(const char* role) {
    const auto found = data::FONT.find(role);
    return found != data::FONT.end() ? found->second : std::string{};
}

// The open strings of the tuning in use, without the capo.
std::array<ukecode::TunerString, ukecode::NUM_STRINGS> openStrings() {
    std::array<ukecode::TunerString, ukecode::NUM_STRINGS> strings{};
    for (int string = 1; string <= ukecode::NUM_STRINGS; ++string) {
        const ukecode::NoteWithOctave note = MY_UKE->getOpenNote(string);
        ukecode::ofString(strings, string) = {note.name, note.octave};
    }
    return strings;
}

// Looked up each time rather than kept: the engine owns it and may replace or end it first.
platform::Microphone* microphone() {
    platform::Engine* engine = platform::Engine::current();
    return engine != nullptr ? engine->service<platform::Microphone>() : nullptr;
}

}  // namespace

// x is the middle of the panel and y its top edge; the children are placed around x = 0 to match.
// The panel starts hidden, and start shows it.
TunerListener::TunerListener(platform::Group& parent, double x, double y, double width) : width_(width) {
    panel_ = parent.insert(std::make_shared<platform::Group>());
    panel_->setId("listenPanel");
    panel_->setPosition(x, y);
    panel_->setVisible(false);

    auto back =
        panel_->insert(std::make_shared<platform::RoundedRect>(width, PANEL_HEIGHT, PANEL_HEIGHT / 4));
    back->setAnchor(0.5, 0);
    back->setFillColor(PANEL);

    const double meterY = PANEL_HEIGHT - 20;
    // Leaves 20 units free on each side. draw works out the same width from width_ to place the
    // needle, so the 40 has to be the same in both places.
    const double meterWidth = width - 40;
    track_ =
        panel_->insert(std::make_shared<platform::RoundedRect>(meterWidth, TRACK_HEIGHT, TRACK_HEIGHT / 2));
    track_->setPosition(0, meterY);
    track_->setFillColor(TRACK);
    // The track stands for -METER_CENTS to +METER_CENTS, so the in-tune range takes IN_TUNE_CENTS
    // / METER_CENTS of its width. The minimum of 4 units keeps it visible on a narrow panel.
    zone_ = panel_->insert(std::make_shared<platform::RoundedRect>(
        std::max(4.0, meterWidth * IN_TUNE_CENTS / METER_CENTS), TRACK_HEIGHT, TRACK_HEIGHT / 2));
    zone_->setPosition(0, meterY);
    zone_->setFillColor(LEAF);
    for (double tick : {-50.0, -25.0, 25.0, 50.0}) {
        auto mark =
            ticks_.emplace_back(panel_->insert(std::make_shared<platform::Rect>(2, TRACK_HEIGHT + 6)));
        // Cents to units from the middle, by the same formula as the needle: a tick at half of
        // METER_CENTS on a 300-unit meter lands 75 units out.
        mark->setPosition(tick / METER_CENTS * meterWidth / 2, meterY);
        mark->setFillColor(TRACK);
    }
    needle_ = panel_->insert(
        std::make_shared<platform::RoundedRect>(NEEDLE_WIDTH, NEEDLE_HEIGHT, NEEDLE_WIDTH / 2));
    needle_->setId("needle");
    needle_->setPosition(0, meterY);

    name_ = panel_->insert(std::make_shared<platform::Text>("", fontOf("title"), NAME_SIZE));
    name_->setId("listenNote");
    // The name ends 8 units left of the middle and the cents begin 8 units right of it, so both
    // grow outwards and never meet, however long they get.
    name_->setAnchor(1, 0.5);
    name_->setPosition(-8, 24);
    name_->setFillColor(CREAM);
    cents_ = panel_->insert(std::make_shared<platform::Text>("", fontOf("button"), CENTS_SIZE));
    cents_->setId("listenCents");
    cents_->setAnchor(0, 0.5);
    cents_->setPosition(8, 26);
    cents_->setFillColor(CREAM);
    message_ = panel_->insert(
        std::make_shared<platform::Text>(platform::TextOptions{.font = fontOf("button"),
                                                               .fontSize = MESSAGE_SIZE,
                                                               .width = width - 32,
                                                               .align = platform::TextAlign::Center}));
    message_->setId("listenMessage");
    octave_ = panel_->insert(
        std::make_shared<platform::Text>(platform::TextOptions{.font = fontOf("button"),
                                                               .fontSize = OCTAVE_SIZE,
                                                               .width = width - 32,
                                                               .align = platform::TextAlign::Center}));
    octave_->setId("listenOctave");
    octave_->setPosition(0, 54);
    octave_->setFillColor(CREAM);
    message_->setPosition(0, PANEL_HEIGHT / 2);
    message_->setFillColor(CREAM);
    draw();
}

// The frame listener holds a pointer to this object, so it has to be removed before the object
// goes.
TunerListener::~TunerListener() {
    stop();
}

// Returns whether it is listening; a second call while it listens changes nothing. The panel is
// shown before the microphone is tried, because a failure also has something to say there.
bool TunerListener::start() {
    if (isListening()) return true;
    platform::Engine& engine = platform::engine();
    platform::Microphone* mic = microphone();
    panel_->setVisible(true);
    if (mic == nullptr || !mic->open()) {
        // The reason is in the log; the panel says what the player can do instead.
        shown_ = {.message = NO_MICROPHONE};
        draw();
        return false;
    }
    // Made on each start, after the microphone is open, since the detector needs the sample rate
    // of the open device.
    detector_ = std::make_unique<ukecode::PitchDetector>(
        ukecode::PitchDetectorOptions{.sampleRate = mic->sampleRate(), .windowSize = WINDOW});
    tracker_.reset();
    needleFilter_.reset();
    inTuneSince_.reset();
    heard_.clear();
    consumed_ = 0;
    shown_ = {.listening = true};
    // Counts the silence from now instead of from the last reading of an earlier session.
    lastReadingAt_ = engine.now();
    frameListener_ = engine.addFrameListener([this](double now) { onFrame(now); });
    draw();
    return true;
}

// Can be called at any time, also when not listening. Whether it was listening and whether a
// string was named are noted before the state is cleared, as they decide if the microphone is
// closed and the owner told.
void TunerListener::stop() {
    const bool listening = frameListener_ != 0;
    if (frameListener_ != 0) {
        if (auto* engine = platform::Engine::current()) engine->removeFrameListener(frameListener_);
        frameListener_ = 0;
    }
    if (platform::Microphone* mic = microphone(); mic != nullptr && listening) mic->close();
    const bool named = shown_.string.has_value();
    shown_ = {};
    if (panel_) {
        panel_->setVisible(false);
        draw();
    }
    if (named && onStringChange) onStringChange(std::nullopt);
}

void TunerListener::pauseFor(double ms) {
    // The later end wins, so a short pause cannot cut a longer one: 2500 ms asked for at 1000
    // lasts until 3500, and 400 ms asked for at 1200 leaves that as it is.
    if (auto* engine = platform::Engine::current()) pausedUntil_ = std::max(pausedUntil_, engine->now() + ms);
}

// Marks and the current reading belong to the mode they were made in, so both are dropped and the
// next pitch is judged afresh.
void TunerListener::setChromatic(bool chromatic) {
    chromatic_ = chromatic;
    clearMarks();
    rest();
}

// Reports only the marks that were set, each after it is cleared, so the owner's rings follow. The
// running hold is dropped too, or time held before the call would count towards a new mark.
void TunerListener::clearMarks() {
    for (int string = 1; string <= ukecode::NUM_STRINGS; ++string) {
        bool& marked = ukecode::ofString(shown_.marked, string);
        if (!marked) continue;
        marked = false;
        if (onMarkChange) onMarkChange(string, false);
    }
    shown_.allInTune = false;
    inTuneSince_.reset();
    draw();
}

void TunerListener::onFrame(double now) {
    platform::Microphone* mic = microphone();
    if (mic == nullptr) return;
    mic->take(heard_);
    if (!mic->isOpen()) {
        // Ended after it opened (a browser whose user said no, a microphone unplugged): the
        // reference-tone tuner, with how to allow the microphone when it was refused.
        platform::engine().removeFrameListener(frameListener_);
        // Zero means not listening. The panel stays visible, unlike after stop, so that the
        // message can be read.
        frameListener_ = 0;
        const bool named = shown_.string.has_value();
        shown_ = {.message = mic->refused() ? MICROPHONE_REFUSED : NO_MICROPHONE};
        draw();
        if (named && onStringChange) onStringChange(std::nullopt);
        if (onMicrophoneLost) onMicrophoneLost();
        return;
    }
    if (now < pausedUntil_) {
        // What is heard now is our own tone: drop it, and start the next reading afresh.
        heard_.clear();
        // An index into heard_, so it must go back to 0 whenever the buffer is emptied.
        consumed_ = 0;
        tracker_.reset();
        rest();
        return;
    }
    // Windows start HOP samples apart. With a window of 2048 and a hop of 1024, for example, 4096
    // samples give readings at 0, 1024 and 2048 and leave consumed_ at 3072. The subtraction is
    // unsigned, so consumed_ must not pass the buffer's size; a HOP no larger than WINDOW ensures
    // that.
    while (heard_.size() - consumed_ >= static_cast<std::size_t>(WINDOW)) {
        const auto reading = detector_->analyse(std::span<const float>(heard_).subspan(consumed_, WINDOW));
        analyse(now, tracker_.update(reading));
        consumed_ += HOP;
    }
    // Used samples are removed only once they make up half the buffer, which saves moving the rest
    // to the front after every hop.
    if (consumed_ > 0 && consumed_ >= heard_.size() / 2) {
        heard_.erase(heard_.begin(), heard_.begin() + static_cast<std::ptrdiff_t>(consumed_));
        consumed_ = 0;
    }
    if (shown_.allInTune && now >= allInTuneUntil_) {
        shown_.allInTune = false;
        draw();
    }
    // A short gap between readings keeps the last note on the panel; only REST_AFTER_MS without a
    // pitch clears it.
    if (!shown_.name.empty() && now - lastReadingAt_ >= REST_AFTER_MS) rest();
}

// A window without a pitch returns before lastReadingAt_ is touched, which lets the silence in
// onFrame add up.
void TunerListener::analyse(double now, std::optional<double> hz) {
    if (!hz) return;
    lastReadingAt_ = now;
    const ukecode::TunerReading reading = ukecode::readPitch(
        *hz, openStrings(), INSTRUMENT_PREFERENCES.referenceHz, chromatic_, MY_UKE->getTuningName());
    // Kept from before the update, to tell a new string or note from a continued one and to report
    // a change only once, after drawing.
    const std::optional<int> previous = shown_.string;
    const std::string previousNote = shown_.name;
    shown_.string = reading.string;
    shown_.name = reading.note;
    shown_.cents = reading.string ? reading.stringCents : reading.cents;
    // A new string or note starts the needle afresh; the filter holds it still otherwise.
    if (previous != reading.string || (!reading.string && previousNote != reading.note)) {
        needleFilter_.reset();
        inTuneSince_.reset();
        driftReadings_ = 0;
    }
    shown_.needle = needleFilter_.update(shown_.cents);
    // Judged by the smoothed needle, not the raw cents, so one stray reading does not flip the
    // colour.
    shown_.inTune = std::abs(shown_.needle) <= IN_TUNE_CENTS;
    shown_.octave = reading.message;
    confirm(now);
    draw();
    if (previous != reading.string && onStringChange) onStringChange(reading.string);
}

// Gives a mark after a steady hold and takes it away after a steady drift, so that it does not
// flicker at the edge. Readings without a string leave the marks alone.
void TunerListener::confirm(double now) {
    if (!shown_.string) return;
    const int string = *shown_.string;
    bool& marked = ukecode::ofString(shown_.marked, string);
    // Only a string heard in its own octave can be in tune.
    const bool ownOctave = shown_.octave.empty();
    if (marked) {
        const bool drifted = std::abs(shown_.needle) > DRIFT_CENTS || !ownOctave;
        // Drifted readings must follow one another: a single good one sets the count back to 0.
        driftReadings_ = drifted ? driftReadings_ + 1 : 0;
        if (driftReadings_ >= DRIFT_READINGS) {
            driftReadings_ = 0;
            marked = false;
            shown_.allInTune = false;
            if (onMarkChange) onMarkChange(string, false);
        }
        return;
    }
    // One reading off pitch or in another octave starts the hold over.
    if (!ownOctave || std::abs(shown_.needle) > IN_TUNE_CENTS) {
        inTuneSince_.reset();
        return;
    }
    // The first good reading starts the clock: begun at 1000, the hold is confirmed by the first
    // good reading at 1000 + CONFIRM_MS or later.
    if (!inTuneSince_) inTuneSince_ = now;
    if (now - *inTuneSince_ < CONFIRM_MS) return;
    marked = true;
    inTuneSince_.reset();
    if (onMarkChange) onMarkChange(string, true);
    if (std::all_of(shown_.marked.begin(), shown_.marked.end(), [](bool m) { return m; })) {
        shown_.allInTune = true;
        allInTuneUntil_ = now + ALL_IN_TUNE_MS;
    }
}

// Clears the reading but keeps the marks and the all-in-tune line. With nothing named it returns
// at once, so onFrame can call it on every frame of a pause without redrawing.
void TunerListener::rest() {
    if (shown_.name.empty()) return;
    const bool named = shown_.string.has_value();
    shown_.string.reset();
    shown_.name.clear();
    shown_.cents = 0;
    shown_.needle = 0;
    shown_.inTune = false;
    shown_.octave.clear();
    needleFilter_.reset();
    inTuneSince_.reset();
    draw();
    if (named && onStringChange) onStringChange(std::nullopt);
}

void TunerListener::draw() {
    const bool named = !shown_.name.empty();
    const double meterWidth = width_ - 40;
    // Holds the needle on the track for notes far off; the cents text still gives the full value.
    const double clamped = std::clamp(shown_.needle, -METER_CENTS, METER_CENTS);
    needle_->setX(named ? clamped / METER_CENTS * meterWidth / 2 : 0);
    needle_->setFillColor(!named ? RESTING : shown_.inTune ? LEAF : SUN);
    zone_->setAlpha(named && shown_.inTune ? 1 : 0.35);
    name_->setText(shown_.name);
    // The reading's own cents: the needle shows the smoothed value.
    const long rounded = std::lround(shown_.cents);
    // The plus sign follows the rounded number: 12.4 gives "+12 cents", 0.4 gives "0 cents" and
    // -3.6 gives "-4 cents".
    cents_->setText(!named ? "" : (rounded > 0 ? "+" : "") + std::to_string(rounded) + " cents");
    octave_->setText(shown_.allInTune ? ALL_IN_TUNE : shown_.octave);
    message_->setText(shown_.message);
    // A message takes the place of the meter. Name and cents need no hiding, as a state with a
    // message has no name and both texts are then empty.
    const bool message = !shown_.message.empty();
    track_->setVisible(!message);
    zone_->setVisible(!message);
    needle_->setVisible(!message);
    for (const auto& tick : ticks_) tick->setVisible(!message);
    octave_->setVisible(!message);
}
