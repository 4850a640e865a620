#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Group.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/widgets/WidgetTheme.h"

namespace platform {

enum class ButtonShape { Rect, RoundedRect };

// A colour for the resting look and one for while the finger is on the button.
struct ButtonColors {
    Color normal;
    Color over;
};

struct ButtonOptions {
    std::string id;
    double x = 0;  // the centre, in the parent's coordinates
    double y = 0;
    double width = 140;
    double height = 44;
    ButtonShape shape = ButtonShape::RoundedRect;
    double cornerRadius = -1;  // below 0: a quarter of the height
    ButtonColors fillColor{theme::SKY, theme::darker(theme::SKY, 0.18)};
    ButtonColors strokeColor{theme::darker(theme::SKY, 0.28), theme::darker(theme::SKY, 0.4)};
    double strokeWidth = 2;
    ButtonColors labelColor{theme::CREAM_LIGHT, theme::CREAM};
    std::string label;
    std::string font;  // "" = the widgets' bold rounded font
    double fontSize = 16;
    // Lettering pressed into the face: a light edge below it and a dark one above.
    bool emboss = false;
    double labelXOffset = 0;
    double labelYOffset = 0;
    bool enabled = true;
    // A soft shadow under the face.
    bool shadow = true;
    std::function<void(const TouchEvent&)> onPress;
    // A touch that began on the button and ended on it.
    std::function<void(const TouchEvent&)> onRelease;
};

// A push button drawn from shapes and a label. It shows its "over" colours while a finger that began
// on it stays on it; sliding off and back on lights it again, and only a touch that ends on it
// counts. A disabled button lets touches through to what lies below and looks the same.
class Button : public Group {
public:
    explicit Button(ButtonOptions options);
    static std::shared_ptr<Button> create(ButtonOptions options);

    const std::string& label() const { return labelText_->text(); }
    void setLabel(std::string text);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isPressed() const { return pressed_; }
    void setFillColor(ButtonColors colors);
    void setLabelColor(ButtonColors colors);
    double buttonWidth() const { return options_.width; }
    double buttonHeight() const { return options_.height; }

private:
    bool onTouch(const TouchEvent& event);
    bool isInside(const TouchEvent& event) const;
    void showOver(bool over);
    void placeLabel();

    ButtonOptions options_;
    std::shared_ptr<Shape> face_;
    std::shared_ptr<Text> labelText_;
    std::shared_ptr<Text> embossLight_;
    std::shared_ptr<Text> embossDark_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool over_ = false;
    std::int64_t touchId_ = 0;
};

}  // namespace platform
