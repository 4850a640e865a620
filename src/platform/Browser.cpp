/*
 * Checks addresses and local files, hands them to the desktop's opener and remembers what was
 * opened. Both entry points validate their argument and then meet in launch(), which tells the
 * observer, honours the launch mode and records the result. A refused argument or a failing opener
 * leaves opened_ unchanged.
 */
#include "platform/Browser.h"

#include <cctype>
#include <system_error>

#include "platform/Log.h"
#include "platform/SystemOpener.h"

namespace platform {

namespace {

// The prefix must be given in lower case, since only text is lowered. The cast keeps tolower()
// defined for bytes above 0x7f.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool Browser::isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    // Bytes from 0x80 up pass, so UTF-8 addresses are accepted.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool Browser::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        log("Refused to open address: " + addressWithoutUserInfo(url));
        return false;
    }
    return launch(std::string(url));
}

bool Browser::openFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec || !std::filesystem::is_regular_file(absolute, ec)) {
        log("Cannot open missing file: " + file.string());
        return false;
    }
    // Absolute, so the argument starts with "/" and can never be taken for an option.
    return launch(absolute.string());
}

bool Browser::launch(const std::string& argument) {
    // The observer runs in both modes, even if the opener then fails.
    if (observer_) observer_(argument);
    if (mode_ == LaunchMode::Recorded) {
        opened_.push_back(argument);
        return true;
    }
    if (!openWithSystem(argument)) return false;
    opened_.push_back(argument);
    return true;
}

}  // namespace platform
