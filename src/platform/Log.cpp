/*
 * Turns arbitrary text into single diagnostic lines and writes them to standard error and, when
 * one is set, a log file. log() first passes its text through loggable(), which strips user
 * information from addresses and then escapes and cuts what is left, and only then takes the lock.
 * The settings and the open file sit in one shared LogState, read and changed under its mutex, so
 * the setters may be called from any thread.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

// file is owned here: null means no log file, and the destructor closes one still open when the
// program ends. The other fields are read and written with mutex held.
struct LogState {
    std::mutex mutex;
    bool discarded = false;
    bool quiet = false;
    std::FILE* file = nullptr;

    ~LogState() {
        if (file != nullptr) std::fclose(file);
    }
};

// Built on the first call, so a line logged while other static objects are being constructed
// already finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

bool isSchemeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

bool endsAddressAuthority(char c) {
    return c == '/' || c == '?' || c == '#' || c == '\\';
}

bool endsAuthorityInText(char c) {
    const auto u = static_cast<unsigned char>(c);
    return endsAddressAuthority(c) || u <= 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>';
}

// The length of the UTF-8 character at text[i], or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) return 1;
    // Leads 0x80 to 0xC1 and those above 0xF4 reach the last else: they are continuation bytes,
    // overlong two-byte forms or values past the Unicode range.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // This must come before the reads below, since a character cut off by the end of the text has
    // no further bytes to look at.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

// Writes the low eight bits as two digits, high half first: 0x1B after "\\x" gives \x1b.
std::string hexEscape(const char* prefix, unsigned value) {
    constexpr char DIGITS[] = "0123456789abcdef";
    return std::string(prefix) + DIGITS[(value >> 4) & 0xF] + DIGITS[value & 0xF];
}

}  // namespace

std::string addressWithoutUserInfo(std::string_view address) {
    const std::size_t mark = address.find("://");
    const std::size_t authority = mark == std::string_view::npos ? 0 : mark + 3;
    std::size_t end = authority;
    while (end < address.size() && !endsAddressAuthority(address[end])) ++end;
    const std::size_t at = address.substr(authority, end - authority).rfind('@');
    if (at == std::string_view::npos) return std::string(address);
    return std::string(address.substr(0, authority)) + std::string(address.substr(authority + at + 1));
}

std::string textWithoutUserInfo(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t mark = text.find("://"); mark != std::string_view::npos;
         mark = text.find("://", mark + 3)) {
        if (mark == 0 || !isSchemeCharacter(text[mark - 1])) continue;
        const std::size_t authority = mark + 3;
        std::size_t end = authority;
        while (end < text.size() && !endsAuthorityInText(text[end])) ++end;
        const std::size_t at = text.substr(authority, end - authority).rfind('@');
        if (at == std::string_view::npos) continue;
        // copied never passes authority here: an authority holds no "/", so the next "://" ends
        // beyond the previous one's "@".
        out.append(text.substr(copied, authority - copied));
        copied = authority + at + 1;
    }
    out.append(text.substr(copied));
    return out;
}

std::string loggable(std::string_view text, std::size_t maxBytes) {
    // User information goes first, while the address is still unescaped and uncut; a cut could
    // otherwise drop the "@" that marks a name and password.
    const std::string clean = textWithoutUserInfo(text);
    std::string out;
    out.reserve(std::min(clean.size(), maxBytes));
    std::size_t i = 0;
    while (i < clean.size()) {
        const std::size_t length = utf8Length(clean, i);
        std::string piece;
        const auto c = static_cast<unsigned char>(clean[i]);
        if (length == 0) {
            piece = hexEscape("\\x", c);
        } else if (c == '\n') {
            piece = "\\n";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            piece = hexEscape("\\x", c);
        } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(clean[i + 1]) < 0xA0) {
            piece = hexEscape("\\u00", static_cast<unsigned char>(clean[i + 1]));  // C1 controls
        } else {
            piece.assign(clean, i, length);
        }
        // A piece goes in whole or not at all, so neither an escape nor a character is split. With
        // maxBytes 5, "abcd" and a newline stop after four bytes, as \n needs two. The note added
        // below comes on top of maxBytes and counts bytes of the stripped text, before escaping.
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        // A bad byte is stepped over alone, so a valid character right after it is still
        // recognised.
        i += length == 0 ? 1 : length;
    }
    if (i < clean.size()) out += " [" + std::to_string(clean.size() - i) + " more bytes]";
    return out;
}

void log(std::string_view raw) {
    const std::string line = loggable(raw);
    LogState& s = state();
    // Held over both outputs, so lines from different threads do not mix and the file cannot be
    // closed in the middle of a write.
    std::lock_guard lock(s.mutex);
    if (s.discarded) return;
    if (!s.quiet) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file != nullptr) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed per line so that the log of a run that crashes is complete up to the crash.
        std::fflush(s.file);
    }
}

void setLogDiscarded(bool discarded) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.discarded = discarded;
}

bool logDiscarded() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.discarded;
}

// The old file is closed before the new one is opened, so when opening fails there is no log file
// at all. Opening with "w" empties a file that already exists.
bool setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

bool hasLogFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.file != nullptr;
}

void setLogQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

}  // namespace platform
