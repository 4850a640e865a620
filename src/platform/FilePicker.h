#pragma once

// The page's own way to open files: in a browser build the player picks song files with the
// browser's file chooser (or drops them on the page) and each arrives as a dropped file
// (Engine::injectFileDrop) from a copy in the page's memory. The desktop has no chooser of ours:
// files are dropped on the window or given on the command line.

namespace platform {

// True where pickFiles opens a chooser.
bool canPickFiles();
// Opens the chooser for song files; call it from a tap (a browser opens it only shortly after
// one). Nothing where canPickFiles is false.
void pickFiles();

}  // namespace platform
