// The browser's file chooser and drops on the page (web/import.js) hand each file to the app as a
// copy in the page's memory file system, imported as a dropped file would be.

#include "platform/FilePicker.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/Engine.h"

namespace platform {

bool canPickFiles() {
    return true;
}

void pickFiles() {
    EM_ASM({
        if (Module.strumoraPickFiles) Module.strumoraPickFiles();
    });
}

}  // namespace platform

// A file the page copied to path: imported as a file dropped on the window, then removed.
extern "C" EMSCRIPTEN_KEEPALIVE void strumora_web_import(const char* path) {
    platform::Engine* engine = platform::Engine::current();
    if (engine == nullptr || path == nullptr) return;
    const std::string file = path;
    engine->injectFileDrop(file);
    std::remove(file.c_str());
}
