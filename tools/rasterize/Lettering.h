#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <SDL_ttf.h>

#include "Image.h"
#include "Manifest.h"

namespace rasterize {

// Font files by role, opened once per pixel size. A role without an existing file, and any text
// holding a character the role's font lacks, use the fallback font (DejaVu covers the most).
class FontBook {
public:
    FontBook() = default;
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;
    ~FontBook();

    // Picks the first existing candidate of every role; "fallback" must resolve.
    [[nodiscard]] std::optional<std::string> configure(const std::vector<FontRole>& roles);

    // The font file for a role and a text; an error when the role is unknown.
    [[nodiscard]] std::optional<std::string> fileFor(const std::string& role, const std::string& text,
                                                     std::string& path);

    // An open font (owned by the book) or nullptr with the reason in error.
    TTF_Font* open(const std::string& path, int pixelSize, int outline, std::string& error);

    const std::map<std::string, std::string>& roles() const { return files_; }

private:
    std::map<std::string, std::string> files_;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open_;
};

// How one line of lettering is drawn; sizes and positions in units (multiplied by the scale).
struct TextStyle {
    std::string text;
    std::string font = "script";
    float size = 24;
    Colour colour{250 / 255.0f, 235 / 255.0f, 215 / 255.0f, 1};
    float x = 0, y = 0;
    enum class Align { Left, Centre, Right } align = Align::Centre;
    bool baseline = false;  // y is the baseline; otherwise the middle of the inked glyphs
    float shadowX = 0, shadowY = 0;
    Colour shadowColour{0.12f, 0.07f, 0.03f, 0.55f};
    float shadowBlur = 0;
    float outline = 0;
    Colour outlineColour{0.12f, 0.07f, 0.03f, 1};
    float maxWidth = 0;  // when set, the size shrinks until the inked width fits
};

// Reads a text layer's attributes (already substituted) over the defaults; x and y default to the
// centre of a canvas of the given size.
[[nodiscard]] std::optional<std::string> parseTextStyle(const std::string& text, const Params& attributes,
                                                        int width, int height, TextStyle& out);

// Draws the lettering onto canvas (whose pixels are `scale` per unit).
[[nodiscard]] std::optional<std::string> drawText(FontBook& fonts, const TextStyle& style, float scale,
                                                  Image& canvas);

// Plain caption text for the contact sheet: top-left at (x, y) in pixels.
void drawCaption(FontBook& fonts, const std::string& text, int pixelSize, const Colour& colour, int x, int y,
                 Image& canvas);

}  // namespace rasterize
