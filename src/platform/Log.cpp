/*
 * Writes each line to standard error and, while one is open, to a log file. The functions share
 * one state and hold its mutex throughout, so lines from different threads do not mix and the file
 * cannot be closed in the middle of a write. Discarding overrides both outputs, while quiet
 * silences standard error alone.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

struct LogState {
    std::mutex mutex;
    bool discarded = false;
    bool quiet = false;
    std::FILE* file = nullptr;

    ~LogState() {
        if (file != nullptr) std::fclose(file);
    }
};

LogState& state() {
    // Built on first use, so logging also works while other static objects are being constructed.
    static LogState s;
    return s;
}

}  // namespace

void log(std::string_view line) {
    LogState& s = state();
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

bool setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one is tried, so a failed open leaves no log file at
    // all.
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
