/*
 * Runs a practice metronome screen: saved preferences become the tempo, meter, trainer and timer
 * state, and the player sounds clicks from those settings. A touch passes through onButton to a
 * method that alters the state; for tempo and meter settings, changed() then saves, redraws and
 * tells the player. Clicks come back through noteHeard, which lights the dots and counts bars for
 * the trainer. One-shot engine timers drive the countdown and the trainer's intervals in seconds,
 * and stop() cancels those whose handles the scene holds. create() must run first, because the
 * other methods use the widgets and the player it builds.
 */
#include "scenes/metronome.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Preferences.h"
#include "platform/Tweens.h"
#include "scenes/beatDots.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "scenes/toolHelp.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

using ukecode::Accent;

constexpr const char* PREFS = "app";
constexpr double TEMPO_Y = 104;      // design units below the header button row's top
constexpr double ROW_GAP = 50;       // design units between the rows of settings, where there is room
constexpr double PLAY_LIFT = 50;     // design units from the bottom to the play button
constexpr double PLAY_CLEAR = 54;    // design units from the last row to the play button
constexpr double TAP_ROW_GAP = 70;   // design units from the tempo to the tap row
constexpr double MIN_SQUEEZE = 0.8;  // rows 40 units apart hold buttons 36 high
constexpr double DOT_SPACING = 24;
constexpr double DOT_RADIUS = 9;
constexpr double BPM_SIZE = 64;
// Shorter than a beat at the fastest tempo: at 300 bpm beats come 200 ms apart, so a dot has
// settled before the next beat.
constexpr double PULSE_MS = 180;
constexpr double TRACK_WIDTH = 200;  // design units: the speed trainer's progress line
constexpr double TRACK_HEIGHT = 6;
constexpr double TRACK_LIFT = 50;                 // design units above the tempo
// Must stay in rising order, because nextTarget takes the first rise that goes beyond the present
// target.
constexpr int TARGET_RISES[] = {10, 20, 40, 60};  // bpm above the tempo shown
constexpr int STEPS[] = {1, 2, 5, 10};
// Bars (positive) or seconds (negative).
constexpr int INTERVALS[] = {1, 2, 4, 8, -15, -30, -60};
// 0 means no timer. load() accepts a stored number of minutes only if it is in this list.
constexpr int TIMER_MINUTES[] = {0, 1, 5, 10, 15, 20, 30, 45, 60};
constexpr double COUNTDOWN_TICK_MS = 250;
constexpr const char* CHIME[] = {"C5", "E5", "G5"};  // the end of the practice time, rising
constexpr double CHIME_GAP_MS = 140;

// Rounds up to whole seconds, so 0:00 is not shown while time is left: 59,001 ms gives 60 seconds
// and reads "1:00". The tiny subtraction keeps floating-point noise just above a whole second from
// adding another one. With no minutes chosen, the time left is ignored.
std::string timerLabel(int minutes, double leftMs) {
    if (minutes == 0) return "Timer";
    const auto seconds = static_cast<long>(std::ceil(leftMs / 1000 - 1e-9));
    const std::string ss = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
}
constexpr platform::Color CREAM{0xFB / 255.0, 0xF3 / 255.0, 0xE9 / 255.0, 1};
constexpr platform::Color SAND{0xD3 / 255.0, 0xA5 / 255.0, 0x40 / 255.0, 1};
constexpr platform::Color TEAL{0x2F / 255.0, 0x4A / 255.0, 0x50 / 255.0, 1};
constexpr platform::Color SKY{0x48 / 255.0, 0xA6 / 255.0, 0xCA / 255.0, 1};

std::string subdivisionLabel(ukecode::Subdivision s) {
    switch (s) {
        case ukecode::Subdivision::None:
            return "No subdivision";
        case ukecode::Subdivision::Eighths:
            return "Eighths";
        case ukecode::Subdivision::Triplets:
            return "Triplets";
        case ukecode::Subdivision::Sixteenths:
            return "Sixteenths";
    }
    // Reached only by a value that none of the cases names.
    return "";
}

// Any count other than 0 or 1 reads as two bars, which fits the range 0 to 2 that nextCountIn
// cycles through.
std::string countInLabel(int bars) {
    return bars == 0 ? "No count-in" : bars == 1 ? "Count-in: 1 bar" : "Count-in: 2 bars";
}

// Packs the accents into one string in beat order, the form in which load() reads them back a
// character at a time.
std::string accentLetters(const std::vector<Accent>& accents) {
    std::string letters;
    for (Accent a : accents) letters += ukecode::accentLetter(a);
    return letters;
}

// The result can be null, so each caller tests it and carries on without saved values.
platform::Preferences* preferences() {
    return platform::engine().service<platform::Preferences>();
}

}  // namespace

MetronomeScene::MetronomeScene() = default;
MetronomeScene::~MetronomeScene() = default;

// ---------------------------------------------------------------- lifecycle

void MetronomeScene::create(const platform::SceneEvent&) {
    returnTo = "toolsMenu";
    // Comes before any widget is made, since the tempo panel is built with the loaded tempo and
    // the dots with the loaded meter.
    load();
    const double ds = layout::DISPLAY_SCALE;
    addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);
    addHeaderWithBox(view(), {.text = "Metronome"});
    const auto onTouch = [this](const platform::TouchEvent& event) { return onButton(event); };
    helpButton_ = addHeaderButtons(view(), {.back = "toolsMenu", .help = true}, onTouch).help;

    // A short screen (an old phone, a tablet) closes the rows up, no closer than the buttons allow,
    // so that the play button stays on it.
    const double playY = layout::H - PLAY_LIFT * ds;
    // The height wanted from the header buttons to the last row: 104 + 70 + 4 * 50 = 374 design
    // units. If only 340 are free, k is about 0.91 and the rows stand some 45 units apart. The
    // clamp stops k at 0.8, and a tall screen never stretches the layout beyond 1.
    const double needed = (TEMPO_Y + TAP_ROW_GAP + 4 * ROW_GAP) * ds;
    const double room = playY - PLAY_CLEAR * ds - layout::HEADER_BUTTON_Y;
    const double k = std::clamp(room / needed, MIN_SQUEEZE, 1.0);
    const double tempoY = layout::HEADER_BUTTON_Y + TEMPO_Y * ds * k;
    const double row = tempoY + TAP_ROW_GAP * ds * k;
    // A new tempo from the panel arrives through setBpm, which ends up using player_. That is made
    // near the end of create, so the callback must not deliver a changed tempo before then.
    tempoPanel_ =
        std::make_unique<TempoPanel>(view(), settings_.bpm,
                                     TempoPanel::Options{.tempoY = tempoY,
                                                         .tapRowY = row,
                                                         .figureSize = BPM_SIZE * ds * k,
                                                         .captionGap = 36 * ds * k,
                                                         .changed = [this](int bpm) { setBpm(bpm); }});
    // The speed trainer's progress: a line between the header and the tempo.
    trackWidth_ = TRACK_WIDTH * ds;
    const double trackY = tempoY - TRACK_LIFT * ds * k;
    trainerTrack_ = view().make<platform::Rect>(trackWidth_, TRACK_HEIGHT * ds);
    trainerTrack_->setFillColor(TEAL);
    trainerTrack_->setStrokeColor(CREAM);
    trainerTrack_->setStrokeWidth(1 * ds);
    trainerTrack_->setPosition(layout::CX, trackY);
    trainerFill_ = view().make<platform::Rect>(trackWidth_, TRACK_HEIGHT * ds);
    trainerFill_->setId("trainerProgress");
    trainerFill_->setFillColor(SAND);
    // Anchored at its left end and placed at the track's left edge, so that refresh() can set just
    // the width and the line grows to the right.
    trainerFill_->setAnchor(0, 0.5);
    trainerFill_->setPosition(layout::CX - trackWidth_ / 2, trackY);

    const double left = layout::CX - 78 * ds, right = layout::CX + 78 * ds;
    const double gap = ROW_GAP * ds * k;
    auto button = [&](const char* id, const char* style, double x, double y, std::string label) {
        return wtf_02::WidgetSpec{
            .type = "textButton", .id = id, .style = style, .x = x, .y = y, .label = label};
    };
    // The order matters, because the widgets are fetched by index below. Target, step, interval
    // and end sit on the same spots as meter, grouping, subdivision and swing, and refresh() shows
    // one set of four at a time. The labels left empty here are also filled by refresh().
    std::vector<wtf_02::WidgetSpec> specs = {
        button("meter", "metronomeButton", left, row + 2 * gap, ""),
        button("grouping", "metronomeButton", right, row + 2 * gap, ""),
        button("subdivision", "metronomeButton", left, row + 3 * gap, ""),
        button("swing", "metronomeButton", right, row + 3 * gap, ""),
        button("countIn", "metronomeButton", left, row + 4 * gap, ""),
        button("trainer", "metronomeButton", right, row + 4 * gap, ""),
        button("target", "metronomeButton", left, row + 2 * gap, ""),
        button("step", "metronomeButton", right, row + 2 * gap, ""),
        button("interval", "metronomeButton", left, row + 3 * gap, ""),
        button("end", "metronomeButton", right, row + 3 * gap, ""),
        button("timer", "listenButton", layout::CX + 100 * ds, row, ""),
        // The latency calibration: beside the play button.
        button("latency", "listenButton", layout::CX - 110 * ds, playY, "Latency"),
        {.type = "imageButton", .id = "play", .style = "playButton", .x = layout::CX, .y = playY},
        {.type = "imageButton",
         .id = "pause",
         .style = "pauseButton",
         .x = layout::CX,
         .y = playY,
         .hidden = true},
    };
    wtf_02::addWidgetList(view(), specs, onTouch, {.keepReferences = true});
    // These indexes follow the order of specs, so an entry inserted there shifts those after it.
    // Index 11, the latency button, is passed over because nothing changes it later; its touches
    // are told apart by id.
    meterButton_ = specs[0].reference<wtf_02::TextButton>();
    groupingButton_ = specs[1].reference<wtf_02::TextButton>();
    subdivisionButton_ = specs[2].reference<wtf_02::TextButton>();
    swingButton_ = specs[3].reference<wtf_02::TextButton>();
    countInButton_ = specs[4].reference<wtf_02::TextButton>();
    trainerButton_ = specs[5].reference<wtf_02::TextButton>();
    targetButton_ = specs[6].reference<wtf_02::TextButton>();
    stepButton_ = specs[7].reference<wtf_02::TextButton>();
    intervalButton_ = specs[8].reference<wtf_02::TextButton>();
    endButton_ = specs[9].reference<wtf_02::TextButton>();
    timerButton_ = specs[10].reference<wtf_02::TextButton>();
    playButton_ = specs[12].reference<wtf_02::ImageButton>();
    pauseButton_ = specs[13].reference<wtf_02::ImageButton>();

    // The dots take the row between the tap row and the first row of settings, which is why those
    // buttons begin at row + 2 * gap.
    dots_ = view().make<platform::Group>();
    dots_->setId("accentDots");
    dots_->setPosition(layout::CX, row + gap);

    // A sample that is not found leaves that sound at its default value.
    MetronomeSounds sounds;
    if (auto click = MISC_SAMPLES.find("progressionBeat"); click != MISC_SAMPLES.end())
        sounds.click = click->second;
    if (auto accent = MISC_SAMPLES.find("metronomeAccent"); accent != MISC_SAMPLES.end())
        sounds.accent = accent->second;
    player_ = std::make_unique<MetronomePlayer>(platform::engine().service<platform::Audio>(), sounds);
    player_->setNoteCallback([this](const ukecode::Click& click) { noteHeard(click); });
    // The dots must exist before refresh() paints them, and refresh() also writes to the tempo
    // panel, the buttons and the progress line, so it runs last.
    buildDots();
    refresh();
}

void MetronomeScene::show(const platform::SceneEvent& event) {
    // Waits for the Did phase, so the visit is counted and first-run help offered once the screen
    // is up rather than while it is coming in.
    if (event.phase == platform::ScenePhase::Did) {
        ANALYTIC("metronome");
        showFirstRunHelpUnlessIgnored(event, helpButton_);
    }
}

void MetronomeScene::hide(const platform::SceneEvent& event) {
    // Stops at the Will phase, before the screen has gone, so that the sound ends and pending
    // ticks do not go on calling into a hidden scene.
    if (event.phase == platform::ScenePhase::Will) stop();
}

// ---------------------------------------------------------------- settings

void MetronomeScene::load() {
    // Starts from complete defaults, so the scene is usable even when there is no preference
    // service and the function returns early.
    settings_ = ukecode::completed({});
    const platform::Preferences* prefs = preferences();
    if (prefs == nullptr) return;
    ukecode::MetronomeSettings s;
    s.bpm = static_cast<int>(prefs->getNumber(PREFS, "metronomeBpm").value_or(120));
    if (auto meter = ukecode::parseMeter(prefs->getString(PREFS, "metronomeMeter").value_or("4/4")))
        s.meter = *meter;
    // The grouping is parsed against the meter just read, so the meter has to come first. Text
    // that does not parse leaves the default.
    if (auto g = ukecode::parseGrouping(prefs->getString(PREFS, "metronomeGrouping").value_or(""), s.meter))
        s.grouping = *g;
    // Characters that are not accents are dropped, so the list can come out shorter than the
    // stored text. If nothing is stored it stays empty, as it does in the settings nextMeter
    // passes to completed().
    for (char c : prefs->getString(PREFS, "metronomeAccents").value_or("")) {
        if (auto a = ukecode::parseAccent(std::string(1, c))) s.accents.push_back(*a);
    }
    if (auto sub =
            ukecode::parseSubdivision(prefs->getString(PREFS, "metronomeSubdivision").value_or("none")))
        s.subdivision = *sub;
    s.swing = static_cast<int>(prefs->getNumber(PREFS, "metronomeSwing").value_or(50));
    s.countInBars = static_cast<int>(prefs->getNumber(PREFS, "metronomeCountIn").value_or(0));
    // Stored values that do not fit together (a file edited by hand) fall back to the defaults,
    // keeping the tempo and meter when those are good.
    if (ukecode::checkSettings(s)) {
        ukecode::MetronomeSettings fallback;
        fallback.bpm = std::clamp(s.bpm, ukecode::MIN_BPM, ukecode::MAX_BPM);
        // The meter needs no check of its own: it is either the default or one that parseMeter
        // accepted.
        fallback.meter = s.meter;
        s = fallback;
    }
    settings_ = ukecode::completed(s);

    ukecode::SpeedTrainer t;
    // The trainer's start is not stored; it follows the loaded tempo.
    t.startBpm = settings_.bpm;
    t.targetBpm = static_cast<int>(prefs->getNumber(PREFS, "trainerTarget").value_or(settings_.bpm + 20));
    t.stepBpm = static_cast<int>(prefs->getNumber(PREFS, "trainerStep").value_or(5));
    t.interval = static_cast<int>(prefs->getNumber(PREFS, "trainerInterval").value_or(4));
    t.intervalInSeconds = prefs->getString(PREFS, "trainerUnit").value_or("bars") == "seconds";
    t.startOver = prefs->getString(PREFS, "trainerEnd").value_or("hold") == "startOver";
    // Clamped before the check, so a target merely out of range does not cost the other trainer
    // settings. With a tempo of 290 and nothing stored, 290 + 20 = 310 becomes 300 when that is
    // the highest tempo.
    t.targetBpm = std::clamp(t.targetBpm, ukecode::MIN_BPM, ukecode::MAX_BPM);
    // A truthy result means the values do not work together. The whole trainer then returns to its
    // defaults, including the interval and what happens at the end, with a target 20 above the
    // tempo or at the limit.
    if (ukecode::checkSpeedTrainer(t)) {
        t = {};
        t.startBpm = settings_.bpm;
        t.targetBpm = std::min(settings_.bpm + 20, ukecode::MAX_BPM);
    }
    trainer_ = t;
    const int minutes = static_cast<int>(prefs->getNumber(PREFS, "practiceTimerMinutes").value_or(0));
    // A number that is not on offer, such as 7, turns the timer off.
    timerMinutes_ =
        std::find(std::begin(TIMER_MINUTES), std::end(TIMER_MINUTES), minutes) != std::end(TIMER_MINUTES)
            ? minutes
            : 0;
    // The time left is not stored, so a newly made scene has the full time again.
    timerLeftMs_ = timerMinutes_ * 60'000.0;
}

void MetronomeScene::store() const {
    // Does not save whether the trainer is on, so a new scene begins with it off. The timer's
    // minutes are saved separately, by nextTimer.
    platform::Preferences* prefs = preferences();
    if (prefs == nullptr) return;
    (void)prefs->setValues(
        PREFS, {{"metronomeBpm", settings_.bpm},
                {"metronomeMeter", ukecode::meterName(settings_.meter)},
                {"metronomeGrouping", ukecode::groupingName(settings_.grouping)},
                {"metronomeAccents", accentLetters(settings_.accents)},
                {"metronomeSubdivision", std::string(ukecode::subdivisionName(settings_.subdivision))},
                {"metronomeSwing", settings_.swing},
                {"metronomeCountIn", settings_.countInBars},
                {"trainerTarget", trainer_.targetBpm},
                {"trainerStep", trainer_.stepBpm},
                {"trainerInterval", trainer_.interval},
                {"trainerUnit", trainer_.intervalInSeconds ? "seconds" : "bars"},
                {"trainerEnd", trainer_.startOver ? "startOver" : "hold"}});
}

// The common last step for edits to the tempo and meter settings. settings_ must be consistent by
// now, since the same values are saved, drawn and passed to the player.
void MetronomeScene::changed() {
    store();
    refresh();
    player_->change(settings_);
}

// Derives the whole display from the state rather than patching parts of it, so it can be called
// after any change and as often as needed.
void MetronomeScene::refresh() {
    tempoPanel_->show(settings_.bpm);
    meterButton_->setLabel("Meter " + ukecode::meterName(settings_.meter));
    groupingButton_->setLabel(ukecode::groupingName(settings_.grouping));
    subdivisionButton_->setLabel(subdivisionLabel(settings_.subdivision));
    // Where swing has no effect the button reads "Straight" and is made inactive; nextSwing makes
    // the same test before changing anything.
    const bool swings = ukecode::swingApplies(settings_.meter, settings_.subdivision);
    swingButton_->setLabel(swings ? "Swing " + std::to_string(settings_.swing) + " %" : "Straight");
    swingButton_->setActive(swings);
    countInButton_->setLabel(countInLabel(settings_.countInBars));
    trainerButton_->setLabel(trainerOn_ ? "Trainer: on" : "Trainer: off");
    timerButton_->setLabel(timerLabel(timerMinutes_, timerLeftMs_));
    // The two sets of four share their positions, so exactly one has to be hidden. The count-in
    // and trainer buttons stay in both modes.
    for (const auto& b : {meterButton_, groupingButton_, subdivisionButton_, swingButton_})
        b->setHidden(trainerOn_);
    for (const auto& b : {targetButton_, stepButton_, intervalButton_, endButton_}) b->setHidden(!trainerOn_);
    targetButton_->setLabel("Target " + std::to_string(trainer_.targetBpm));
    stepButton_->setLabel("Step " + std::to_string(trainer_.stepBpm) + " bpm");
    intervalButton_->setLabel("Every " + std::to_string(trainer_.interval) +
                              (trainer_.intervalInSeconds ? " s"
                               : trainer_.interval == 1   ? " bar"
                                                          : " bars"));
    endButton_->setLabel(trainer_.startOver ? "Then start over" : "Then hold");
    trainerTrack_->setVisible(trainerOn_);
    trainerFill_->setVisible(trainerOn_);
    // Works on a copy, because trainer_.startBpm has to keep the tempo that stop() returns to.
    // While nothing plays, progress is measured from the tempo shown, which is where the next
    // start would begin.
    ukecode::SpeedTrainer shown = trainer_;
    if (!player_ || !player_->playing()) shown.startBpm = settings_.bpm;
    const double progress = ukecode::speedTrainerProgress(shown, settings_.bpm);
    // Keeps the line at least 1 wide, even at no progress. At a quarter of the way it is 50 of the
    // track's 200 design units.
    trainerFill_->setSize(std::max(1.0, progress * trackWidth_), TRACK_HEIGHT * layout::DISPLAY_SCALE);
    tempoPanel_->setCaption(trainerOn_ ? "bpm, to " + std::to_string(trainer_.targetBpm) : "bpm");
    beat_dots::paint(dotShapes_, settings_.accents, DOT_RADIUS);
}

void MetronomeScene::buildDots() {
    // Needed again whenever the number of beats changes, hence the call in nextMeter. Beats count
    // from 1 and dotShapes_ from 0, so beat 1 is the first shape.
    dotShapes_ =
        beat_dots::build(*dots_, settings_.meter.beats,
                         {.radius = DOT_RADIUS, .spacing = DOT_SPACING, .areaHeight = 2.4 * DOT_SPACING},
                         [this](int beat) { cycleAccent(beat); });
}

// ---------------------------------------------------------------- actions

void MetronomeScene::play() {
    // Both counts begin again, so that noteHeard and speedTrainerTempo measure from this start and
    // not from an earlier one.
    barsPlayed_ = 0;
    intervalsPlayed_ = 0;
    // Remembers the tempo on screen: the trainer rises from it and stop() goes back to it.
    trainer_.startBpm = settings_.bpm;
    if (trainerOn_ && ukecode::checkSpeedTrainer(trainer_)) trainerOn_ = false;
    // Only intervals in seconds need a timer; bars are counted by noteHeard as they sound. An
    // interval of 15 waits 15,000 ms.
    if (trainerOn_ && trainer_.intervalInSeconds) {
        trainerTimer_ =
            platform::engine().timers().after(trainer_.interval * 1000.0, [this] { trainerInterval(); });
    }
    player_->start(settings_);
    if (timerMinutes_ > 0) {
        // Time left over from a pause carries on; the full time is given only when none remains.
        if (timerLeftMs_ <= 0) timerLeftMs_ = timerMinutes_ * 60'000.0;
        // timerTick and stop() subtract the time passed since this moment, so it has to be set as
        // the countdown starts.
        timerSince_ = platform::engine().now();
        countdown_ = platform::engine().timers().after(COUNTDOWN_TICK_MS, [this] { timerTick(); });
    }
    playButton_->setHidden(true);
    pauseButton_->setHidden(false);
}

void MetronomeScene::stop() {
    // Read before the player stops, since the answer decides further down whether the trainer's
    // tempo must be undone. Calling stop() when nothing plays leaves the tempo alone.
    const bool wasPlaying = player_->playing();
    player_->stop();
    platform::engine().timers().cancel(trainerTimer_);
    trainerTimer_ = {};
    // The practice timer pauses with the playing, keeping what is left.
    if (platform::engine().timers().cancel(countdown_)) {
        // Takes off the part of a tick not yet counted: with 60,000 ms left and the last tick 100
        // ms ago, 59,900 remain. This is skipped when timerTick calls stop(), because it has
        // already cleared the handle.
        timerLeftMs_ = std::max(0.0, timerLeftMs_ - (platform::engine().now() - timerSince_));
        refresh();
    }
    countdown_ = {};
    // The trainer's rises end with the playing: the tempo goes back to where it started.
    if (wasPlaying && trainerOn_ && settings_.bpm != trainer_.startBpm) {
        // Set after the player has stopped, so there is no need to tell it; play() passes the
        // settings anew.
        settings_.bpm = trainer_.startBpm;
        refresh();
    }
    playButton_->setHidden(false);
    pauseButton_->setHidden(true);
}

// Clamps first and then compares, so pressing + at the top tempo neither saves nor redraws.
void MetronomeScene::setBpm(int bpm) {
    const int clamped = std::clamp(bpm, ukecode::MIN_BPM, ukecode::MAX_BPM);
    if (clamped == settings_.bpm) return;
    settings_.bpm = clamped;
    changed();
}

void MetronomeScene::tapTempo() {
    // Passes on the moment of the tap. The panel reports a new tempo through the callback given in
    // create, which leads to setBpm.
    tempoPanel_->tap(platform::engine().now());
}

void MetronomeScene::toggleFine() {
    tempoPanel_->toggleFine();
}

bool MetronomeScene::fine() const {
    return tempoPanel_->fine();
}

void MetronomeScene::nextMeter() {
    const auto& all = ukecode::meters();
    auto it = std::find(all.begin(), all.end(), settings_.meter);
    // The last meter, or one not in the list, leads back to the first. The test for end() has to
    // come before it + 1, which is not valid on end().
    const ukecode::Meter next = it == all.end() || it + 1 == all.end() ? all.front() : *(it + 1);
    // Starts from fresh settings because the grouping, accents and subdivision belong to the old
    // meter. Only the tempo and the count-in are carried over, and completed() prepares the rest.
    ukecode::MetronomeSettings s;
    s.bpm = settings_.bpm;
    s.meter = next;
    s.countInBars = settings_.countInBars;
    settings_ = ukecode::completed(s);
    // Comes before changed(), whose refresh paints the dots: going from 4 beats to 7, the new
    // accents need seven shapes.
    buildDots();
    changed();
}

void MetronomeScene::nextGrouping() {
    const std::vector<std::vector<int>> all = ukecode::groupings(settings_.meter);
    auto it = std::find(all.begin(), all.end(), settings_.grouping);
    settings_.grouping = it == all.end() || it + 1 == all.end() ? all.front() : *(it + 1);
    // A new grouping sets the accents it implies; the player changes them from there.
    settings_.accents = ukecode::defaultAccents(settings_.grouping);
    changed();
}

void MetronomeScene::nextSubdivision() {
    const std::vector<ukecode::Subdivision> all = ukecode::subdivisions(settings_.meter);
    auto it = std::find(all.begin(), all.end(), settings_.subdivision);
    settings_.subdivision = it == all.end() || it + 1 == all.end() ? all.front() : *(it + 1);
    // Swing returns to its lowest value when the new subdivision has no use for it, so no hidden
    // swing stays in the settings.
    if (!ukecode::swingApplies(settings_.meter, settings_.subdivision)) settings_.swing = ukecode::MIN_SWING;
    changed();
}

void MetronomeScene::nextSwing() {
    if (!ukecode::swingApplies(settings_.meter, settings_.subdivision)) return;
    const auto* it = std::find(std::begin(SWINGS), std::end(SWINGS), settings_.swing);
    // Steps through the list and wraps: 70, 75, then 50. A value not in the list, such as a stored
    // 58, also goes to the first.
    settings_.swing = it == std::end(SWINGS) || it + 1 == std::end(SWINGS) ? SWINGS[0] : *(it + 1);
    changed();
}

void MetronomeScene::nextCountIn() {
    // Cycles 0, 1, 2 and back to 0.
    settings_.countInBars = (settings_.countInBars + 1) % 3;
    changed();
}

void MetronomeScene::cycleAccent(int beat) {
    // Beats count from 1; one without an accent is ignored, which keeps the index below within the
    // list.
    if (beat < 1 || beat > static_cast<int>(settings_.accents.size())) return;
    Accent& accent = settings_.accents[static_cast<std::size_t>(beat - 1)];
    accent = ukecode::nextAccent(accent);
    changed();
}

// The trainer's way of changing the tempo. Unlike setBpm it does not write to the preferences,
// since its rises last only for the playing.
void MetronomeScene::setPlayingBpm(int bpm) {
    if (bpm == settings_.bpm) return;
    settings_.bpm = bpm;
    refresh();
    player_->change(settings_);
}

void MetronomeScene::trainerInterval() {
    // The tempo is worked out from the start and the number of intervals, not by adding to the
    // present one, so this count must go up exactly once an interval. The timer calls here for
    // seconds and noteHeard for bars.
    ++intervalsPlayed_;
    setPlayingBpm(ukecode::speedTrainerTempo(trainer_, intervalsPlayed_));
    // Each timer fires once, so the next is set here, but not if the playing has ended.
    if (trainer_.intervalInSeconds && player_->playing()) {
        trainerTimer_ =
            platform::engine().timers().after(trainer_.interval * 1000.0, [this] { trainerInterval(); });
    }
}

void MetronomeScene::nextTimer() {
    const auto* it = std::find(std::begin(TIMER_MINUTES), std::end(TIMER_MINUTES), timerMinutes_);
    timerMinutes_ = it == std::end(TIMER_MINUTES) || it + 1 == std::end(TIMER_MINUTES) ? 0 : *(it + 1);
    timerLeftMs_ = timerMinutes_ * 60'000.0;
    // A countdown under way begins again from now, so that time before the press is not taken from
    // the newly chosen minutes.
    if (platform::engine().timers().cancel(countdown_)) {
        timerSince_ = platform::engine().now();
        countdown_ = platform::engine().timers().after(COUNTDOWN_TICK_MS, [this] { timerTick(); });
    }
    if (timerMinutes_ == 0) countdown_ = {};
    if (platform::Preferences* prefs = preferences())
        (void)prefs->set(PREFS, "practiceTimerMinutes", timerMinutes_);
    refresh();
}

void MetronomeScene::timerTick() {
    const double now = platform::engine().now();
    // Subtracts the time that really passed, not the nominal 250 ms, so late ticks do not slow the
    // countdown: a tick after 270 ms takes off 270.
    timerLeftMs_ -= now - timerSince_;
    timerSince_ = now;
    if (timerLeftMs_ <= 0) {
        // Cleared before stop(), which would otherwise treat the countdown as pending and subtract
        // from the time left.
        countdown_ = {};
        timerLeftMs_ = 0;
        stop();
        chime();
        // Puts the full time back, ready for the next start.
        timerLeftMs_ = timerMinutes_ * 60'000.0;
        refresh();
        return;
    }
    refresh();
    countdown_ = platform::engine().timers().after(COUNTDOWN_TICK_MS, [this] { timerTick(); });
}

void MetronomeScene::chime() {
    auto* audio = platform::engine().service<platform::Audio>();
    if (audio == nullptr) return;
    // All the notes are placed from this one frame, so their spacing does not depend on how long
    // the loop takes.
    const std::int64_t start = audio->streamFrame() + audio->leadFrames();
    for (std::size_t i = 0; i < std::size(CHIME); ++i) {
        if (auto note = NOTE_SAMPLES.find(CHIME[i]); note != NOTE_SAMPLES.end()) {
            // At 48,000 frames a second 140 ms is 6,720 frames, so the notes fall at 0, 6,720 and
            // 13,440 after the start. A missing sample leaves its place silent.
            const auto at =
                start + std::llround(static_cast<double>(i) * CHIME_GAP_MS * audio->frameRate() / 1000);
            (void)audio->queue(note->second, at);
        }
    }
}

void MetronomeScene::toggleTrainer() {
    // Has to come before the switch is flipped: stop() brings back the starting tempo only while
    // trainerOn_ is still true. The line after next then takes that tempo as the new start.
    if (player_->playing()) stop();
    trainerOn_ = !trainerOn_;
    trainer_.startBpm = settings_.bpm;
    // A target the tempo shown has passed, or a step too long for it, is set again from the tempo.
    if (trainerOn_ && ukecode::checkSpeedTrainer(trainer_)) {
        // At 130 with an old target of 120, the target becomes 150. At 295 it is capped at 300 and
        // a step of 10 shrinks to 5, the distance left. The step never drops below 1.
        trainer_.targetBpm = std::min(settings_.bpm + 20, ukecode::MAX_BPM);
        trainer_.stepBpm =
            std::min(trainer_.stepBpm, std::max(1, std::abs(trainer_.targetBpm - settings_.bpm)));
    }
    store();
    refresh();
}

void MetronomeScene::nextTarget() {
    // Finds the first rise beyond the present target. At 100 with a target of 120, 110 and 120 are
    // not beyond it, so the target becomes 140; from 160 none is, and it wraps to 110.
    const auto* it = std::find_if(std::begin(TARGET_RISES), std::end(TARGET_RISES),
                                  [this](int rise) { return settings_.bpm + rise > trainer_.targetBpm; });
    const int rise = it == std::end(TARGET_RISES) ? TARGET_RISES[0] : *it;
    trainer_.targetBpm = std::min(settings_.bpm + rise, ukecode::MAX_BPM);
    // A nearer target can make the step too long, so it is cut to the distance.
    trainer_.stepBpm = std::min(trainer_.stepBpm, std::max(1, trainer_.targetBpm - settings_.bpm));
    store();
    refresh();
}

void MetronomeScene::nextStep() {
    const auto* it = std::find(std::begin(STEPS), std::end(STEPS), trainer_.stepBpm);
    int step = it == std::end(STEPS) || it + 1 == std::end(STEPS) ? STEPS[0] : *(it + 1);
    // A step longer than the distance to the target goes back to the smallest. From 295 to 300 the
    // choices run 1, 2, 5 and then 1 again, since 10 is more than 5.
    if (step > std::abs(trainer_.targetBpm - settings_.bpm)) step = STEPS[0];
    trainer_.stepBpm = step;
    store();
    refresh();
}

void MetronomeScene::nextInterval() {
    // Folds the number and its unit into one signed value to match the list: after 8 bars comes
    // -15, which is split again into 15 and seconds, and after -60 comes 1 bar.
    const int now = trainer_.intervalInSeconds ? -trainer_.interval : trainer_.interval;
    const auto* it = std::find(std::begin(INTERVALS), std::end(INTERVALS), now);
    const int next = it == std::end(INTERVALS) || it + 1 == std::end(INTERVALS) ? INTERVALS[0] : *(it + 1);
    trainer_.interval = std::abs(next);
    trainer_.intervalInSeconds = next < 0;
    store();
    refresh();
}

void MetronomeScene::nextEnd() {
    trainer_.startOver = !trainer_.startOver;
    store();
    refresh();
}

void MetronomeScene::noteHeard(const ukecode::Click& click) {
    // The trainer counts whole bars; the new tempo starts with the next bar.
    if (trainerOn_ && !trainer_.intervalInSeconds && !click.countIn && click.beat == settings_.meter.beats &&
        ++barsPlayed_ % trainer_.interval == 0) {
        trainerInterval();
    }
    // A beat without a dot lights nothing, which also keeps the index within the shapes.
    if (click.beat < 1 || click.beat > static_cast<int>(dotShapes_.size())) return;
    // The dot of the note now heard swells and settles; a count-in note lights in sky blue.
    const auto& dot = dotShapes_[static_cast<std::size_t>(click.beat - 1)];
    platform::Tweens& tweens = platform::engine().tweens();
    // Ends a pulse still running on this dot, so that two tweens do not pull its scale at once.
    tweens.cancelAll(dot.get());
    dot->setScale(1.6, 1.6);
    dot->setStrokeColor(click.countIn ? SKY : CREAM);
    // The closing refresh() paints the dots from the accents again after the highlight.
    tweens.to(dot, {.time = PULSE_MS, .xScale = 1, .yScale = 1, .onComplete = [this] { refresh(); }});
}

bool MetronomeScene::onButton(const platform::TouchEvent& event) {
    // The keys are the widget ids given in create, so the two must be changed together. Leaving by
    // the latency button or by back stops the playing first.
    const ButtonActions actions({{"latency",
                                  [this] {
                                      stop();
                                      GOTO_SCENE("scenes.latencyCalibration");
                                  }},
                                 {"meter", [this] { nextMeter(); }},
                                 {"grouping", [this] { nextGrouping(); }},
                                 {"subdivision", [this] { nextSubdivision(); }},
                                 {"swing", [this] { nextSwing(); }},
                                 {"countIn", [this] { nextCountIn(); }},
                                 {"timer", [this] { nextTimer(); }},
                                 {"trainer", [this] { toggleTrainer(); }},
                                 {"target", [this] { nextTarget(); }},
                                 {"step", [this] { nextStep(); }},
                                 {"interval", [this] { nextInterval(); }},
                                 {"end", [this] { nextEnd(); }},
                                 {"play", [this] { play(); }},
                                 {"pause", [this] { stop(); }}},
                                {.helpButton = &helpButton_, .helpPage = metronomeHelpPage, .onBack = [this] {
                                     stop();
                                     return ButtonActions::Back::Leave;
                                 }});
    return actions(event);
}

// ---------------------------------------------------------------- help

std::vector<wtf_02::LineRecord> metronomeHelpPage() {
    // The text repeats facts set elsewhere, such as the number of meters, the tempo range and the
    // longest count-in, and has to be kept in step with them by hand.
    return toolHelpLines(
        {.title = "Metronome",
         .paragraphs =
             {"A metronome in any of eight meters, from 2/4 to 12/8, at 20 to 300 bpm. The tempo counts "
              "the notes of the lower number: 6/8 at 120 is 120 eighths a minute.",
              "Press - and + to change the tempo in steps of five; press Steps to change it by one. "
              "Tap along on Tap and the tempo follows your last four taps.",
              "Tap a beat dot to make it an accent, a normal beat, a soft one or a silent one. Choose "
              "how the beats group (2+2+3 in 7/8), a subdivision, swing for the pairs, and a "
              "count-in of one or two bars.",
              "Trainer raises the tempo from the one shown by a step every few bars or seconds up to "
              "its target. Timer counts down your practice time while the metronome plays and ends "
              "it with a chime."},
         .rows = {{"play_button", "Press to start and stop the metronome"},
                  {"metronome_icon", "The accent click sounds higher than the others"}}});
}

// The caller owns the scene. Its widgets and player do not exist until create() has run, so
// player() must not be used before then.
std::unique_ptr<platform::Scene> makeMetronomeScene() {
    return std::make_unique<MetronomeScene>();
}
