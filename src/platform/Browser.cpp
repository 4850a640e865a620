#include "platform/Browser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/Log.h"

namespace platform {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The opener's full path, looked up before forking so that the child only has to exec.
std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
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
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool Browser::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        log("Refused to open address: " + std::string(url));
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
    if (observer_) observer_(argument);
    if (mode_ == LaunchMode::Recorded) {
        opened_.push_back(argument);
        return true;
    }
    const std::string opener = findOnPath("xdg-open");
    if (opener.empty()) {
        log("Cannot open " + argument + ": xdg-open not found");
        return false;
    }
    // Everything the children need is prepared here: between fork and exec only async-signal-safe
    // calls are made.
    char* const argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t child = ::fork();
    if (child < 0) {
        if (devNull >= 0) ::close(devNull);
        log("Cannot open " + argument + ": fork failed");
        return false;
    }
    if (child == 0) {
        // The opener runs as a grandchild that init adopts, so no zombie is left behind and the
        // app never waits for the browser.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            if (devNull >= 0) {
                ::dup2(devNull, STDIN_FILENO);
                ::dup2(devNull, STDOUT_FILENO);
            }
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    if (devNull >= 0) ::close(devNull);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        log("Cannot open " + argument + ": the opener could not be started");
        return false;
    }
    opened_.push_back(argument);
    return true;
}

}  // namespace platform
