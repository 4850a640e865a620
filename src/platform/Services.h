#pragma once

#include <string>

namespace platform {

class Engine;

struct ServiceSettings {
    std::string audioLogFile;  // one line per sound played ("" for none)
    std::string
        microphoneFile;  // a WAV file heard as the microphone ("" = the capture device, none headless)
};

// Creates the platform services the app calls (web requests, audio) as services of the engine and
// hooks their polling into its loop. The app binary and the test harness both start through here.
void installServices(Engine& engine, const ServiceSettings& settings);

}  // namespace platform
