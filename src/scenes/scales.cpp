#include "scenes/scales.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Engine.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "scenes/toolHelp.h"
#include "ukecode/fretboard/PixeloUke.h"
#include "utils/chrome/globals_helpOverlay.h"
#include "utils/chrome/globals_pickerFooter.h"

namespace {

// Leaves 320 - 96 = 224 units for the scale names, whose column sets no width.
constexpr double KEY_COLUMN_WIDTH = 96;  // units of the picker wheel's 320

// C, E and G give "C E G", with no space at either end; an empty list gives "".
std::string joinedNotes(const std::vector<std::string_view>& notes) {
    std::string text;
    for (std::string_view note : notes) {
        if (!text.empty()) text += ' ';
        text += note;
    }
    return text;
}

}  // namespace

// A step counts from the position on show when the gesture fires; requestPosition clamps the sum,
// so a swipe past either end changes nothing.
ScalesScene::ScalesScene() : gesture_([this](int step) { requestPosition(position_ + step); }) {}

ScalesScene::~ScalesScene() {
    // The timer's callback holds a bare this, so it must not outlive the scene. The engine may be
    // gone by now, hence the check.
    if (auto* engine = platform::Engine::current()) engine->timers().cancel(repeatTimer_);
}

// ---------------------------------------------------------------- lifecycle

void ScalesScene::create(const platform::SceneEvent&) {
    returnTo = "toolsMenu";
    key_ = selection::CURRENT_SCALE_KEY;
    scale_ = selection::CURRENT_SCALE_TYPE;
    readDisplayOptions();

    addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);
    // Built lower by the room the open-string row needs to clear the header; a position comes
    // down into that room only when it has dots on open strings.
    board_ = practice_screen::addBoard(view(), {.disableScrolling = true});
    gesture_.build(view());
    gesture_.surface()->setTapListener([this](const platform::TapEvent& tap) {
        if (tap.numTaps == 2) toggleOtherNotes();
        return true;
    });

    count_ = MY_UKE->setScale(key_, scale_);
    position_ = 0;
    header_ = addHeaderWithBoxAndSubtitle(view(), {.text = MY_UKE->makeScaleDisplayName(key_, scale_)});
    header_.setTitle(MY_UKE->makeScaleDisplayName(key_, scale_));
    setSubtitle();
    buildButtons();
    // Above the repeat button, as on the chord library; before the picker, whose wheel covers it.
    capo_.build(view(), *board_,
                practice_screen::playRowY() - CapoControl::BUTTON_LIFT * layout::DISPLAY_SCALE,
                ButtonActions({{CapoControl::BUTTON_ID, [this] { nextCapo(); }}}));
    buildPicker();
    capo_.addBadge(*picker_);
    draw();
    frame();
}

void ScalesScene::show(const platform::SceneEvent& event) {
    if (event.phase == platform::ScenePhase::Did) {
        showFirstRunHelpUnlessIgnored(event, buttons_.help);
        return;
    }
    ANALYTIC("scales");
    if (pickerPlayerView_ != MY_UKE->playerView()) {
        // The options screen switched the names: the wheels take the new ones, on the same scale.
        pickerPlayerView_ = MY_UKE->playerView();
        picker_->changeWheelData(
            {{.labels = practice_screen::asLabels(MY_UKE->getDisplayNameList()), .startIndex = key_},
             {.labels = practice_screen::asLabels(MY_UKE->getScaleNames()), .startIndex = scale_}});
    }
    refresh();
}

void ScalesScene::hide(const platform::SceneEvent& event) {
    // Sound and gesture end as the scene starts to leave; the choice is stored in the later phase.
    // The position is not stored, so a newly created scene opens the same scale at position 0.
    if (event.phase == platform::ScenePhase::Will) {
        stopPlayback();
        gesture_.cancel();
        return;
    }
    selection::CURRENT_SCALE_KEY = key_;
    selection::CURRENT_SCALE_TYPE = scale_;
}

// ---------------------------------------------------------------- building

void ScalesScene::buildButtons() {
    const ButtonActions onTouch({{"historyBack", [this] { historyBack(); }},
                                 {"historyFwd", [this] { historyForward(); }},
                                 {"repeat", [this] { repeat_ = buttons_.repeat->isPressed(); }},
                                 {"pingpong", [this] { pingpong_ = buttons_.pingpong->isPressed(); }},
                                 {"play", [this] { play(); }},
                                 {"pause", [this] { pause(); }}},
                                {.helpButton = &buttons_.help, .helpPage = scalesHelpPage, .onBack = [this] {
                                     stopPlayback();
                                     return ButtonActions::Back::Leave;
                                 }});
    const HeaderButtons header = addHeaderButtons(view(), {.back = "toolsMenu", .help = true}, onTouch);
    std::vector<wtf_02::WidgetSpec> specs =
        practice_screen::playRowSpecs(practice_screen::PlayRow::WithHistory);
    specs.push_back({.type = "imageButton",
                     .id = "pingpong",
                     .style = "pingPongButton",
                     .x = BUTTONX(5, 5),
                     .y = practice_screen::playRowY() - PINGPONG_LIFT * layout::DISPLAY_SCALE});
    wtf_02::addWidgetList(view(), specs, onTouch, {.keepReferences = true});
    auto button = [&specs](std::size_t i) { return specs[i].reference<wtf_02::ImageButton>(); };
    buttons_ = {header.back, header.help, button(0), button(1), button(2), button(3), button(4), button(5)};
}

void ScalesScene::buildPicker() {
    // The keys need little room; the scale names ("Bebop Half Diminished") take the rest.
    pickerPlayerView_ = MY_UKE->playerView();
    picker_ = practice_screen::addTwoWheelPicker(
        view(),
        {.labels = practice_screen::asLabels(MY_UKE->getDisplayNameList()), .width = KEY_COLUMN_WIDTH},
        {.labels = practice_screen::asLabels(MY_UKE->getScaleNames())}, "chooseScale",
        [this](int key, int scale) { pickerClosed(key, scale); });
}

// ---------------------------------------------------------------- drawing and framing

void ScalesScene::readDisplayOptions() {
    options_ = {.notes = APP_PREFERENCES.optionScaleNotes, .altColour = APP_PREFERENCES.optionAltDotColour};
}

void ScalesScene::draw() {
    const ukecode::ScaleDisplayPatterns patterns =
        MY_UKE->getScaleDataPattern(position_, {.withOthers = otherNotes_});
    const ukecode::NotePatternOptions look{.showNotes = options_.notes, .altColour = options_.altColour};
    auto onOpenRow = [](const ukecode::DisplayPattern& pairs) {
        for (std::size_t i = 1; i < pairs.size(); i += 2)
            if (pairs[i] == 0) return true;
        return false;
    };
    openRowDrawn_ = onOpenRow(patterns.main) || onOpenRow(patterns.others);
    board_->clearAllDots();
    // Note names as the scale's key writes them; a scale with a minor third reads as a minor key.
    const std::vector<std::string_view>& notes = MY_UKE->getScaleNotes();
    const bool minor = notes.size() > 2 && ukecode::MusicFunctions::noteDistance(notes[0], notes[2]) == 3;
    board_->setSpellingKey(ukecode::FretboardView::SpellingKey{.key = key_, .minor = minor});
    // The position on show is drawn last, so its dots end at full opacity over the faint ones.
    board_->showAltNotePattern(patterns.others, look);
    board_->showNotePattern(patterns.main, look);
}

ScalesScene::Framing ScalesScene::zoomToFit(const ukecode::PatternRange& range, double top, double bottom) {
    // Half a dot above the top row and below the bottom one, so that no dot is cut by the chrome.
    const double dotRadius = (ukecode::fretboard_geometry::DOT_RADIUS + 1) * layout::DISPLAY_SCALE;
    // The two half dots keep the span above zero even for a single row or a reversed range, so the
    // division holds. The limit of 1 below keeps a short pattern from being enlarged.
    const double span = std::max(0.0, range.maxYFretPos - range.minYFretPos) + 2 * dotRadius;
    const double s = std::min(1.0, (bottom - top) / span);
    // With a dotRadius of 10, rows from 50 to 430 and a band from 100 to 300, the span is 400 and
    // s is 0.5. Then y is 105 and the offset -25: the top row lands at 105 + 25 - 25 = 105 with
    // its dot starting at 100, and the bottom row at 295 with its dot ending at 300.
    return {.scale = s,
            .x = (layout::W - layout::W * s) / 2,
            .y = top + dotRadius * s,
            .offset = -range.minYFretPos * s};
}

std::pair<double, double> ScalesScene::fitBand() const {
    const double ds = layout::DISPLAY_SCALE;
    const data::Asset* header = data::findAsset("blue_swoosh");
    const double top = layout::TOP + (header != nullptr ? header->size.height * ds : 0) + FIT_GAP * ds;
    double bottom = layout::FOOTER_YPOS;
    // y grows downwards, so the smaller value is the higher edge: the band ends at the footer or
    // at the picker's button, whichever comes first.
    if (picker_ && picker_->iconOpen) bottom = std::min(bottom, picker_->iconOpen->boundingBox().yMin);
    return {top, bottom - FIT_GAP * ds};
}

double ScalesScene::centredOffset(const ukecode::PatternRange& range, bool openRowShown) {
    return practice_screen::centredOffset((range.minYFretPos + range.maxYFretPos) / 2, openRowShown);
}

void ScalesScene::frame() {
    const ukecode::PatternRange range = board_->getPatternRange();
    Framing framing;
    if (position_ == 0) {
        const auto [top, bottom] = fitBand();
        framing = zoomToFit(range, top, bottom);
    } else {
        // Scale, x and y keep their defaults of 1, 0 and 0, which undoes the zoom left by position
        // 0.
        framing.offset = centredOffset(range, openRowDrawn_);
    }
    platform::Tweens& tweens = platform::engine().tweens();
    // Swipes can come faster than FRAMING_MS; without this, two tweens would pull the group
    // towards different places.
    tweens.cancel(framingTween_);
    framingTween_ = tweens.to(board_->getDisplayGroup(), {.time = FRAMING_MS,
                                                          .x = framing.x,
                                                          .y = framing.y,
                                                          .xScale = framing.scale,
                                                          .yScale = framing.scale});
    // The scroll lands with the zoom, so the top row never passes under the header on the way.
    board_->scrollToPosition({.y = framing.offset, .time = FRAMING_MS});
}

// The whole scale is described by its notes, a position by its place in the count, such as "3 /
// 7".
void ScalesScene::setSubtitle() {
    header_.setSubtitle(position_ == 0 ? joinedNotes(MY_UKE->getScaleNotes())
                                       : std::to_string(position_) + " / " + std::to_string(count_));
}

void ScalesScene::refresh() {
    readDisplayOptions();
    // Left-hand mode may have changed since the scale was computed.
    count_ = MY_UKE->setScale(key_, scale_);
    position_ = std::clamp(position_, 0, count_);
    capo_.show();
    draw();
}

void ScalesScene::nextCapo() {
    stopPlayback();
    if (!capo_.next()) return;
    // The same scale above the new capo: its positions change, so the count and framing do too.
    refresh();
    setSubtitle();
    frame();
}

// ---------------------------------------------------------------- positions

void ScalesScene::requestPosition(int requested) {
    const int r = std::clamp(requested, 0, count_);
    // Leaves before stopPlayback, so a swipe beyond the last position does not cut off the sound.
    if (r == position_) return;
    stopPlayback();
    position_ = r;
    setSubtitle();
    draw();
    frame();
}

void ScalesScene::toggleOtherNotes() {
    // Position 0 already shows the whole scale, so a double tap there leaves the setting as it
    // was.
    if (position_ == 0) return;
    otherNotes_ = !otherNotes_;
    refresh();
}

// ---------------------------------------------------------------- choosing

void ScalesScene::fadeToCurrent() {
    platform::Tweens& tweens = platform::engine().tweens();
    // A strong pointer in the callback would keep the board alive for as long as the tween holds
    // it.
    std::weak_ptr<ukecode::FretboardView> weak = board_;
    // A fade from an earlier choice is dropped first, or both would go on changing the same alpha.
    tweens.cancelAll(board_.get());
    tweens.to(board_, {.time = BOARD_FADE_MS, .alpha = 0.0, .onComplete = [this, weak] {
                           auto board = weak.lock();
                           if (!board) return;
                           // What is current when the fade ends, so a swipe during the fade is kept.
                           draw();
                           frame();
                           header_.setTitle(MY_UKE->makeScaleDisplayName(key_, scale_));
                           platform::engine().tweens().to(board, {.time = BOARD_FADE_MS, .alpha = 1.0});
                       }});
}

void ScalesScene::select(int key, int scale, int position) {
    // A scale that plays goes on to its end; a paused one would resume notes no longer on show.
    if (paused_) stopPlayback();
    count_ = MY_UKE->setScale(key, scale);
    key_ = key;
    scale_ = scale;
    // A position from the history is checked against the count just returned, so setScale has to
    // come first.
    position_ = std::clamp(position, 0, count_);
    setSubtitle();
    showHistoryButtons();
    fadeToCurrent();
}

void ScalesScene::pickerClosed(int key, int scale) {
    // Closing the picker on the same choice adds no history entry and starts no fade.
    if (key == key_ && scale == scale_) return;
    // Stores the choice being left, position included, so it must come before select overwrites
    // the fields.
    history_.push({key_, scale_, position_});
    select(key, scale, 0);
}

void ScalesScene::historyBack() {
    // The current choice is handed over before restore replaces it, so that forward can lead back
    // to it.
    if (auto entry = history_.back({key_, scale_, position_})) restore(*entry);
    showHistoryButtons();
}

void ScalesScene::historyForward() {
    if (auto entry = history_.forward({key_, scale_, position_})) restore(*entry);
    showHistoryButtons();
}

// Goes straight to select, past pickerClosed, so that moving through the history pushes no new
// entry.
void ScalesScene::restore(const ScaleChoice& entry) {
    select(entry.scaleKey, entry.scaleType, entry.variation);
}

void ScalesScene::showHistoryButtons() {
    buttons_.historyBack->setHidden(!history_.canGoBack());
    buttons_.historyFwd->setHidden(!history_.canGoForward());
}

// ---------------------------------------------------------------- playback

void ScalesScene::showPlaying(bool playing) {
    buttons_.play->setHidden(playing);
    buttons_.pause->setHidden(!playing);
    // The direction of a scale cannot change under it.
    buttons_.pingpong->setDisabled(playing);
}

void ScalesScene::play() {
    showPlaying(true);
    // Resuming takes both the flag and a scale the board really holds paused. Otherwise the run
    // starts afresh with the current position and direction.
    if (paused_ && board_->playingScaleIsPaused()) {
        paused_ = false;
        board_->restartCurrentScale();
        return;
    }
    startPlaying();
}

void ScalesScene::startPlaying(std::optional<std::int64_t> atFrame) {
    paused_ = false;
    board_->playCurrentScale({.variation = position_,
                              .pingpong = pingpong_,
                              .startFrame = atFrame,
                              .onComplete = [this](bool paused) { playbackEnded(paused); }});
}

void ScalesScene::pause() {
    showPlaying(false);
    paused_ = true;
    board_->pauseCurrentScale();
}

void ScalesScene::playbackEnded(bool paused) {
    if (paused) return;
    showPlaying(false);
    if (!repeat_) return;
    platform::Engine& engine = platform::engine();
    engine.timers().cancel(repeatTimer_);
    // The first note is placed by frame, REPEAT_DELAY_MS after the ending; the timer only starts the
    // playback in time to be queued.
    const ukecode::StepPlayback& playback = board_->scalePlayback();
    const std::int64_t at = playback.endFrame() + playback.framesIn(REPEAT_DELAY_MS);
    const double wait = std::max(0.0, playback.startTimeFor(at) - engine.now());
    repeatTimer_ = engine.timers().after(wait, [this, at] {
        repeatTimer_ = {};
        // Checked when it fires: unticking repeat or pressing play meanwhile lets it pass.
        if (!repeat_ || !buttons_.pause->isHidden()) return;
        startPlaying(at);
        // The buttons change as the first note is heard.
        platform::Engine& e = platform::engine();
        const double heardIn = std::max(0.0, board_->scalePlayback().timeOfFrame(at) - e.now());
        repeatTimer_ = e.timers().after(heardIn, [this] {
            repeatTimer_ = {};
            if (board_->isPlayingAScale()) showPlaying(true);
        });
    });
}

void ScalesScene::stopPlayback() {
    // Makes the next play start from the beginning instead of resuming. The timer has to go too,
    // or a run that ended less than REPEAT_DELAY_MS ago would start again by itself.
    paused_ = false;
    board_->stopCurrentScale();
    platform::engine().timers().cancel(repeatTimer_);
    repeatTimer_ = {};
    showPlaying(false);
}

std::unique_ptr<platform::Scene> makeScalesScene() {
    return std::make_unique<ScalesScene>();
}
