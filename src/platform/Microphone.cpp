/*
 * Delivers captured sound from either a device or a WAV file through the same open, take and close
 * calls. open() picks the source and records the rate; take() then asks the device for its
 * samples, or works out from the clock how much of the file is due. Failures go through
 * State::fail(), which keeps the reason for error() and logs it.
 */
#include "platform/Microphone.h"

#include <algorithm>
#include <cmath>

#include "audiofile/WavReader.h"
#include "platform/Capture.h"
#include "platform/Log.h"

namespace platform {

// capturing is true only while the device is open, and so tells the two sources apart in take()
// and close(). The clock is called for the file source alone.
struct Microphone::State {
    Clock clock;
    MicrophoneSource source;
    std::string file;

    bool open = false;
    std::string error;
    double rate = 0;

    // Device capture.
    CaptureDevice device;
    bool capturing = false;
    bool refused = false;

    // File capture: the recording, read as it is "heard", and how much of it has been.
    audiofile::WavReader recording;
    double openedAtMs = 0;
    std::uint64_t delivered = 0;

    // Returns false so that an opening step can report and leave in one statement.
    bool fail(std::string why) {
        error = std::move(why);
        log("Microphone: " + error);
        return false;
    }

    bool openDevice() {
        if (!device.open()) return fail(device.error());
        capturing = true;
        rate = device.sampleRate();
        return true;
    }

    bool openFile() {
        if (!recording.open(file)) return fail("cannot read the microphone file (" + recording.error() + ")");
        rate = recording.format().sampleRate;
        openedAtMs = clock();
        delivered = 0;
        return true;
    }
};

Microphone::Microphone(Clock clock, MicrophoneSource source, std::string file)
    : state_(std::make_unique<State>()) {
    state_->clock = std::move(clock);
    state_->source = source;
    state_->file = std::move(file);
}

Microphone::~Microphone() {
    close();
}

bool Microphone::open() {
    if (state_->open) return true;
    // The outcome of the previous capture is kept until here, so it can still be read after
    // close().
    state_->error.clear();
    state_->refused = false;
    bool opened = false;
    switch (state_->source) {
        case MicrophoneSource::Device:
            opened = state_->openDevice();
            break;
        case MicrophoneSource::File:
            opened = state_->openFile();
            break;
        case MicrophoneSource::None:
            opened = state_->fail("no microphone found");
            break;
    }
    state_->open = opened;
    return opened;
}

void Microphone::close() {
    if (!state_->open) return;
    if (state_->capturing) {
        state_->device.close();
        state_->capturing = false;
    }
    state_->recording.close();
    state_->open = false;
    state_->rate = 0;
}

bool Microphone::isOpen() const {
    return state_->open;
}

const std::string& Microphone::error() const {
    return state_->error;
}

bool Microphone::refused() const {
    return state_->refused;
}

double Microphone::sampleRate() const {
    return state_->rate;
}

void Microphone::take(std::vector<float>& out) {
    State& s = *state_;
    if (!s.open) return;
    // The refusal and the reason are copied out of the device before close() shuts it; close()
    // leaves both in place for the caller.
    if (s.capturing) {
        if (!s.device.take(out)) {
            s.refused = s.device.refused();
            s.fail(s.device.error());
            close();
        }
        return;
    }
    // What was heard by now, read from the file as it is due (the recording ends with the file).
    const double heardMs = std::max(0.0, s.clock() - s.openedAtMs);
    const double heard = std::min(heardMs * s.rate / 1000, audiofile::MAX_SECONDS * s.rate);
    const auto due = static_cast<std::uint64_t>(heard);
    if (due <= s.delivered) return;
    s.recording.read(out, static_cast<std::size_t>(due - s.delivered));
    // Moves on by what was due, even if the file gave less, so a stretch is not asked for twice.
    s.delivered = due;
    // The check for an empty error logs a failing read once instead of on every call; the
    // microphone stays open.
    if (!s.recording.error().empty() && s.error.empty()) s.fail(s.recording.error());
}

}  // namespace platform
