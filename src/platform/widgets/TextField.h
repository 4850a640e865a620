#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/widgets/WidgetTheme.h"

namespace platform {

class TextField;

// "began": the field got the keyboard focus; "editing": its text changed; "submitted": the return
// key was pressed; "ended": the field lost the focus.
enum class TextFieldPhase { Began, Editing, Submitted, Ended };
std::string_view textFieldPhaseName(TextFieldPhase phase);

struct TextFieldEvent {
    TextFieldPhase phase;
    TextField& target;
    std::string text;           // the text now
    std::string oldText;        // editing: the text before the change
    std::string newCharacters;  // editing: what was typed ("" for a deletion)

    std::string_view phaseName() const { return textFieldPhaseName(phase); }
};

struct TextFieldOptions {
    std::string id;
    double x = 0;  // the centre, in the parent's coordinates
    double y = 0;
    double width = 200;
    double height = 36;
    std::string text;
    std::string placeholder;
    std::string font;     // "" = the widgets' body font
    double fontSize = 0;  // 0: fitted to the height
    // The label of the return key, shown on the field's own return key while it has the focus.
    std::string returnKeyLabel = "done";
    std::size_t maxLength = 200;  // in bytes of UTF-8
    std::function<void(const TextFieldEvent&)> listener;
};

// A single-line text field drawn in the app. While it has the keyboard focus it takes typed text
// (the desktop's text input), Backspace, Return (or a tap on its return key) and Escape (which
// drops the focus), and every other key, so that typing never reaches the app's key handling. A
// tap on it takes the focus; a touch anywhere else drops it. A field removed from the display gets
// no events.
class TextField : public Group {
public:
    explicit TextField(TextFieldOptions options);
    ~TextField() override;
    static std::shared_ptr<TextField> create(TextFieldOptions options);

    const std::string& text() const { return text_; }
    // Replaces the text without an "editing" event (as setting it in code does on phones).
    void setText(std::string text);
    const std::string& returnKeyLabel() const { return options_.returnKeyLabel; }
    void setReturnKeyLabel(std::string label);
    bool hasFocus() const;
    void setListener(std::function<void(const TextFieldEvent&)> listener) {
        options_.listener = std::move(listener);
    }

    // The field with the keyboard focus, or null; giving it to a field takes it from the one before
    // ("ended" there, then "began" here). Null clears it.
    static void setKeyboardFocus(const std::shared_ptr<TextField>& field);
    static std::shared_ptr<TextField> keyboardFocus();

private:
    class Keyboard;  // the engine's keyboard focus

    void focusChanged(bool focused);
    bool typed(std::string_view text);
    bool key(const KeyEvent& event);
    bool contains(double x, double y) const;
    bool isShown() const;
    bool onTouch(const TouchEvent& event);
    bool onReturnKeyTouch(const TouchEvent& event);
    void emit(TextFieldPhase phase, std::string oldText = {}, std::string newCharacters = {});
    void refresh();
    void blink();

    TextFieldOptions options_;
    std::string text_;
    std::shared_ptr<RoundedRect> frame_;
    std::shared_ptr<Group> clipGroup_;
    std::shared_ptr<Text> shown_;
    std::shared_ptr<Text> placeholder_;
    std::shared_ptr<Rect> caret_;
    std::shared_ptr<Group> returnKey_;
    std::shared_ptr<Text> returnKeyText_;
    TimerHandle blinkTimer_;
    double textAreaWidth_ = 0;
};

inline void setKeyboardFocus(const std::shared_ptr<TextField>& field) {
    TextField::setKeyboardFocus(field);
}
inline std::shared_ptr<TextField> keyboardFocus() {
    return TextField::keyboardFocus();
}

}  // namespace platform
