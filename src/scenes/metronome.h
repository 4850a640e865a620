#pragma once

// The metronome screen: tempo (steps of five, or of one in fine mode), tap tempo, the meter and its
// grouping, a dot per counted note that a tap turns accent, normal, soft or mute, subdivision,
// swing and count-in, played by MetronomePlayer. The settings are kept in the preference store.

#include <memory>
#include <vector>

#include "platform/Scene.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "scenes/metronomePlayer.h"
#include "ukecode/Metronome.h"

namespace wtf_02 {
class ImageButton;
class TextButton;
struct LineRecord;
}  // namespace wtf_02

class MetronomeScene : public platform::Scene {
public:
    static constexpr int STEP_BPM = 5;
    static constexpr int FINE_STEP_BPM = 1;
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

    const ukecode::MetronomeSettings& settings() const { return settings_; }
    const MetronomePlayer& player() const { return *player_; }
    bool fine() const { return fine_; }

private:
    void buildDots();
    void refresh();
    void changed();
    void store() const;
    void load();
    void noteHeard(const ukecode::Click& click);
    bool onButton(const platform::TouchEvent& event);

    ukecode::MetronomeSettings settings_;
    ukecode::TapTempo tapper_;
    bool fine_ = false;
    std::unique_ptr<MetronomePlayer> player_;
    std::shared_ptr<platform::Text> bpmLabel_;
    std::shared_ptr<platform::Group> dots_;
    std::vector<std::shared_ptr<platform::Circle>> dotShapes_;
    std::shared_ptr<wtf_02::ImageButton> helpButton_, playButton_, pauseButton_;
    std::shared_ptr<wtf_02::TextButton> slowerButton_, fasterButton_, fineButton_, meterButton_,
        groupingButton_, subdivisionButton_, swingButton_, countInButton_;
};

std::vector<wtf_02::LineRecord> metronomeHelpPage();
