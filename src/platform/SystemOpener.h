#pragma once

#include <string>

namespace platform {

// Hands an http or https address, or the absolute path of an existing local file (a page the app
// wrote), to the system's opener: the desktop's xdg-open, or a new tab in a browser. The caller has
// checked the argument. False (logged) when it could not be handed over.
bool openWithSystem(const std::string& argument);

// Offers a file the app wrote to the player as a download named fileName, of the given media type:
// in a browser, where the page's own files are out of the player's reach, the browser saves it to
// its downloads. The desktop writes to the player's own folders and needs no such step: false there.
bool offerDownload(const std::string& path, const std::string& fileName, const std::string& mediaType);

}  // namespace platform
