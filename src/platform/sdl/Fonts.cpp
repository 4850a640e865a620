/*
 * Finds, opens and measures the fonts that text is drawn with. A font name becomes a file in
 * resolveFontFile, openFont keeps a handle per file and size, and splitRuns cuts a line into
 * pieces by which font has the glyphs. lineWidth adds up those pieces, and prefixWithin shortens
 * long lines before that work is done. The tables are function statics without locks, so calls
 * must not overlap between threads.
 */
#include "platform/sdl/Fonts.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Text.h"

namespace platform {

namespace {
std::string& regularFont() {
    static std::string f = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return f;
}
std::string& boldFont() {
    static std::string f = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    return f;
}
}  // namespace

std::string systemFont() {
    return regularFont();
}
std::string systemFontBold() {
    return boldFont();
}
// Affects later lookups only: fonts already open stay in openFont's table under their old file.
void setSystemFonts(std::string regular, std::string bold) {
    regularFont() = std::move(regular);
    boldFont() = std::move(bold);
}

}  // namespace platform

namespace platform::sdl {

namespace {

// The result of the first try is kept, so a failure is logged once and not tried again.
bool ensureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        log(std::string("ERROR - font engine failed: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

}  // namespace

std::string resolveFontFile(const std::string& font) {
    if (font.empty()) return systemFont();
    std::filesystem::path p(font);
    if (!p.is_absolute()) p = folderPath(Folder::Resource) / p;
    // Every text asks, and measuring one asks again: a file once found is not looked up on disk
    // again (the resource folder does not change while the app runs).
    static std::set<std::string, std::less<>> found;
    std::string file = p.string();
    if (found.count(file) != 0) return file;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) {
        found.insert(file);
        return file;
    }
    static std::set<std::string> reported;
    // insert tells whether the name is new, which limits the message to one. The missing file
    // itself is not remembered, so it is found if it appears later.
    if (reported.insert(font).second) log("ERROR - font not found: " + font + ", using the system font");
    return systemFont();
}

TTF_Font* openFont(const std::string& resolvedFile, int pixelSize) {
    if (!ensureTtf()) return nullptr;
    // Fonts stay open for the whole process; the table is never destroyed, so the fonts remain
    // reachable rather than being dropped by a static destructor before the process ends.
    static auto& fonts = *new std::map<std::pair<std::string, int>, TTF_Font*>;
    const auto key = std::make_pair(resolvedFile, pixelSize);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(resolvedFile.c_str(), pixelSize);
    if (!f) log("ERROR - font cannot be opened: " + resolvedFile + ": " + TTF_GetError());
    // A failure is stored as null too, so a bad file is tried and logged once per size.
    fonts.emplace(key, f);
    return f;
}

TTF_Font* fallbackFont(int pixelSize) {
    return openFont(systemFont(), pixelSize);
}

// The first byte gives the number of bytes that follow, and each of those adds 6 bits: C3 A9 gives
// 0x03, then 0x03 << 6 | 0x29 = 0xE9. The index must lie inside the text on entry and moves on by
// at least 1, so loops over a line end.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is invalid: 2 more bytes wanted at index 5 of a
    // 7-byte text gives 5 + 2 >= 7.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// The runs are views into the line, so they are valid only as long as its text is.
void splitRuns(std::string_view line, TTF_Font* primary, TTF_Font* fallback, std::vector<Run>& out) {
    out.clear();
    if (!primary) primary = fallback;
    if (!primary) return;
    std::size_t i = 0, runStart = 0;
    TTF_Font* runFont = nullptr;
    while (i < line.size()) {
        const std::size_t at = i;
        const char32_t cp = decodeUtf8(line, i);
        TTF_Font* f = primary;
        // The fallback is chosen only for a glyph that it has and the primary lacks; when neither
        // has it, the primary keeps it. ASCII goes to the primary without a lookup.
        if (fallback && fallback != primary && cp > 0x7F && !TTF_GlyphIsProvided32(primary, cp) &&
            TTF_GlyphIsProvided32(fallback, cp)) {
            f = fallback;
        }
        if (f != runFont) {
            if (runFont) out.push_back({line.substr(runStart, at - runStart), runFont});
            runFont = f;
            runStart = at;
        }
    }
    if (runFont) out.push_back({line.substr(runStart), runFont});
}

// Adds glyph advances until the sum passes maxWidth, and includes the character that crosses it.
// The font choice must match the one in splitRuns, or the line would be measured with a font other
// than the one drawn.
std::string_view prefixWithin(std::string_view line, TTF_Font* primary, TTF_Font* fallback, int maxWidth) {
    // No glyph is narrower than a pixel but spacing may be, so a line this short is drawn whole.
    constexpr std::size_t SHORT_LINE = 256;
    if (line.size() <= SHORT_LINE) return line;
    if (!primary) primary = fallback;
    if (!primary) return line.substr(0, 0);
    long reached = 0;
    std::size_t i = 0;
    while (i < line.size() && reached <= maxWidth) {
        const char32_t cp = decodeUtf8(line, i);
        TTF_Font* f = primary;
        if (fallback && fallback != primary && cp > 0x7F && !TTF_GlyphIsProvided32(primary, cp) &&
            TTF_GlyphIsProvided32(fallback, cp)) {
            f = fallback;
        }
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(f, cp, &minX, &maxX, &minY, &maxY, &advance) == 0)
            reached += std::max(advance, 0);
    }
    return line.substr(0, i);
}

int lineWidth(std::string_view line, TTF_Font* primary, TTF_Font* fallback) {
    // Kept between calls to reuse its memory; splitRuns clears it first.
    static std::vector<Run> runs;
    splitRuns(line, primary, fallback, runs);
    int total = 0;
    std::string piece;
    for (const Run& r : runs) {
        // SDL_ttf needs a zero-terminated string, which a view into a line is not.
        piece.assign(r.text);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(r.font, piece.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

}  // namespace platform::sdl
