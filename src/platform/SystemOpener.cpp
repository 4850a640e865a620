#include "platform/SystemOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Log.h"

namespace platform {

namespace {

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

bool openWithSystem(const std::string& argument) {
    const std::string opener = findOnPath("xdg-open");
    if (opener.empty()) {
        log("Cannot open " + addressWithoutUserInfo(argument) + ": xdg-open not found");
        return false;
    }
    // Everything the children need is prepared here: between fork and exec only async-signal-safe
    // calls are made.
    char* const argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t child = ::fork();
    if (child < 0) {
        if (devNull >= 0) ::close(devNull);
        log("Cannot open " + addressWithoutUserInfo(argument) + ": fork failed");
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
        log("Cannot open " + addressWithoutUserInfo(argument) + ": the opener could not be started");
        return false;
    }
    return true;
}

bool offerDownload(const std::string&, const std::string&, const std::string&) {
    return false;
}

}  // namespace platform
