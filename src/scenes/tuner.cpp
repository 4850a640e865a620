#include "scenes/tuner.h"

#include <string>
#include <vector>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/analytics.h"
#include "modules/appGlobals.h"
#include "modules/initialisation.h"
#include "modules/wtf_02.h"
#include "platform/Engine.h"
#include "scenes/scenes.h"
#include "scenes/toolHelp.h"
#include "ukecode/PixeloUke.h"
#include "utils/globals.h"
#include "utils/globals_helpOverlay.h"

namespace {

constexpr double REPEAT_ROW_LIFT = 40;  // design units from the bottom of the usable screen
constexpr double TITLE_LIFT = 8;        // design units the title stands above the swoosh's middle

double swooshHeight() {
    const data::Asset* asset = data::findAsset("blue_swoosh");
    return asset != nullptr ? asset->size.height * layout::DISPLAY_SCALE : 0;
}

}  // namespace

TunerScene::TunerScene() = default;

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
    std::vector<wtf_02::WidgetSpec> specs = {{.type = "imageButton",
                                              .id = "repeat",
                                              .style = "repeatButton",
                                              .x = BUTTONX(1, 5),
                                              .y = layout::H - REPEAT_ROW_LIFT * layout::DISPLAY_SCALE}};
    wtf_02::addWidgetList(view(), specs, onTouch, {.keepReferences = true});
    repeatButton_ = specs[0].reference<wtf_02::ImageButton>();
    help_ = addHeaderButtons(view(), {.back = "toolsMenu", .help = true}, onTouch).help;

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
        return;
    }
    ANALYTIC("tuner");
    const auto* params = event.paramsAs<NavigationParams>();
    if (params == nullptr || !params->ignoreHelp) showFirstRunHelp(help_, SHOW_FIRST_RUN_HELP);
}

void TunerScene::hide(const platform::SceneEvent& event) {
    if (event.phase != platform::ScenePhase::Will) return;
    cancelRepeat();
    if (savedCapo_ != 0) (void)MY_UKE->setCapo(savedCapo_);
    savedCapo_ = 0;
}

// ---------------------------------------------------------------- touches

bool TunerScene::onButton(const platform::TouchEvent& event) {
    const wtf_02::WidgetSpec* spec = wtf_02::widgetOf(event.target);
    if (spec == nullptr) return true;
    if (spec->id == "back") {
        cancelRepeat();
        return GOTO(event);
    }
    if (spec->id == "help") {
        openScreenHelp(help_, tunerHelpPage());
    } else if (spec->id == "repeat") {
        // Only the flag: a pending replay finds it off when it fires and ends the cycle.
        repeat_ = repeatButton_->isPressed();
    }
    return true;
}

void TunerScene::onBoardTouch(const platform::TouchEvent& event, double x, double y) {
    // The note sounds as the finger lands; a touch that goes on moving scrolls the neck.
    if (event.phase != platform::TouchPhase::Began) return;
    const std::optional<ukecode::PressedNote> hit =
        board_->findPressedNote(x, y, {.includeOpen = true, .checkPegs = true});
    if (hit) notePress(*hit, true);
}

// ---------------------------------------------------------------- notes

void TunerScene::sound(const ukecode::PressedNote& note) {
    noteBox_->setText(std::string(MY_UKE->getDisplayName(note.column, note.fret)));
    noteBox_->setAlpha(1);
    noteBox_->fadeTo(0, NOTE_FADE_MS, NOTE_HOLD_MS);
    board_->pluckString(note.column, note.fret, {.isPeg = note.isPeg, .showOpen = true});
}

void TunerScene::notePress(const ukecode::PressedNote& note, bool fromTouch) {
    cancelRepeat();
    if (fromTouch) sound(note);
    if (!repeat_) return;
    if (!fromTouch) sound(note);
    repeatTimer_ = platform::engine().timers().after(
        REPEAT_MS,
        [this, note] {
            repeatTimer_ = {};
            notePress(note, false);
        },
        lifetime_);
}

void TunerScene::cancelRepeat() {
    if (!repeatTimer_) return;
    if (auto* engine = platform::Engine::current()) engine->timers().cancel(repeatTimer_);
    repeatTimer_ = {};
}

bool TunerScene::isRepeatPending() const {
    auto* engine = platform::Engine::current();
    return engine != nullptr && engine->timers().isPending(repeatTimer_);
}

// ---------------------------------------------------------------- help

std::vector<wtf_02::LineRecord> tunerHelpPage() {
    return toolHelpLines(
        {.title = "Ukulele Tuner",
         .paragraphs = {"The tuner helps you learn to tune your ukulele by ear, for an instrument in the "
                        "standard gCEA tuning.",
                        "Press one of the four tuning pegs, or a string just above the nut, to play a single "
                        "note to tune that string against.",
                        "Scroll the fretboard and press any fret to hear and see its note, and learn where "
                        "every note lies on the neck."},
         .rows = {{"replay_button", "Press to automatically repeat the last note played"}}});
}

std::unique_ptr<platform::Scene> makeTunerScene() {
    return std::make_unique<TunerScene>();
}
