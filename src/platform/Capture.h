#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The system's capture device, as the microphone hears through it: mono float samples, full
// scale = 1. A desktop captures through SDL; a browser page through an AudioWorklet
// (web/Capture.cpp), which asks the user only after open() has returned, so a refusal comes later,
// from take(). Collected on the main loop; nothing here runs on a thread of the app's own.
class CaptureDevice {
public:
    static constexpr int PREFERRED_RATE = 48000;  // Hz, asked of the device; it may give another
    static constexpr int BUFFER_FRAMES = 512;     // frames per capture buffer, small for a quick reading

    CaptureDevice();
    ~CaptureDevice();
    CaptureDevice(const CaptureDevice&) = delete;
    CaptureDevice& operator=(const CaptureDevice&) = delete;

    // Starts capturing. False when there is no device or it cannot be opened; error() says why.
    bool open();
    void close();

    // Frames per second of what take() gives (0 while closed).
    double sampleRate() const;

    // Appends every sample captured since the last call to out. False once the capture has ended
    // on the system's side (the user refused it, the device went away); error() says why and
    // refused() tells whether it was the user's no.
    bool take(std::vector<float>& out);

    const std::string& error() const;
    bool refused() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
