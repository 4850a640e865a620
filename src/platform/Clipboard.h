#pragma once

// The system clipboard's text. In a window it is the desktop's (or the page's) clipboard through SDL;
// without a window (headless, tests) the engine keeps its own text, so copying and pasting can be
// tested and never touch the desktop's.

#include <string>
#include <string_view>

namespace platform {

void setClipboardText(std::string_view text);
// "" when the clipboard holds no text.
std::string clipboardText();

}  // namespace platform
