#pragma once

#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::sdl {

// The file for a font name: "" is the system font, a relative name is looked up in the resource
// folder, and a file that does not exist falls back to the system font (logged once per name).
std::string resolveFontFile(const std::string& font);

// Fonts opened once per file and pixel size for the life of the process; null when unloadable.
TTF_Font* openFont(const std::string& resolvedFile, int pixelSize);
TTF_Font* fallbackFont(int pixelSize);

// A piece of a line drawn with one font: the primary font where it has the glyph, else the fallback.
struct Run {
    std::string_view text;
    TTF_Font* font;
};
void splitRuns(std::string_view line, TTF_Font* primary, TTF_Font* fallback, std::vector<Run>& out);
// Pixel width of a line drawn with its runs.
int lineWidth(std::string_view line, TTF_Font* primary, TTF_Font* fallback);

// The start of a line that reaches at least maxWidth pixels when drawn (the whole line when it is
// shorter), in whole characters: what a drawing of at most maxWidth pixels needs, found in time
// set by that width, not by the line's length.
std::string_view prefixWithin(std::string_view line, TTF_Font* primary, TTF_Font* fallback, int maxWidth);

// Decodes one UTF-8 code point at text[i], advancing i (invalid bytes decode as U+FFFD, one byte).
char32_t decodeUtf8(std::string_view text, std::size_t& i);

}  // namespace platform::sdl
