#pragma once

namespace platform {
class Engine;
}

namespace app {

// A small scene that shows every display kind, a tween, a timer and a touchable button, until the
// app's real start-up takes over.
void startDemo(platform::Engine& engine);

}  // namespace app
