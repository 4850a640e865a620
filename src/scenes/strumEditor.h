#pragma once

// The pattern editor: the player's own strum pattern of 8 or 16 slots and its name. A tap on a slot
// steps it round rest, down, up, muted chuck and their accented forms; the length button switches
// between 8 and 16 slots (a longer pattern repeats the first half, a shorter one keeps it). Save
// stores the pattern (a new one is added after the others, an edited one replaced); the name field's
// return key renames an edited pattern at once; Delete asks first. Copy puts the pattern's short
// text ("D-DU-UDU") on the clipboard, Paste reads one from it. The editor opens on the strumming
// screen's pattern: the player's own is edited, a built-in one is the start of a new pattern.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/shell/strumPatternStore.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace platform {
class TextField;
}
namespace wtf_02 {
class TextButton;
}

class StrumEditorScene : public platform::Scene {
public:
    StrumEditorScene();
    ~StrumEditorScene() override;

    void create(const platform::SceneEvent& event) override;
    void show(const platform::SceneEvent& event) override;

    // The actions of the buttons, for tests as for taps.
    void stepSlot(int slot);
    void toggleLength();
    bool save();
    void copy();
    bool paste();
    // Asks for confirmation; the pattern goes when the player answers Delete.
    void askDelete();
    bool renameTo(const std::string& name);

    const std::vector<ukecode::StrumSlot>& slots() const { return slots_; }
    // The player's pattern being edited (from 0), or none for a new one.
    std::optional<std::size_t> editing() const { return editing_; }
    const std::string& status() const { return status_->text(); }
    std::string name() const;
    const StrumPatternStore& store() const { return store_; }

private:
    bool onButton(const platform::TouchEvent& event);
    void buildSlots();
    void refreshSlots();
    void setStatus(const std::string& text);
    void deleteConfirmed();

    StrumPatternStore store_;
    std::vector<ukecode::StrumSlot> slots_;
    std::optional<std::size_t> editing_;
    std::shared_ptr<platform::TextField> nameField_;
    std::shared_ptr<platform::Group> slotGroup_;
    std::vector<std::shared_ptr<wtf_02::TextButton>> slotButtons_;
    std::shared_ptr<wtf_02::TextButton> lengthButton_, deleteButton_;
    std::shared_ptr<platform::Text> text_, status_;
    double slotsY_ = 0;
    double slotRowGap_ = 0;  // between the two rows of 16 slots
};
