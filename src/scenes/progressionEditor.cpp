/*
 * Edits one progression, either a stored one of the player's or a new one begun from the
 * catalogue. The working copy is progression_, selected_ is the chosen step counted from 1, and
 * editing_ is the index in the store, empty while the progression is new. create() builds the
 * widgets, show() loads the working copy, and the button actions change it and call refresh(),
 * which redraws chords, labels and picker. Changes to the steps reach the store through save(),
 * while renaming and deleting act on the stored entry directly. The steps must never be empty,
 * because several methods index the selected one without a test.
 */
#include "scenes/progressionEditor.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "classes/catalogue/ChordProgressionLibrary.h"
#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "modules/shell/strumPatternStore.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/widgets/TextField.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "ukecode/theory/ChordNameReader.h"
#include "ukecode/theory/MusicTables.h"
#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/UkeTables.h"
#include "utils/chrome/globals.h"
#include "utils/chrome/globals_pickerFooter.h"

namespace {

using ukecode::music_tables::CHORD_TYPES;
using ukecode::uke_tables::CHORD_PROGRESSION_MAPPING;
using ukecode::uke_tables::KEY_NAMES;

constexpr double NAME_Y = 64;  // design units below the header button row
constexpr double NAME_WIDTH = 240;
constexpr double NAME_HEIGHT = 36;
constexpr double STEPS_Y = 116;  // the two lines of chords, between the arrows that choose one
constexpr double STEPS_LINE = 28;
constexpr double BUTTONS_Y = 196;
constexpr double BUTTON_GAP = 48;
constexpr double STATUS_GAP = 40;  // from the last row of buttons to the status line
constexpr double FOOT_CLEAR = 44;  // from the status line to the footer bar, whose wave rises above it
constexpr double MIN_UPPER_SQUEEZE = 0.55;  // of the name field and the chords above them
constexpr double STEPS_SIZE = 18;
constexpr double STATUS_SIZE = 14;
constexpr std::size_t STEPS_PER_LINE = 8;
constexpr platform::Color CREAM{0xFB / 255.0, 0xF3 / 255.0, 0xE9 / 255.0, 1};
constexpr std::array<int, 7> MAJOR_STEPS = {0, 2, 4, 5, 7, 9, 11};  // semitones of degrees 1 to 7 above C

// Counts from 0 and gives 0 for an unknown note, so the picker always has a row to start on;
// callers add 1 for its rows.
int keyIndex(std::string_view note) {
    const auto at = std::find(KEY_NAMES.begin(), KEY_NAMES.end(), note);
    return at == KEY_NAMES.end() ? 0 : static_cast<int>(at - KEY_NAMES.begin());
}

// Falls back to the first type for an unknown code, for the same reason as keyIndex().
int typeIndex(std::string_view code) {
    for (std::size_t i = 0; i < CHORD_TYPES.size(); ++i)
        if (CHORD_TYPES[i].code == code) return static_cast<int>(i);
    return 0;
}

// Also gives 0 when the numeral is not in the table, which puts the picker on its first row.
int numeralIndex(std::string_view numeral) {
    for (std::size_t i = 0; i < CHORD_PROGRESSION_MAPPING.size(); ++i)
        if (CHORD_PROGRESSION_MAPPING[i].numeral == numeral) return static_cast<int>(i);
    return 0;
}

// The numeral of a chord in C, or none: only chords of the key's degrees with a numeral of their own.
std::optional<std::string> numeralInC(std::string_view symbol) {
    const std::optional<ukecode::ReadChordName> chord = ukecode::readChordName(symbol);
    if (!chord) return std::nullopt;
    for (const auto& mapping : CHORD_PROGRESSION_MAPPING) {
        // The degree is checked before it is used as an index into MAJOR_STEPS. Type and root must
        // both match, and the first match in the table wins: a G major chord fits degree 5, as
        // that degree lies 7 semitones above C.
        if (mapping.degree < 1 || mapping.degree > 7 || mapping.type != chord->type) continue;
        if (KEY_NAMES[static_cast<std::size_t>(MAJOR_STEPS[static_cast<std::size_t>(mapping.degree - 1)])] ==
            chord->root)
            return std::string(mapping.numeral);
    }
    return std::nullopt;
}

}  // namespace

ProgressionEditorScene::ProgressionEditorScene() = default;
ProgressionEditorScene::~ProgressionEditorScene() = default;

// Places the widgets with empty texts and labels; show() and refresh() fill them in. Positions are
// worked out once, from the layout at this moment.
void ProgressionEditorScene::create(const platform::SceneEvent&) {
    returnTo = "chordProgressions";
    const double ds = layout::DISPLAY_SCALE;
    addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);
    addHeaderWithBox(view(), {.text = "Progression Editor"});
    const auto onTouch = [this](const platform::TouchEvent& event) { return onButton(event); };
    addHeaderButtons(view(), {.back = "chordProgressions"}, onTouch);

    const double top = layout::HEADER_BUTTON_Y;
    // A short screen (a tablet) closes up the name field and the chords above the buttons, so that
    // the status line stays above the picker's footer.
    const double room = layout::FOOTER_YPOS - top;
    // What the parts below the first button row take up: two more rows, the status line and the
    // clearance above the footer, together 180 units. These are not squeezed.
    const double lower = (2 * BUTTON_GAP + STATUS_GAP + FOOT_CLEAR) * ds;
    // The share of its full height that the upper part may keep. At a display scale of 1, a room
    // of 376 gives exactly 1, 330 gives 150 / 196 or about 0.77, and 250 would give 0.36 and is
    // held at 0.55.
    const double kUpper = std::clamp((room - lower) / (BUTTONS_Y * ds), MIN_UPPER_SQUEEZE, 1.0);
    const auto y = [&](double units) { return top + units * ds * kUpper; };

    nameField_ = view().insert(platform::TextField::create({
        .id = "progressionName",
        .x = layout::CX,
        .y = y(NAME_Y),
        .width = NAME_WIDTH * ds,
        .height = NAME_HEIGHT * ds,
        .placeholder = "Progression name",
        .returnKeyLabel = "rename",
        .maxLength = PROGRESSION_NAME_MAX,
        .listener =
            [this](const platform::TextFieldEvent& event) {
                // Submitting the field renames a progression that is already stored. For a new one
                // nothing happens yet, since save() reads the name from the field.
                if (event.phase == platform::TextFieldPhase::Submitted && editing_) renameTo(event.text);
            },
    }));
    for (int line = 0; line < 2; ++line) {
        stepsText_[line] = view().make<platform::Text>("", wtf_02::normalFont(), STEPS_SIZE * ds);
        stepsText_[line]->setId("steps" + std::to_string(line + 1));
        stepsText_[line]->setFillColor(CREAM);
        stepsText_[line]->setPosition(layout::CX, y(STEPS_Y + line * STEPS_LINE));
    }

    // Three columns of buttons: the chords, their lengths, and storing.
    const double left = layout::CX - 100 * ds, right = layout::CX + 100 * ds;
    const double nearLeft = layout::CX - 50 * ds, nearRight = layout::CX + 50 * ds;
    auto button = [](const char* id, const char* style, double x, double y, const char* label) {
        return wtf_02::WidgetSpec{
            .type = "textButton", .id = id, .style = style, .x = x, .y = y, .label = label};
    };
    const double row = y(BUTTONS_Y), gap = BUTTON_GAP * ds;
    // The order matters: the references below are taken by position, 4 for the kind, 5 for the
    // strums, 6 for the bars and 9 for Delete. Put a new button at the end or change those numbers
    // with it. The three empty labels are set by refresh().
    std::vector<wtf_02::WidgetSpec> specs = {
        button("previousStep", "strumSlotButton", BUTTONX(1, 5), y(STEPS_Y + STEPS_LINE / 2), "<"),
        button("nextStep", "strumSlotButton", BUTTONX(5, 5), y(STEPS_Y + STEPS_LINE / 2), ">"),
        button("addStep", "listenButton", left, row, "Add"),
        button("removeStep", "listenButton", layout::CX, row, "Remove"),
        button("kind", "listenButton", right, row, ""),
        button("beats", "listenButton", nearLeft, row + gap, ""),
        button("bars", "listenButton", nearRight, row + gap, ""),
        button("newProgression", "listenButton", left, row + 2 * gap, "New"),
        button("save", "listenButton", layout::CX, row + 2 * gap, "Save"),
        button("delete", "listenButton", right, row + 2 * gap, "Delete"),
    };
    wtf_02::addWidgetList(view(), specs, onTouch, {.keepReferences = true});
    kindButton_ = specs[4].reference<wtf_02::TextButton>();
    beatsButton_ = specs[5].reference<wtf_02::TextButton>();
    barsButton_ = specs[6].reference<wtf_02::TextButton>();
    deleteButton_ = specs[9].reference<wtf_02::TextButton>();

    status_ = view().make<platform::Text>("", wtf_02::normalFont(), STATUS_SIZE * ds);
    status_->setId("status");
    status_->setFillColor(CREAM);
    status_->setPosition(layout::CX, row + 2 * gap + STATUS_GAP * ds);

    picker_ = addPickerFooter(view(), {.columndata = pickerColumns(),
                                       .handler =
                                           [this](const std::vector<platform::PickerValue>& values) {
                                               // Passes on just the row numbers, one for each
                                               // column; chooseRows() works out from the kind of
                                               // progression what they mean.
                                               std::vector<int> rows;
                                               for (const platform::PickerValue& v : values)
                                                   rows.push_back(v.index);
                                               chooseRows(rows);
                                           },
                                       .openButton = "chooseChord",
                                       .closeButton = "closePicker"});
}

// Reads the store again before the scene appears and decides what to edit from the progression
// chosen elsewhere, so unsaved changes from an earlier visit are dropped.
void ProgressionEditorScene::show(const platform::SceneEvent& event) {
    if (event.phase != platform::ScenePhase::Will) return;
    ANALYTIC("progressionEditor");
    store_.load();
    const int builtIn = CHORD_PROGRESSIONS ? CHORD_PROGRESSIONS->size() : 0;
    const int chosen = selection::CURRENT_PROGRESSION_TYPE;
    editing_.reset();
    selected_ = 1;
    // The player's own progressions are numbered after the built-in ones: with 20 built in and 3
    // stored, number 22 is index 1. A number past the end fails this test and starts a new
    // progression.
    if (chosen > builtIn && chosen - builtIn <= static_cast<int>(store_.progressions().size())) {
        editing_ = static_cast<std::size_t>(chosen - builtIn - 1);
        progression_ = store_.progressions()[*editing_];
    } else {
        // A built-in progression is the start of a new one: its numerals that we know, one a step.
        progression_ = {.name = store_.freshName(), .numerals = true};
        if (CHORD_PROGRESSIONS && chosen >= 1 && chosen <= builtIn) {
            for (const std::string& element : CHORD_PROGRESSIONS->getSequence(chosen)) {
                // One element of a sequence can hold several numerals, so each becomes a step of
                // its own. Numerals missing from the mapping table are left out, since the picker
                // could not show them, and the copy stops at the largest number of steps.
                for (std::string_view numeral : ukecode::progressionNumerals(element)) {
                    if (ukecode::uke_tables::findProgressionMapping(numeral) != nullptr &&
                        progression_.steps.size() < PROGRESSION_STEPS_MAX)
                        progression_.steps.emplace_back(numeral);
                }
            }
        }
        // Keeps the rule that there is always a step, even without a catalogue or when none of its
        // numerals was known.
        if (progression_.steps.empty()) progression_.steps = {"I"};
    }
    nameField_->setText(progression_.name);
    setStatus(store_.problem());
    refresh();
}

// ---------------------------------------------------------------- the chords

std::vector<wtf_02::PickerColumn> ProgressionEditorScene::pickerColumns() const {
    // The fallback covers a progression without steps, as create() asks for the columns before
    // show() has loaded one.
    const std::string step = progression_.steps.empty()
                                 ? std::string("I")
                                 : progression_.steps[static_cast<std::size_t>(selected_ - 1)];
    // One column for numerals, two for chords: chooseRows() relies on this same layout. Rows count
    // from 1, so the indexes found from 0 get 1 added.
    if (progression_.numerals) {
        std::vector<std::string> numerals;
        for (const auto& mapping : CHORD_PROGRESSION_MAPPING) numerals.emplace_back(mapping.numeral);
        return {{.labels = std::move(numerals), .startIndex = numeralIndex(step) + 1}};
    }
    // A symbol that cannot be read as a chord starts both columns at row 1.
    const std::optional<ukecode::ReadChordName> chord = ukecode::readChordName(step);
    // The labels come from the instrument, but chooseRows() looks the row up in KEY_NAMES, so the
    // two lists must run in the same order.
    std::vector<std::string> roots(MY_UKE->getDisplayNameList().begin(), MY_UKE->getDisplayNameList().end());
    std::vector<std::string> types;
    for (const auto& type : CHORD_TYPES) types.emplace_back(type.displayName);
    return {{.labels = std::move(roots), .startIndex = chord ? keyIndex(chord->root) + 1 : 1},
            {.labels = std::move(types), .startIndex = chord ? typeIndex(chord->type) + 1 : 1}};
}

// Call this after any change to progression_ or selected_; it sets the widgets from them and
// changes nothing in the progression.
void ProgressionEditorScene::refresh() {
    const std::size_t n = progression_.steps.size();
    // Brings the selection back into range first, as removing the last step leaves it one past the
    // end and the code below and in pickerColumns() indexes with it.
    selected_ = std::clamp(selected_, 1, static_cast<int>(std::max<std::size_t>(n, 1)));
    std::string lines[2];
    for (std::size_t i = 0; i < n && i < 2 * STEPS_PER_LINE; ++i) {
        // Eight steps to a line: index 7 is the last of the first line and index 8 opens the
        // second. Steps after the sixteenth would not be drawn.
        std::string& line = lines[i / STEPS_PER_LINE];
        if (!line.empty()) line += "  ";
        const bool chosen = static_cast<int>(i) + 1 == selected_;
        line += chosen ? "[" + progression_.steps[i] + "]" : progression_.steps[i];
    }
    // A line of long chord names is drawn smaller so that it stays between the arrows.
    const double room = BUTTONX(5, 5) - BUTTONX(1, 5) - 56 * layout::DISPLAY_SCALE;
    for (int line = 0; line < 2; ++line) {
        stepsText_[line]->setFontSize(STEPS_SIZE * layout::DISPLAY_SCALE);
        stepsText_[line]->setText(lines[line]);
        if (stepsText_[line]->width() > room)
            stepsText_[line]->setFontSize(STEPS_SIZE * layout::DISPLAY_SCALE * room /
                                          stepsText_[line]->width());
    }
    kindButton_->setLabel(progression_.numerals ? "Numerals" : "Chords");
    beatsButton_->setLabel(std::to_string(progression_.beats) +
                           (progression_.beats == 1 ? " strum" : " strums"));
    static constexpr const char* BARS[PROGRESSION_BARS_CHOICES] = {"1/2 bar", "1 bar", "2 bars", "4 bars"};
    // The clamp keeps an index out of range, as a stored progression might hold, from reading past
    // the four labels.
    barsButton_->setLabel(BARS[std::clamp(progression_.barsIndex, 0, PROGRESSION_BARS_CHOICES - 1)]);
    // Deleting makes sense for a stored progression, so the button is inactive while editing_ is
    // empty.
    deleteButton_->setActive(editing_.has_value());
    // chooseRows() ends up here too, possibly with the picker open, and replacing the wheels then
    // would disturb the player's choice. They are brought up to date by the next refresh with the
    // picker closed and at rest.
    if (!picker_->isOpen && !picker_->isAnimating) picker_->changeWheelData(pickerColumns());
}

// Wraps round at both ends, so the arrows can pass selected_ - 1 and + 1 unchecked: with 5 steps,
// 0 selects the fifth and 6 the first.
void ProgressionEditorScene::selectStep(int step) {
    const int n = static_cast<int>(progression_.steps.size());
    if (n == 0) return;
    selected_ = step < 1 ? n : step > n ? 1 : step;
    refresh();
}

// Writes the picked rows into the selected step. Rows out of range, or too few columns for the
// present kind, are ignored and the step stays as it was.
void ProgressionEditorScene::chooseRows(const std::vector<int>& rows) {
    if (progression_.steps.empty()) return;
    std::string& step = progression_.steps[static_cast<std::size_t>(selected_ - 1)];
    if (progression_.numerals) {
        if (rows.empty() || rows[0] < 1 || rows[0] > static_cast<int>(CHORD_PROGRESSION_MAPPING.size()))
            return;
        step = std::string(CHORD_PROGRESSION_MAPPING[static_cast<std::size_t>(rows[0] - 1)].numeral);
    } else {
        if (rows.size() < 2 || rows[0] < 1 || rows[0] > static_cast<int>(KEY_NAMES.size()) || rows[1] < 1 ||
            rows[1] > static_cast<int>(CHORD_TYPES.size()))
            return;
        step = ukecode::chordSymbol(KEY_NAMES[static_cast<std::size_t>(rows[0] - 1)],
                                    CHORD_TYPES[static_cast<std::size_t>(rows[1] - 1)].code);
    }
    refresh();
}

// Repeats the selected step and selects the copy, ready to be changed: "I V" with the first
// selected becomes "I I V" with the second selected.
void ProgressionEditorScene::addStep() {
    if (progression_.steps.size() >= PROGRESSION_STEPS_MAX) {
        setStatus("A progression holds at most " + std::to_string(PROGRESSION_STEPS_MAX) + " chords.");
        return;
    }
    // As selected_ counts from 1, this is the place just after the selected step.
    const auto at = progression_.steps.begin() + selected_;
    progression_.steps.insert(at, progression_.steps[static_cast<std::size_t>(selected_ - 1)]);
    ++selected_;
    refresh();
}

// Refuses to take away the last chord. Otherwise selected_ keeps its number, so the following step
// moves into the selection; after removing the final step refresh() moves it back by one.
void ProgressionEditorScene::removeStep() {
    if (progression_.steps.size() <= 1) {
        setStatus("A progression needs a chord.");
        return;
    }
    progression_.steps.erase(progression_.steps.begin() + (selected_ - 1));
    refresh();
}

// Converts the steps by way of the key of C. The number of steps stays the same when chords become
// numerals, since a chord without a numeral is replaced by "I", so switching there and back may
// not restore what was written.
void ProgressionEditorScene::toggleKind() {
    int lost = 0;
    std::vector<std::string> steps;
    if (progression_.numerals) {
        // Numerals become the chords they are in C.
        for (const ukecode::ProgressionChord& chord : userProgressionChords(*MY_UKE, 1, progression_))
            steps.push_back(ukecode::chordSymbol(chord.root, chord.type));
    } else {
        for (const std::string& step : progression_.steps) {
            const std::optional<std::string> numeral = numeralInC(step);
            lost += numeral ? 0 : 1;
            steps.push_back(numeral.value_or("I"));
        }
    }
    // Switched after the conversion, because the steps are read as the old kind until then. The
    // messages below therefore test the new kind.
    progression_.numerals = !progression_.numerals;
    progression_.steps = std::move(steps);
    setStatus(lost == 0 ? (progression_.numerals ? "Numerals, played in the key chosen." : "Chords, as in C.")
                        : std::to_string(lost) + (lost == 1 ? " chord has" : " chords have") +
                              " no numeral in C and became I.");
    refresh();
}

void ProgressionEditorScene::nextBeats() {
    // Runs 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 is 1.
    progression_.beats = progression_.beats % 4 + 1;
    refresh();
}

void ProgressionEditorScene::nextBars() {
    progression_.barsIndex = (progression_.barsIndex + 1) % PROGRESSION_BARS_CHOICES;
    refresh();
}

// ---------------------------------------------------------------- storing

std::string ProgressionEditorScene::name() const {
    return nameField_->text();
}

// Works on a copy that takes its name from the field, submitted or not, so a failed save leaves
// the working progression as it was. Returns whether the store took it.
bool ProgressionEditorScene::save() {
    UserProgression next = progression_;
    next.name = name();
    if (cleanPatternName(next.name).empty()) {
        setStatus("Give the progression a name first.");
        return false;
    }
    const bool saved = editing_ ? store_.replace(*editing_, next) : store_.add(next);
    if (!saved) {
        // The reason is looked for once the store has refused; an empty one means the progression
        // has no problem to name, so the general message is shown.
        const std::string why = progressionProblem(next);
        setStatus(why.empty() ? "The progression could not be saved." : "Not saved: " + why + ".");
        return false;
    }
    // A progression just added is the last in the store. From here on it counts as stored, and the
    // next save replaces it where this one added it.
    if (!editing_) editing_ = store_.progressions().size() - 1;
    // Read back from the store, so the field and the status line show the name as it was stored.
    progression_ = store_.progressions()[*editing_];
    const int builtIn = CHORD_PROGRESSIONS ? CHORD_PROGRESSIONS->size() : 0;
    // Makes the saved progression the chosen one, with the numbering show() undoes: 20 built in
    // and index 0 give 21.
    selection::CURRENT_PROGRESSION_TYPE = builtIn + static_cast<int>(*editing_) + 1;
    nameField_->setText(progression_.name);
    setStatus("Saved \"" + progression_.name + "\".");
    refresh();
    return true;
}

// Stores the new name alone and leaves other unsaved changes in the working copy. If the store
// refuses, the field goes back to the stored name.
bool ProgressionEditorScene::renameTo(const std::string& name) {
    if (!editing_) return false;
    if (!store_.rename(*editing_, name)) {
        setStatus(cleanPatternName(name).empty() ? "A progression needs a name."
                                                 : "The progression could not be renamed.");
        nameField_->setText(store_.progressions()[*editing_].name);
        return false;
    }
    progression_.name = store_.progressions()[*editing_].name;
    nameField_->setText(progression_.name);
    setStatus("Renamed to \"" + progression_.name + "\".");
    return true;
}

void ProgressionEditorScene::askDelete() {
    if (!editing_) return;
    const std::string name = store_.progressions()[*editing_].name;
    showNativeAlert("Delete progression", "Delete \"" + name + "\"? This cannot be undone.",
                    {"Cancel", "Delete"}, [this](int button) {
                        if (button == 2) deleteConfirmed();
                    });
}

// Tests editing_ again, because the answer to the alert arrives later than the question.
void ProgressionEditorScene::deleteConfirmed() {
    if (!editing_) return;
    // Copied before the entry is removed, as the closing message still needs it.
    const std::string name = store_.progressions()[*editing_].name;
    if (!store_.remove(*editing_)) {
        setStatus("The progression could not be deleted.");
        return;
    }
    // The old number would now mean the next progression or none at all, so the choice returns to
    // the first.
    selection::CURRENT_PROGRESSION_TYPE = 1;
    startNew();
    // Set after startNew(), when the editor already shows the new state.
    setStatus("Deleted \"" + name + "\".");
}

// Only lets go of the stored entry and gives a fresh name: steps, strums and bars stay, so New
// begins with a copy of what is on screen. With editing_ empty, the next save adds an entry.
void ProgressionEditorScene::startNew() {
    editing_.reset();
    progression_.name = store_.freshName();
    nameField_->setText(progression_.name);
    refresh();
}

void ProgressionEditorScene::setStatus(const std::string& text) {
    status_->setText(text);
}

bool ProgressionEditorScene::onButton(const platform::TouchEvent& event) {
    // The names must match the button ids given in create(). The header's buttons report here as
    // well, and their ids have no entry in this table.
    const ButtonActions actions({{"previousStep", [this] { selectStep(selected_ - 1); }},
                                 {"nextStep", [this] { selectStep(selected_ + 1); }},
                                 {"addStep", [this] { addStep(); }},
                                 {"removeStep", [this] { removeStep(); }},
                                 {"beats", [this] { nextBeats(); }},
                                 {"bars", [this] { nextBars(); }},
                                 {"kind", [this] { toggleKind(); }},
                                 {"newProgression",
                                  [this] {
                                      startNew();
                                      setStatus("A new progression: save it to keep it.");
                                  }},
                                 {"save", [this] { save(); }},
                                 {"delete", [this] { askDelete(); }}});
    return actions(event);
}

std::unique_ptr<platform::Scene> makeProgressionEditorScene() {
    return std::make_unique<ProgressionEditorScene>();
}
