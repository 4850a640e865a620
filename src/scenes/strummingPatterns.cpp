#include "scenes/strummingPatterns.h"

#include <algorithm>
#include <string>

#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "scenes/buttonActions.h"
#include "scenes/chordLibrary.h"
#include "scenes/scenes.h"
#include "scenes/toolHelp.h"
#include "ukecode/fretboard/PixeloUke.h"
#include "utils/chrome/globals_helpOverlay.h"
#include "utils/chrome/globals_pickerFooter.h"

namespace {

constexpr double PLAY_ROW_LIFT = 36;  // design units from the footer's top to the play row
constexpr double ROW_GAP = 52;        // design units between the rows of the left column
constexpr double EDIT_INSET = 42;     // design units from the left edge to the edit button's centre
constexpr double TITLE_WIDTH = 0.58;  // of the width: the label fits between the header's buttons

}  // namespace

// tempoControl_ does not exist yet when the gesture is constructed, so the callbacks capture this
// and look it up when called. No slider report may arrive before create has finished, or they
// would go through a null pointer.
StrummingPatternsScene::StrummingPatternsScene()
    : gesture_(HoldOrSwipeOptions{.slider = [this](int step) { tempoControl_->step(step); },
                                  .sliderShown = [this] { tempoControl_->sliderShown(); },
                                  .sliderReleased = [this] { tempoControl_->sliderReleased(); },
                                  .sliderId = "tempoSlider"}) {}

StrummingPatternsScene::~StrummingPatternsScene() = default;

// ---------------------------------------------------------------- lifecycle

void StrummingPatternsScene::create(const platform::SceneEvent&) {
    returnTo = "toolsMenu";
    // The player's patterns are read, and the pattern chosen, as the screen shows (refreshPatterns).
    slots_ = strumPatternSlots(1);

    addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);
    const double ds = layout::DISPLAY_SCALE;
    // The board of the chord library, lowered so that the open strings' row clears the header.
    const double clearance = ChordLibraryScene::openRowClearance();
    board_ = MY_UKE->getSoftwareDevice()->createFretboard({.topspace = (BOARD_TOP + clearance) * ds,
                                                           .notchAdjustment = layout::TOP,
                                                           .disableScrolling = true,
                                                           .finalHeight = (BOARD_HEIGHT + clearance) * ds});
    board_->setId("fretboard");
    view().insert(board_);
    gesture_.build(view());
    // Under the header, so that a swelling arrow of the top row never covers the header's buttons.
    arrows_ = std::make_unique<StrumArrows>(view());
    header_ = addHeaderWithBoxAndSubtitle(view(), {.text = "", .maxWidth = TITLE_WIDTH * layout::W});
    header_.setSubtitle("");

    buildButtons();
    buildTempo();
    // Above the play button; before the picker, whose wheel covers it.
    capo_.build(view(), *board_, BUTTONX(5, 5), layout::FOOTER_YPOS - (PLAY_ROW_LIFT + ROW_GAP) * ds,
                [this](const platform::TouchEvent& event) { return onButton(event); });
    buildPicker();
    capo_.addBadge(*picker_);
}

void StrummingPatternsScene::show(const platform::SceneEvent& event) {
    if (event.phase != platform::ScenePhase::Will) return;
    ANALYTIC("strummingPatterns");
    openStrings_ = APP_PREFERENCES.optionChordOpenStrings;
    largeStrum_ = APP_PREFERENCES.optionLargeStrum;
    // The editor may have added, changed or removed a pattern, and chosen the one to show.
    refreshPatterns(selection::CURRENT_STRUMMING_TYPE);
    capo_.show();
    if (!store_.problem().empty()) showNativeAlert(build::TITLE, store_.problem(), {"Ok"});
}

void StrummingPatternsScene::refreshPatterns(int pattern) {
    store_.load();
    picker_->changeWheelData({{.labels = pickerLabels()}});
    showPattern(std::clamp(pattern, 1, patternCount()));
}

std::vector<std::string> StrummingPatternsScene::pickerLabels() const {
    std::vector<std::string> labels;
    for (int p = 1; p <= STRUM_PATTERN_COUNT; ++p) labels.push_back(strumPatternLabel(p));
    for (const UserStrumPattern& own : store_.patterns()) labels.push_back(own.name);
    return labels;
}

void StrummingPatternsScene::showPattern(int pattern) {
    pattern_ = pattern;
    slot_ = 1;
    if (pattern_ <= STRUM_PATTERN_COUNT) {
        slots_ = strumPatternSlots(pattern_);
        header_.setTitle(strumPatternLabel(pattern_));
        header_.setSubtitle("");
    } else {
        const UserStrumPattern& own =
            store_.patterns()[static_cast<std::size_t>(pattern_ - STRUM_PATTERN_COUNT - 1)];
        slots_ = own.slots;
        header_.setTitle(own.name);
        header_.setSubtitle(ukecode::strumText(own.slots));
    }
    arrows_->layOut(slots_, largeStrum_);
}

void StrummingPatternsScene::hide(const platform::SceneEvent& event) {
    if (event.phase == platform::ScenePhase::Will) {
        // Stopped as the screen begins to leave, so that no strum sounds during the transition.
        stop();
        gesture_.cancel();
        return;
    }
    // Runs once the Will phase is over; the pattern can no longer change by then, and the next
    // create starts from it.
    selection::CURRENT_STRUMMING_TYPE = pattern_;
}

// ---------------------------------------------------------------- building

void StrummingPatternsScene::buildButtons() {
    const double ds = layout::DISPLAY_SCALE;
    const double bottomRow = layout::FOOTER_YPOS - PLAY_ROW_LIFT * ds;
    const auto onTouch = [this](const platform::TouchEvent& event) { return onButton(event); };
    const HeaderButtons header = addHeaderButtons(view(), {.back = "toolsMenu", .help = true}, onTouch);
    std::vector<wtf_02::WidgetSpec> specs = {
        {.type = "imageButton",
         .id = "soundToggle",
         .style = "soundToggle",
         .x = BUTTONX(1, 5),
         .y = bottomRow},
        {.type = "imageButton",
         .id = "clickToggle",
         .style = "clickToggle",
         .x = BUTTONX(1, 5),
         .y = bottomRow - ROW_GAP * ds},
        {.type = "imageButton", .id = "play", .style = "playButton", .x = BUTTONX(5, 5), .y = bottomRow},
        {.type = "textButton",
         .id = "editPattern",
         .style = "listenButton",
         .x = EDIT_INSET * ds,
         .y = bottomRow - 2 * ROW_GAP * ds,
         .label = "Edit"},
        {.type = "imageButton",
         .id = "pause",
         .style = "pauseButton",
         .x = BUTTONX(5, 5),
         .y = bottomRow,
         .hidden = true},
    };
    wtf_02::addWidgetList(view(), specs, onTouch, {.keepReferences = true});
    auto button = [&specs](std::size_t i) { return specs[i].reference<wtf_02::ImageButton>(); };
    buttons_ = {header.back,
                header.help,
                button(0),
                button(1),
                button(2),
                button(4),
                specs[3].reference<wtf_02::TextButton>()};
}

void StrummingPatternsScene::buildTempo() {
    const double ds = layout::DISPLAY_SCALE;
    const double bottomRow = layout::FOOTER_YPOS - PLAY_ROW_LIFT * ds;
    auto click = MISC_SAMPLES.find("progressionBeat");
    tempo_ = std::make_unique<TempoWidget>(TempoWidgetOptions{
        .parent = &view(),
        .radius = TempoControl::badgeRadius(),
        .x = layout::CX,
        .y = bottomRow - TempoControl::badgeRadius() * ds,
        .bpm = START_BPM,
        .delay = COUNT_IN,
        .beatCallback = [this] { patternStart(); },
        .frameCallback = [this] { slotStep(); },
        .aheadCallback = [this](const TickAhead& tick) { strumAhead(tick); },
        .audio = platform::engine().service<platform::Audio>(),
        .click = click != MISC_SAMPLES.end() ? click->second : nullptr,
    });
    tempoControl_ = std::make_unique<TempoControl>(view(), START_BPM);
    tempoControl_->attach(tempo_.get());
    // The shared tempo panel, opened over the screen by its Tempo button (beside the Edit row).
    tempoPopup_ = std::make_unique<TempoPopup>(
        view(), TempoPopup::Options{.buttonX = layout::W - EDIT_INSET * ds,
                                    .buttonY = bottomRow - 2 * ROW_GAP * ds,
                                    .bpm = [this] { return tempoControl_->bpm(); },
                                    .changed = [this](int chosen) { tempoControl_->choose(chosen); }});
    // The listen button: the left column, above Edit; on a short screen (a tablet), where the
    // arrows reach down to Edit, in the play row beside the strum sound toggle.
    const bool shortScreen = layout::H < TempoControl::SHORT_SCREEN * layout::W;
    playAlong_ = std::make_unique<PlayAlongMode>(
        view(), *tempo_,
        PlayAlongMode::Place{.buttonX = shortScreen ? BUTTONX(2, 5) : BUTTONX(1, 5),
                             .buttonY = shortScreen ? bottomRow : bottomRow - 3 * ROW_GAP * ds,
                             .x = layout::CX,
                             .lineTop = header_.subtitleLine() + 9 * ds},
        [this] { stop(); });
}

void StrummingPatternsScene::buildPicker() {
    picker_ = addPickerFooter(view(), {.columndata = {{.labels = pickerLabels()}},
                                       .handler =
                                           [this](const std::vector<platform::PickerValue>& values) {
                                               if (!values.empty()) pickerClosed(values[0].index);
                                           },
                                       .openButton = "chooseStrum",
                                       .closeButton = "closePicker"});
}

bool StrummingPatternsScene::onButton(const platform::TouchEvent& event) {
    const ButtonActions actions(
        {{"soundToggle", [this] { strumSound_ = !buttons_.soundToggle->isPressed(); }},
         {CapoControl::BUTTON_ID, [this] { nextCapo(); }},
         {"clickToggle", [this] { tempo_->toggleClick(); }},
         {"play", [this] { play(); }},
         {"pause", [this] { stop(); }},
         {"editPattern",
          [this] {
              stop();
              selection::CURRENT_STRUMMING_TYPE = pattern_;
              GOTO_SCENE("scenes.strumEditor");
          }}},
        {.helpButton = &buttons_.help, .helpPage = strummingPatternsHelpPage, .onBack = [this] {
             stop();
             return ButtonActions::Back::Leave;
         }});
    return actions(event);
}

// ---------------------------------------------------------------- playing

void StrummingPatternsScene::play() {
    // The open strings, a bar of the pattern at a time.
    if (playAlong_->armed())
        playAlong_->start({.chords = {{.frets = {0, 0, 0, 0}}},
                           .ticksPerChord = static_cast<int>(slots_.size()),
                           .spans = PlayAlongMode::spansFor(1)});
    // Set before the start: the first tick is queued, and asks which slot it strums, at once.
    firstBeat_ = true;
    tempo_->start();
    buttons_.play->setHidden(true);
    buttons_.pause->setHidden(false);
}

void StrummingPatternsScene::stop() {
    tempo_->stop();
    playAlong_->stop();
    buttons_.play->setHidden(false);
    buttons_.pause->setHidden(true);
}

void StrummingPatternsScene::patternStart() {
    // Only the first beat after play: playing always begins on slot 1.
    if (!firstBeat_) return;
    firstBeat_ = false;
    slot_ = 1;
    playAlong_->barOne(tempo_->lastTickFrame());
}

void StrummingPatternsScene::slotStep() {
    arrows_->pulse(slot_);
    // With an audio stream the notes were queued by frame with the tick (strumAhead).
    board_->strumStringsWithDirection(
        STRUM_DELAY_MS, STRUM_SPEED, strumDirection(slots_[static_cast<std::size_t>(slot_ - 1)]),
        {.showOpen = openStrings_,
         .playSound = strumSound_ && !tempo_->queuesSound() && !playAlong_->listening()});
    slot_ = slot_ % static_cast<int>(slots_.size()) + 1;
}

void StrummingPatternsScene::strumAhead(const TickAhead& tick) {
    // Our strums would reach the microphone while it listens.
    if (!tick.frame_ || !strumSound_ || !tempo_->queuesSound() || playAlong_->listening()) return;
    const int slot = tick.beat && firstBeat_ ? 1 : slot_;
    const ukecode::StrumSlot& strum = slots_[static_cast<std::size_t>(slot - 1)];
    // The built-in patterns have no accents: every strum of theirs at full volume.
    const double volume = pattern_ <= STRUM_PATTERN_COUNT ? 1.0 : strumVolume(strum);
    board_->queueStrum(tick.frame, STRUM_DELAY_MS, {}, strumDirection(strum), tempo_->queueGroup(), volume);
}

void StrummingPatternsScene::nextCapo() {
    stop();
    (void)capo_.next();
}

void StrummingPatternsScene::pickerClosed(int pattern) {
    if (pattern == pattern_ || pattern < 1 || pattern > patternCount()) return;
    // A silent first tick and an immediate stop: the metronome ends in the state a stop leaves.
    tempo_->start(true);
    stop();
    showPattern(pattern);
}

// ---------------------------------------------------------------- help

std::vector<wtf_02::LineRecord> strummingPatternsHelpPage() {
    return toolHelpLines(
        {.title = "Strumming Patterns",
         .paragraphs = {"This tool holds 32 strumming patterns that you can use with any style of music, and "
                        "after them the patterns you make yourself with Edit.",
                        "Any pattern can be practised at any tempo from 20 to 300 bpm.",
                        "Touch and hold the screen to bring up the tempo slider, then slide it up or down "
                        "to change the tempo (30 to 180 bpm), or press \"Tempo\" for the tempo panel the "
                        "metronome has: steps of 5 or of 1, and Tap to tap the tempo in.",
                        "Turn on \"Large Strum Patterns\" on the options screen to make the arrows bigger.",
                        "The options on the main screen:"},
         .rows = {{"strum_button", "Press to choose the strumming pattern to practice"},
                  {"play_button", "Press to play / pause the currently selected strum pattern"},
                  {"metronome_icon", "Press to toggle the metronome click sound"},
                  {"chord_icon", "Press to toggle the strum sounds"},
                  {"ear_button",
                   "Press to play along on the open strings: after the count-in the app listens and sums "
                   "up your timing at the end (stop, or after four bars)"}}});
}

std::unique_ptr<platform::Scene> makeStrummingPatternsScene() {
    return std::make_unique<StrummingPatternsScene>();
}
