#pragma once

// The latency calibration screen: after four count-in clicks the player taps the pad with each of
// eight clicks; the median offset of the taps from when the clicks were due to be heard is what the
// output adds (a wireless speaker, a sound server). It is stored for the output device
// (modules/latencyPreferences.h) and from then on what is drawn with a sound (the tempo widget's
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
    void stop();
    void tap(double atMs);
    bool running() const { return running_; }
    // When each counted click is heard, on the engine's clock.
    const std::vector<double>& clickTimes() const { return clicks_; }
    const std::string& status() const { return status_->text(); }

private:
    bool onButton(const platform::TouchEvent& event);
    void finish();
    void showStored();

    platform::Audio* audio_ = nullptr;
    const platform::Sound* click_ = nullptr;
    int group_ = 0;
    bool running_ = false;
    std::vector<double> clicks_;
    std::vector<double> taps_;
    platform::TimerHandle end_;
    std::shared_ptr<platform::RoundedRect> pad_;
    std::shared_ptr<platform::Text> status_, stored_;
};
