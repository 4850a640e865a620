#pragma once

#include <string>

namespace platform {

// Hands an http or https address, or the absolute path of an existing local file (a page the app
// wrote), to the system's opener: the desktop's xdg-open, or a new tab in a browser. The caller has
// checked the argument. False (logged) when it could not be handed over.
bool openWithSystem(const std::string& argument);

}  // namespace platform
