/*
 * Converts the loose values a widget spec may hold into ones the widgets can use: colours from
 * number lists or hex text, coordinates from screen fractions, and fonts and styles from names.
 * The conversions keep no state between calls. Bad colour text and unknown style names are logged,
 * and the caller gets opaque black or null.
 */
#include "modules/wtf_02/wtf_02_spec.h"

#include <algorithm>

#include "data/settings.h"
#include "platform/Log.h"
#include "platform/Text.h"

namespace wtf_02 {

// Values after the fourth are dropped, as the array has room for four.
ColorSpec::ColorSpec(std::initializer_list<double> values) {
    for (double v : values) {
        if (count_ == values_.size()) break;
        values_[count_++] = v;
    }
}

ColorSpec::ColorSpec(const data::Color& color) : values_{color.r, color.g, color.b, color.a}, count_(4) {}

ColorSpec::ColorSpec(const platform::Color& color) : values_{color.r, color.g, color.b, color.a}, count_(4) {}

// Channels are clamped here, not when stored, so {0.5, 2} becomes grey 0.5 with alpha 1. An empty
// list gives opaque white.
platform::Color ColorSpec::toColor() const {
    auto at = [this](std::size_t i) { return std::clamp(values_[i], 0.0, 1.0); };
    switch (count_) {
        case 0:
            return {1, 1, 1, 1};
        case 1:
            return {at(0), at(0), at(0), 1};
        case 2:
            return {at(0), at(0), at(0), at(1)};
        case 3:
            return {at(0), at(1), at(2), 1};
        default:
            return {at(0), at(1), at(2), at(3)};
    }
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// "FF8000" gives 255/256, 128/256 = 0.5 and 0. Dividing by 256 means a written alpha of "FF" is
// 255/256, slightly below the exact 1 used when the pair is left out.
platform::Color hexColor(std::string_view text) {
    double channels[4] = {0, 0, 0, 256};
    const bool goodLength = text.size() == 6 || text.size() == 8;
    for (std::size_t i = 0; goodLength && i + 1 < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            platform::log("ERROR - bad colour \"" + std::string(text) + "\"");
            return {0, 0, 0, 1};
        }
        channels[i / 2] = high * 16 + low;
    }
    if (!goodLength) {
        platform::log("ERROR - bad colour \"" + std::string(text) + "\"");
        return {0, 0, 0, 1};
    }
    const double alpha = text.size() == 8 ? channels[3] / 256 : 1;
    return {channels[0] / 256, channels[1] / 256, channels[2] / 256, alpha};
}

double relativeX(double value) {
    return value <= 1 ? value * layout::W : value;
}
double relativeY(double value) {
    return value <= 1 ? value * layout::H : value;
}

double relativeXOr(const std::optional<double>& value, double fallback) {
    return value ? relativeX(*value) : fallback;
}
double relativeYOr(const std::optional<double>& value, double fallback) {
    return value ? relativeY(*value) : fallback;
}

// The lookup is a single step: the file found for a role is not looked up again.
std::string resolveFont(const std::string& font, const std::string& fallback) {
    if (font.empty()) return fallback;
    if (auto found = data::FONT.find(font); found != data::FONT.end()) return found->second;
    return font;
}

const data::Style* findSpecStyle(const WidgetSpec& spec) {
    // The conditional yields a temporary string, which this reference keeps alive to the end of
    // the function.
    const std::string& name = spec.style.empty() ? std::string("default") : spec.style;
    const data::Style* style = data::findStyle(name);
    if (style == nullptr) platform::log("ERROR - style " + name + " of widget " + spec.id + " not found");
    return style;
}

}  // namespace wtf_02
