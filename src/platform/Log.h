#pragma once

#include <string>
#include <string_view>

namespace platform {

// Plain diagnostic lines without levels, to standard error and an optional log file.
void log(std::string_view line);

// When set, every line is discarded (the release setting).
void setLogDiscarded(bool discarded);
bool logDiscarded();

// Also append every line to this file ("" stops it). Returns false when the file cannot be opened.
[[nodiscard]] bool setLogFile(const std::string& path);
// True while lines also go to a log file.
bool hasLogFile();

// When set, lines are not written to standard error (tests keep their output quiet).
void setLogQuiet(bool quiet);

}  // namespace platform
