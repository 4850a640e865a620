/*
 * Converts touch and key phases to their names and back; an unknown name gives nullopt.
 */
#include "platform/Events.h"

#include <array>

namespace platform {

namespace {
// Indexed by the enumerator's value, so the order must match TouchPhase: Ended is 2 and gives
// "ended".
constexpr std::array<std::string_view, 4> TOUCH_PHASES{"began", "moved", "ended", "cancelled"};
constexpr std::array<std::string_view, 2> KEY_PHASES{"down", "up"};
}  // namespace

std::string_view touchPhaseName(TouchPhase phase) {
    return TOUCH_PHASES[static_cast<std::size_t>(phase)];
}

std::optional<TouchPhase> parseTouchPhase(std::string_view name) {
    for (std::size_t i = 0; i < TOUCH_PHASES.size(); ++i) {
        if (TOUCH_PHASES[i] == name) return static_cast<TouchPhase>(i);
    }
    return std::nullopt;
}

std::string_view keyPhaseName(KeyPhase phase) {
    return KEY_PHASES[static_cast<std::size_t>(phase)];
}

std::optional<KeyPhase> parseKeyPhase(std::string_view name) {
    // These literals repeat KEY_PHASES; change both together to keep the round trip.
    if (name == "down") return KeyPhase::Down;
    if (name == "up") return KeyPhase::Up;
    return std::nullopt;
}

}  // namespace platform
