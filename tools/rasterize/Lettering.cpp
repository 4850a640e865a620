/*
 * Turns a line of text and its attributes into pixels on an Image canvas. FontBook maps roles to
 * files and keeps the opened fonts; parseTextStyle turns attributes into a TextStyle in units, and
 * drawText multiplies that by the scale, renders white masks, colours them and composites shadow,
 * outline and fill. configure must succeed before any drawing, because the role lookup and its
 * fallback rest on the map it fills. Functions that return an optional string give an error
 * message on failure and nothing on success.
 */
#include "Lettering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace rasterize {

namespace {

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::vector<Uint32> codePoints(const std::string& text) {
    // The lead byte tells how many continuation bytes follow, and each of those adds six bits: C3
    // A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    std::vector<Uint32> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        Uint32 cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence advances by one byte, not by its announced length, so a valid
        // character right after it is still decoded.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

// A missing key succeeds and leaves out alone, which is how the caller's defaults survive. The
// used count rejects trailing characters: "12px" stops after 2 of 4 characters and is an error.
bool readFloat(const Params& attributes, const std::string& key, float& out, std::string& error) {
    const auto found = attributes.find(key);
    if (found == attributes.end()) return true;
    try {
        size_t used = 0;
        out = std::stof(found->second, &used);
        if (used == found->second.size()) return true;
    } catch (const std::exception&) {
    }
    error = key + "=\"" + found->second + "\" is not a number";
    return false;
}

bool readColour(const Params& attributes, const std::string& key, Colour& out, std::string& error) {
    const auto found = attributes.find(key);
    if (found == attributes.end()) return true;
    if (parseColour(found->second, out)) return true;
    error = key + "=\"" + found->second + "\" is not a colour (RRGGBB or RRGGBBAA)";
    return false;
}

// The text drawn white at full coverage, and where its baseline lies.
struct Rendered {
    Image image;
    int baseline = 0;
};

// Renders in white because callers take just the coverage and paint it through silhouette, so one
// routine serves both fill and outline.
std::optional<std::string> renderMask(FontBook& fonts, const std::string& path, const std::string& text,
                                      int px, int outline, Rendered& out) {
    std::string error;
    TTF_Font* font = fonts.open(path, px, outline, error);
    if (!font) return error;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return std::string("cannot render \"") + text + "\": " + TTF_GetError();
    out.image = fromSurface(surface);
    out.baseline = TTF_FontAscent(font) + outline;
    // The surface is ours to free once copied into the Image; the font stays with the book.
    SDL_FreeSurface(surface);
    return std::nullopt;
}

}  // namespace

// SDL_ttf must still be initialised here, so the book has to be destroyed before TTF_Quit.
FontBook::~FontBook() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
}

// Works in two passes because the fallback may be listed after roles that need it. The first
// records files that exist, the second points the remaining roles at the fallback's file. When a
// role is listed twice, the later entry wins if one of its candidates exists.
std::optional<std::string> FontBook::configure(const std::vector<FontRole>& roles) {
    for (const auto& role : roles) {
        for (const auto& candidate : role.candidates) {
            if (std::filesystem::exists(candidate)) {
                files_[role.role] = candidate;
                break;
            }
        }
        if (!files_.count(role.role)) {
            std::fprintf(stderr, "%s: no file found for font role \"%s\"; using the fallback\n",
                         role.pos.str().c_str(), role.role.c_str());
        }
    }
    if (!files_.count("fallback")) return std::string("no fallback font found");
    for (const auto& role : roles) {
        if (!files_.count(role.role)) files_[role.role] = files_["fallback"];
    }
    return std::nullopt;
}

std::optional<std::string> FontBook::fileFor(const std::string& role, const std::string& text,
                                             std::string& path) {
    const auto found = files_.find(role);
    if (found == files_.end()) return "unknown font role \"" + role + "\"";
    path = found->second;
    std::string error;
    // The size of 24 is arbitrary: whether a glyph exists does not depend on size, and the opened
    // font stays cached for later checks.
    TTF_Font* font = open(path, 24, 0, error);
    if (!font) return error;
    for (Uint32 cp : codePoints(text)) {
        // Control characters are not looked up. One missing glyph moves the whole text to the
        // fallback, so a line never mixes two fonts.
        if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp)) {
            path = files_["fallback"];
            break;
        }
    }
    return std::nullopt;
}

TTF_Font* FontBook::open(const std::string& path, int pixelSize, int outline, std::string& error) {
    // The outline belongs to the key because it is a setting of the font object: sharing one
    // object between fill and outline would change the look of both.
    const auto key = std::make_tuple(path, pixelSize, outline);
    const auto found = open_.find(key);
    if (found != open_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        error = "cannot open font " + path + ": " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontOutline(font, outline);
    open_[key] = font;
    return font;
}

// Fills a local style and copies it to out at the very end, so a failed parse leaves out as it
// was.
std::optional<std::string> parseTextStyle(const std::string& text, const Params& attributes, int width,
                                          int height, TextStyle& out) {
    TextStyle style;
    style.text = text;
    style.x = width / 2.0f;
    style.y = height / 2.0f;
    std::string error;
    float shadow = 0;
    // Negative means not given, so that an explicit blur=0 can still ask for a hard shadow.
    float blurUnits = -1;
    float alpha = 1;
    if (!readFloat(attributes, "size", style.size, error) || !readFloat(attributes, "x", style.x, error) ||
        !readFloat(attributes, "y", style.y, error) || !readFloat(attributes, "shadow", shadow, error) ||
        !readFloat(attributes, "blur", blurUnits, error) ||
        !readFloat(attributes, "outline", style.outline, error) ||
        !readFloat(attributes, "maxw", style.maxWidth, error) ||
        !readFloat(attributes, "alpha", alpha, error) ||
        !readColour(attributes, "colour", style.colour, error) ||
        !readColour(attributes, "shadowColour", style.shadowColour, error) ||
        !readColour(attributes, "outlineColour", style.outlineColour, error)) {
        return error;
    }
    // Scales just the fill colour's own alpha, so half-transparent lettering with alpha=0.5 ends
    // at a quarter; shadow and outline keep theirs.
    style.colour.a *= alpha;
    // A shadow of n units falls n down and half of that to the right, softened by about half its length.
    style.shadowX = shadow * 0.5f;
    style.shadowY = shadow;
    style.shadowBlur = blurUnits >= 0 ? blurUnits : shadow * 0.5f;
    // Read after the derived values so that one axis can be overridden alone: shadow=4 gives
    // offsets 2 and 4, and adding shadowX=0 leaves a shadow falling straight down by 4.
    if (!readFloat(attributes, "shadowX", style.shadowX, error) ||
        !readFloat(attributes, "shadowY", style.shadowY, error)) {
        return error;
    }
    if (auto found = attributes.find("font"); found != attributes.end()) style.font = found->second;
    if (auto found = attributes.find("align"); found != attributes.end()) {
        if (found->second == "left") {
            style.align = TextStyle::Align::Left;
        } else if (found->second == "centre" || found->second == "center") {
            style.align = TextStyle::Align::Centre;
        } else if (found->second == "right") {
            style.align = TextStyle::Align::Right;
        } else {
            return "align=\"" + found->second + "\" (expected left, centre or right)";
        }
    }
    if (auto found = attributes.find("v"); found != attributes.end()) {
        if (found->second == "base") {
            style.baseline = true;
        } else if (found->second != "ink") {
            return "v=\"" + found->second + "\" (expected ink or base)";
        }
    }
    if (style.size <= 0) return std::string("size must be positive");
    out = style;
    return std::nullopt;
}

// Fits the size first, then builds the coloured letters, places them by their ink and draws the
// shadow beneath them. Positions are rounded to whole pixels at the end.
std::optional<std::string> drawText(FontBook& fonts, const TextStyle& style, float scale, Image& canvas) {
    std::string path;
    if (auto error = fonts.fileFor(style.font, style.text, path)) return error;

    int px = std::max(1, static_cast<int>(std::lround(style.size * scale)));
    const int outline = static_cast<int>(std::lround(style.outline * scale));
    Rendered fillMask;
    Box ink;
    while (true) {
        if (auto error = renderMask(fonts, path, style.text, px, 0, fillMask)) return error;
        if (!inkBounds(fillMask.image, ink)) return "\"" + style.text + "\" draws nothing";
        // The outline widens the ink on both sides. With maxw=100 at scale 2 the limit is 200
        // pixels, so ink of 196 with an outline of 3 makes 202 and the size drops by one. The
        // floor of 4 pixels ends the loop even if the text is still too wide.
        if (style.maxWidth <= 0 || ink.width() + 2 * outline <= style.maxWidth * scale || px <= 4) break;
        --px;
    }

    // The lettering with its outline, as one picture: the outline render is `outline` pixels larger
    // on every side, so the fill goes at (outline, outline).
    Image letters;
    int baseline = fillMask.baseline;
    if (outline > 0) {
        Rendered outlineMask;
        if (auto error = renderMask(fonts, path, style.text, px, outline, outlineMask)) return error;
        letters = silhouette(outlineMask.image, style.outlineColour);
        drawOver(letters, silhouette(fillMask.image, style.colour), outline, outline);
        // From here on baseline and ink must refer to the larger outlined picture, since the
        // placement below uses its coordinates.
        baseline = outlineMask.baseline;
        inkBounds(letters, ink);
    } else {
        letters = silhouette(fillMask.image, style.colour);
    }

    const float x = style.x * scale;
    const float y = style.y * scale;
    float left = 0;
    // Aligns the inked pixels instead of the image edges, so empty space around the glyphs does
    // not shift the text. Centred at x = 100 with ink from 3 to 43, left is 100 - 23 = 77 and the
    // ink covers 80 to 120.
    switch (style.align) {
        case TextStyle::Align::Left:
            left = x - ink.left;
            break;
        case TextStyle::Align::Centre:
            left = x - (ink.left + ink.right) / 2.0f;
            break;
        case TextStyle::Align::Right:
            left = x - ink.right;
            break;
    }
    const float top = style.baseline ? y - baseline : y - (ink.top + ink.bottom) / 2.0f;
    const int ix = static_cast<int>(std::lround(left));
    const int iy = static_cast<int>(std::lround(top));

    if (style.shadowX != 0 || style.shadowY != 0 || style.shadowBlur > 0) {
        const int radius = static_cast<int>(std::lround(style.shadowBlur * scale * 0.5f));
        // The empty border gives the blur room to fade out before the image ends. A blur of 4
        // units at scale 2 gives radius 4 and margin 13.
        const int margin = radius * 3 + 1;
        Image shadow(letters.width + 2 * margin, letters.height + 2 * margin);
        drawOver(shadow, silhouette(letters, style.shadowColour), margin, margin);
        blur(shadow, radius);
        // Subtracting the margin lines the padded shadow up with the letters before its own offset
        // is added.
        drawOver(canvas, shadow, ix - margin + static_cast<int>(std::lround(style.shadowX * scale)),
                 iy - margin + static_cast<int>(std::lround(style.shadowY * scale)));
    }
    drawOver(canvas, letters, ix, iy);

    // Lettering that runs off the canvas is a layout mistake in the recipe, not a look.
    if (ix + ink.left < 0 || iy + ink.top < 0 || ix + ink.right > canvas.width ||
        iy + ink.bottom > canvas.height) {
        // The letters are already on the canvas when this is returned. The test covers their ink,
        // outline included, but not the shadow, which may be cut off at the edge.
        return "\"" + style.text + "\" runs off the canvas";
    }
    return std::nullopt;
}

// Captions are optional decoration here: an unknown "caption" role or a failed render draws
// nothing and reports nothing. Unlike drawText, the position is that of the rendered image's
// corner, not of its ink.
void drawCaption(FontBook& fonts, const std::string& text, int pixelSize, const Colour& colour, int x, int y,
                 Image& canvas) {
    std::string path;
    if (fonts.fileFor("caption", text, path)) return;
    Rendered mask;
    if (renderMask(fonts, path, text, pixelSize, 0, mask)) return;
    drawOver(canvas, silhouette(mask.image, colour), x, y);
}

}  // namespace rasterize
