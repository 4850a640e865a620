// The browser's capture device: the page's microphone through an AudioWorklet (web/capture.js and
// web/capture-worklet.js). The worklet collects continuous blocks off the main thread and hands
// them over by message, so that nothing is lost while the main thread draws, and the page needs no
// cross-origin isolation (no shared memory). The microphone is asked for with echo cancellation,
// noise suppression and automatic gain off: each of them bends a steady tone. The browser asks the
// user after open() has returned; a refusal ends the capture at the next take().
#include <emscripten/emscripten.h>

#include <cstdint>

#include "platform/Capture.h"

namespace platform {

namespace {

// What the page's capture answers (web/capture.js): 0 capturing (or still asking), else why not.
enum Status {
    CAPTURING = 0,
    REFUSED = 1,
    NOT_FOUND = 2,
    ENDED = 3,
    FAILED = 4,
    INSECURE = 10,
    NO_AUDIO = 11,
    NO_WORKLET = 12,
};

const char* why(int status) {
    switch (status) {
        case REFUSED:
            return "the microphone was refused";
        case NOT_FOUND:
            return "no microphone found";
        case ENDED:
            return "the microphone was disconnected";
        case INSECURE:
            return "the browser gives the microphone only to a secure page (https or this computer)";
        case NO_AUDIO:
            return "the browser has no audio system for the page";
        case NO_WORKLET:
            return "this browser cannot capture sound for the page (no AudioWorklet)";
        default:
            return "the microphone cannot be opened (the page's console says why)";
    }
}

}  // namespace

struct CaptureDevice::State {
    bool open = false;
    double rate = 0;
    std::string error;
    bool refused = false;
};

CaptureDevice::CaptureDevice() : state_(std::make_unique<State>()) {}

CaptureDevice::~CaptureDevice() {
    close();
}

bool CaptureDevice::open() {
    State& s = *state_;
    if (s.open) return true;
    s.error.clear();
    s.refused = false;
    const int status = EM_ASM_INT({ return Module.strumoraCapture ? Module.strumoraCapture.open() : 11; });
    if (status != CAPTURING) {
        s.error = why(status);
        return false;
    }
    s.rate = EM_ASM_DOUBLE({ return Module.strumoraCapture.rate(); });
    s.open = true;
    return true;
}

void CaptureDevice::close() {
    State& s = *state_;
    if (!s.open) return;
    EM_ASM({ Module.strumoraCapture.close(); });
    s.open = false;
    s.rate = 0;
}

double CaptureDevice::sampleRate() const {
    return state_->rate;
}

bool CaptureDevice::take(std::vector<float>& out) {
    State& s = *state_;
    if (!s.open) return false;
    const int status = EM_ASM_INT({ return Module.strumoraCapture.status(); });
    if (status != CAPTURING) {
        s.error = why(status);
        s.refused = status == REFUSED;
        close();
        return false;
    }
    const int queued = EM_ASM_INT({ return Module.strumoraCapture.queued(); });
    if (queued <= 0) return true;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(queued));
    const int got = EM_ASM_INT({ return Module.strumoraCapture.take($0, $1); },
                               reinterpret_cast<std::uintptr_t>(out.data() + at), queued);
    out.resize(at + static_cast<std::size_t>(got));
    return true;
}

const std::string& CaptureDevice::error() const {
    return state_->error;
}

bool CaptureDevice::refused() const {
    return state_->refused;
}

}  // namespace platform
