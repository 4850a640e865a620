#include "scenes/chordProgressions.h"

#include <algorithm>
#include <string>
#include <utility>

#include "classes/catalogue/ChordProgressionLibrary.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "modules/shell/strumPatternStore.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "scenes/buttonActions.h"
#include "scenes/chordLibrary.h"
#include "scenes/chordProgressionsDetails.h"
#include "scenes/scenes.h"
#include "scenes/strumPatterns.h"
#include "scenes/toolHelp.h"
#include "ukecode/fretboard/PixeloUke.h"
#include "ukecode/theory/PlayerView.h"
#include "utils/chrome/globals_helpOverlay.h"
#include "utils/chrome/globals_pickerFooter.h"

namespace {

constexpr double PLAY_ROW_LIFT = 36;     // design units from the footer's top to the play row
constexpr double ROW_GAP = 52;           // design units between the rows of the left column
constexpr double UNDER_HEADER_GAP = 62;  // design units from a header button to the one under it
constexpr double MODE_INSET = 42;        // design units from the left edge to the strum mode buttons
constexpr double MODE_ROW_GAP = 50;      // design units between the strum count and the mode buttons
constexpr double LISTEN_ROWS = 2.75;     // rows of the left column from the reset button to the listen button
constexpr ukecode::Meter PATTERN_METER{4, 4};  // the meter of every strum pattern
constexpr double KEY_COLUMN = 0.28;  // of the width: the picker's key column, leaving room for the names

// Gives the header's subtitle, such as "3 / 12". For an empty list setCounter passes 0 as the
// chord, so it reads "0 / 0" and not "1 / 0".
std::string counterText(int chord, int count) {
    return std::to_string(chord) + " / " + std::to_string(count);
}

}  // namespace

// The callbacks look up tempo_ and tempoControl_ only when they run, so they can be set here
// although buildTempo makes both later. A swipe to the right gives -1: on chord 3 it asks for
// chord 2, and on chord 1 for 0, which goToChord wraps to the last. Swipes are refused while the
// metronome is active, so that they don't compete with beat(); the slider has no such test.
ChordProgressionsScene::ChordProgressionsScene()
    : gesture_(HoldOrSwipeOptions{.swipe = [this](int step) { goToChord(chord_ + step); },
                                  .slider = [this](int step) { tempoControl_->step(step); },
                                  .horizontal = true,
                                  .swipesAllowed = [this] { return !tempo_->active; },
                                  .sliderShown = [this] { tempoControl_->sliderShown(); },
                                  .sliderReleased = [this] { tempoControl_->sliderReleased(); },
                                  .sliderId = "tempoSlider"}) {}

ChordProgressionsScene::~ChordProgressionsScene() = default;

// ---------------------------------------------------------------- lifecycle

void ChordProgressionsScene::create(const platform::SceneEvent&) {
    returnTo = "toolsMenu";
    key_ = selection::CURRENT_PROGRESSION_KEY;
    // The player's own are read when the screen is shown, so that a damaged file is reported then.
    progression_ = std::clamp(selection::CURRENT_PROGRESSION_TYPE, 1, std::max(1, choices_.count()));
    readDisplayOptions();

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

    buildChordList();
    chord_ = 1;
    header_ = addHeaderWithBoxAndSubtitle(view(), {.text = choices_.name(progression_)});
    setCounter();

    buildButtons();
    buildTempo();
    // Above the play button; before the picker, whose wheel covers it.
    capo_.build(view(), *board_, BUTTONX(5, 5), layout::FOOTER_YPOS - (PLAY_ROW_LIFT + ROW_GAP) * ds,
                [this](const platform::TouchEvent& event) { return onButton(event); });
    buildPicker();
    capo_.addBadge(*picker_);
    // The player's own progressions are made in the editor, opened from the footer's right, where the
    // button stays clear of both columns on every screen size.
    std::vector<wtf_02::WidgetSpec> edit = {{.type = "textButton",
                                             .id = "editProgression",
                                             .style = "listenButton",
                                             .x = layout::W - MODE_INSET * ds,
                                             .y = (layout::FOOTER_YPOS + layout::H) / 2,
                                             .label = "Edit"}};
    wtf_02::addWidgetList(*picker_, edit,
                          [this](const platform::TouchEvent& event) { return onButton(event); });
}

void ChordProgressionsScene::show(const platform::SceneEvent& event) {
    if (event.phase != platform::ScenePhase::Will) return;
    ANALYTIC("chordProgressions");
    readDisplayOptions();
    // A picker fade still running from the last visit would draw over the chord shown now.
    platform::engine().tweens().cancelAll(board_.get());
    board_->setAlpha(1);
    // The names follow the player view, which the options screen may have changed.
    if (pickerPlayerView_ != MY_UKE->playerView()) {
        pickerPlayerView_ = MY_UKE->playerView();
        picker_->changeWheelData(pickerColumns());
    }
    // The editor may have added, changed or removed a progression of the player's, and chosen one.
    choices_.load();
    const int chosen = std::clamp(selection::CURRENT_PROGRESSION_TYPE, 1, std::max(1, choices_.count()));
    if (chosen != progression_) chord_ = 1;
    progression_ = chosen;
    picker_->changeWheelData(pickerColumns());
    header_.setTitle(choices_.name(progression_));
    buildChordList();
    chord_ = std::clamp(chord_, 1, std::max(1, chordCount()));
    setCounter();
    capo_.show();
    showChord();
    // The click's settings are shared with the other timed screens: read again on each visit.
    if (click_->set(TimedClick::load())) meterRows_->show(click_->settings());
    readStrumPattern();
    takeOwnLengths();
    if (!choices_.problem().empty()) showNativeAlert(build::TITLE, choices_.problem(), {"Ok"});
}

// Works in two steps: the Will phase stops everything that could still change the chord and
// settles a waiting pick, and the later phase stores the result.
void ChordProgressionsScene::hide(const platform::SceneEvent& event) {
    if (event.phase == platform::ScenePhase::Will) {
        stop();
        gesture_.cancel();
        // A pick still waiting for the board's fade-out is made now, so that it is the one remembered.
        if (pendingPick_) {
            platform::engine().tweens().cancelAll(board_.get());
            applyPick();
            board_->setAlpha(1);
        }
        return;
    }
    // create reads these back on the next visit. They are written only here, after a waiting pick
    // has been applied, so they hold the pair chosen last.
    selection::CURRENT_PROGRESSION_KEY = key_;
    selection::CURRENT_PROGRESSION_TYPE = progression_;
}

// ---------------------------------------------------------------- building

void ChordProgressionsScene::buildButtons() {
    const double ds = layout::DISPLAY_SCALE;
    const double bottomRow = layout::FOOTER_YPOS - PLAY_ROW_LIFT * ds;
    const double underBack = layout::HEADER_BUTTON_Y + UNDER_HEADER_GAP * ds;
    const double clickY = bottomRow - 2 * ROW_GAP * ds;
    const auto onTouch = [this](const platform::TouchEvent& event) { return onButton(event); };
    const HeaderButtons header = addHeaderButtons(view(), {.back = "toolsMenu", .help = true}, onTouch);
    std::vector<wtf_02::WidgetSpec> specs = {
        {.type = "imageButton",
         .id = "info",
         .style = "infoButton",
         .x = BUTTONX(5, 5),
         .y = layout::HEADER_BUTTON_Y + 10 + UNDER_HEADER_GAP * ds},
        {.type = "imageButton", .id = "reset", .style = "resetButton", .x = BUTTONX(1, 5), .y = bottomRow},
        {.type = "imageButton",
         .id = "soundToggle",
         .style = "soundToggle",
         .x = BUTTONX(1, 5),
         .y = bottomRow - ROW_GAP * ds},
        {.type = "imageButton", .id = "clickToggle", .style = "clickToggle", .x = BUTTONX(1, 5), .y = clickY},
        {.type = "imageButton", .id = "play", .style = "playButton", .x = BUTTONX(5, 5), .y = bottomRow},
        {.type = "imageButton",
         .id = "pause",
         .style = "pauseButton",
         .x = BUTTONX(5, 5),
         .y = bottomRow,
         .hidden = true},
    };
    // The strum mode and, in a pattern, the bars per chord: under the strum count, clear of the board.
    // On a short screen (a tablet) two rows under the strum count would reach the click toggle; there
    // a pattern, which hides the strum count, takes its row (showStrumMode).
    modeTop_ = underBack;
    modeGap_ = MODE_ROW_GAP * ds;
    shortColumn_ = underBack + 2 * modeGap_ > clickY - ROW_GAP * ds;
    for (const auto& [id, row] : {std::pair{"strumMode", 1}, std::pair{"barsPerChord", 2}}) {
        specs.push_back({.type = "textButton",
                         .id = id,
                         .style = "listenButton",
                         .x = MODE_INSET * ds,
                         .y = underBack + row * modeGap_,
                         .label = ""});
    }
    for (int k = 1; k <= 4; ++k) {
        specs.push_back({.type = "imageButton",
                         .id = "strum" + std::to_string(k),
                         .style = "ts" + std::to_string(k) + "4Button",
                         .x = BUTTONX(1, 5),
                         .y = underBack,
                         .hidden = k != strums_});
    }
    wtf_02::addWidgetList(view(), specs, onTouch, {.keepReferences = true});
    smooth_.build(view(), BUTTONX(5, 5) - 8 * ds, bottomRow - 2 * ROW_GAP * ds, onTouch);
    auto button = [&specs](std::size_t i) { return specs[i].reference<wtf_02::ImageButton>(); };
    buttons_ = {header.back,
                header.help,
                button(0),
                button(1),
                button(2),
                button(3),
                button(4),
                button(5),
                {button(8), button(9), button(10), button(11)},
                specs[6].reference<wtf_02::TextButton>(),
                specs[7].reference<wtf_02::TextButton>()};
}

void ChordProgressionsScene::buildTempo() {
    const double ds = layout::DISPLAY_SCALE;
    const double bottomRow = layout::FOOTER_YPOS - PLAY_ROW_LIFT * ds;
    const int bpm = build::RELEASE_BUILD ? START_BPM : DEBUG_START_BPM;
    MetronomeSounds sounds;
    if (auto click = MISC_SAMPLES.find("progressionBeat"); click != MISC_SAMPLES.end())
        sounds.click = click->second;
    if (auto accent = MISC_SAMPLES.find("metronomeAccent"); accent != MISC_SAMPLES.end())
        sounds.accent = accent->second;
    click_ = std::make_unique<TimedClick>(platform::engine().service<platform::Audio>(), sounds);
    // The clicks are the timed click's (queued with each tick); the widget's own stays off.
    tempo_ = std::make_unique<TempoWidget>(TempoWidgetOptions{
        .parent = &view(),
        .radius = TempoControl::badgeRadius(),
        .x = layout::CX,
        .y = bottomRow - TempoControl::badgeRadius() * ds,
        .bpm = bpm,
        .beats = strums_,
        .delay = click_->widgetDelay(),
        .beatCallback = [this] { beat(); },
        .frameCallback = [this] { strum(); },
        .aheadCallback =
            [this](const TickAhead& tick) {
                if (tempo_->playClick) {
                    if (pattern_.on())
                        click_->queueTick(tick, tempo_->queueGroup());
                    else
                        click_->queue(tick, tempo_->bpm, tempo_->queueGroup());
                }
                strumAhead(tick);
            },
        .audio = platform::engine().service<platform::Audio>(),
    });
    nameBox_ = std::make_unique<NameBox>(view(), "chordName", layout::CX, bottomRow);
    tempoControl_ = std::make_unique<TempoControl>(view(), bpm);
    tempoControl_->attach(tempo_.get());
    // The shared tempo panel, opened over the screen by its Tempo button (under the info button).
    tempoPopup_ = std::make_unique<TempoPopup>(
        view(),
        TempoPopup::Options{.buttonX = layout::W - MODE_INSET * ds,
                            .buttonY = layout::HEADER_BUTTON_Y + 10 + (UNDER_HEADER_GAP + ROW_GAP) * ds,
                            .bpm = [this] { return tempoControl_->bpm(); },
                            .changed = [this](int chosen) { tempoControl_->choose(chosen); },
                            .extraRows = MeterRows::ROWS});
    meterRows_ = std::make_unique<MeterRows>(
        tempoPopup_->layer(), click_->settings(),
        MeterRows::Options{.top = tempoPopup_->firstRowY(),
                           .gap = TempoPopup::ROW_GAP * ds,
                           .changed = [this](const ukecode::MetronomeSettings& s) { setClickSettings(s); }});
    // The listen button: the left column, above the click and strum sound toggles (a little nearer
    // them than a row, clear of the strum mode buttons on a short screen).
    playAlong_ = std::make_unique<PlayAlongMode>(
        view(), *tempo_,
        PlayAlongMode::Place{.buttonX = BUTTONX(1, 5),
                             .buttonY = bottomRow - LISTEN_ROWS * ROW_GAP * ds,
                             .x = layout::CX,
                             .lineTop = header_.subtitleLine() + 9 * ds},
        [this] { stop(); });
}

std::vector<wtf_02::PickerColumn> ChordProgressionsScene::pickerColumns() const {
    std::vector<std::string> keys(MY_UKE->getDisplayNameList().begin(), MY_UKE->getDisplayNameList().end());
    return {{.labels = std::move(keys), .startIndex = key_, .width = KEY_COLUMN * layout::W},
            {.labels = choices_.labels(), .startIndex = progression_}};
}

void ChordProgressionsScene::buildPicker() {
    pickerPlayerView_ = MY_UKE->playerView();
    picker_ = addPickerFooter(view(), {.columndata = pickerColumns(),
                                       .handler =
                                           [this](const std::vector<platform::PickerValue>& values) {
                                               if (values.size() < 2) return;
                                               pickerClosed(values[0].index, values[1].index);
                                           },
                                       .openButton = "chooseChord",
                                       .closeButton = "closePicker"});
}

bool ChordProgressionsScene::onButton(const platform::TouchEvent& event) {
    const ButtonActions actions(
        {{"info", [this] { openDetails(); }},
         {"strumMode", [this] { toggleStrumPattern(); }},
         {"barsPerChord", [this] { nextPatternBars(); }},
         {"soundToggle", [this] { strumSound_ = !buttons_.soundToggle->isPressed(); }},
         {CapoControl::BUTTON_ID, [this] { nextCapo(); }},
         {"clickToggle", [this] { tempo_->toggleClick(); }},
         {SmoothChangesControl::BUTTON_ID, [this] { toggleSmoothChanges(); }},
         {"reset", [this] { reset(); }},
         {"play", [this] { play(); }},
         {"pause", [this] { stop(); }},
         {"editProgression",
          [this] {
              if (picker_->isOpen || picker_->isAnimating) return;  // it rides up with the open wheel
              stop();
              selection::CURRENT_PROGRESSION_TYPE = progression_;
              GOTO_SCENE("scenes.progressionEditor");
          }}},
        {.helpButton = &buttons_.help,
         .helpPage = chordProgressionsHelpPage,
         .onBack =
             [this] {
                 stop();
                 return ButtonActions::Back::Leave;
             },
         // The strum count button's id names its count.
         .otherwise =
             [this](const platform::TouchEvent&, const std::string& id) {
                 if (id.starts_with("strum")) nextStrumCount();
             }});
    return actions(event);
}

void ChordProgressionsScene::openDetails() {
    if (choices_.count() == 0) return;
    ProgressionDetails details{
        .name = choices_.name(progression_),
        .sequence = choices_.sequence(progression_),
        .absolute = choices_.own(progression_) && !choices_.own(progression_)->numerals,
        .keyName =
            std::string(MY_UKE->playerView() ? MY_UKE->spelledKeyName(key_) : MY_UKE->getKeyFromNumber(key_)),
        .description = choices_.description(progression_),
        .notes = choices_.notes(progression_)};
    for (std::size_t i = 0; i < chords_.size(); ++i) {
        // The player view names each chord with the shape the screen shows for it.
        const std::optional<ProgressionShape>& shape = shapes_[i];
        details.chordNames.push_back(MY_UKE->playerView() && shape
                                         ? chords_[i].name + " (" +
                                               ukecode::shapeText(MY_UKE->fretsByString(shape->frets)) + ")"
                                         : chords_[i].name);
    }
    newProgressionDetailsOverlay(details);
}

// ---------------------------------------------------------------- chords

void ChordProgressionsScene::readDisplayOptions() {
    options_ = {.fingering = APP_PREFERENCES.optionChordFingering,
                .altColour = APP_PREFERENCES.optionAltDotColour,
                .openStrings = APP_PREFERENCES.optionChordOpenStrings,
                .notes = APP_PREFERENCES.optionChordNotes};
}

void ChordProgressionsScene::buildChordList() {
    chords_ = choices_.chords(*MY_UKE, key_, progression_);
    shapes_ = progressionShapes(*MY_UKE, chords_, smooth_.on());
}

void ChordProgressionsScene::setCounter() {
    std::string text = counterText(chords_.empty() ? 0 : chord_, chordCount());
    // The name box says what sounds; with a capo the shape fingered above it goes with the counter.
    if (!chords_.empty()) {
        const ukecode::ProgressionChord& chord = chords_[static_cast<std::size_t>(chord_ - 1)];
        if (const std::string shape = CapoControl::shapeName(chord.root, chord.type); !shape.empty())
            text += " \u00b7 " + shape;
    }
    header_.setSubtitle(text);
}

void ChordProgressionsScene::showChord() {
    if (chords_.empty()) {
        playable_ = false;
        board_->clearAllDots();
        return;
    }
    const ukecode::ProgressionChord& chord = chords_[static_cast<std::size_t>(chord_ - 1)];
    const std::optional<ProgressionShape>& shape = shapes_[static_cast<std::size_t>(chord_ - 1)];
    playable_ = MY_UKE->setChord(chord.root, chord.type) > 0 && shape.has_value();
    // The first fingering that sounds the root, so that the shape under the name is that chord, or
    // with smooth changes the one that moves the hand least.
    const ukecode::DisplayPattern pattern = MY_UKE->getCurrentChordDisplayPattern(
        shape ? shape->variation : MY_UKE->shownVariation(), {.withFingers = options_.fingering});
    frets_ = MY_UKE->getChordFingeringPattern().frets;
    board_->setSpellingKey(ukecode::FretboardView::SpellingKey{.key = key_});
    const double meanHeight = board_->showPattern(pattern, {.isTriples = options_.fingering,
                                                            .altColour = options_.altColour,
                                                            .showOpen = options_.openStrings,
                                                            .showNotes = options_.notes});
    const bool openRowShown =
        options_.openStrings && std::find(frets_.begin(), frets_.end(), 0) != frets_.end();
    board_->scrollToPosition({.y = ChordLibraryScene::centredOffset(meanHeight, openRowShown)});
    nameBox_->setText(chord.name);
    nameBox_->setAlpha(1);
}

void ChordProgressionsScene::nextCapo() {
    stop();
    // The same chord above the new capo, with its first fingering there.
    if (!capo_.next()) return;
    setCounter();
    showChord();
}

void ChordProgressionsScene::goToChord(int requested) {
    const int n = chordCount();
    if (n == 0) return;
    // This is a wrap to the ends, not a modulo: with 4 chords, 0 gives 4, while 5 and 9 both give
    // 1.
    const int r = requested < 1 ? n : requested > n ? 1 : requested;
    // Nothing is redrawn for the chord already on show, so callers that changed the list must call
    // showChord themselves.
    if (r == chord_) return;
    chord_ = r;
    setCounter();
    showChord();
}

void ChordProgressionsScene::toggleSmoothChanges() {
    smooth_.toggle();
    shapes_ = progressionShapes(*MY_UKE, chords_, smooth_.on());
    if (!chords_.empty()) showChord();
}

void ChordProgressionsScene::nextStrumCount() {
    buttons_.strum[static_cast<std::size_t>(strums_ - 1)]->setHidden(true);
    strums_ = strums_ % 4 + 1;
    buttons_.strum[static_cast<std::size_t>(strums_ - 1)]->setHidden(false);
    // The beat counter reloads at the next chord change, so the chord on show keeps its strums.
    if (!pattern_.on()) tempo_->initialBeatCount = strums_;
}

void ChordProgressionsScene::readStrumPattern() {
    const int number = selection::CURRENT_STRUMMING_TYPE;
    if (number > STRUM_PATTERN_COUNT) {
        StrumPatternStore store;
        store.load();
        const auto own = static_cast<std::size_t>(number - STRUM_PATTERN_COUNT - 1);
        if (own < store.patterns().size()) {
            pattern_.setPattern(number, store.patterns()[own].slots, store.patterns()[own].name);
            return showStrumMode();
        }
    }
    // A pattern of the player's that is gone falls back to the first.
    const int builtIn = number >= 1 && number <= STRUM_PATTERN_COUNT ? number : 1;
    pattern_.setPattern(builtIn, strumPatternSlots(builtIn), "Pattern " + std::to_string(builtIn));
    showStrumMode();
}

void ChordProgressionsScene::showStrumMode() {
    buttons_.strumMode->setLabel(pattern_.modeLabel());
    buttons_.bars->setLabel(pattern_.barsLabel());
    buttons_.bars->setHidden(!pattern_.on());
    const double first = shortColumn_ && pattern_.on() ? 0 : 1;
    buttons_.strumMode->setY(modeTop_ + first * modeGap_);
    buttons_.bars->setY(modeTop_ + (first + 1) * modeGap_);
    // The strums per chord do not apply in a pattern.
    buttons_.strum[static_cast<std::size_t>(strums_ - 1)]->setHidden(pattern_.on());
    // The beat counter reloads at the next chord change.
    tempo_->initialBeatCount = pattern_.on() ? pattern_.ticksPerChord() : strums_;
    // A pattern counts in four of its ticks; the ticks count in whole bars of the meter (from the
    // next start).
    tempo_->initialDelay = pattern_.on() ? COUNT_IN : click_->widgetDelay();
    buttons_.strumMode->setActive(pattern_.on() || click_->settings().meter == PATTERN_METER);
}

void ChordProgressionsScene::toggleStrumPattern() {
    // The patterns are bars of 4/4: in any other meter the screen strums a tick at a time.
    if (!pattern_.on() && click_->settings().meter != PATTERN_METER) return;
    pattern_.setOn(!pattern_.on());
    showStrumMode();
}

void ChordProgressionsScene::setClickSettings(const ukecode::MetronomeSettings& settings) {
    if (!click_->set(settings)) return;
    TimedClick::store(click_->settings());
    if (pattern_.on() && click_->settings().meter != PATTERN_METER) pattern_.setOn(false);
    showStrumMode();
}

void ChordProgressionsScene::nextPatternBars() {
    pattern_.nextBars();
    showStrumMode();
}

void ChordProgressionsScene::pickerClosed(int key, int progression) {
    if (key == key_ && progression == progression_) return;
    if (choices_.count() == 0) return;
    pendingPick_ = Pick{key, progression};
    std::weak_ptr<ukecode::FretboardView> weak = board_;
    platform::engine().tweens().to(board_, {.time = BOARD_FADE_MS, .alpha = 0.0, .onComplete = [this, weak] {
                                                auto board = weak.lock();
                                                if (!board) return;
                                                applyPick();
                                                platform::engine().tweens().to(
                                                    board, {.time = BOARD_FADE_MS, .alpha = 1.0});
                                            }});
}

void ChordProgressionsScene::applyPick() {
    if (!pendingPick_) return;
    const Pick pick = *pendingPick_;
    pendingPick_.reset();
    reset();
    key_ = pick.key;
    progression_ = pick.progression;
    buildChordList();
    chord_ = 1;
    header_.setTitle(choices_.name(progression_));
    setCounter();
    showChord();
    takeOwnLengths();
}

void ChordProgressionsScene::takeOwnLengths() {
    const UserProgression* own = choices_.own(progression_);
    if (own == nullptr) return;
    buttons_.strum[static_cast<std::size_t>(strums_ - 1)]->setHidden(true);
    strums_ = own->beats;
    pattern_.setBarsIndex(own->barsIndex);
    showStrumMode();  // shows the strum count's button again when not in a pattern
}

// ---------------------------------------------------------------- playing

void ChordProgressionsScene::play() {
    if (playAlong_->armed()) playAlong_->start(playAlongTake());
    // Set before the start: the first tick is queued, and asks which chord it strums, at once.
    firstBeat_ = true;
    click_->begin(tempo_->initialDelay - 1);
    tempo_->start();
    buttons_.play->setHidden(true);
    buttons_.pause->setHidden(false);
}

void ChordProgressionsScene::stop() {
    tempo_->stop();
    playAlong_->stop();
    buttons_.play->setHidden(false);
    buttons_.pause->setHidden(true);
}

void ChordProgressionsScene::reset() {
    // A silent first tick and an immediate stop: the metronome ends in the state a stop leaves.
    tempo_->start(true);
    stop();
    goToChord(1);
}

void ChordProgressionsScene::beat() {
    if (firstBeat_) {
        // Playing always starts on the chord on show, and a pattern on its first slot.
        firstBeat_ = false;
        patternTick_ = 0;
        showChord();
        playAlong_->barOne(tempo_->lastTickFrame());
        return;
    }
    goToChord(chord_ == chordCount() ? 1 : chord_ + 1);
}

void ChordProgressionsScene::strum() {
    const bool rest = pattern_.on() && pattern_.slotOfTick(patternTick_++).stroke == ukecode::Stroke::Rest;
    if (!playable_ || rest) return;
    // With an audio stream the notes were queued by frame with the tick (strumAhead). Our strums
    // would reach the microphone while it listens.
    board_->strumStrings(STRUM_DELAY_MS, STRUM_SPEED, frets_,
                         {.showOpen = options_.openStrings,
                          .playSound = strumSound_ && !tempo_->queuesSound() && !playAlong_->listening()});
}

void ChordProgressionsScene::strumAhead(const TickAhead& tick) {
    if (!tick.frame_ || !strumSound_ || chords_.empty() || !tempo_->queuesSound() || playAlong_->listening())
        return;
    // A beat tick changes the chord when it is heard; its strum is of the chord it changes to.
    const int n = chordCount();
    const int upcoming = !tick.beat || firstBeat_ ? chord_ : chord_ == n ? 1 : chord_ + 1;
    ukecode::FretsByColumn frets = frets_;
    if (upcoming != chord_) {
        const ukecode::ProgressionChord& next = chords_[static_cast<std::size_t>(upcoming - 1)];
        const ukecode::ProgressionChord& shown = chords_[static_cast<std::size_t>(chord_ - 1)];
        // The instrument's chord is borrowed for the look-up and given back as it was.
        const ukecode::ChordFingering kept = MY_UKE->getChordFingeringPattern();
        const bool playable = MY_UKE->setChord(next.root, next.type) > 0;
        if (playable) {
            (void)MY_UKE->getChordDataPattern(1);
            frets = MY_UKE->getChordFingeringPattern().frets;
        }
        (void)MY_UKE->setChord(shown.root, shown.type);
        MY_UKE->forceLastChordFretAndFingerPatterns(kept.frets, kept.fingers);
        if (!playable) return;
    } else if (!playable_) {
        return;
    }
    if (!pattern_.on())
        return board_->queueStrum(tick.frame, STRUM_DELAY_MS, frets, "", tempo_->queueGroup());
    const ukecode::StrumSlot& slot = pattern_.slotOfTick(tick.beat && firstBeat_ ? 0 : patternTick_);
    if (slot.stroke == ukecode::Stroke::Rest) return;
    // The built-in patterns have no accents: every strum of theirs at full volume.
    const double volume = pattern_.number() <= STRUM_PATTERN_COUNT ? 1.0 : strumVolume(slot);
    board_->queueStrum(tick.frame, STRUM_DELAY_MS, frets, strumDirection(slot), tempo_->queueGroup(), volume);
}

PlayAlongMode::Take ChordProgressionsScene::playAlongTake() const {
    PlayAlongMode::Take take{.ticksPerChord = pattern_.on() ? pattern_.ticksPerChord() : strums_,
                             .spans = PlayAlongMode::spansFor(chords_.size())};
    // Playing starts on the chord on show.
    for (std::size_t k = 0; k < chords_.size(); ++k) {
        const std::size_t i = (static_cast<std::size_t>(chord_ - 1) + k) % chords_.size();
        const ukecode::ProgressionChord& chord = chords_[i];
        const std::optional<ProgressionShape>& shape = shapes_[i];
        take.chords.push_back({.name = chord.name,
                               .root = MY_UKE->keyToNumber(chord.root) - 1,
                               .type = std::string(chord.type),
                               .frets = shape ? shape->frets : ukecode::FretsByColumn{-1, -1, -1, -1}});
    }
    return take;
}

// ---------------------------------------------------------------- help

std::vector<wtf_02::LineRecord> chordProgressionsHelpPage() {
    return toolHelpLines(
        {.title = "Chord Progressions",
         .paragraphs = {"Practise many of the most common chord progressions, from simple two-chord vamps "
                        "all the way up to a 16-bar blues.",
                        "Any progression can be practised in any key, at any tempo from 20 to 300 bpm.",
                        "Swipe left and right to cycle through the chords generated for the progression.",
                        "Press \"Ticks\" to strum in the pattern chosen on the strumming screen, one "
                        "pattern a bar, and the button under it to set the bars per chord (1/2, 1, 2 or 4).",
                        "Press \"Edit\" to make a progression of your own, of chords or of numerals in the "
                        "key chosen, with its strums and bars per chord; it is listed after the others, "
                        "marked (mine), and edited, renamed or deleted in the same place.",
                        "Touch and hold the screen to bring up the tempo slider, then slide it up or down "
                        "to change the tempo (30 to 180 bpm), or press \"Tempo\" for the tempo panel the "
                        "metronome has: steps of 5 or of 1, and Tap to tap the tempo in.",
                        "The panel also sets the click as the metronome's: the meter and its grouping, "
                        "an accent, normal, soft or silent click for each beat (tap its dot), a "
                        "subdivision, swing, and a count-in of none, one or two bars. Every tick is a "
                        "beat of the meter. The strum patterns are bars of 4/4, so they are offered in "
                        "4/4 only.",
                        "The options on the main screen:"},
         .rows = {
             {"chords_button", "Press to choose the progession key and type to practice"},
             {"play_button", "Press to play / pause the currently selected chord progression"},
             {"ts44_button", "Press to change the number of strums before each chord change (1, 2, 3 or 4)"},
             {"info_button", "Press to show extended info about the current progression"},
             {"metronome_icon", "Press to toggle the metronome click sound"},
             {"chord_icon", "Press to toggle the chord strum sounds"},
             {"reset_button", "Press to jump back to the first chord in the progression"},
             {"ear_button",
              "Press to play along: after the count-in the app listens, says how each strum went, and "
              "sums up your chords and timing at the end (stop, or after twice through)"}}});
}

// The scene comes back unbuilt: accessors such as board() and tempoWidget() dereference pointers
// that stay null until create() has run.
std::unique_ptr<platform::Scene> makeChordProgressionsScene() {
    return std::make_unique<ChordProgressionsScene>();
}
