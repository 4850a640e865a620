/*
 * Edits one strum pattern held as a working copy in slots_, apart from the store until it is
 * saved. Creating the scene builds the fixed controls; showing it loads the store and picks the
 * pattern, and only then do the slot buttons exist. editing_ separates the two modes: with an
 * index, saving replaces a stored pattern and renaming and deleting work; without one, saving adds
 * a pattern. Changes to the slots go through to the buttons and the short text, while the global
 * selection follows a save or a delete.
 */
#include "scenes/strumEditor.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Clipboard.h"
#include "platform/widgets/TextField.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "scenes/strumPatterns.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double NAME_Y = 64;       // design units below the header button row
constexpr double NAME_WIDTH = 240;  // design units
constexpr double NAME_HEIGHT = 36;
constexpr double SLOTS_Y = 130;  // design units below the header button row: the first slot row
constexpr double SLOT_ROW_GAP = 56;
constexpr double TEXT_GAP = 44;    // design units from the last slot row to the short text
constexpr double BUTTON_GAP = 48;  // design units between the rows of buttons
constexpr double STATUS_SIZE = 14;
constexpr double BOTTOM_CLEAR = 24;  // design units from the status line to the screen's bottom
constexpr double MIN_SQUEEZE = 0.8;  // rows 38 units apart still hold the buttons
constexpr double MAX_SHIFT = 34;     // design units the rows may move up into the name field's room
constexpr double TEXT_SIZE = 20;
constexpr platform::Color CREAM{0xFB / 255.0, 0xF3 / 255.0, 0xE9 / 255.0, 1};

// Runs a single slot through the same writer as the whole pattern, so a button and the short text
// use the same signs.
std::string slotLabel(const ukecode::StrumSlot& slot) {
    return ukecode::strumText({slot});
}

}  // namespace

StrumEditorScene::StrumEditorScene() = default;
StrumEditorScene::~StrumEditorScene() = default;

void StrumEditorScene::create(const platform::SceneEvent&) {
    returnTo = "strummingPatterns";
    const double ds = layout::DISPLAY_SCALE;
    addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);
    addHeaderWithBox(view(), {.text = "Pattern Editor"});
    const auto onTouch = [this](const platform::TouchEvent& event) { return onButton(event); };
    addHeaderButtons(view(), {.back = "strummingPatterns"}, onTouch);

    const double top = layout::HEADER_BUTTON_Y;
    // A short screen (a tablet) closes the rows up, no closer than the buttons allow; what is still
    // too long moves up into the room around the name field, so that the buttons and the status line
    // stay on the screen.
    const double needed = (SLOTS_Y + SLOT_ROW_GAP + TEXT_GAP + 3 * BUTTON_GAP + BOTTOM_CLEAR) * ds;
    // The rows shrink by one common factor, between 0.8 and 1. If there is room for only 75% of
    // the needed height, the factor stops at 0.8 and the shift below takes up what it can.
    const double k = std::clamp((layout::H - top) / needed, MIN_SQUEEZE, 1.0);
    const double gap = BUTTON_GAP * ds * k;
    slotRowGap_ = SLOT_ROW_GAP * ds * k;
    // Where the status line would stand without a shift; it has to match the steps that place the
    // text, the button rows and the status line further down.
    const double statusY = top + (SLOTS_Y + TEXT_GAP) * ds * k + slotRowGap_ + 4 * gap;
    // At display scale 1 and with k at 1, the status line is 422 below top. With 420 units of
    // screen there, the shift is 422 + 19.2 - 420 = 21.2; the result stays between 0 and 34.
    const double shift = std::clamp(statusY + BOTTOM_CLEAR * ds * 0.8 - layout::H, 0.0, MAX_SHIFT * ds);
    // The field moves up by 0.6 of the shift while the rows move by all of it, so part of the
    // shift comes out of the space between them. The return key does nothing for a new pattern,
    // whose name is stored by saving.
    nameField_ = view().insert(platform::TextField::create({
        .id = "patternName",
        .x = layout::CX,
        .y = top + NAME_Y * ds - shift * 0.6,
        .width = NAME_WIDTH * ds,
        .height = NAME_HEIGHT * ds,
        .placeholder = "Pattern name",
        .returnKeyLabel = "rename",
        .maxLength = STRUM_PATTERN_NAME_MAX,
        .listener =
            [this](const platform::TextFieldEvent& event) {
                if (event.phase == platform::TextFieldPhase::Submitted && editing_) renameTo(event.text);
            },
    }));
    // Kept as a field, like slotRowGap_, because refreshSlots places the buttons again long after
    // this layout is done.
    slotsY_ = top + SLOTS_Y * ds * k - shift;
    // The slot buttons have a group of their own, so refreshSlots can empty it without touching
    // the other controls.
    slotGroup_ = view().make<platform::Group>();
    slotGroup_->setId("patternSlots");

    const double textY = slotsY_ + slotRowGap_ + TEXT_GAP * ds * k;
    text_ = view().make<platform::Text>("", wtf_02::normalFont(), TEXT_SIZE * ds);
    text_->setId("patternText");
    text_->setFillColor(CREAM);
    text_->setPosition(layout::CX, textY);

    const double row = textY + gap;
    const double left = layout::CX - 80 * ds, right = layout::CX + 80 * ds;
    auto button = [](const char* id, double x, double y, const char* label) {
        return wtf_02::WidgetSpec{
            .type = "textButton", .id = id, .style = "metronomeButton", .x = x, .y = y, .label = label};
    };
    std::vector<wtf_02::WidgetSpec> specs = {
        button("length", left, row, ""),
        button("newPattern", right, row, "New"),
        button("copy", left, row + gap, "Copy"),
        button("paste", right, row + gap, "Paste"),
        button("save", left, row + 2 * gap, "Save"),
        button("delete", right, row + 2 * gap, "Delete"),
    };
    wtf_02::addWidgetList(view(), specs, onTouch, {.keepReferences = true});
    // These indices follow the order of the list above: length is first and delete is sixth. A
    // button inserted between them shifts the second index.
    lengthButton_ = specs[0].reference<wtf_02::TextButton>();
    deleteButton_ = specs[5].reference<wtf_02::TextButton>();

    status_ = view().make<platform::Text>("", wtf_02::normalFont(), STATUS_SIZE * ds);
    status_->setId("status");
    status_->setFillColor(CREAM);
    status_->setPosition(layout::CX, row + 3 * gap);
}

void StrumEditorScene::show(const platform::SceneEvent& event) {
    if (event.phase != platform::ScenePhase::Will) return;
    ANALYTIC("strumEditor");
    // Loaded before the selection is read, as the check below needs the number of stored patterns.
    store_.load();
    const int chosen = selection::CURRENT_STRUMMING_TYPE;
    editing_.reset();
    // Selections from 1 to STRUM_PATTERN_COUNT are built-in, and higher ones are the player's own:
    // STRUM_PATTERN_COUNT + 3 is index 2 in the store.
    if (chosen > STRUM_PATTERN_COUNT &&
        chosen - STRUM_PATTERN_COUNT <= static_cast<int>(store_.patterns().size())) {
        editing_ = static_cast<std::size_t>(chosen - STRUM_PATTERN_COUNT - 1);
        const UserStrumPattern& own = store_.patterns()[*editing_];
        slots_ = own.slots;
        nameField_->setText(own.name);
    } else {
        // A number past the player's last pattern also ends up here, and the clamp turns it into
        // the last built-in one.
        slots_ = strumPatternSlots(std::clamp(chosen, 1, STRUM_PATTERN_COUNT));
        nameField_->setText(store_.freshName());
    }
    setStatus(store_.problem());
    // Comes after slots_ and editing_ are set, since the buttons, the text and the delete button's
    // state are drawn from them.
    refreshSlots();
}

// ---------------------------------------------------------------- slots

void StrumEditorScene::refreshSlots() {
    slotGroup_->removeAll();
    slotButtons_.clear();
    const auto onTouch = [this](const platform::TouchEvent& event) { return onButton(event); };
    std::vector<wtf_02::WidgetSpec> specs;
    const int perRow = static_cast<int>(ukecode::SHORT_PATTERN_SLOTS);
    for (int s = 1; s <= static_cast<int>(slots_.size()); ++s) {
        // With eight to a row, slot 10 gets column 9 % 8 + 1 = 2, and the whole-number division 9
        // / 8 = 1 puts it in the second row.
        specs.push_back({.type = "textButton",
                         .id = "slot" + std::to_string(s),
                         .style = "strumSlotButton",
                         .x = BUTTONX((s - 1) % perRow + 1, perRow),
                         .y = slotsY_ + ((s - 1) / perRow) * slotRowGap_,
                         .label = slotLabel(slots_[static_cast<std::size_t>(s - 1)])});
    }
    wtf_02::addWidgetList(*slotGroup_, specs, onTouch, {.keepReferences = true});
    // Filled in slot order, so slotButtons_ and slots_ share their indices; stepSlot relies on
    // that.
    for (const wtf_02::WidgetSpec& spec : specs) slotButtons_.push_back(spec.reference<wtf_02::TextButton>());
    text_->setText(ukecode::strumText(slots_));
    lengthButton_->setLabel(slots_.size() == ukecode::LONG_PATTERN_SLOTS ? "16 slots" : "8 slots");
    deleteButton_->setActive(editing_.has_value());
}

// Relabels just the tapped button, as the number of slots is unchanged and no rebuild is needed.
// Numbers outside the pattern are ignored.
void StrumEditorScene::stepSlot(int slot) {
    if (slot < 1 || slot > static_cast<int>(slots_.size())) return;
    ukecode::StrumSlot& changed = slots_[static_cast<std::size_t>(slot - 1)];
    changed = ukecode::nextStrumSlot(changed);
    slotButtons_[static_cast<std::size_t>(slot - 1)]->setLabel(slotLabel(changed));
    text_->setText(ukecode::strumText(slots_));
}

void StrumEditorScene::toggleLength() {
    if (slots_.size() == ukecode::LONG_PATTERN_SLOTS) {
        slots_.resize(ukecode::SHORT_PATTERN_SLOTS);
    } else {
        // A separate copy is needed because a vector must not be given its own elements as the
        // range to insert.
        const std::vector<ukecode::StrumSlot> half = slots_;
        slots_.insert(slots_.end(), half.begin(), half.end());
    }
    // The number of buttons has changed, so they are made anew.
    refreshSlots();
}

// ---------------------------------------------------------------- storing and sharing

std::string StrumEditorScene::name() const {
    return nameField_->text();
}

// An empty cleaned name or a failed store call leaves editing_ and the selection as they were.
bool StrumEditorScene::save() {
    const std::string clean = cleanPatternName(name());
    if (clean.empty()) {
        setStatus("Give the pattern a name first.");
        return false;
    }
    const bool saved = editing_ ? store_.replace(*editing_, clean, slots_) : store_.add(clean, slots_);
    if (!saved) {
        setStatus("The pattern could not be saved.");
        return false;
    }
    // A pattern just added is the last one in the store. From here on the editor is editing it, so
    // a second save replaces it instead of adding a twin.
    if (!editing_) editing_ = store_.patterns().size() - 1;
    // The reverse of the sum in show: index 0 becomes STRUM_PATTERN_COUNT + 1.
    selection::CURRENT_STRUMMING_TYPE = STRUM_PATTERN_COUNT + static_cast<int>(*editing_) + 1;
    nameField_->setText(store_.patterns()[*editing_].name);
    deleteButton_->setActive(true);
    setStatus("Saved \"" + store_.patterns()[*editing_].name + "\".");
    return true;
}

// Passes on the name alone, so changed slots still wait for a save. On failure the field goes back
// to the stored name.
bool StrumEditorScene::renameTo(const std::string& name) {
    if (!editing_) return false;
    if (!store_.rename(*editing_, name)) {
        setStatus(cleanPatternName(name).empty() ? "A pattern needs a name."
                                                 : "The pattern could not be renamed.");
        nameField_->setText(store_.patterns()[*editing_].name);
        return false;
    }
    nameField_->setText(store_.patterns()[*editing_].name);
    setStatus("Renamed to \"" + store_.patterns()[*editing_].name + "\".");
    return true;
}

void StrumEditorScene::copy() {
    const std::string text = ukecode::strumText(slots_);
    platform::setClipboardText(text);
    setStatus("Copied " + text);
}

bool StrumEditorScene::paste() {
    ukecode::StrumTextRead read = ukecode::readStrumText(platform::clipboardText());
    // A text that gives no slots leaves the present pattern as it is and shows the reader's
    // message.
    if (read.slots.empty()) {
        setStatus(read.error + ".");
        return false;
    }
    // editing_ stays as it is, so saving after a paste overwrites the pattern being edited. The
    // pasted length may differ, hence the full refresh.
    slots_ = std::move(read.slots);
    refreshSlots();
    setStatus("Pasted " + ukecode::strumText(slots_));
    return true;
}

void StrumEditorScene::askDelete() {
    if (!editing_) return;
    const std::string name = store_.patterns()[*editing_].name;
    showNativeAlert("Delete pattern", "Delete \"" + name + "\"? This cannot be undone.", {"Cancel", "Delete"},
                    [this](int button) {
                        // The alert counts its buttons from 1, so 2 is Delete in the list above.
                        if (button == 2) deleteConfirmed();
                    });
}

void StrumEditorScene::deleteConfirmed() {
    // Checked again because the answer arrives through a callback, apart from the check in
    // askDelete.
    if (!editing_) return;
    // Copied before the removal, since the message at the end still needs the name.
    const std::string name = store_.patterns()[*editing_].name;
    if (!store_.remove(*editing_)) {
        setStatus("The pattern could not be deleted.");
        return;
    }
    // slots_ is kept, so the deleted pattern stays on screen as an unsaved new one.
    editing_.reset();
    // Falls back to the first built-in pattern, because the old number no longer stands for the
    // deleted one.
    selection::CURRENT_STRUMMING_TYPE = 1;
    nameField_->setText(store_.freshName());
    deleteButton_->setActive(false);
    setStatus("Deleted \"" + name + "\".");
}

void StrumEditorScene::setStatus(const std::string& text) {
    status_->setText(text);
}

bool StrumEditorScene::onButton(const platform::TouchEvent& event) {
    // One listener serves the header, the fixed buttons and the slots, and tells them apart by id.
    const ButtonActions actions({{"length", [this] { toggleLength(); }},
                                 {"newPattern",
                                  [this] {
                                      // New drops the link to the stored pattern but keeps the
                                      // slots on screen as a starting point.
                                      editing_.reset();
                                      nameField_->setText(store_.freshName());
                                      deleteButton_->setActive(false);
                                      setStatus("A new pattern: save it to keep it.");
                                  }},
                                 {"copy", [this] { copy(); }},
                                 {"paste", [this] { paste(); }},
                                 {"save", [this] { save(); }},
                                 {"delete", [this] { askDelete(); }}},
                                // The slots' ids number them.
                                {.otherwise = [this](const platform::TouchEvent&, const std::string& id) {
                                    // Skips the four letters of the prefix, so "slot12" steps slot
                                    // 12. Without digits after it atoi gives 0, which stepSlot
                                    // ignores.
                                    if (id.rfind("slot", 0) == 0) stepSlot(std::atoi(id.c_str() + 4));
                                }});
    return actions(event);
}

std::unique_ptr<platform::Scene> makeStrumEditorScene() {
    return std::make_unique<StrumEditorScene>();
}
