#pragma once

// The on-screen log: a panel of 40 text lines over the screen for debugging on a device, newest line
// first. LOG also writes every message to the diagnostic output.

#include <string_view>

namespace platform {
class Group;
}

namespace wtf_02 {

inline constexpr int LOG_LINES = 40;

// Builds the panel in group: a translucent red rectangle and 40 text lines.
void CREATE_LOG_TEXT(platform::Group& group);
// Moves every line down one place, puts message in the first and refreshes the panel; before the
// panel exists it only writes to the diagnostic output.
void LOG(std::string_view message);
// Copies the lines into the panel's texts.
void LOGREFRESH();
// The panel's line (1 to LOG_LINES), "" outside that range.
std::string_view logLine(int line);
// Forgets the panel and its lines (a fresh app in tests).
void resetOnScreenLog();

}  // namespace wtf_02
