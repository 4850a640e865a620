// The options screen: the user options as check boxes in a scroll view, the tuning, and the app's
// version and build date at the top right. Every change of a check box or of the tuning is stored at
// once, so that a closed or discarded page keeps it; every departure, by the back button or the back
// key, stores them all again and applies them.

#include <memory>
#include <string>
#include <vector>

#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/instrumentPreferences.h"
#include "modules/shell/nativeControls.h"
#include "modules/shell/practiceSessions.h"
#include "modules/shell/preferences.h"
#include "modules/wtf_02/wtf_02.h"
#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/buttonActions.h"
#include "scenes/customTuningRows.h"
#include "scenes/referencePitchRow.h"
#include "scenes/scenes.h"
#include "ukecode/theory/Tunings.h"
#include "utils/chrome/globals.h"
#include "utils/helpers/settings.h"

namespace {

constexpr double PAGE_TOP = 80;        // design units below the top inset: clear of the title bar's swoosh
constexpr double ROW_SPACING = 58;     // units from one row to the next
constexpr double FIRST_ROW_Y = 30;     // units from the top of the scroll view
constexpr double LABEL_LEFT = 40;      // units from the left edge
constexpr double SHADOW_OFFSET = 2;    // units right and down
constexpr double CHECKBOX_RIGHT = 35;  // units from the right edge to the check box's right side
constexpr double PAGE_END_SPACE = 80;  // units of scrolling below the last row
constexpr double LABEL_GAP = 6;        // units kept free between a label and its check box
constexpr double MIN_LABEL_SIZE = 14;
constexpr double VERSION_SIZE = 10;
constexpr double VERSION_RIGHT = 6;        // units from the right edge
constexpr double VERSION_TOP = 6;          // units below the top inset
constexpr double VERSION_LINE_GAP = 12;    // units from the first version line to the second
constexpr double TUNING_BUTTON_DROP = 44;  // units from the tuning row's label down to its button

struct OptionRow {
    const char* label;
    const char* key;  // also the check box's id
    bool AppPreferences::*field;
};

// Top to bottom.
constexpr OptionRow ROWS[] = {
    {"Show Initial Help", "optionAlwaysShowHelp", &AppPreferences::optionAlwaysShowHelp},
    {"Left Hand Mode", "optionLeftHandMode", &AppPreferences::optionLeftHandMode},
    {"Show Open Notes", "optionChordOpenStrings", &AppPreferences::optionChordOpenStrings},
    {"Show Chord Fingering", "optionChordFingering", &AppPreferences::optionChordFingering},
    {"Show Chord Notes", "optionChordNotes", &AppPreferences::optionChordNotes},
    {"Show Scale Notes", "optionScaleNotes", &AppPreferences::optionScaleNotes},
    {"Alternate Dot Style", "optionAltDotColour", &AppPreferences::optionAltDotColour},
    {"Large Strum Patterns", "optionLargeStrum", &AppPreferences::optionLargeStrum},
    {"Player View", "optionPlayerView", &AppPreferences::optionPlayerView},
};

// The tuning row comes after the first eight check boxes; the rows after it make room for its button.
constexpr std::size_t TUNING_ROW = 8;

double rowY(std::size_t row) {
    const double below = row >= TUNING_ROW ? ROW_SPACING + TUNING_BUTTON_DROP : 0;
    return static_cast<double>(row) * ROW_SPACING + FIRST_ROW_Y + below;
}

class OptionsScene : public platform::Scene {
public:
    void create(const platform::SceneEvent&) override {
        returnTo = "title";
        addBackdrop(view(), "about_back");
        wtf_02::image({.type = "image",
                       .id = "titleBar",
                       .x = layout::CX,
                       .y = layout::TOP,
                       .parent = &view(),
                       .asset = "options_title_bar",
                       .anchorY = 0});
        addVersionLines();

        const double top = PAGE_TOP * layout::DISPLAY_SCALE + layout::TOP;
        page_ = addScrollingPage(view(), "optionsPage", PAGE_TOP);

        std::vector<wtf_02::WidgetSpec> rows;
        for (std::size_t i = 0; i < std::size(ROWS); ++i) {
            const OptionRow& row = ROWS[i];
            const double y = rowY(i);
            rows.push_back({.type = "text",
                            .id = std::string(row.key) + "Shadow",
                            .style = "optionShadow",
                            .x = LABEL_LEFT + SHADOW_OFFSET,
                            .y = y + SHADOW_OFFSET,
                            .label = row.label});
            rows.push_back({.type = "text",
                            .id = std::string(row.key) + "Label",
                            .style = "optionLabel",
                            .x = LABEL_LEFT,
                            .y = y,
                            .label = row.label});
            rows.push_back({.type = "imageButton",
                            .id = row.key,
                            .style = "optionCheckbox",
                            .x = layout::W - CHECKBOX_RIGHT,
                            .y = y});
        }
        // A check box flips itself when touched; its value is stored at once.
        wtf_02::addWidgetList(
            *page_, rows,
            ButtonActions({}, {.otherwise = [this](const platform::TouchEvent&,
                                                   const std::string&) { keepCheckboxes(); }}),
            {.parentView = page_, .headerOffset = top});
        for (const OptionRow& row : ROWS) {
            checkboxes_.push_back(wtf_02::findWidgetById<wtf_02::ImageButton>(*page_, row.key));
            if (checkboxes_.back()) fitLabel(row, *checkboxes_.back());
        }
        addTuningRow(static_cast<double>(TUNING_ROW) * ROW_SPACING + FIRST_ROW_Y, top);
        // The reference pitch and the player's own tunings after the last check box.
        const double referenceY = rowY(std::size(ROWS));
        reference_.build(page_, referenceY, top);
        custom_.build(page_, referenceY + ReferencePitchRow::HEIGHT, top,
                      {.chosen = [this] { return pendingTuning_; },
                       .choose =
                           [this](const std::string& name) {
                               pendingTuning_ = name;
                               showTuning();
                           }});
        addPracticeLogRows(referenceY + ReferencePitchRow::HEIGHT + CustomTuningRows::HEIGHT, top);
        page_->setScrollHeight(page_->contentHeight() + PAGE_END_SPACE);

        addHeaderButtons(view(), {.back = "title"}, ButtonActions());
    }

    void show(const platform::SceneEvent& event) override {
        if (event.phase != platform::ScenePhase::Will) return;
        ANALYTIC("options");
        for (std::size_t i = 0; i < std::size(ROWS); ++i) {
            if (checkboxes_[i]) checkboxes_[i]->setPressed(APP_PREFERENCES.*ROWS[i].field);
        }
        pendingTuning_ = INSTRUMENT_PREFERENCES.tuning;
        showTuning();
        reference_.show();
        custom_.show();
    }

    void hide(const platform::SceneEvent& event) override {
        if (event.phase == platform::ScenePhase::Did) {
            setActivityIndicatorVisible(false);
            return;
        }
        setActivityIndicatorVisible(true);
        keepCheckboxes();
        if (pendingTuning_ != INSTRUMENT_PREFERENCES.tuning) (void)applyTuning(pendingTuning_);
    }

private:
    void keepCheckboxes() {
        for (std::size_t i = 0; i < std::size(ROWS); ++i) {
            if (checkboxes_[i]) APP_PREFERENCES.*ROWS[i].field = checkboxes_[i]->isPressed();
        }
        SHOW_FIRST_RUN_HELP = APP_PREFERENCES.optionAlwaysShowHelp;
        STORE_APP_PREFERENCES();
    }

    // The progress screen, and clearing the practice log after a confirmation.
    void addPracticeLogRows(double y, double top) {
        std::vector<wtf_02::WidgetSpec> specs = {{.type = "textButton",
                                                  .id = "progress",
                                                  .style = "tuningButton",
                                                  .x = layout::CX,
                                                  .y = y,
                                                  .label = "Progress"},
                                                 {.type = "textButton",
                                                  .id = "clearPracticeLog",
                                                  .style = "tuningButton",
                                                  .x = layout::CX,
                                                  .y = y + TUNING_BUTTON_DROP + 6,
                                                  .label = "Clear practice log"}};
        wtf_02::addWidgetList(*page_, specs,
                              ButtonActions({{"progress", [] { GOTO_SCENE("scenes.progress"); }},
                                             {"clearPracticeLog", [] { confirmClearPracticeLog(); }}}),
                              {.parentView = page_, .headerOffset = top});
    }

    static void confirmClearPracticeLog() {
        showNativeAlert(
            "Clear practice log", "Every practice session recorded on this device will be deleted.",
            {"Cancel", "Clear"}, [](int button) {
                if (button != 2) return;
                practice_log::PracticeLog* log = practice_sessions::practiceLog();
                if (log == nullptr || !log->clear()) {
                    showNativeAlert("Practice log", "The practice log could not be cleared.", {"OK"});
                }
            });
    }

    // The tuning is one row of its own: a button naming the tuning, each touch the next of the four.
    // Like the check boxes, the choice is stored at once.
    void addTuningRow(double y, double top) {
        std::vector<wtf_02::WidgetSpec> specs = {{.type = "text",
                                                  .id = "tuningShadow",
                                                  .style = "optionShadow",
                                                  .x = LABEL_LEFT + SHADOW_OFFSET,
                                                  .y = y + SHADOW_OFFSET,
                                                  .label = "Tuning"},
                                                 {.type = "text",
                                                  .id = "tuningLabel",
                                                  .style = "optionLabel",
                                                  .x = LABEL_LEFT,
                                                  .y = y,
                                                  .label = "Tuning"},
                                                 {.type = "textButton",
                                                  .id = "tuning",
                                                  .style = "tuningButton",
                                                  .x = layout::CX,
                                                  .y = y + TUNING_BUTTON_DROP,
                                                  .label = "Standard"}};
        wtf_02::addWidgetList(*page_, specs, ButtonActions({{"tuning", [this] { nextTuning(); }}}),
                              {.parentView = page_, .headerOffset = top, .keepReferences = true});
        tuningButton_ = specs[2].reference<wtf_02::TextButton>();
    }

    // The four presets, then the player's own tunings, round to the first.
    void nextTuning() {
        std::vector<std::string> names;
        for (const ukecode::TuningSpec& spec : ukecode::TUNINGS) names.emplace_back(spec.name);
        for (const CustomTuning& custom : INSTRUMENT_PREFERENCES.customTunings) names.push_back(custom.name);
        std::size_t next = 0;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == pendingTuning_) next = (i + 1) % names.size();
        pendingTuning_ = names[next];
        (void)applyTuning(pendingTuning_);
        showTuning();
        custom_.show();
    }

    void showTuning() {
        if (tuningButton_) tuningButton_->setLabel(tuningDisplayName(pendingTuning_));
    }

    // On a narrow screen a long label would run under its check box: label and shadow are set a
    // point smaller until the label ends LABEL_GAP before the box.
    void fitLabel(const OptionRow& row, const wtf_02::ImageButton& box) {
        auto label = wtf_02::findWidgetById<platform::Text>(*page_, std::string(row.key) + "Label");
        auto shadow = wtf_02::findWidgetById<platform::Text>(*page_, std::string(row.key) + "Shadow");
        if (!label || !shadow) return;
        const double right = box.normalFrame().contentBounds().xMin - LABEL_GAP;
        for (double size = label->fontSize(); label->contentBounds().xMax > right && size > MIN_LABEL_SIZE;) {
            size -= 1;
            label->setFontSize(size);
            shadow->setFontSize(size);
        }
    }

    void addVersionLines() {
        const double x = layout::W - VERSION_RIGHT;
        const double y = layout::TOP + VERSION_TOP;
        const std::string lines[] = {
            "v " + settings::getVersionText() + "." + std::to_string(build::BUILD_NUMBER),
            build::BUILD_DATE,
        };
        const char* ids[] = {"versionLine", "buildDateLine"};
        for (int i = 0; i < 2; ++i) {
            wtf_02::text({.type = "text",
                          .id = ids[i],
                          .x = x,
                          .y = y + i * VERSION_LINE_GAP,
                          .parent = &view(),
                          .anchorX = 1,
                          .anchorY = 0,
                          .label = lines[i],
                          .size = VERSION_SIZE,
                          .fill = {1, 1, 1}});
        }
    }

    std::shared_ptr<platform::ScrollView> page_;
    std::vector<std::shared_ptr<wtf_02::ImageButton>> checkboxes_;
    std::shared_ptr<wtf_02::TextButton> tuningButton_;
    std::string pendingTuning_;
    ReferencePitchRow reference_;
    CustomTuningRows custom_;
};

}  // namespace

std::unique_ptr<platform::Scene> makeOptionsScene() {
    return std::make_unique<OptionsScene>();
}
