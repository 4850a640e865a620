#pragma once

// The colour table, the widget defaults and the style registry that widget specs name.
// Every table here is constant data built at compile time, so it can be read from anywhere
// (including other tables' initialisers) without any start-up step.

#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace data {

// Red, green, blue and alpha, each 0 to 1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

struct ColorTable {
    Color titleText{1, 1, 1};
    Color black{0, 0, 0};
    Color white{1, 1, 1};
    Color highlightBar{0.5, 0.5, 0.5};
    Color semiTrans{0.25, 0.25, 0.25, 0.5};
    Color semiDark{0, 0, 0, 0.5};
    Color semiTransRed{0.75, 0, 0, 0.5};
    Color subText{211.0 / 255, 165.0 / 255, 64.0 / 255};
    Color headerBar{0.6, 0.812, 0.267};
    Color headerHL{0.961, 0.871, 0.357};
    Color footerBar{0.541, 0.294, 0.522};
    Color footerHL{0.282, 0.651, 0.792};
    Color headerDL{105.5 / 255, 82.5 / 255, 32.0 / 255};
};
inline constexpr ColorTable COLOR{};

// Cream lettering on the dark pages, (250, 235, 215) / 255.
inline constexpr Color CREAM{250.0 / 255, 235.0 / 255, 215.0 / 255};

// Defaults of the text buttons, in units.
struct WidgetDefaults {
    double labelXOffset = 0;
    double labelYOffset = 4;
    double fontSize = 14;
    double buttonWidth = 50;
    double buttonHeight = 40;
    double strokeWidth = 2;
};
inline constexpr WidgetDefaults DEFAULTS{};

struct Scale2 {
    double x = 1, y = 1;
};
struct Offset2 {
    double x = 0, y = 0;
};

// One look of an image button. An empty bitmap in a pressed frame means the normal bitmap.
struct ButtonFrame {
    std::string_view bitmap;  // asset name
    Scale2 scale;
    Offset2 offset;
    double alpha = 1;
    std::optional<Color> tint;  // only r, g, b are used
};

struct ImageButtonStyle {
    ButtonFrame normal;
    ButtonFrame pressed;
    std::optional<ButtonFrame> disabled;
    double anchorX = 0.5, anchorY = 0.5;
    bool isCheckbox = false;
    std::optional<double> clipW, clipH;  // design units; cut the touch box to this width or height
};

// Settings an image widget reads when its spec leaves them out.
struct ImageStyle {
    std::string_view asset;
    std::optional<double> xScale, yScale;  // yScale falls back to the resolved xScale
    std::optional<double> anchorX, anchorY;
    std::optional<double> alpha;
    std::optional<Color> tint;
};

struct TextStyle {
    std::optional<Color> fill;
    std::optional<std::string_view> font;  // a font role of FONT
    std::optional<double> size;
    std::optional<double> anchorX, anchorY;
    std::optional<double> labelXOffset, labelYOffset;
};

// The colours of a text button when released ("default") and while pressed ("over").
struct ButtonColors {
    Color normal;
    Color over;
};

struct TextButtonStyle {
    std::optional<ButtonColors> fillColor, strokeColor, labelColor;
    std::optional<std::string_view> font;  // a font role of FONT
    std::optional<double> fontSize;
    std::optional<bool> emboss;
    std::optional<std::string_view> label;
    std::optional<double> labelXOffset, labelYOffset;
    std::optional<std::string_view> shape;  // "rect" or "roundedRect"
    std::optional<double> cornerRadius;
    std::optional<double> width, height;  // design units, multiplied by DISPLAY_SCALE
    std::optional<double> strokeWidth;
};

// The empty style ("default") is the monostate.
using Style = std::variant<std::monostate, ImageButtonStyle, ImageStyle, TextStyle, TextButtonStyle>;

struct NamedStyle {
    std::string_view name;
    Style style;
};

// STYLES: every named style, in no particular order; names are unique.
std::span<const NamedStyle> STYLES();

// The style of that name, or nothing when there is none.
const Style* findStyle(std::string_view name);

// The style of that name when it is of kind T, or nothing.
template <class T>
const T* findStyleOf(std::string_view name) {
    const Style* style = findStyle(name);
    return style != nullptr ? std::get_if<T>(style) : nullptr;
}

}  // namespace data
