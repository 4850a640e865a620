#include "scenes/chordFinder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Engine.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "ukecode/fretboard/PixeloUke.h"
#include "ukecode/theory/StringNumbers.h"
#include "utils/chrome/globals_helpOverlay.h"

// ---------------------------------------------------------------- lifecycle

void ChordFinderScene::create(const platform::SceneEvent&) {
    returnTo = "toolsMenu";
    readDisplayOptions();
    addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);

    // The zones on the open strings must come out from under the header: the board starts lower by
    // the room their row needs, and scrolls down to the twelfth fret as far as before.
    board_ = practice_screen::addBoard(
        view(), {.handler = [](const platform::TouchEvent&, double, double) {},
                 .disableScrolling = false,
                 .touchZoneHandler = [this](const platform::TouchEvent& event,
                                            int column) { return onZoneTouch(event, column); }});
    for (int fret = 0; fret <= ukecode::fretboard_geometry::MAX_FRETS; ++fret)
        rows_[static_cast<std::size_t>(fret)] = board_->fingerDot(fret, 1)->y();

    const int key = selection::CURRENT_CHORD_KEY;
    const int type = selection::CURRENT_CHORD_TYPE;
    header_ = addHeaderWithBoxAndSubtitle(view(), {.text = MY_UKE->makeChordDisplayName(key, type)});
    setHeader(MY_UKE->makeChordDisplayName(key, type), "");
    buildButtons();
    // The finder has no repeat button: the capo takes its place at the left of the play row.
    capo_.build(
        view(), *board_, BUTTONX(1, 5), practice_screen::playRowY(),
        [this](const platform::TouchEvent& event) { return onButton(event); }, true);
    capo_.addBadge(view());
    check_ = std::make_unique<ChordCheck>(
        view(), *board_, layout::CX, ChordCheck::lineY(header_.subtitleLine()),
        ChordCheck::highestTop(header_.titleLine()), ChordCheck::LINE_WIDTH * layout::W);
    check_->onMicrophoneLost = [this] { buttons_.ear->setPressed(false); };

    // The zones start on the remembered chord's first fingering.
    MY_UKE->setChord(key, type);
    MY_UKE->getChordDataPattern(1);
    const ukecode::FretsByColumn frets = MY_UKE->getChordFingeringPattern().frets;
    const double offset = board_->contentPosition().y;
    for (int column = 1; column <= NUM_ZONES; ++column) {
        const int fret = ukecode::ofColumn(frets, column);
        ukecode::ofColumn(zoneFrets_, column) = fret;
        board_->touchZone(column)->setY(row(fret) + offset);
    }
}

void ChordFinderScene::show(const platform::SceneEvent& event) {
    if (event.phase != platform::ScenePhase::Will) return;
    ANALYTIC("chordFinder");
    readDisplayOptions();
    capo_.show();
    keepZonesOnTheNeck();
    showShape();
}

// The playback and the zones stay as they are while the screen is away; only back stops a strum.
// Listening ends: the microphone is not kept open behind another screen.
void ChordFinderScene::hide(const platform::SceneEvent& event) {
    if (event.phase == platform::ScenePhase::Will && check_->isListening()) toggleCheck();
}

// ---------------------------------------------------------------- building

void ChordFinderScene::buildButtons() {
    const auto onTouch = [this](const platform::TouchEvent& event) { return onButton(event); };
    const HeaderButtons header = addHeaderButtons(view(), {.back = "toolsMenu", .help = true}, onTouch);
    std::vector<wtf_02::WidgetSpec> specs = practice_screen::playRowSpecs(practice_screen::PlayRow::PlayOnly);
    specs.push_back(ChordCheck::buttonSpec());
    wtf_02::addWidgetList(view(), specs, onTouch, {.keepReferences = true});
    buttons_ = {header.back, header.help, specs[0].reference<wtf_02::ImageButton>(),
                specs[1].reference<wtf_02::ImageButton>(), specs[2].reference<wtf_02::ImageButton>()};
}

bool ChordFinderScene::onButton(const platform::TouchEvent& event) {
    const ButtonActions actions(
        {{"play", [this] { play(); }},
         {"pause", [this] { pause(); }},
         {CapoControl::BUTTON_ID, [this] { nextCapo(); }},
         {"ear", [this] { toggleCheck(); }}},
        {.helpButton = &buttons_.help, .helpPage = chordFinderHelpPage, .onBack = [this] {
             board_->stopCurrentChord();
             return ButtonActions::Back::Leave;
         }});
    return actions(event);
}

void ChordFinderScene::toggleCheck() {
    if (check_->isListening()) {
        check_->stop();
        buttons_.ear->setPressed(false);
        return;
    }
    // Our own strum would be heard as the player's.
    board_->stopCurrentChord();
    showPlayButtons(Playback::Stopped);
    checkShownShape();
    buttons_.ear->setPressed(check_->start());
}

void ChordFinderScene::checkShownShape() {
    if (!check_) return;
    const ukecode::FretsByColumn frets = shape();
    const ukecode::ChordName* best = names_.best();
    const int key = best != nullptr ? MY_UKE->keyToNumber(best->root) : 0;
    const int type = best != nullptr ? MY_UKE->intervalTypeToNumber(best->type) : 0;
    if (key == 0 || type == 0) {
        check_->setShape(frets);
        return;
    }
    check_->setChord(MY_UKE->makeChordDisplayName(key, type), key - 1,
                     ukecode::music_tables::INTERVALSBYTYPE_SORTED[static_cast<std::size_t>(type - 1)],
                     frets);
}

void ChordFinderScene::nextCapo() {
    // The zones stay on their frets, now counted from the new capo: the same shape sounds higher.
    board_->stopCurrentChord();
    showPlayButtons(Playback::Stopped);
    if (!capo_.next()) return;
    keepZonesOnTheNeck();
    showShape();
}

int ChordFinderScene::lastFret() {
    return std::min(ukecode::fretboard_geometry::MAX_FRETS, MY_UKE->toCase);
}

void ChordFinderScene::keepZonesOnTheNeck() {
    for (int column = 1; column <= NUM_ZONES; ++column) {
        int& fret = ukecode::ofColumn(zoneFrets_, column);
        if (fret <= lastFret()) continue;
        fret = lastFret();
        board_->touchZone(column)->setY(row(fret));
    }
}

void ChordFinderScene::readDisplayOptions() {
    options_ = practice_screen::chordDisplayOptions();
}

// ---------------------------------------------------------------- the shape

int ChordFinderScene::nearestFret(double y) const {
    int nearest = 0;
    double best = std::abs(row(0) - y);
    for (int fret = 1; fret <= lastFret(); ++fret) {
        const double distance = std::abs(row(fret) - y);
        // Strictly nearer only: on a tie the lower fret, found first, stays.
        if (distance < best) {
            best = distance;
            nearest = fret;
        }
    }
    return nearest;
}

ukecode::FretsByColumn ChordFinderScene::shape() const {
    ukecode::FretsByColumn frets{};
    for (int column = 1; column <= NUM_ZONES; ++column)
        ukecode::ofColumn(frets, column) = nearestFret(board_->touchZone(column)->y());
    return frets;
}

void ChordFinderScene::setHeader(const std::string& title, const std::string& subtitle) {
    // A new title is a new fitted text: skip it while a drag stays within one shape's names.
    const HeaderState state = header_.getState();
    if (state.title != title) header_.setTitle(title);
    if (state.subtitle != subtitle || state.subtitleObject->text() != subtitle) header_.setSubtitle(subtitle);
}

void ChordFinderScene::nameShape() {
    names_ = ukecode::nameShape(*MY_UKE, shape());
    // With a capo the title says what sounds and the shape that plays it, as the chord library does.
    const ukecode::ChordName* best = names_.best();
    if (best != nullptr && MY_UKE->getCapo() > 0) {
        names_.title = MY_UKE->makeCapoChordName(MY_UKE->keyToNumber(best->root),
                                                 MY_UKE->intervalTypeToNumber(best->type));
    }
    setHeader(names_.title, names_.subtitle);
}

void ChordFinderScene::showShape() {
    nameShape();
    checkShownShape();
    const ukecode::FretsByColumn frets = shape();
    const ukecode::ShowPatternOptions look{.altColour = options_.altColour,
                                           .showOpen = options_.openStrings,
                                           .showNotes = options_.notes,
                                           .moveTouchZones = true};
    if (const ukecode::ChordName* best = names_.best()) {
        const int count = MY_UKE->setChord(best->root, best->type);
        for (int i = 1; i <= count; ++i) {
            MY_UKE->getChordDataPattern(i);
            if (MY_UKE->getChordFingeringPattern().frets != frets) continue;
            ukecode::ShowPatternOptions withFingers = look;
            withFingers.isTriples = options_.fingering;
            board_->showPattern(MY_UKE->getCurrentChordDisplayPattern(i, {.withFingers = options_.fingering}),
                                withFingers);
            return;
        }
    }
    // Not one of the best name's fingerings (or no name at all): plain dots, and the shape itself
    // becomes the fingering that play strums.
    MY_UKE->forceLastChordFretAndFingerPatterns(frets, {0, 0, 0, 0});
    ukecode::DisplayPattern pairs;
    for (int column = 1; column <= NUM_ZONES; ++column) {
        pairs.push_back(column);
        pairs.push_back(ukecode::ofColumn(frets, column));
    }
    board_->showPattern(pairs, look);
}

// ---------------------------------------------------------------- dragging

double ChordFinderScene::boardY(const platform::TouchEvent& event) const {
    // The offset is 0 at the top and negative while the board is scrolled down.
    return event.y - board_->contentPosition().y;
}

void ChordFinderScene::moveZone(int column, double y) {
    const double clamped = limit(y, row(0), row(lastFret()));
    board_->touchZone(column)->setY(clamped);
    ukecode::ofColumn(zoneFrets_, column) = nearestFret(clamped);
}

bool ChordFinderScene::onZoneTouch(const platform::TouchEvent& event, int column) {
    const auto& zone = board_->touchZone(column);
    platform::Stage& stage = platform::engine().stage();
    switch (event.phase) {
        case platform::TouchPhase::Began:
            stage.setFocus(zone, event.id);
            ukecode::ofColumn(zoneFrets_, column) = nearestFret(boardY(event));
            break;
        case platform::TouchPhase::Moved:
            moveZone(column, boardY(event));
            nameShape();
            break;
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Cancelled:
            moveZone(column, boardY(event));
            showShape();
            zone->setY(row(ukecode::ofColumn(zoneFrets_, column)));
            stage.setFocus(nullptr, event.id);
            break;
    }
    return true;
}

// ---------------------------------------------------------------- playback

void ChordFinderScene::showPlayButtons(Playback playback) {
    const bool playing = playback == Playback::Playing;
    buttons_.play->setHidden(playing);
    buttons_.pause->setHidden(!playing);
}

void ChordFinderScene::play() {
    if (check_->isListening()) toggleCheck();
    showPlayButtons(Playback::Playing);
    if (board_->playingChordIsPaused()) {
        board_->restartCurrentChord();
        return;
    }
    board_->playCurrentChord({.startIndex = STRUM_ONLY, .onComplete = [this](bool paused) {
                                  if (!paused) showPlayButtons(Playback::Stopped);
                              }});
}

void ChordFinderScene::pause() {
    showPlayButtons(Playback::Stopped);
    board_->pauseCurrentChord();
}

std::unique_ptr<platform::Scene> makeChordFinderScene() {
    return std::make_unique<ChordFinderScene>();
}
