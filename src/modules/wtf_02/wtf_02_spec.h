#pragma once

// The widget spec: the plain record a screen writes to declare one widget, and the small value types
// it is made of. Screens write specs as designated initialisers, so the fields below must be given in
// the order they are declared in:
//
//     {.type = "imageButton", .id = "play", .style = "playButton", .x = 0.5, .y = 0.9}
//
// Relative coordinates: where a kind treats a key as relative, a value of at most 1 (0 and negative
// values included) is a fraction of the screen (horizontal values times layout::W, vertical values
// times layout::H); a value above 1 is used unchanged.

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/appData.h"
#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/widgets/PickerWheel.h"

namespace platform {
class DisplayObject;
class Group;
class ScrollView;
}  // namespace platform

namespace wtf_02 {

// A widget's touch callback; true when the touch is handled.
using TouchCallback = std::function<bool(const platform::TouchEvent&)>;

// A colour as a list of one to four numbers from 0 to 1: grey; grey and alpha; red, green and blue;
// red, green, blue and alpha. An empty list means "not given".
class ColorSpec {
public:
    ColorSpec() = default;
    ColorSpec(std::initializer_list<double> values);
    ColorSpec(const data::Color& color);
    ColorSpec(const platform::Color& color);

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    platform::Color toColor() const;

private:
    std::array<double, 4> values_{};
    std::size_t count_ = 0;
};

// An image asset: a name looked up in data::ASSETS, or an asset record given directly.
struct AssetRef {
    std::string name{};
    std::optional<data::Asset> record{};

    AssetRef() = default;
    AssetRef(const char* assetName) : name(assetName) {}
    AssetRef(std::string assetName) : name(std::move(assetName)) {}
    AssetRef(data::Asset asset) : record(std::move(asset)) {}

    bool empty() const { return name.empty() && !record; }
};

// One column of a picker wheel: labels, startIndex (from 1), width (0 = an equal share) and align.
using PickerColumn = platform::PickerColumn;

// What a rich-text render callback receives for a line that carries a callback value: the value,
// the left x, width and height of the most recent text, the cursor, and the page group.
struct RenderRecord {
    std::string msg{};
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    platform::Group* group = nullptr;
};
using RenderCallback = std::function<void(const RenderRecord&)>;

struct LineRecord;

struct WidgetSpec {
    // ---- every kind
    std::string type{};   // "imageButton", "image", "text", "rect", "group", "textButton", "pickerWheel",
                          // "richText", "popupSlider", "verticalStackScrollView"
    std::string id{};     // "" = the kind's default id
    std::string style{};  // a name in data::STYLES; "" = "default", the empty style
    std::optional<double> x{}, y{};
    // Read by addWidgetList only: with RX, x = W * RX + OX; with RY, y = H * RY + OY.
    std::optional<double> RX{}, RY{}, OX{}, OY{};
    platform::Group* parent = nullptr;  // the new object is inserted into this group
    bool hidden = false;
    // False marks an object whose operations other than getWidth and getHeight are not meant to be
    // used (image, text, rect, group, rich text).
    bool interactive = true;
    std::string goTo{};  // scene name (without "scenes.") that GOTO switches to on a tap

    // ---- image, text, rect
    AssetRef asset{};
    std::optional<double> anchorX{}, anchorY{};
    std::optional<double> xScale{}, yScale{};
    double xOffset = 0, yOffset = 0;  // image: added to the position
    ColorSpec tint{};                 // image: {r, g, b}
    std::optional<double> alpha{};
    std::optional<double> w{}, h{};
    TouchCallback touchHandler{};        // image: attached as its touch listener
    std::optional<std::string> label{};  // text, text button
    std::string font{};                  // a role of data::FONT or a font file; "" = the kind's default
    std::optional<double> size{};        // text
    ColorSpec fill{};                    // text, rect
    std::string fillImage{};             // rect: an image file that fills it instead of a colour
    std::optional<double> labelXOffset{}, labelYOffset{};
    ColorSpec stroke{};                   // rect
    std::optional<double> strokeWidth{};  // rect, text button
    std::optional<double> radius{};       // rect: above 0 makes a rounded rectangle
    bool isHitTestable = false;           // rect
    bool capture = false;                 // rect

    // ---- text button
    std::optional<double> fontSize{};  // also rich text
    std::optional<bool> emboss{};
    std::optional<std::string> text{};
    std::optional<std::string> shape{};  // "rect" or "roundedRect"
    std::optional<double> cornerRadius{};
    std::optional<double> width{}, height{};  // also the stack scroll view
    bool active = true;                       // also image buttons: false creates it inactive

    // ---- picker wheel
    std::optional<double> top{};  // also the stack scroll view
    std::vector<PickerColumn> columns{};

    // ---- image button
    TouchCallback callback{};  // its own touch callback; else the list's
    std::optional<bool> isCheckbox{};
    bool isPressed = false;      // initial state of a checkbox
    std::string eventLogging{};  // carried for the button's callback (rich-text inline buttons set it)

    // ---- rich text
    std::vector<LineRecord> data;  // no "{}": LineRecord is not complete yet
    std::optional<double> margin{}, leading{}, lineHeight{};
    std::string color{};                              // hex text, "" = black
    std::weak_ptr<platform::ScrollView> container{};  // "" = the parentView argument
    std::optional<double> containerYOffset{};
    RenderCallback renderCallback{};

    // ---- pop-up slider
    std::string background{}, pill{};  // asset names
    std::optional<double> edge{}, step{}, rate{}, scaler{}, fade{};

    // ---- stack scroll view
    std::optional<double> left{}, scrollWidth{};
    std::optional<bool> showScrollbar{}, horizontalScroll{};

    // ---- set by addWidgetList when asked to keep references
    std::weak_ptr<platform::DisplayObject> widgetReference{};

    // The object the list builder made for this spec, as a T (null when none or of another kind).
    template <class T>
    std::shared_ptr<T> reference() const {
        return std::dynamic_pointer_cast<T>(widgetReference.lock());
    }
};

// An image button placed inside a rich-text page. y is added to the page's cursor.
struct InlineButton {
    std::string id = "id";
    std::string style = "default";
    double x = 0;  // relative
    double y = 0;
    double height = 0;            // how far the cursor moves down after it
    bool adjustHeight = false;    // move by the button's getHeight() instead
    bool includeLeading = false;  // and then by the page's leading
    TouchCallback callback{};
    std::string eventLogging{};  // carried on the button's spec for its callback to read
};

// An image placed inside a rich-text page: any image spec, whose y is added to the page's cursor.
struct InlineImage {
    WidgetSpec image;  // no "{}": it would build a WidgetSpec before LineRecord is complete
    double height = 0;
    bool adjustHeight = false;  // move by the image's getHeight() instead
    bool includeLeading = false;
};

// A horizontal bar across a rich-text page, centred on the screen at the cursor.
struct Divider {
    std::optional<double> width{};  // "" = W / 2
    double height = 2;
    std::string color = "FF0000";
    bool shadow = false;
};

// One line of a rich-text page. Every key is optional; they are applied in the order declared.
struct LineRecord {
    std::optional<std::string> text{};  // "" is a blank line
    std::optional<double> margin{};     // for this and every later line
    bool pushY = false;                 // save the cursor before this line
    bool popY = false;                  // return to the saved cursor before this line
    std::optional<double> spacing{};    // move down before this line
    std::optional<InlineButton> button{};
    std::optional<InlineImage> image{};
    std::string font{};  // a role of data::FONT or a font file; "" = the page's
    std::optional<double> size{};
    std::optional<double> xOffs{};
    std::optional<double> anchor{};  // 0 wraps inside the margins; anything else is one unwrapped line
    std::optional<double> indent{};
    std::string highlight{};  // hex colour of a rectangle behind the text
    bool shadow = false;
    std::string color{};              // hex colour of the text
    std::optional<double> leading{};  // move down after this line
    std::optional<Divider> divider{};
    std::optional<std::string> callback{};  // handed to the page's renderCallback
};

// Red, green, blue and alpha from six or eight hexadecimal digits, two per channel, each value divided
// by 256; without the alpha pair the alpha is 1. Text that is not such a colour is logged and gives
// opaque black.
platform::Color hexColor(std::string_view text);

// The relative-coordinate rule.
double relativeX(double value);
double relativeY(double value);

// A spec value through the relative rule, or the fallback (used unchanged) when the widget spec has none.
double relativeXOr(const std::optional<double>& value, double fallback);
double relativeYOr(const std::optional<double>& value, double fallback);

// The font file for a font value: a role of data::FONT, else the value itself; "" gives fallback.
std::string resolveFont(const std::string& font, const std::string& fallback);

// The style the widget spec names ("" is "default"), or null when the name is not in data::STYLES (logged
// with the widget's id).
const data::Style* findSpecStyle(const WidgetSpec& spec);

// The style's record when the widget spec names a style of kind T, else null.
template <class T>
const T* styleOf(const WidgetSpec& spec) {
    const data::Style* style = findSpecStyle(spec);
    return style != nullptr ? std::get_if<T>(style) : nullptr;
}

// The first of the values that is given.
template <class T>
T firstOf(const std::optional<T>& a, T fallback) {
    return a ? *a : fallback;
}
template <class T>
T firstOf(const std::optional<T>& a, const std::optional<T>& b, T fallback) {
    return a ? *a : (b ? *b : fallback);
}

}  // namespace wtf_02
