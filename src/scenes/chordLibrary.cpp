/*
 * Shows the fingerings of one chord at a time and plays them, with the chosen chord held both here
 * and in the shared instrument MY_UKE. A change of chord runs in a fixed order: setChord gives the
 * number of fingerings, fetchPattern makes one of them current, and only then do the counter, the
 * board and the listening check follow. Except for a step between variations, the new drawing
 * waits for the board to fade out, while play already uses the new fingering. The repeat timer,
 * the playing flag and clean view are shared by many handlers, so stopPlayback and setCleanView
 * bring them back in line.
 */
#include "scenes/chordLibrary.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/wtf_02/wtf_02.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "platform/Engine.h"
#include "scenes/buttonActions.h"
#include "scenes/practiceScreen.h"
#include "scenes/scenes.h"
#include "scenes/toolHelp.h"
#include "ukecode/fretboard/FretboardViewGeometry.h"
#include "ukecode/fretboard/PixeloUke.h"
#include "utils/chrome/globals_helpOverlay.h"
#include "utils/chrome/globals_pickerFooter.h"

namespace {

std::string counterText(int variation, int count) {
    return std::to_string(variation) + " / " + std::to_string(count);
}

}  // namespace

ChordLibraryScene::ChordLibraryScene()
    : gesture_([this](int step) { requestVariation(variation_ + step); }) {}

ChordLibraryScene::~ChordLibraryScene() {
    // The timer's callback captures this scene, so a pending one must not outlive it. The engine
    // may already be gone at shutdown, hence the test.
    if (auto* engine = platform::Engine::current()) engine->timers().cancel(repeatTimer_);
}

// ---------------------------------------------------------------- lifecycle

void ChordLibraryScene::create(const platform::SceneEvent&) {
    returnTo = "toolsMenu";
    key_ = selection::CURRENT_CHORD_KEY;
    type_ = selection::CURRENT_CHORD_TYPE;
    readDisplayOptions();

    addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);

    board_ = practice_screen::addBoard(view(), {.disableScrolling = true});
    gesture_.build(view());

    header_ = addHeaderWithBoxAndSubtitle(view(), {.text = chordTitle()});
    // setChord comes before the first fetchPattern because it selects the chord whose variations
    // are then numbered from 1 to count_.
    count_ = MY_UKE->setChord(key_, type_);
    variation_ = 1;
    // The filter control is not built yet, so this call fills only the subtitle; the one after
    // filter_.build passes the count to the filter as well.
    setCounter();
    showOnBoard(fetchPattern(variation_));

    buildButtons();
    // The capo button goes in before the picker footer, so the open wheel covers it.
    capo_.build(view(), *board_,
                practice_screen::playRowY() - CapoControl::BUTTON_LIFT * layout::DISPLAY_SCALE,
                [this](const platform::TouchEvent& event) { return onButton(event); });
    filter_.build(view(), practice_screen::playRowY() - CapoControl::BUTTON_LIFT * layout::DISPLAY_SCALE,
                  layout::CY, [this](const platform::TouchEvent& event) { return onButton(event); });
    setCounter();
    // Placed from the header's lines and drawn on the board, so both must exist by now.
    check_ = std::make_unique<ChordCheck>(
        view(), *board_, layout::CX, ChordCheck::lineY(header_.subtitleLine()),
        ChordCheck::highestTop(header_.titleLine()), ChordCheck::LINE_WIDTH * layout::W);
    check_->onMicrophoneLost = [this] { buttons_.ear->setPressed(false); };
    // The drawing above was made while check_ was still null and told it nothing, so the chord is
    // handed over here.
    checkShownChord();
    buildPicker();
    capo_.addBadge(*picker_);

    // The clean-view hotspot, over everything: it takes taps only, so touches reach the surface below.
    auto hotspot = wtf_02::rect({.type = "rect",
                                 .id = "cleanViewHotspot",
                                 .x = layout::CX,
                                 .y = HOTSPOT_SIZE / 2,
                                 .parent = &view(),
                                 .hidden = true,
                                 .w = HOTSPOT_SIZE,
                                 .h = HOTSPOT_SIZE,
                                 .fill = {0, 0},
                                 .isHitTestable = true});
    hotspot->setTapListener([this](const platform::TapEvent& tap) {
        // A single tap does nothing but is still reported as handled; only the second tap of a
        // pair toggles the view.
        if (tap.numTaps == 2) setCleanView(!cleanView_);
        return true;
    });
}

void ChordLibraryScene::show(const platform::SceneEvent& event) {
    // The work is done in the phase before the scene is on screen; once it is there, only the
    // first-run help is left.
    if (event.phase == platform::ScenePhase::Did) {
        showFirstRunHelpUnlessIgnored(event, buttons_.help);
        return;
    }
    ANALYTIC("chordLibrary");
    readDisplayOptions();
    // A fade still running from the last visit would draw over the chord chosen now.
    platform::engine().tweens().cancelAll(board_.get());
    // A cancelled fade leaves the board at whatever alpha it had reached, and its completion,
    // which would have drawn the chord, no longer comes. The redraw further down replaces it.
    board_->setAlpha(1);

    key_ = selection::CURRENT_CHORD_KEY;
    type_ = selection::CURRENT_CHORD_TYPE;
    if (pickerPlayerView_ != MY_UKE->playerView()) {
        // The options screen switched the names: the wheels take the new ones, on the same chord.
        pickerPlayerView_ = MY_UKE->playerView();
        picker_->changeWheelData(
            {{.labels = practice_screen::asLabels(MY_UKE->getDisplayNameList()), .startIndex = key_},
             {.labels = practice_screen::asLabels(MY_UKE->getChordDisplayList()), .startIndex = type_}});
    }
    // The instrument is shared between screens, so the chord is set again on each visit and the
    // variation starts over at 1.
    count_ = MY_UKE->setChord(key_, type_);
    variation_ = 1;
    setCounter();
    header_.setTitle(chordTitle());
    capo_.show();
    filter_.show(count_, chordTitle());
    // setCounter has just written the subtitle again, so a clean view kept from the last visit has
    // to be applied once more.
    if (cleanView_) setCleanView(true);
    centreBoard(showOnBoard(fetchPattern(variation_)), false);
}

void ChordLibraryScene::hide(const platform::SceneEvent& event) {
    if (event.phase == platform::ScenePhase::Will) {
        // Sound, listening and gesture end before the scene leaves; the choice is stored for other
        // screens only after it has gone.
        stopPlayback();
        if (check_->isListening()) toggleCheck();
        gesture_.cancel();
        return;
    }
    selection::CURRENT_CHORD_KEY = key_;
    selection::CURRENT_CHORD_TYPE = type_;
}

// ---------------------------------------------------------------- building

void ChordLibraryScene::buildButtons() {
    const auto onTouch = [this](const platform::TouchEvent& event) { return onButton(event); };
    const HeaderButtons header = addHeaderButtons(view(), {.back = "toolsMenu", .help = true}, onTouch);
    std::vector<wtf_02::WidgetSpec> specs =
        practice_screen::playRowSpecs(practice_screen::PlayRow::WithHistory);
    specs.push_back(ChordCheck::buttonSpec());
    wtf_02::addWidgetList(view(), specs, onTouch, {.keepReferences = true});
    // Picks buttons by position in the spec list: 0 to 4 are the play row in the order of the
    // Buttons fields from historyBack to pause, and 5 is the ear pushed last. Reordering the row
    // or the struct means changing both.
    auto button = [&specs](std::size_t i) { return specs[i].reference<wtf_02::ImageButton>(); };
    buttons_ = {header.back, header.help, button(0), button(1), button(2), button(3), button(4), button(5)};
}

void ChordLibraryScene::buildPicker() {
    pickerPlayerView_ = MY_UKE->playerView();
    picker_ = practice_screen::addTwoWheelPicker(
        view(), {.labels = practice_screen::asLabels(MY_UKE->getDisplayNameList())},
        {.labels = practice_screen::asLabels(MY_UKE->getChordDisplayList())}, "chooseChord",
        [this](int key, int type) { pickerClosed(key, type); });
}

std::string ChordLibraryScene::chordTitle() const {
    return MY_UKE->makeCapoChordName(key_, type_);
}

void ChordLibraryScene::nextCapo() {
    // Nothing is searched or redrawn when the control reports that the capo did not move.
    if (!capo_.next()) return;
    // The same chord above the new capo: its fingerings change, so the first one is shown.
    count_ = MY_UKE->setChord(key_, type_);
    variation_ = 1;
    fetchPattern(variation_);  // the fingering play sounds from now on
    setCounter();
    chordChanged();
    fadeToChord();
}

bool ChordLibraryScene::onButton(const platform::TouchEvent& event) {
    const ButtonActions actions({{"help", [this] { openHelp(); }},
                                 {"historyBack", [this] { historyBack(); }},
                                 {"historyFwd", [this] { historyForward(); }},
                                 {"repeat", [this] { repeat_ = buttons_.repeat->isPressed(); }},
                                 {"play", [this] { play(); }},
                                 {"pause", [this] { pause(); }},
                                 {"capo", [this] { nextCapo(); }},
                                 {"ear", [this] { toggleCheck(); }}},
                                {.onBack =
                                     [this] {
                                         // Playback and any pending repeat are ended before the
                                         // scene is left.
                                         stopPlayback();
                                         return ButtonActions::Back::Leave;
                                     },
                                 // The voicing filter's buttons.
                                 .otherwise =
                                     [this](const platform::TouchEvent&, const std::string& id) {
                                         filter_.touched(id, [this] { voicingFilterChanged(); });
                                     }});
    return actions(event);
}

void ChordLibraryScene::toggleCheck() {
    if (check_->isListening()) {
        check_->stop();
        buttons_.ear->setPressed(false);
        return;
    }
    // Our own strum would be heard as the player's.
    stopPlayback();
    checkShownChord();
    // The ear looks pressed only if listening really began: start() returning false leaves it up.
    buttons_.ear->setPressed(check_->start());
}

void ChordLibraryScene::checkShownChord() {
    // showOnBoard calls this on each drawing, and the first one in create comes before the check
    // exists.
    if (!check_) return;
    // Keys and types count from 1 while the check's root and the interval table count from 0. Key
    // 1 is passed as 0, and type 29 reads entry 28; the clamp keeps a type outside 1 to 29 from
    // indexing beyond those entries. The frets are those of the current fingering, so fetchPattern
    // must have run first.
    check_->setChord(
        MY_UKE->makeChordDisplayName(key_, type_), key_ - 1,
        ukecode::music_tables::INTERVALSBYTYPE_SORTED[static_cast<std::size_t>(std::clamp(type_, 1, 29) - 1)],
        MY_UKE->getChordFingeringPattern().frets);
}

void ChordLibraryScene::openHelp() {
    openScreenHelp(buttons_.help, chordLibraryHelpPage());
}

// ---------------------------------------------------------------- drawing

void ChordLibraryScene::readDisplayOptions() {
    options_ = practice_screen::chordDisplayOptions();
}

ukecode::DisplayPattern ChordLibraryScene::fetchPattern(int variation) const {
    // Besides returning the drawing, this makes the variation the instrument's current fingering,
    // which is why some callers ignore the result. It is const only as far as the scene's own
    // fields go.
    return MY_UKE->getCurrentChordDisplayPattern(variation, {.withFingers = options_.fingering});
}

double ChordLibraryScene::showOnBoard(const ukecode::DisplayPattern& pattern) {
    // isTriples must follow the same option as withFingers in fetchPattern, since both describe
    // whether the pattern carries finger numbers. The returned mean height is what centreBoard
    // needs.
    const double mean = board_->showPattern(pattern, {.isTriples = options_.fingering,
                                                      .altColour = options_.altColour,
                                                      .showOpen = options_.openStrings,
                                                      .showNotes = options_.notes});
    checkShownChord();
    return mean;
}

double ChordLibraryScene::openRowClearance() {
    return practice_screen::openRowClearance();
}

double ChordLibraryScene::centredOffset(double m, bool openRowShown) {
    return practice_screen::centredOffset(m, openRowShown);
}

void ChordLibraryScene::centreBoard(double meanHeight, bool animated) {
    const auto frets = MY_UKE->getChordFingeringPattern().frets;
    // Extra room is wanted only when open strings are drawn and this fingering has one: frets 0,
    // 0, 0, 3 qualify, 2, 2, 2, 5 do not.
    const bool openRowShown = options_.openStrings && std::find(frets.begin(), frets.end(), 0) != frets.end();
    platform::ScrollToOptions scroll{.y = centredOffset(meanHeight, openRowShown)};
    // Zero time makes the board jump, for when it is invisible or just being shown; otherwise the
    // scroll keeps its default duration.
    if (!animated) scroll.time = 0;
    board_->scrollToPosition(std::move(scroll));
}

void ChordLibraryScene::setCounter() {
    const std::string text = counterText(variation_, count_);
    header_.setSubtitle(text);
    if (filter_.built()) filter_.show(count_, MY_UKE->makeCapoChordName(key_, type_));
}

void ChordLibraryScene::voicingFilterChanged() {
    // A new search may drop the fingering being heard, so playback ends here at once, where
    // nextCapo lets a sounding chord run on.
    stopPlayback();
    count_ = MY_UKE->setChord(key_, type_);
    variation_ = 1;
    fetchPattern(variation_);  // the fingering play sounds from now on
    setCounter();
    chordChanged();
    fadeToChord();
}

void ChordLibraryScene::drawChord() {
    // Runs while the board is faded out, so the jump to the new centre, the title and the capo
    // mark change together with the drawing.
    centreBoard(showOnBoard(fetchPattern(variation_)), false);
    header_.setTitle(chordTitle());
    capo_.show();
    if (cleanView_) setCleanView(true);
}

void ChordLibraryScene::fadeToChord() {
    platform::Tweens& tweens = platform::engine().tweens();
    // The tween holds only a weak reference, so a pending fade does not keep the board alive, and
    // its end does nothing once the board is gone.
    std::weak_ptr<ukecode::FretboardView> weak = board_;
    // The drawing is made when the fade-out ends, from the chord and variation current then: a
    // swipe during the fade has already changed the counter and the fingering that play sounds.
    tweens.to(board_, {.time = BOARD_FADE_MS, .alpha = 0.0, .onComplete = [this, weak] {
                           auto board = weak.lock();
                           if (!board) return;
                           drawChord();
                           platform::engine().tweens().to(board, {.time = BOARD_FADE_MS, .alpha = 1.0});
                       }});
}

// ---------------------------------------------------------------- choosing

void ChordLibraryScene::pickerClosed(int key, int type) {
    // Closing the wheels on the same chord leaves the variation, the history and any paused
    // playback as they were.
    if (key == key_ && type == type_) return;
    // Pushed before the fields change, so that the entry holds the chord being left together with
    // its variation.
    history_.push({key_, type_, variation_});
    variation_ = 1;
    count_ = MY_UKE->setChord(key, type);
    fetchPattern(variation_);  // the fingering play sounds from now on
    setCounter();
    key_ = key;
    type_ = type;
    chordChanged();
    showHistoryButtons();
    fadeToChord();
}

void ChordLibraryScene::requestVariation(int requested) {
    // With 4 fingerings on show at the last, a step forward asks for 5, is clamped to 4 and
    // changes nothing. The inner max keeps the range valid when count_ is 0, giving 1 to 1.
    const int r = std::clamp(requested, 1, std::max(1, count_));
    if (r == variation_) return;
    variation_ = r;
    setCounter();
    chordChanged();
    if (cleanView_) setCleanView(true);
    // Steps between variations scroll the board smoothly and skip the fade, unlike a change of
    // chord.
    centreBoard(showOnBoard(fetchPattern(variation_)), true);
}

void ChordLibraryScene::historyBack() {
    // The choice on show is handed over with the request, so the history can lead back to it.
    // Without an entry in that direction the chord stays.
    if (auto entry = history_.back({key_, type_, variation_})) restore(*entry);
    showHistoryButtons();
}

void ChordLibraryScene::historyForward() {
    if (auto entry = history_.forward({key_, type_, variation_})) restore(*entry);
    showHistoryButtons();
}

void ChordLibraryScene::restore(const ChordChoice& entry) {
    count_ = MY_UKE->setChord(entry.chordKey, entry.chordType);
    // The capo or the filter may have changed since the entry was stored, leaving fewer
    // fingerings: a stored variation 9 with 4 now found becomes 4.
    variation_ = std::clamp(entry.variation, 1, std::max(1, count_));
    key_ = entry.chordKey;
    type_ = entry.chordType;
    fetchPattern(variation_);
    setCounter();
    chordChanged();
    fadeToChord();
}

void ChordLibraryScene::showHistoryButtons() {
    if (cleanView_) {
        // In clean view the buttons must stay hidden, so the new state is only noted, to be
        // applied on leaving.
        savedHistoryBackShown_ = history_.canGoBack();
        savedHistoryFwdShown_ = history_.canGoForward();
        return;
    }
    buttons_.historyBack->setHidden(!history_.canGoBack());
    buttons_.historyFwd->setHidden(!history_.canGoForward());
}

// ---------------------------------------------------------------- playback

void ChordLibraryScene::showPlayButtons() {
    // At most one of the two shows, and neither in clean view. Call this after each change of
    // playing_ or cleanView_.
    buttons_.play->setHidden(cleanView_ || playing_);
    buttons_.pause->setHidden(cleanView_ || !playing_);
}

void ChordLibraryScene::play() {
    // The microphone would pick up our own strum, so listening ends first.
    if (check_->isListening()) toggleCheck();
    playing_ = true;
    showPlayButtons();
    // A paused chord is resumed through the board; otherwise playback starts at step 1, before the
    // strum itself.
    if (board_->playingChordIsPaused()) {
        board_->restartCurrentChord();
    } else {
        playFrom(1);
    }
}

void ChordLibraryScene::playFrom(int startIndex, std::optional<std::int64_t> atFrame) {
    board_->playCurrentChord({.startIndex = startIndex,
                              .startFrame = atFrame,
                              .onComplete = [this](bool paused) { playbackEnded(paused); }});
}

void ChordLibraryScene::pause() {
    playing_ = false;
    showPlayButtons();
    board_->pauseCurrentChord();
}

void ChordLibraryScene::playbackEnded(bool paused) {
    // pause() has already set the flag and the buttons, and a paused chord must not lead to a
    // repeat.
    if (paused) return;
    playing_ = false;
    showPlayButtons();
    if (!repeat_) return;
    platform::Engine& engine = platform::engine();
    engine.timers().cancel(repeatTimer_);
    // The strum is placed by frame, REPEAT_DELAY_MS after the ending; the timer only starts it in
    // time to be queued.
    const ukecode::StepPlayback& playback = board_->chordPlayback();
    // Counted in output frames from the end of the sound, so timer jitter does not shift the
    // strum. At 44100 frames a second, 2000 ms would add 88200 frames.
    const std::int64_t at = playback.endFrame() + playback.framesIn(REPEAT_DELAY_MS);
    // Never negative: if the time to start has already passed, the timer is asked to fire at once.
    const double wait = std::max(0.0, playback.startTimeFor(at) - engine.now());
    repeatTimer_ = engine.timers().after(wait, [this, at] {
        repeatTimer_ = {};
        // Checked when it fires: unticking repeat or starting a play meanwhile lets it pass.
        if (!repeat_ || playing_) return;
        playing_ = true;
        // A repeat skips the steps before STRUM_ONLY, so only the strum sounds again.
        playFrom(STRUM_ONLY, at);
        // The buttons change as the strum is heard.
        platform::Engine& e = platform::engine();
        const double heardIn = std::max(0.0, board_->chordPlayback().timeOfFrame(at) - e.now());
        // Reuses the same handle, as the first timer has fired, so stopPlayback can cancel either
        // stage through repeatTimer_.
        repeatTimer_ = e.timers().after(heardIn, [this] {
            repeatTimer_ = {};
            showPlayButtons();
        });
    });
}

void ChordLibraryScene::chordChanged() {
    // A paused playback belongs to the chord it was started on; play now starts the one on show.
    if (board_->playingChordIsPaused()) board_->stopCurrentChord();
}

void ChordLibraryScene::stopPlayback() {
    board_->stopCurrentChord();
    // Cancelled after the chord is stopped, so that a repeat set by an ending reported during the
    // stop is dropped too.
    platform::engine().timers().cancel(repeatTimer_);
    repeatTimer_ = {};
    playing_ = false;
    showPlayButtons();
}

// ---------------------------------------------------------------- clean view

void ChordLibraryScene::setCleanView(bool on) {
    if (on) {
        // The buttons' state is saved only on entry. This function is also called with true while
        // the view is already clean, when the history buttons are hidden and saving again would
        // lose what to restore.
        if (!cleanView_) {
            savedHistoryBackShown_ = !buttons_.historyBack->isHidden();
            savedHistoryFwdShown_ = !buttons_.historyFwd->isHidden();
            cleanView_ = true;
        }
        for (const auto& button : {buttons_.repeat, buttons_.play, buttons_.pause, buttons_.help,
                                   buttons_.back, buttons_.historyBack, buttons_.historyFwd, buttons_.ear}) {
            button->setHidden(true);
        }
        capo_.setButtonHidden(true);
        filter_.setHidden(true);
        picker_->HideAll(false);
        // The counter stays in the header state, so leaving shows the variation on show.
        header_.getState().subtitleObject->setText("");
        header_.getState().titleObject->setY(CLEAN_TITLE_Y * layout::DISPLAY_SCALE + layout::TOP);
        return;
    }
    if (!cleanView_) return;
    cleanView_ = false;
    // Play, pause and the history buttons are left out because they depend on state:
    // showPlayButtons and the saved flags decide them below.
    for (const auto& button : {buttons_.repeat, buttons_.help, buttons_.back, buttons_.ear})
        button->setHidden(false);
    capo_.setButtonHidden(false);
    filter_.setHidden(false);
    // Needs cleanView_ to be false already, or both buttons would stay hidden.
    showPlayButtons();
    buttons_.historyBack->setHidden(!savedHistoryBackShown_);
    buttons_.historyFwd->setHidden(!savedHistoryFwdShown_);
    picker_->HideAll(true);
    setCounter();
}

std::unique_ptr<platform::Scene> makeChordLibraryScene() {
    return std::make_unique<ChordLibraryScene>();
}
