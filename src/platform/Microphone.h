#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Where the microphone's samples come from.
enum class MicrophoneSource {
    Device,  // the system's default capture device (CaptureDevice: SDL, or a browser's AudioWorklet)
    File,  // a WAV file (up to ten minutes) played in as if it were heard, at the pace of the engine's clock
    None,  // no microphone at all (a headless run without a file)
};

// Sound captured for listening (the tuner): mono float samples, full scale = 1, opened only while
// a screen listens. Samples are collected on the main loop with take(); nothing runs on a thread
// of the app's own.
class Microphone {
public:
    using Clock = std::function<double()>;  // milliseconds since the start of the run

    Microphone(Clock clock, MicrophoneSource source, std::string file = {});
    ~Microphone();
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    // Starts capturing. False when there is no capture device, the system refuses it, or the file
    // cannot be read; error() then says why in one line.
    bool open();
    void close();
    bool isOpen() const;
    const std::string& error() const;
    // True when the last capture ended because the user refused the microphone (a browser's
    // permission): the screen then says how to allow it.
    bool refused() const;

    // Frames per second of what take() gives (0 while closed).
    double sampleRate() const;

    // Appends every sample captured since the last call to out. A capture the system ends after it
    // opened (a browser's user saying no, the device gone) closes here: isOpen() turns false and
    // error() says so.
    void take(std::vector<float>& out);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
