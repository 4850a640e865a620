// The volume keys on the title screen: steps, clamping, the repeat while held and the indicator.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ShellApp.h"
#include "data/settings.h"
#include "modules/shell/volumeKeys.h"
#include "platform/Audio.h"
#include "platform/Group.h"

namespace {

// Every test starts from the title screen with an observer that collects the notes played. The
// audio pointer is borrowed from the app's engine and is not deleted here.
class VolumeKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        audio = app.engine().service<platform::Audio>();
        ASSERT_NE(audio, nullptr);
        audio->setPlayObserver([this](const platform::AudioPlay& play) { plays.push_back(play); });
    }
    // The level the knob shows, from its place on the bar.
    double knobLevel() {
        auto knob = app.harness().findAs<platform::DisplayObject>("volumeKnob");
        const double barWidth = 0.75 * layout::W;
        return knob ? (knob->x() - (layout::CX - barWidth / 2)) / barWidth : -1;
    }
    // Gives -1 when there is no indicator, so that a missing one is not mistaken for one that has
    // faded to 0.
    double indicatorAlpha() {
        auto indicator = volumeIndicator();
        return indicator ? indicator->alpha() : -1;
    }

    ShellApp app;
    platform::Audio* audio = nullptr;
    std::vector<platform::AudioPlay> plays;
};

}  // namespace

TEST_F(VolumeKeys, OnePressStepsAndClamps) {
    struct Case {
        const char* key;
        double from, to;
    };
    // A press moves the level by 0.1 and the result is held between 0 and 1, so 0.05 goes down to
    // 0 and not to -0.05.
    const Case cases[] = {
        {"volumeUp", 0.5, 0.6},  {"volumeDown", 0.5, 0.4}, {"volumeUp", 1, 1},
        {"volumeDown", 0.05, 0}, {"volumeUp", 0.95, 1},    {"volumeDown", 0, 0},
    };
    for (const Case& c : cases) {
        audio->setMediaVolume(c.from);
        plays.clear();
        app.harness().pressKey(c.key);
        EXPECT_NEAR(audio->mediaVolume(), c.to, 1e-9) << c.key << " from " << c.from;
        EXPECT_NEAR(knobLevel(), c.to, 1e-9) << c.key << " from " << c.from;
        ASSERT_EQ(plays.size(), 1u) << "the note plays even at the end of the scale";
        EXPECT_EQ(plays[0].name, "C4");
        // Lets the indicator finish its delay and fade, so the next case starts from rest.
        app.advance(1000);
    }
}

TEST_F(VolumeKeys, AHeldKeyRepeatsEveryQuarterSecondUntilReleased) {
    audio->setMediaVolume(0.2);
    struct Step {
        double at, level;
    };
    std::vector<Step> steps;
    const double pressed = app.harness().now();
    audio->setPlayObserver([&](const platform::AudioPlay& play) {
        steps.push_back({app.harness().now() - pressed, play.mediaVolume});
    });
    app.harness().key("volumeUp", platform::KeyPhase::Down);
    // The extra 10 ms make sure the repeat due at 1000 ms is counted, while the next one, at 1250
    // ms, is still far off.
    app.advance(1010);
    ASSERT_EQ(steps.size(), 5u) << "on the press and at 250, 500, 750 and 1000 ms";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i].at, 250.0 * i, 1) << i;
        // The press itself takes 0.2 to 0.3, and the four repeats lead on to 0.7, well below the
        // upper limit, so clamping cannot hide a missing step.
        EXPECT_NEAR(steps[i].level, 0.3 + 0.1 * i, 1e-9) << i;
    }

    app.harness().key("volumeUp", platform::KeyPhase::Up);
    // Four repeat periods pass, so a repeat that survived the release would add to the steps.
    app.advance(1000);
    EXPECT_EQ(steps.size(), 5u);
    EXPECT_FALSE(volumeKeyState().repeating);
}

TEST_F(VolumeKeys, PressesThatChangeNothing) {
    audio->setMediaVolume(0.5);
    app.harness().pressKey("a");
    app.advance(600);
    EXPECT_EQ(audio->mediaVolume(), 0.5) << "another key starts no repeat";
    EXPECT_EQ(volumeIndicator(), nullptr);

    // A second press without a release in between (another key while one is held) is ignored.
    app.harness().key("volumeUp", platform::KeyPhase::Down);
    app.harness().key("volumeDown", platform::KeyPhase::Down);
    // Had the second key counted, the level would be back at 0.5.
    EXPECT_NEAR(audio->mediaVolume(), 0.6, 1e-9);
    app.harness().key("volumeUp", platform::KeyPhase::Up);

    // Release and press again within a repeat period: one repeat chain, not two.
    audio->setMediaVolume(0.2);
    app.harness().key("volumeUp", platform::KeyPhase::Down);
    app.advance(100);
    app.harness().key("volumeUp", platform::KeyPhase::Up);
    app.advance(100);
    app.harness().key("volumeUp", platform::KeyPhase::Down);
    // The presses at 0 and 200 ms give 0.3 and 0.4, and the repeat at 450 ms gives 0.5 before the
    // clock stops at 460 ms. A chain left over from the first press would also fire at 250 ms and
    // end at 0.6.
    app.advance(260);
    EXPECT_NEAR(audio->mediaVolume(), 0.5, 1e-9) << "two presses and one repeat";
    app.harness().key("volumeUp", platform::KeyPhase::Up);
}

TEST_F(VolumeKeys, TheIndicatorFadesAndRestartsOnAnotherPress) {
    audio->setMediaVolume(0.5);
    app.harness().pressKey("volumeUp");
    EXPECT_EQ(indicatorAlpha(), 1);
    app.advance(490);
    EXPECT_EQ(indicatorAlpha(), 1) << "held for 500 ms";
    // Now 625 ms after the press, so the fade that began at 500 ms is under way but not over.
    app.advance(135);
    const double halfWay = indicatorAlpha();
    EXPECT_GT(halfWay, 0);
    EXPECT_LT(halfWay, 1);
    EXPECT_TRUE(volumeKeyState().fading);

    // Pressing in mid-fade must stop the running fade as well as restore full alpha, or the old
    // fade would go on dimming the indicator during the new delay.
    app.harness().pressKey("volumeUp");
    EXPECT_EQ(indicatorAlpha(), 1);
    app.advance(490);
    EXPECT_EQ(indicatorAlpha(), 1) << "a fresh 500 ms delay";
    // By 790 ms after the second press the delay and the whole fade are over.
    app.advance(300);
    EXPECT_EQ(indicatorAlpha(), 0);
    EXPECT_FALSE(volumeKeyState().fading);
}
