#include "platform/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/Device.h"
#include "platform/sdl/Fonts.h"

namespace platform {

namespace {

std::uint64_t nextRevision = 1;

// Texts are measured at the device's pixel density, so widths match what is drawn on a device.
double measureScale() {
    return std::clamp(currentDevice().content.contentScale, 1.0, 4.0);
}

std::size_t nextCodePoint(std::string_view s, std::size_t i) {
    sdl::decodeUtf8(s, i);
    return i;
}

struct Measurer {
    double scale;
    TTF_Font* primary;
    TTF_Font* fallback;

    Measurer(const std::string& font, double fontSize) : scale(measureScale()) {
        const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
        primary = sdl::openFont(sdl::resolveFontFile(font), px);
        fallback = sdl::fallbackFont(px);
    }
    TTF_Font* any() const { return primary ? primary : fallback; }
    double width(std::string_view s) const { return sdl::lineWidth(s, primary, fallback) / scale; }
    double lineHeight() const { return any() ? TTF_FontHeight(any()) / scale : 0; }
    double lineSkip() const { return any() ? TTF_FontLineSkip(any()) / scale : 0; }
};

void breakParagraph(std::string_view para, double maxWidth,
                    const std::function<double(std::string_view)>& measure, std::vector<std::string>& out) {
    std::string line;
    std::size_t pos = 0;
    while (pos <= para.size()) {
        std::size_t space = para.find(' ', pos);
        if (space == std::string_view::npos) space = para.size();
        std::string_view word = para.substr(pos, space - pos);
        pos = space + 1;
        for (;;) {
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (measure(candidate) <= maxWidth) {
                line = std::move(candidate);
                break;
            }
            if (!line.empty()) {
                out.push_back(std::move(line));
                line.clear();
                continue;
            }
            // A word wider than the line: break it after its last character that fits (at least one).
            std::size_t cut = nextCodePoint(word, 0);
            for (std::size_t next = cut; next < word.size();) {
                next = nextCodePoint(word, next);
                if (measure(word.substr(0, next)) > maxWidth) break;
                cut = next;
            }
            if (cut >= word.size()) {
                line = std::string(word);
                break;
            }
            out.emplace_back(word.substr(0, cut));
            word = word.substr(cut);
        }
    }
    out.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> breakLines(std::string_view text, double maxWidth,
                                    const std::function<double(std::string_view)>& measure) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (maxWidth > 0) {
            breakParagraph(para, maxWidth, measure, out);
        } else {
            out.emplace_back(para);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

double measureTextWidth(std::string_view text, const std::string& font, double fontSize) {
    return Measurer(font, fontSize).width(text);
}

double fontLineHeight(const std::string& font, double fontSize) {
    return Measurer(font, fontSize).lineHeight();
}
double fontLineSkip(const std::string& font, double fontSize) {
    return Measurer(font, fontSize).lineSkip();
}

Text::Text(TextOptions options) : DisplayObject(DisplayKind::Text), options_(std::move(options)) {
    layout();
}

Text::Text(std::string text, std::string font, double fontSize)
    : Text(TextOptions{.text = std::move(text), .font = std::move(font), .fontSize = fontSize}) {}

void Text::setText(std::string text) {
    if (text == options_.text) return;
    options_.text = std::move(text);
    layout();
}

void Text::setFont(std::string font, double fontSize) {
    options_.font = std::move(font);
    options_.fontSize = fontSize;
    layout();
}

void Text::setFontSize(double fontSize) {
    options_.fontSize = fontSize;
    layout();
}

void Text::setWrapWidth(double width) {
    options_.width = width;
    layout();
}

void Text::setAlign(TextAlign align) {
    options_.align = align;
    layout();
}

void Text::setFillColor(Color color) {
    fill_ = color;
    changed();
}

void Text::layout() {
    const Measurer m(options_.font, options_.fontSize);
    const auto measure = [&](std::string_view s) { return m.width(s); };
    lines_ = breakLines(options_.text, options_.width, measure);
    lineWidths_.clear();
    double widest = 0;
    for (const auto& l : lines_) {
        lineWidths_.push_back(m.width(l));
        widest = std::max(widest, lineWidths_.back());
    }
    lineSkip_ = m.lineSkip();
    w_ = options_.width > 0 ? options_.width : widest;
    const double natural = m.lineHeight() + static_cast<double>(lines_.size() - 1) * lineSkip_;
    h_ = options_.height > 0 ? options_.height : natural;
    revision_ = nextRevision++;
    changed();
}

}  // namespace platform
