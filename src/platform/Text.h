#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DisplayObject.h"
#include "platform/LineBreaking.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

struct TextOptions {
    std::string text;
    std::string font;      // a font file (relative to the resource folder, or absolute); "" = systemFont()
    double fontSize = 16;  // content units
    double width = 0;      // wrap width in content units; 0 = one line per "\n"-separated line
    double height = 0;     // box height; 0 = the height of the lines
    TextAlign align = TextAlign::Left;  // of the lines within the box (wrapped text)
};

// A text object that measures itself with the font. Lines break at "\n" and, with a wrap width,
// after the last space that fits (a word longer than the line is broken inside). Glyphs the font
// lacks are drawn with the fallback font. Its width is the wrap width when one is set, else the
// widest line; its height is the box height when set, else the height of its lines. Default fill:
// white.
class Text : public DisplayObject {
public:
    explicit Text(TextOptions options);
    Text(std::string text, std::string font, double fontSize);

    const std::string& text() const { return options_.text; }
    void setText(std::string text);
    const std::string& font() const { return options_.font; }
    double fontSize() const { return options_.fontSize; }
    void setFont(std::string font, double fontSize);
    void setFontSize(double fontSize);
    double wrapWidth() const { return options_.width; }
    double boxHeight() const { return options_.height; }  // 0: the height of the lines
    void setWrapWidth(double width);
    TextAlign align() const { return options_.align; }
    void setAlign(TextAlign align);

    const Color& fillColor() const { return fill_; }
    void setFillColor(Color color);

    // The laid-out lines (after wrapping).
    const std::vector<std::string>& lines() const { return lines_; }
    double width() const override { return w_; }
    double height() const override { return h_; }
    Bounds localBounds() const override { return anchoredBox(w_, h_); }

    // Changes whenever the text, font, size, wrap width or alignment change (render caches key on it).
    std::uint64_t layoutRevision() const { return revision_; }

    void draw(RenderContext& context, const Transform& parent, double parentAlpha) const override;

private:
    void layout();

    TextOptions options_;
    Color fill_{1, 1, 1, 1};
    std::vector<std::string> lines_;
    double w_ = 0, h_ = 0;
    double lineSkip_ = 0;
    std::uint64_t revision_ = 0;
};

// The fonts used when a text names none, and for glyphs a font lacks (DejaVu Sans).
std::string systemFont();
std::string systemFontBold();
// Replaces the fallback font file (tests, or a copy in the resource folder).
void setSystemFonts(std::string regular, std::string bold);

// The text cut to fit in maxLines lines of the wrap width with the font, ending in an ellipsis when
// cut (cutToLines of LineBreaking.h); its cost depends on the lines kept, not on the text's length.
std::string cutTextToLines(std::string_view text, const std::string& font, double fontSize, double width,
                           int maxLines);

// The width of one line of text in content units.
double measureTextWidth(std::string_view text, const std::string& font, double fontSize);
// Height of one line and distance between lines, in content units.
double fontLineHeight(const std::string& font, double fontSize);
double fontLineSkip(const std::string& font, double fontSize);

}  // namespace platform
