#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class LaunchMode {
    System,    // really start the desktop's opener
    Recorded,  // only record what would have been opened (tests)
};

// Opens addresses in the user's browser: on the desktop through xdg-open, started with an argument
// vector and never through a shell; in a browser page in a new tab (SystemOpener.h). Only http and
// https addresses are opened; others are refused and logged.
class Browser {
public:
    explicit Browser(LaunchMode mode) : mode_(mode) {}

    // True when the address was handed to the opener (or recorded).
    [[nodiscard]] bool openUrl(std::string_view url);
    // Opens an existing local file (a page the app wrote) with the desktop's default program.
    [[nodiscard]] bool openFile(const std::filesystem::path& file);

    // Everything opened so far, addresses as given and files as absolute paths.
    const std::vector<std::string>& opened() const { return opened_; }

    // Called with each address or file just before it is handed to the opener (tests watch the order
    // of what the app does around an open).
    void setOpenObserver(std::function<void(const std::string&)> observer) {
        observer_ = std::move(observer);
    }

    // True for an http or https address with a host and no blanks or control characters.
    static bool isOpenableUrl(std::string_view url);

private:
    bool launch(const std::string& argument);

    LaunchMode mode_;
    std::vector<std::string> opened_;
    std::function<void(const std::string&)> observer_;
};

}  // namespace platform
