/*
 * Maps SDL key codes to key names, from a fixed table first and otherwise from SDL's own name for
 * the key.
 */
#include "platform/sdl/Keys.h"

#include <cctype>

namespace platform::sdl {

std::string keyNameFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "back";
        case SDLK_BACKSPACE:
            return "deleteBack";
        case SDLK_DELETE:
            return "deleteForward";
        // Only the key code is looked at, not the modifiers, so the = key counts with or without
        // Shift.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
        case SDLK_PAGEUP:
        case SDLK_VOLUMEUP:
            return "volumeUp";
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
        case SDLK_PAGEDOWN:
        case SDLK_VOLUMEDOWN:
            return "volumeDown";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_SPACE:
            return "space";
        case SDLK_TAB:
            return "tab";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        default:
            break;
    }
    // "Left Shift" becomes "leftshift"; a key that SDL has no name for gives an empty string.
    std::string name = SDL_GetKeyName(key);
    std::string out;
    for (char c : name) {
        // tolower is undefined for negative values, which non-ASCII bytes could be without the
        // cast.
        if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace platform::sdl
