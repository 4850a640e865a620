/*
 * Routes clipboard text to SDL or to a string kept in the process. The choice is made anew on each
 * call, and text stored on one side is not carried over to the other.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

#include "platform/Engine.h"

namespace platform {

namespace {

// The headless clipboard; also used when there is no engine at all.
std::string& ownClipboard() {
    static std::string text;
    return text;
}

// SDL's clipboard belongs to its video subsystem, so that must be up as well as a window engine.
bool systemClipboard() {
    const Engine* current = Engine::current();
    return current != nullptr && !current->isHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

void setClipboardText(std::string_view text) {
    if (!systemClipboard()) {
        ownClipboard() = std::string(text);
        return;
    }
    SDL_SetClipboardText(std::string(text).c_str());
}

std::string clipboardText() {
    if (!systemClipboard()) return ownClipboard();
    // SDL allocates this string, so it is copied before being released.
    char* text = SDL_GetClipboardText();
    std::string copy = text != nullptr ? text : "";
    SDL_free(text);
    return copy;
}

}  // namespace platform
