/*
 * Measures and lays out text with SDL_ttf fonts opened at the device's pixel size, then divides by
 * the scale so that results are in content units. Each free function, and each run of
 * Text::layout, builds its own Measurer for one font and size. The setters that affect layout
 * store their option and run layout again, which renews the lines, the size and the revision
 * together.
 */
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Device.h"
#include "platform/sdl/Fonts.h"

namespace platform {

namespace {

// Shared by all texts, so two layouts get different revisions even when they belong to different
// objects.
std::uint64_t nextRevision = 1;

// Texts are measured at the device's pixel density, so widths match what is drawn on a device.
double measureScale() {
    // A density of 0.5 measures as 1, and one of 6 as 4.
    return std::clamp(currentDevice().content.contentScale, 1.0, 4.0);
}

struct Measurer {
    double scale;
    TTF_Font* primary;
    TTF_Font* fallback;
    std::array<double, 128> asciiAdvances;

    Measurer(const std::string& font, double fontSize) : scale(measureScale()) {
        // Size 15 at scale 1.5 gives 22.5, opened as 23 px; the floor of 1 covers sizes that round
        // to zero or below.
        const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
        primary = sdl::openFont(sdl::resolveFontFile(font), px);
        fallback = sdl::fallbackFont(px);
        // -1 marks an advance not measured yet, because 0 is a valid result.
        asciiAdvances.fill(-1);
    }
    TTF_Font* any() const { return primary ? primary : fallback; }
    double width(std::string_view s) const { return sdl::lineWidth(s, primary, fallback) / scale; }
    // A character's advance in the font that draws it, without kerning (an estimate for wrapping).
    double advance(char32_t cp) {
        if (cp < asciiAdvances.size() && asciiAdvances[cp] >= 0) return asciiAdvances[cp];
        TTF_Font* f = primary ? primary : fallback;
        if (!f) return 0;
        // The fallback takes over only when it has the glyph and the primary lacks it; ASCII stays
        // with the primary without a lookup.
        if (fallback && fallback != f && cp > 0x7F && !TTF_GlyphIsProvided32(f, cp) &&
            TTF_GlyphIsProvided32(fallback, cp)) {
            f = fallback;
        }
        int minX = 0, maxX = 0, minY = 0, maxY = 0, adv = 0;
        const double a = TTF_GlyphMetrics32(f, cp, &minX, &maxX, &minY, &maxY, &adv) == 0 ? adv / scale : 0;
        if (cp < asciiAdvances.size()) asciiAdvances[cp] = a;
        return a;
    }
    double lineHeight() const { return any() ? TTF_FontHeight(any()) / scale : 0; }
    double lineSkip() const { return any() ? TTF_FontLineSkip(any()) / scale : 0; }
};

}  // namespace

double measureTextWidth(std::string_view text, const std::string& font, double fontSize) {
    return Measurer(font, fontSize).width(text);
}

std::string cutTextToLines(std::string_view text, const std::string& font, double fontSize, double width,
                           int maxLines) {
    Measurer m(font, fontSize);
    // Both lambdas refer to the one m, so ASCII advances measured for one line are reused for the
    // next.
    return cutToLines(text, width, maxLines,
                      LineMeasure{.width = [&](std::string_view s) { return m.width(s); },
                                  .advance = [&](char32_t cp) { return m.advance(cp); }});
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
    // Equal text keeps its revision, so render caches keyed on it stay valid.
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
    // Alignment changes neither lines nor size, but the caches need the new revision.
    layout();
}

void Text::setFillColor(Color color) {
    fill_ = color;
    // Colour leaves the revision alone, since nothing is measured again.
    changed();
}

void Text::layout() {
    Measurer m(options_.font, options_.fontSize);
    lines_ = breakLines(options_.text, options_.width,
                        LineMeasure{.width = [&](std::string_view s) { return m.width(s); },
                                    .advance = [&](char32_t cp) { return m.advance(cp); }});
    lineSkip_ = m.lineSkip();
    // A wrapped text is as wide as its wrap width, so only an unwrapped one measures its lines.
    double widest = 0;
    if (options_.width <= 0) {
        for (const auto& l : lines_) widest = std::max(widest, m.width(l));
    }
    w_ = options_.width > 0 ? options_.width : widest;
    // The last line adds its height, not a skip: 3 lines of height 20 and skip 24 give 20 + 2 * 24
    // = 68.
    const double natural = m.lineHeight() + static_cast<double>(lines_.size() - 1) * lineSkip_;
    h_ = options_.height > 0 ? options_.height : natural;
    revision_ = nextRevision++;
    changed();
}

}  // namespace platform
