/*
 * Plays a row of clicks at known times, collects the times of the player's taps or strums, and
 * stores the offset measured between them for the current output device. start() queues the clicks
 * and sets a timer that ends in finish(); startListening() opens the microphone first and then
 * goes through start() as well. Click, tap and strum times are all milliseconds on the engine's
 * clock, which is what makes them comparable. stop() abandons a run from any state, and both ways
 * of starting call it first, so at most one run is in progress.
 */
#include "scenes/latencyCalibration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/latencyPreferences.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Microphone.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "ukecode/theory/LatencyCalibration.h"
#include "ukecode/theory/StrumAnalysis.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double TEXT_Y = 100;  // design units below the header button row: the middle of the text
constexpr double TEXT_WIDTH = 280;
constexpr double PAD_Y = 270;  // design units below the header button row: the pad's centre
constexpr double PAD_SIZE = 200;
constexpr double START_GAP = 140;  // design units from the pad's centre to the start button
constexpr double STATUS_GAP = 50;
constexpr double BUTTON_SPREAD = 60;  // design units from the middle to Start and to Listen
constexpr double BOTTOM_CLEAR = 14;   // design units under the stored value's line
// The least share of their full size that the pad and the gaps under the text shrink to.
constexpr double MIN_SQUEEZE = 0.5;
constexpr platform::Color CREAM{0xFB / 255.0, 0xF3 / 255.0, 0xE9 / 255.0, 1};
constexpr platform::Color TEAL{0x2F / 255.0, 0x4A / 255.0, 0x50 / 255.0, 1};
constexpr platform::Color SAND{0xD3 / 255.0, 0xA5 / 255.0, 0x40 / 255.0, 1};

// Rounds to the nearest millisecond, halves away from zero: 12.5 gives "13 ms" and -12.5 gives
// "-13 ms".
std::string wholeMs(double ms) {
    return std::to_string(static_cast<long>(std::lround(ms))) + " ms";
}

}  // namespace

LatencyCalibrationScene::LatencyCalibrationScene() = default;
// The frame listener calls into this scene, so it has to be removed before the scene goes.
LatencyCalibrationScene::~LatencyCalibrationScene() {
    stopHearing();
}

void LatencyCalibrationScene::create(const platform::SceneEvent&) {
    returnTo = "metronome";
    const double ds = layout::DISPLAY_SCALE;
    addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);
    addHeaderWithBox(view(), {.text = "Latency"});
    const ButtonActions onTouch(
        {{"calibrate", [this] { start(); }}, {"calibrateByEar", [this] { (void)startListening(); }}},
        {.onBack = [this] {
            stop();
            return ButtonActions::Back::Leave;
        }});
    addHeaderButtons(view(), {.back = "metronome"}, onTouch);
    const double top = layout::HEADER_BUTTON_Y;

    auto intro = view().make<platform::Text>(platform::TextOptions{
        .text = "Press Start, and after four clicks tap the pad with each of the next eight; or press "
                "Listen and strum with each of them. What is drawn with the sound then follows what "
                "you hear.",
        .font = wtf_02::normalFont(),
        .fontSize = 15 * ds,
        .width = TEXT_WIDTH * ds,
        .align = platform::TextAlign::Center});
    intro->setId("latencyIntro");
    intro->setFillColor(CREAM);
    intro->setPosition(layout::CX, top + TEXT_Y * ds);

    // A short screen (a tablet) draws the pad smaller and closes up what is under the text, so that
    // the buttons and the stored value stay on it.
    const double below = (PAD_Y - TEXT_Y + START_GAP + 2 * STATUS_GAP) * ds;
    // The share of their full size that the pad and gaps below the text get. With a display scale
    // of 1 they need 170 + 140 + 100 = 410 units; if 328 are left, k is 0.8, the pad is 160 wide,
    // the buttons lie 112 under its centre and the stored line ends up 328 below the text. The
    // upper limit keeps a tall screen from stretching them.
    const double k = std::clamp((layout::H - top - (TEXT_Y + BOTTOM_CLEAR) * ds) / below, MIN_SQUEEZE, 1.0);
    const double padY = top + (TEXT_Y + (PAD_Y - TEXT_Y) * k) * ds;
    pad_ = view().make<platform::RoundedRect>(PAD_SIZE * ds * k, PAD_SIZE * ds * k, 24 * ds * k);
    pad_->setId("tapPad");
    pad_->setFillColor(TEAL);
    pad_->setStrokeColor(CREAM);
    pad_->setStrokeWidth(2 * ds);
    pad_->setPosition(layout::CX, padY);
    pad_->setTouchListener([this](const platform::TouchEvent& event) {
        // The time is read as the finger lands; moves and the release add no taps.
        if (event.phase == platform::TouchPhase::Began) tap(platform::engine().now());
        return true;
    });
    auto padLabel = view().make<platform::Text>("Tap", wtf_02::normalFont(), 28 * ds);
    padLabel->setFillColor(CREAM);
    padLabel->setPosition(layout::CX, padY);

    const double buttonsY = padY + START_GAP * ds * k;
    std::vector<wtf_02::WidgetSpec> specs = {{.type = "textButton",
                                              .id = "calibrate",
                                              .style = "listenButton",
                                              .x = layout::CX - BUTTON_SPREAD * ds,
                                              .y = buttonsY,
                                              .label = "Start"},
                                             {.type = "textButton",
                                              .id = "calibrateByEar",
                                              .style = "listenButton",
                                              .x = layout::CX + BUTTON_SPREAD * ds,
                                              .y = buttonsY,
                                              .label = "Listen"}};
    wtf_02::addWidgetList(view(), specs, onTouch);

    status_ = view().make<platform::Text>("", wtf_02::normalFont(), 15 * ds);
    status_->setId("latencyStatus");
    status_->setFillColor(CREAM);
    status_->setPosition(layout::CX, buttonsY + STATUS_GAP * ds * k);
    stored_ = view().make<platform::Text>("", wtf_02::normalFont(), 13 * ds);
    stored_->setId("latencyStored");
    stored_->setFillColor(CREAM);
    stored_->setPosition(layout::CX, buttonsY + 2 * STATUS_GAP * ds * k);

    audio_ = platform::engine().service<platform::Audio>();
    // Without the sample click_ stays null, and start() then reports that instead of running.
    if (auto found = MISC_SAMPLES.find("progressionBeat"); found != MISC_SAMPLES.end())
        click_ = found->second;
    // A queue group of its own lets stop() withdraw these clicks without touching other queued
    // sound.
    if (audio_ != nullptr) group_ = audio_->newQueueGroup();
}

void LatencyCalibrationScene::show(const platform::SceneEvent& event) {
    if (event.phase != platform::ScenePhase::Will) return;
    ANALYTIC("latencyCalibration");
    status_->setText("");
    showStored();
}

void LatencyCalibrationScene::hide(const platform::SceneEvent& event) {
    if (event.phase == platform::ScenePhase::Will) stop();
}

void LatencyCalibrationScene::showStored() {
    const std::string device = audio_ != nullptr ? audio_->outputDeviceName() : "";
    // A device with nothing stored is shown as 0 ms.
    const double ms = storedLatencyMs(device).value_or(0);
    stored_->setText("Now: " + wholeMs(ms) + (device.empty() ? "" : " on " + device));
}

void LatencyCalibrationScene::start() {
    // Pressing Start during a run begins again: the old clicks and the old end timer go before new
    // ones are made.
    stop();
    if (audio_ == nullptr || click_ == nullptr) {
        status_->setText("There is no click to tap along with.");
        return;
    }
    running_ = true;
    clicks_.clear();
    taps_.clear();
    // Every click is queued at once by its frame; the heard times are those of the audio clock,
    // without any latency measured before, so that a new measurement replaces the old one.
    const double interval = 60000.0 / BPM;
    // The first click lies beyond the frames the output needs in advance, plus 400 ms for the
    // player to get ready. At 48000 frames a second those 400 ms are 19200 frames.
    const std::int64_t first =
        audio_->streamFrame() + audio_->leadFrames() + std::llround(LEAD_MS * audio_->frameRate() / 1000.0);
    for (int i = 0; i < COUNT_IN + ukecode::CALIBRATION_BEATS; ++i) {
        // Each frame is worked out from the first click and not from the one before, so rounding
        // does not add up. At 100 beats a minute the interval is 600 ms, so i = 3 lies 1800 ms on,
        // 86400 frames at 48000 a second.
        const std::int64_t frame = first + std::llround(i * interval * audio_->frameRate() / 1000.0);
        (void)audio_->queue(click_, frame, 1, group_);
        // The count-in clicks are played but not kept, so taps or strums are measured against the
        // later ones alone.
        if (i >= COUNT_IN) clicks_.push_back(audio_->clockTimeOfFrame(frame));
    }
    status_->setText("Listen for four clicks, then tap with each click.");
    // The run ends one full beat after the last click is due, which leaves room for a late tap or
    // strum.
    const double wait = clicks_.back() + interval - platform::engine().now();
    end_ = platform::engine().timers().after(wait, [this] { finish(); });
}

bool LatencyCalibrationScene::startListening() {
    stop();
    platform::Microphone* mic = platform::engine().service<platform::Microphone>();
    // The microphone is opened before any click is queued, so a failure here leaves nothing
    // playing.
    if (mic == nullptr || !mic->open()) {
        status_->setText(mic == nullptr || mic->error().empty()
                             ? "No microphone: tap along instead."
                             : "No microphone (" + mic->error() + "): tap along instead.");
        return false;
    }
    // start() calls stop(), which closes the microphone only while listening_ is set. The flag is
    // therefore still false here; setting it earlier would close the microphone just opened.
    start();
    if (!running_) {
        // stopHearing() would do nothing yet, as listening_ is not set, so the microphone has to
        // be closed directly.
        mic->close();
        return false;
    }
    listening_ = true;
    heard_.clear();
    heardRate_ = mic->sampleRate();
    heardLastMs_ = platform::engine().now();
    hearing_ = platform::engine().addFrameListener([this](double) { hearMore(); });
    // Replaces the message about tapping that start() has just written.
    status_->setText("Listen for four clicks, then strum with each click.");
    return true;
}

void LatencyCalibrationScene::hearMore() {
    platform::Microphone* mic = platform::engine().service<platform::Microphone>();
    if (mic == nullptr || !mic->isOpen()) return;
    // What take() gives ends at what is heard now.
    mic->take(heard_);
    // Read right after the samples are taken, so that it belongs to the end of heard_;
    // strumTimes() counts back from it.
    heardLastMs_ = platform::engine().now();
}

void LatencyCalibrationScene::stopHearing() {
    // Makes a second call harmless: stop(), finish() and the destructor may all come here for the
    // same run.
    if (!listening_) return;
    listening_ = false;
    // The destructor can run when there is no engine any more, so it is looked up and checked
    // here.
    if (platform::Engine* engine = platform::Engine::current()) {
        engine->removeFrameListener(hearing_);
        if (auto* mic = engine->service<platform::Microphone>()) mic->close();
    }
    hearing_ = 0;
}

std::vector<double> LatencyCalibrationScene::strumTimes() const {
    std::vector<double> times;
    if (heardRate_ <= 0 || heard_.empty()) return times;
    // Counts back from the end of the recording to its first sample. With 48000 samples at 48000 a
    // second and a last time of 5000 ms, the recording began at 4000 ms, and an onset at sample
    // 24000 is a strum at 4500 ms.
    const double firstMs = heardLastMs_ - static_cast<double>(heard_.size()) * 1000.0 / heardRate_;
    for (std::size_t onset : ukecode::detectOnsets(heard_, {.sampleRate = heardRate_}))
        times.push_back(firstMs + static_cast<double>(onset) * 1000.0 / heardRate_);
    return times;
}

void LatencyCalibrationScene::stop() {
    if (end_) platform::engine().timers().cancel(end_);
    end_ = {};
    // Clicks still waiting would otherwise go on sounding after the run was given up.
    if (running_ && audio_ != nullptr) (void)audio_->cancelQueued(group_);
    running_ = false;
    stopHearing();
}

void LatencyCalibrationScene::tap(double atMs) {
    // In a listening run the strums are what is measured, so the pad neither lights up nor
    // records.
    if (!running_ || listening_) return;
    pad_->setFillColor(SAND);
    // The flash may outlast the scene, as stop() does not cancel its timer. The weak pointer lets
    // the timer find the pad gone and do nothing.
    std::weak_ptr<platform::RoundedRect> weak = pad_;
    platform::engine().timers().after(120, [weak] {
        if (auto pad = weak.lock()) pad->setFillColor(TEAL);
    });
    taps_.push_back(atMs);
}

void LatencyCalibrationScene::finish() {
    end_ = {};
    running_ = false;
    // Kept in a local because stopHearing() clears listening_.
    const bool byEar = listening_;
    // Takes the samples that arrived since the last frame while the microphone is still open, so a
    // strum near the end is not lost.
    if (byEar) hearMore();
    const ukecode::LatencyResult result =
        byEar ? ukecode::measureLatency(clicks_, strumTimes(), ukecode::CalibrationInput::Strums)
              : ukecode::measureLatency(clicks_, taps_);
    stopHearing();
    // A failed measurement gives its reason and leaves the stored latency as it was.
    if (!result.ok) {
        status_->setText(result.message);
        return;
    }
    const std::string device = audio_ != nullptr ? audio_->outputDeviceName() : "";
    if (!storeLatencyMs(device, result.offsetMs)) {
        status_->setText("Measured " + wholeMs(result.offsetMs) + ", but it could not be stored.");
    } else {
        status_->setText("Measured " + wholeMs(result.offsetMs) + ".");
    }
    // Reads the value back from the store, so after a failed write the line still shows the one in
    // force.
    showStored();
}

std::unique_ptr<platform::Scene> makeLatencyCalibrationScene() {
    return std::make_unique<LatencyCalibrationScene>();
}
