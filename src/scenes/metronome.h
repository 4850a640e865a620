#pragma once

// The metronome screen: the tempo panel (scenes/tempoPanel.h), the meter and its
// grouping, a dot per counted note that a tap turns accent, normal, soft or mute, subdivision,
// swing and count-in, played by MetronomePlayer. The speed trainer (Trainer) swaps the meter rows
// for its own: the target, the step, the interval (bars or seconds) and what happens at the target;
// playing, it raises the tempo from the one shown, and a line under the header shows how far it
// has come. The practice timer counts down while the metronome plays (paused with it) and ends
// the playing with a chime. The settings are kept in the preference store.

#include <memory>
#include <vector>

#include "platform/Scene.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/Timers.h"
#include "scenes/metronomePlayer.h"
#include "scenes/tempoPanel.h"
#include "ukecode/theory/Metronome.h"

namespace wtf_02 {
class ImageButton;
class TextButton;
struct LineRecord;
}  // namespace wtf_02

class MetronomeScene : public platform::Scene {
public:
    static constexpr int SWINGS[] = {50, 55, 60, 66, 70, 75};

    MetronomeScene();
    ~MetronomeScene() override;

    void create(const platform::SceneEvent& event) override;
    void show(const platform::SceneEvent& event) override;
    void hide(const platform::SceneEvent& event) override;

    void play();
    void stop();
    void setBpm(int bpm);
    void tapTempo();
    void toggleFine();
    void nextMeter();
    void nextGrouping();
    void nextSubdivision();
    void nextSwing();
    void nextCountIn();
    void cycleAccent(int beat);  // from 1
    void nextTimer();
    // The practice timer: minutes chosen (0: off) and milliseconds left.
    int timerMinutes() const { return timerMinutes_; }
    double timerLeftMs() const { return timerLeftMs_; }
    void toggleTrainer();
    void nextTarget();
    void nextStep();
    void nextInterval();
    void nextEnd();
    bool trainerOn() const { return trainerOn_; }
    const ukecode::SpeedTrainer& trainer() const { return trainer_; }

    const ukecode::MetronomeSettings& settings() const { return settings_; }
    const MetronomePlayer& player() const { return *player_; }
    bool fine() const;

private:
    void buildDots();
    void refresh();
    void changed();
    void store() const;
    void load();
    void noteHeard(const ukecode::Click& click);
    void trainerInterval();
    void timerTick();
    void chime();
    void setPlayingBpm(int bpm);
    bool onButton(const platform::TouchEvent& event);

    ukecode::MetronomeSettings settings_;
    std::unique_ptr<TempoPanel> tempoPanel_;
    int timerMinutes_ = 0;
    double timerLeftMs_ = 0;
    double timerSince_ = 0;  // the clock's time the countdown last moved on
    platform::TimerHandle countdown_;
    bool trainerOn_ = false;
    ukecode::SpeedTrainer trainer_;
    long long barsPlayed_ = 0, intervalsPlayed_ = 0;
    platform::TimerHandle trainerTimer_;
    std::shared_ptr<platform::Rect> trainerTrack_, trainerFill_;
    double trackWidth_ = 0;
    std::unique_ptr<MetronomePlayer> player_;
    std::shared_ptr<platform::Group> dots_;
    std::vector<std::shared_ptr<platform::Circle>> dotShapes_;
    std::shared_ptr<wtf_02::ImageButton> helpButton_, playButton_, pauseButton_;
    std::shared_ptr<wtf_02::TextButton> meterButton_, groupingButton_, subdivisionButton_, swingButton_,
        countInButton_, trainerButton_, targetButton_, stepButton_, intervalButton_, endButton_, timerButton_;
};

std::vector<wtf_02::LineRecord> metronomeHelpPage();
