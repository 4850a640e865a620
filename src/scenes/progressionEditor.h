#pragma once

// The progression editor: the player's own progression of up to 16 chords, its name, and its strums
// and bars per chord. The chords are absolute (a root and one of our chord types) or Roman numerals
// played in the key the progressions screen is set to; the kind button switches between them,
// turning each chord into its numeral in C and back where there is one. The arrows choose the chord
// to change, the picker at the foot sets it, Add puts a copy after it and Remove takes it out. Save
// stores the progression (a new one after the others, an edited one replaced); the name field's
// return key renames an edited one at once; Delete asks first. The editor opens on the progressions
// screen's progression: the player's own is edited, a built-in one is the start of a new one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/shell/progressionStore.h"
#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace platform {
class TextField;
}
class PickerFooter;

class ProgressionEditorScene : public platform::Scene {
public:
    ProgressionEditorScene();
    ~ProgressionEditorScene() override;

    void create(const platform::SceneEvent& event) override;
    void show(const platform::SceneEvent& event) override;

    // The actions of the buttons and the picker, for tests as for taps.
    void selectStep(int step);  // from 1, wrapping
    // Sets the chosen chord from the picker's rows: root and type, or the numeral.
    void chooseRows(const std::vector<int>& rows);
    void addStep();
    void removeStep();
    void toggleKind();
    void nextBeats();
    void nextBars();
    bool save();
    void askDelete();
    bool renameTo(const std::string& name);

    const UserProgression& progression() const { return progression_; }
    int selected() const { return selected_; }
    std::optional<std::size_t> editing() const { return editing_; }
    const std::string& status() const { return status_->text(); }
    std::string name() const;
    const ProgressionStore& store() const { return store_; }
    PickerFooter& picker() const { return *picker_; }

private:
    bool onButton(const platform::TouchEvent& event);
    std::vector<wtf_02::PickerColumn> pickerColumns() const;
    void refresh();
    void setStatus(const std::string& text);
    void deleteConfirmed();
    void startNew();

    ProgressionStore store_;
    UserProgression progression_;
    int selected_ = 1;
    std::optional<std::size_t> editing_;
    std::shared_ptr<platform::TextField> nameField_;
    std::shared_ptr<platform::Text> stepsText_[2], status_;
    std::shared_ptr<wtf_02::TextButton> kindButton_, beatsButton_, barsButton_, deleteButton_;
    std::shared_ptr<PickerFooter> picker_;
};
