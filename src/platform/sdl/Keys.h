#pragma once

#include <SDL.h>

#include <string>

namespace platform::sdl {

// The device name of a desktop key: Escape "back", Backspace "deleteBack", + = and Page Up
// "volumeUp", - and Page Down "volumeDown"; other keys by their lower-case names ("a", "enter").
std::string keyNameFor(SDL_Keycode key);

}  // namespace platform::sdl
