/*
 * Puts a label, two text fields, two buttons and a message line on a scrolling page and ties them
 * to the stored tunings. The tuning being edited is not remembered here: each action asks the
 * chosen hook for its name and looks it up afresh. Saving and deleting change the store first,
 * then move the choice through the choose hook, then refill the fields from it, and write their
 * message last because the refill clears it. The widgets do not exist until build() has run, so it
 * has to come before any other call.
 */
#include "scenes/customTuningRows.h"

#include <vector>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/instrumentPreferences.h"
#include "modules/wtf_02/wtf_02.h"
#include "scenes/buttonActions.h"
#include "ukecode/theory/CustomTuning.h"

namespace {

constexpr double LABEL_LEFT = 40;  // as the options' own labels
constexpr double SHADOW_OFFSET = 2;
constexpr double FIELD_WIDTH = 0.8;  // of the screen's width
constexpr double FIELD_HEIGHT = 32;
constexpr double NAME_DROP = 44;     // units from the label down to the name field
constexpr double STRINGS_DROP = 84;  // ... to the strings field
constexpr double BUTTON_DROP = 124;  // ... to the buttons
constexpr double MESSAGE_DROP = 156;
constexpr double BUTTON_OFFSET = 60;  // units from the middle to either button
constexpr double MESSAGE_SIZE = 12;
constexpr platform::Color CREAM{250.0 / 255, 235.0 / 255, 215.0 / 255, 1};

// A role missing from the font table gives an empty name here; nothing is added to the table by
// asking.
std::string fontOf(const char* role) {
    const auto found = data::FONT.find(role);
    return found != data::FONT.end() ? found->second : std::string{};
}

}  // namespace

// The button actions capture this, so the object has to stay at its address for as long as the
// page can send it presses.
void CustomTuningRows::build(const std::shared_ptr<platform::ScrollView>& page, double y, double top,
                             Hooks hooks) {
    hooks_ = std::move(hooks);
    // The order matters twice: the shadow comes before the label it lies under, and the Delete
    // button is fetched by its index further down.
    std::vector<wtf_02::WidgetSpec> specs = {
        {.type = "text",
         .id = "customShadow",
         .style = "optionShadow",
         .x = LABEL_LEFT + SHADOW_OFFSET,
         .y = y + SHADOW_OFFSET,
         .label = "Your tunings"},
        {.type = "text",
         .id = "customLabel",
         .style = "optionLabel",
         .x = LABEL_LEFT,
         .y = y,
         .label = "Your tunings"},
        {.type = "textButton",
         .id = "customSave",
         .style = "listenButton",
         .x = layout::CX - BUTTON_OFFSET,
         .y = y + BUTTON_DROP,
         .label = "Save"},
        {.type = "textButton",
         .id = "customDelete",
         .style = "listenButton",
         .x = layout::CX + BUTTON_OFFSET,
         .y = y + BUTTON_DROP,
         .label = "Delete"},
    };
    wtf_02::addWidgetList(
        *page, specs,
        ButtonActions({{"customSave", [this] { save(); }}, {"customDelete", [this] { remove(); }}}),
        {.parentView = page, .headerOffset = top, .keepReferences = true});
    // Index 3 is customDelete, the fourth spec. A spec added or moved before it changes which
    // widget this fetches. The reference is there to fetch because the list was added with
    // keepReferences.
    delete_ = specs[3].reference<wtf_02::TextButton>();
    const double width = FIELD_WIDTH * layout::W;
    name_ = page->insert(platform::TextField::create({.id = "customName",
                                                      .x = layout::CX,
                                                      .y = y + NAME_DROP,
                                                      .width = width,
                                                      .height = FIELD_HEIGHT,
                                                      .placeholder = "Name",
                                                      .maxLength = 40}));
    strings_ = page->insert(platform::TextField::create({.id = "customStrings",
                                                         .x = layout::CX,
                                                         .y = y + STRINGS_DROP,
                                                         .width = width,
                                                         .height = FIELD_HEIGHT,
                                                         .placeholder = "Strings: A3 D4 F#4 B4",
                                                         .maxLength = 40}));
    message_ = page->insert(
        std::make_shared<platform::Text>(platform::TextOptions{.font = fontOf("button"),
                                                               .fontSize = MESSAGE_SIZE,
                                                               .width = width,
                                                               .align = platform::TextAlign::Center}));
    message_->setId("customMessage");
    message_->setPosition(layout::CX, y + MESSAGE_DROP);
    message_->setFillColor(CREAM);
    show();
}

void CustomTuningRows::show() {
    // An unset hook counts as an empty name. A null result means that the choice is not one of the
    // player's own tunings, which empties both fields and makes Delete inactive.
    const CustomTuning* custom = findCustomTuning(hooks_.chosen ? hooks_.chosen() : std::string());
    name_->setText(custom != nullptr ? custom->name : "");
    strings_->setText(custom != nullptr ? ukecode::openStringsText(custom->strings) : "");
    delete_->setActive(custom != nullptr);
    message_->setText("");
}

void CustomTuningRows::save() {
    const std::string chosen = hooks_.chosen ? hooks_.chosen() : std::string();
    // Decided before the store is touched, because a rename can leave the old name with nothing
    // behind it, and the closing message still has to tell a change from a new tuning.
    const bool editing = findCustomTuning(chosen) != nullptr;
    const std::string name = name_->text();
    // An empty first argument asks for a new tuning, otherwise it names the one to change. The
    // answer is the reason for a refusal, empty on success; on a refusal the fields keep what was
    // typed, since show() is not called.
    const std::string why = saveCustomTuning(editing ? chosen : std::string(), name, strings_->text());
    if (!why.empty()) {
        message_->setText(why);
        return;
    }
    // The choice moves to the saved name before show() asks for it again; after a rename the old
    // name would find nothing and empty the fields.
    if (hooks_.choose) hooks_.choose(name);
    show();
    message_->setText(editing ? "Changed " + name : "Saved " + name);
}

void CustomTuningRows::remove() {
    const std::string chosen = hooks_.chosen ? hooks_.chosen() : std::string();
    // When nothing was deleted, the choice, the fields and the message all stay as they are.
    if (!deleteCustomTuning(chosen)) return;
    // The deleted tuning cannot stay chosen, so the standard one takes its place; show() then
    // finds no tuning of the player's own and empties the fields. The name in chosen is a copy, so
    // the message can still use it.
    if (hooks_.choose) hooks_.choose(std::string(ukecode::STANDARD_TUNING.name));
    show();
    message_->setText("Deleted " + chosen);
}
