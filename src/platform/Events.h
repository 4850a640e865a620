#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// "began", "moved", "ended", "cancelled".
std::string_view touchPhaseName(TouchPhase phase);
std::optional<TouchPhase> parseTouchPhase(std::string_view name);

// One finger (or the mouse) in content coordinates. xStart and yStart are where this touch began.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0;
    double y = 0;
    double xStart = 0;
    double yStart = 0;
    std::int64_t id = 0;              // the same for every phase of one touch
    double time = 0;                  // engine time in ms
    DisplayObject* target = nullptr;  // the object whose listener is being called

    std::string_view phaseName() const { return touchPhaseName(phase); }
};

// A touch that ended close to where it began, soon after. numTaps counts taps in quick succession
// at about the same place (2 for a double tap).
struct TapEvent {
    double x = 0;
    double y = 0;
    int numTaps = 1;
    double time = 0;
    DisplayObject* target = nullptr;
};

enum class KeyPhase { Down, Up };

// "down", "up".
std::string_view keyPhaseName(KeyPhase phase);
std::optional<KeyPhase> parseKeyPhase(std::string_view name);

// A key with its device name. The desktop keys stand for the hardware keys: Escape is "back",
// Backspace "deleteBack", + / = and Page Up "volumeUp", - and Page Down "volumeDown". Other keys
// have lower-case names ("a", "1", "enter", "space", "left", "tab").
struct KeyEvent {
    KeyPhase phase = KeyPhase::Down;
    std::string keyName;
    bool isShiftDown = false;
    bool isCtrlDown = false;

    std::string_view phaseName() const { return keyPhaseName(phase); }
};

// The mouse wheel over a point in content coordinates (dy > 0 scrolls the content down the page,
// as a finger dragging upwards would).
struct WheelEvent {
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
    DisplayObject* target = nullptr;
};

}  // namespace platform
