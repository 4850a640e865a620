/*
 * Builds each service, hands it to the engine and wires it to the engine's loop and clock. The
 * pollers and callbacks keep references to the engine and its services, so they rely on both
 * staying alive while the loop runs. Whether the engine is headless decides how sound, microphone
 * and system launches behave.
 */
#include "platform/Services.h"

#include "platform/Audio.h"
#include "platform/Browser.h"
#include "platform/Engine.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Microphone.h"
#include "platform/Preferences.h"
#include "platform/SystemControls.h"

namespace platform {

void installServices(Engine& engine, const ServiceSettings& settings) {
    Http& http = engine.setService(std::make_unique<Http>());
    engine.addPoller([&http] {
        http.poll();
        // Reports true for as long as a request is open.
        return http.pendingRequests() > 0;
    });

    const bool headless = engine.isHeadless();
    Audio& audio = engine.setService(std::make_unique<Audio>(
        [&engine] { return engine.now(); }, headless ? AudioMode::Headless : AudioMode::Device));
    // A log that cannot be written is reported, but start-up goes on.
    if (!settings.audioLogFile.empty() && !audio.setAudioLogFile(settings.audioLogFile)) {
        log("ERROR - cannot write the audio log " + settings.audioLogFile);
    }

    // Queued sounds that began are recorded on every pass of the loop.
    engine.addPoller([&audio] {
        audio.update();
        return false;
    });

    // A given file wins in either mode; without one, a headless run has no microphone and a
    // windowed run uses the device.
    const MicrophoneSource microphone = !settings.microphoneFile.empty() ? MicrophoneSource::File
                                        : headless                       ? MicrophoneSource::None
                                                                         : MicrophoneSource::Device;
    engine.setService(std::make_unique<Microphone>([&engine] { return engine.now(); }, microphone,
                                                   settings.microphoneFile));

    // A headless run (tests, scripted runs) records what it would open instead of opening it.
    const LaunchMode launch = headless ? LaunchMode::Recorded : LaunchMode::System;
    engine.setService(std::make_unique<Browser>(launch));
    SystemControls& controls = engine.setService(std::make_unique<SystemControls>(launch));
    // An exit asked for through the controls ends the run with status 0.
    controls.setExitHandler([&engine] { engine.requestQuit(0); });

    engine.setService(std::make_unique<Preferences>());
}

}  // namespace platform
