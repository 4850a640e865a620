#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Plain diagnostic lines without levels, to standard error and an optional log file. Every line
// goes through loggable() first: a downloaded text in it can neither break the line, drive the
// terminal nor flood the log, and no address in it shows a user name or password.
void log(std::string_view line);

inline constexpr std::size_t MAX_LOG_LINE_BYTES = 1000;

// The address without the user information ("user:pass@" before the host) of its authority, which
// runs from "://" (or the start) to the first "/", "?", "#" or "\\", whatever else it holds.
std::string addressWithoutUserInfo(std::string_view address);
// The text with the user information of every address in it ("scheme://") left out; within a text
// an authority also ends at a space, a quote, "<", ">" or a control character.
std::string textWithoutUserInfo(std::string_view text);

// The text as one safe log line: addresses without user information; control characters (C0,
// DEL and the C1 range) written as \n, \r, \t or \xNN / \u00NN, and bytes that are not UTF-8 as
// \xNN; cut on a character boundary to at most maxBytes, then told how many bytes were left out.
std::string loggable(std::string_view text, std::size_t maxBytes = MAX_LOG_LINE_BYTES);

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
