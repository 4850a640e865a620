#pragma once

// The latency calibration screen: after four count-in clicks the player taps the pad with each of
// eight clicks, or (Listen) strums with each while the microphone hears the strums; the median
// offset of the taps or strums from when the clicks were due to be heard is what the output adds
// (a wireless speaker, a sound server). It is stored for the output device
// (modules/shell/latencyPreferences.h) and from then on what is drawn with a sound (the tempo widget's
// flash, the strums, the metronome's dots) comes that much later.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/Timers.h"

namespace platform {
class Audio;
class Sound;
}  // namespace platform

class LatencyCalibrationScene : public platform::Scene {
public:
    static constexpr int BPM = 100;
    static constexpr int COUNT_IN = 4;
    static constexpr double LEAD_MS = 400;  // from the start to the first count-in click

    LatencyCalibrationScene();
    ~LatencyCalibrationScene() override;

    void create(const platform::SceneEvent& event) override;
    void show(const platform::SceneEvent& event) override;
    void hide(const platform::SceneEvent& event) override;

    void start();
    // Starts with the microphone hearing the strums instead of taps; false (and a message) when no
    // microphone opens.
    bool startListening();
    void stop();
    void tap(double atMs);
    bool running() const { return running_; }
    bool listening() const { return listening_; }
    // When each counted click is heard, on the engine's clock.
    const std::vector<double>& clickTimes() const { return clicks_; }
    const std::string& status() const { return status_->text(); }

private:
    void finish();
    void showStored();
    void hearMore();
    void stopHearing();
    // When each strum heard began, on the engine's clock.
    std::vector<double> strumTimes() const;

    platform::Audio* audio_ = nullptr;
    const platform::Sound* click_ = nullptr;
    int group_ = 0;
    bool running_ = false;
    std::vector<double> clicks_;
    std::vector<double> taps_;
    bool listening_ = false;
    std::vector<float> heard_;  // what the microphone heard since listening started
    double heardLastMs_ = 0;    // the engine's time of the last sample heard
    double heardRate_ = 0;
    std::uint64_t hearing_ = 0;  // the frame listener that takes the microphone's samples
    platform::TimerHandle end_;
    std::shared_ptr<platform::RoundedRect> pad_;
    std::shared_ptr<platform::Text> status_, stored_;
};
