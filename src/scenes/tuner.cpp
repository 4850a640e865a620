#include "scenes/tuner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/instrumentPreferences.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "scenes/toolHelp.h"
#include "ukecode/fretboard/PixeloUke.h"
#include "ukecode/theory/StringNumbers.h"
#include "ukecode/theory/Tunings.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

constexpr double REPEAT_ROW_LIFT = 40;      // design units from the bottom of the usable screen
constexpr double TITLE_LIFT = 8;            // design units the title stands above the swoosh's middle
constexpr double LISTEN_PANEL_GAP = 30;     // design units between the panel and the button row
constexpr double LISTEN_PANEL_WIDTH = 0.8;  // of the screen's width
// How long what the microphone hears is ignored after our own reference tone starts.
constexpr double OWN_TONE_MS = 2500;
constexpr double PEG_RING = 8;  // design units the highlight ring reaches past the peg
constexpr platform::Color PEG_RING_COLOUR{0.961, 0.871, 0.357, 1};  // sun yellow
constexpr platform::Color IN_TUNE_COLOUR{0.6, 0.812, 0.267, 0.9};   // leaf green
constexpr double CHROMATIC_LIFT = 46;  // design units from the button row up to the chromatic button
constexpr double BADGE_GAP = 10;       // design units from the swoosh's bottom to the badge's middle
constexpr const char* CHIME = "E6";    // the sample of the in-tune chime
constexpr double CHIME_MS = 400;       // what the microphone hears this long after the chime is ours

// A missing asset gives 0, so the title and the board are still placed, only higher up.
double swooshHeight() {
    const data::Asset* asset = data::findAsset("blue_swoosh");
    return asset != nullptr ? asset->size.height * layout::DISPLAY_SCALE : 0;
}

}  // namespace

TunerScene::TunerScene() = default;

// The pending callback captures this, so it must not outlive a scene that is destroyed without
// hide().
TunerScene::~TunerScene() {
    cancelRepeat();
}

// ---------------------------------------------------------------- lifecycle

void TunerScene::create(const platform::SceneEvent&) {
    returnTo = "toolsMenu";
    addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);

    // The head of the instrument starts under the header; the neck scrolls by touch.
    board_ = MY_UKE->getSoftwareDevice()->createFretboard(
        {.handler = [this](const platform::TouchEvent& event, double x,
                           double y) { onBoardTouch(event, x, y); },
         .topspace = swooshHeight() / 2,
         .notchAdjustment = layout::TOP});
    board_->setId("fretboard");
    view().insert(board_);

    wtf_02::image({.type = "image",
                   .id = "headerImage",
                   .x = layout::CX,
                   .y = layout::TOP,
                   .parent = &view(),
                   .asset = "blue_swoosh",
                   .anchorY = 0});
    wtf_02::image({.type = "image",
                   .id = "tunerTitle",
                   .x = layout::CX,
                   .y = layout::TOP + swooshHeight() / 2 - TITLE_LIFT * layout::DISPLAY_SCALE,
                   .parent = &view(),
                   .asset = "tuner_txt"});

    const auto onTouch = [this](const platform::TouchEvent& event) { return onButton(event); };
    const double buttonRow = layout::H - REPEAT_ROW_LIFT * layout::DISPLAY_SCALE;
    std::vector<wtf_02::WidgetSpec> specs = {
        {.type = "imageButton", .id = "repeat", .style = "repeatButton", .x = BUTTONX(1, 5), .y = buttonRow},
        {.type = "textButton",
         .id = "listen",
         .style = "listenButton",
         .x = BUTTONX(5, 5) - 8 * layout::DISPLAY_SCALE,
         .y = buttonRow,
         .label = "Listen"}};
    specs.push_back({.type = "textButton",
                     .id = "chromatic",
                     .style = "listenButton",
                     .x = specs[1].x,
                     .y = buttonRow - CHROMATIC_LIFT * layout::DISPLAY_SCALE,
                     .label = "Chromatic"});
    wtf_02::addWidgetList(view(), specs, onTouch, {.keepReferences = true});
    repeatButton_ = specs[0].reference<wtf_02::ImageButton>();
    listenButton_ = specs[1].reference<wtf_02::TextButton>();
    chromaticButton_ = specs[2].reference<wtf_02::TextButton>();
    // The Listen button keeps the repeat button's margin from its own edge of the screen.
    const double margin = repeatButton_->contentBounds().xMin;
    const platform::Bounds listen = listenButton_->contentBounds();
    listenButton_->setX(listenButton_->x() + (layout::W - margin - listen.xMax));
    chromaticButton_->setX(listenButton_->x());
    chromaticButton_->setHidden(true);

    // Above the chromatic button, which stands over the Listen button.
    const double panelTop = buttonRow - ((LISTEN_PANEL_GAP + CHROMATIC_LIFT) * layout::DISPLAY_SCALE) -
                            TunerListener::PANEL_HEIGHT;
    listener_ = std::make_unique<TunerListener>(view(), layout::CX, panelTop, LISTEN_PANEL_WIDTH * layout::W);
    pegHighlight_ = board_->getDisplayGroup()->make<platform::Circle>(board_->tunerMarker(1)->width() / 2 +
                                                                      PEG_RING * layout::DISPLAY_SCALE);
    pegHighlight_->setId("pegHighlight");
    pegHighlight_->setFillColor({0, 0, 0, 0});
    pegHighlight_->setStrokeColor(PEG_RING_COLOUR);
    pegHighlight_->setStrokeWidth(3 * layout::DISPLAY_SCALE);
    pegHighlight_->setVisible(false);
    for (int column = 1; column <= ukecode::NUM_STRINGS; ++column) {
        const auto& peg = board_->tunerMarker(column);
        auto ring = board_->getDisplayGroup()->make<platform::Circle>(peg->width() / 2 +
                                                                      PEG_RING * layout::DISPLAY_SCALE / 2);
        ring->setFillColor({0, 0, 0, 0});
        ring->setStrokeColor(IN_TUNE_COLOUR);
        ring->setStrokeWidth(4 * layout::DISPLAY_SCALE);
        ring->setPosition(peg->x(), peg->y());
        ring->setVisible(false);
        // By physical string: the left-hand mirror is its own inverse.
        inTuneRings_[static_cast<std::size_t>(MY_UKE->columnToString(column) - 1)] = ring;
    }
    listener_->onMarkChange = [this](int string, bool marked) {
        ukecode::ofString(inTuneRings_, string)->setVisible(marked);
        if (!marked) return;
        // A short chime; the listener lets it pass unheard.
        listener_->pauseFor(CHIME_MS);
        auto* audio = platform::engine().service<platform::Audio>();
        const auto chime = NOTE_SAMPLES.find(CHIME);
        if (audio != nullptr && chime != NOTE_SAMPLES.end()) audio->play(chime->second);
    };
    listener_->onMicrophoneLost = [this] {
        listenButton_->setLabel("Listen");
        chromaticButton_->setHidden(true);
    };
    listener_->onStringChange = [this](std::optional<int> string) {
        pegHighlight_->setVisible(string.has_value());
        if (!string) return;
        // The column of a string: the left-hand mirror is its own inverse.
        const auto& peg = board_->tunerMarker(MY_UKE->columnToString(*string));
        pegHighlight_->setPosition(peg->x(), peg->y());
    };
    help_ = addHeaderButtons(view(), {.back = "toolsMenu", .help = true}, onTouch).help;

    badge_.build(view(), layout::CX, layout::TOP + swooshHeight() + BADGE_GAP * layout::DISPLAY_SCALE, true);

    noteBox_ = std::make_unique<NameBox>(view(), "noteBox", layout::CX, 0);
    noteBox_->setText("G");
    noteBox_->setBottom(layout::H - NOTE_BOX_LIFT);
}

void TunerScene::show(const platform::SceneEvent& event) {
    if (event.phase == platform::ScenePhase::Will) {
        // Strings are tuned open: the capo the chord screens use comes off while the tuner shows
        // and goes back on when it is left.
        savedCapo_ = MY_UKE->getCapo();
        if (savedCapo_ != 0) (void)MY_UKE->setCapo(0);
        badge_.show(
            tunerBadgeText(INSTRUMENT_PREFERENCES.tuning, savedCapo_, INSTRUMENT_PREFERENCES.referenceHz));
        // A new tuning or reference pitch since the last visit: the marks of before no longer hold.
        listener_->clearMarks();
        return;
    }
    ANALYTIC("tuner");
    showFirstRunHelpUnlessIgnored(event, help_);
}

void TunerScene::hide(const platform::SceneEvent& event) {
    if (event.phase != platform::ScenePhase::Will) return;
    cancelRepeat();
    // Through toggleListening() and not stop() directly, so that the button reads Listen again at
    // the next visit.
    if (listener_->isListening()) toggleListening();
    if (savedCapo_ != 0) (void)MY_UKE->setCapo(savedCapo_);
    savedCapo_ = 0;
}

// ---------------------------------------------------------------- touches

bool TunerScene::onButton(const platform::TouchEvent& event) {
    const ButtonActions actions(
        {{"listen", [this] { toggleListening(); }},
         {"chromatic",
          [this] {
              listener_->setChromatic(!listener_->isChromatic());
              chromaticButton_->setLabel(listener_->isChromatic() ? "Strings" : "Chromatic");
          }},
         // Turned off, the replay already queued is taken back; turned on, a replay waits for a touch.
         {"repeat",
          [this] {
              repeat_ = repeatButton_->isPressed();
              if (!repeat_) cancelRepeat();
          }}},
        {.helpButton = &help_, .helpPage = tunerHelpPage, .onBack = [this] {
             cancelRepeat();
             return ButtonActions::Back::Leave;
         }});
    return actions(event);
}

void TunerScene::onBoardTouch(const platform::TouchEvent& event, double x, double y) {
    // The note sounds as the finger lands; a touch that goes on moving scrolls the neck.
    if (event.phase != platform::TouchPhase::Began) return;
    const std::optional<ukecode::PressedNote> hit =
        board_->findPressedNote(x, y, {.includeOpen = true, .checkPegs = true});
    if (hit) notePress(*hit, true);
}

// ---------------------------------------------------------------- notes

void TunerScene::toggleListening() {
    if (listener_->isListening()) {
        listener_->stop();
        listenButton_->setLabel("Listen");
        chromaticButton_->setHidden(true);
        return;
    }
    // Without a microphone the panel stays up with its one line, and the pegs still play.
    const bool listening = listener_->start();
    listenButton_->setLabel(listening ? "Stop" : "Listen");
    chromaticButton_->setHidden(!listening);
}

void TunerScene::sound(const ukecode::PressedNote& note, bool playSound) {
    if (listener_->isListening()) listener_->pauseFor(OWN_TONE_MS);
    noteBox_->setText(std::string(MY_UKE->getDisplayName(note.column, note.fret)));
    noteBox_->setAlpha(1);
    noteBox_->fadeTo(0, NOTE_FADE_MS, NOTE_HOLD_MS);
    board_->pluckString(note.column, note.fret,
                        {.isPeg = note.isPeg, .showOpen = true, .playSound = playSound});
}

void TunerScene::notePress(const ukecode::PressedNote& note, bool fromTouch) {
    cancelRepeat();
    auto* audio = platform::engine().service<platform::Audio>();
    // A sound started at once begins at the next frame to be mixed: the cycle counts from there.
    const std::int64_t first = audio != nullptr ? audio->streamFrame() : 0;
    if (fromTouch || repeat_) sound(note);
    if (!repeat_ || audio == nullptr) return;
    if (repeatGroup_ == 0) repeatGroup_ = audio->newQueueGroup();
    queueReplay(note, first + std::llround(REPEAT_MS * audio->frameRate() / 1000.0));
}

void TunerScene::queueReplay(const ukecode::PressedNote& note, std::int64_t frame) {
    auto* audio = platform::engine().service<platform::Audio>();
    if (audio == nullptr) return;
    (void)board_->queueNote(note.column, note.isPeg ? 0 : note.fret, frame, repeatGroup_);
    platform::Engine& engine = platform::engine();
    const double wait = std::max(0.0, audio->drawTimeOfFrame(frame) - engine.now());
    repeatTimer_ = engine.timers().after(
        wait,
        [this, note, frame, audio] {
            repeatTimer_ = {};
            audio->update();  // the replay is recorded as begun before what shows it
            sound(note, false);
            queueReplay(note, frame + std::llround(REPEAT_MS * audio->frameRate() / 1000.0));
        },
        lifetime_);
}

void TunerScene::cancelRepeat() {
    auto* engine = platform::Engine::current();
    if (engine == nullptr) return;
    if (repeatTimer_) engine->timers().cancel(repeatTimer_);
    repeatTimer_ = {};
    if (auto* audio = engine->service<platform::Audio>(); audio != nullptr && repeatGroup_ != 0)
        (void)audio->cancelQueued(repeatGroup_);
}

bool TunerScene::isRepeatPending() const {
    auto* engine = platform::Engine::current();
    return engine != nullptr && engine->timers().isPending(repeatTimer_);
}

// ---------------------------------------------------------------- help

std::vector<wtf_02::LineRecord> tunerHelpPage() {
    const std::string tuning = tuningDisplayName(INSTRUMENT_PREFERENCES.tuning);
    std::string other = "To tune to another tuning, choose it on the options screen.";
    if (INSTRUMENT_PREFERENCES.tuning == "standard")
        other = "If your instrument has a low G string, choose Low G on the options screen.";
    else if (INSTRUMENT_PREFERENCES.tuning == "low-g")
        other =
            "The G string is tuned an octave below the standard one; for a high G string choose "
            "Standard on the options screen.";
    return toolHelpLines(
        {.title = "Ukulele Tuner",
         .paragraphs = {"The tuner helps you learn to tune your ukulele by ear, for an instrument in the " +
                            tuning + " tuning. " + other,
                        "Press one of the four tuning pegs, or a string just above the nut, to play a single "
                        "note to tune that string against.",
                        "Scroll the fretboard and press any fret to hear and see its note, and learn where "
                        "every note lies on the neck.",
                        "Press Listen and pluck a string: the tuner hears it through the microphone, names "
                        "the note with its octave and the string it belongs to, and shows how far off it "
                        "is. A string held in tune gets a green ring on its peg and a chime. Press "
                        "Chromatic to read any note instead.",
                        "A capo comes off while the tuner shows: strings are tuned open."},
         .rows = {{"replay_button", "Press to automatically repeat the last note played"}}});
}

std::unique_ptr<platform::Scene> makeTunerScene() {
    return std::make_unique<TunerScene>();
}
