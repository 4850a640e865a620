// Play, pause, ping-pong and repeat on the scales screen, checked against the recorded note samples.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PracticeScreens.h"
#include "ScreensApp.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "scenes/scales.h"

namespace {

using practice_screens::soundsSince;

// The first note sounds on the tap and the rest follow one step apart, so note n is heard after n
// - 1 steps. Eight notes end after eight steps, and the small extra in each wait carries it past
// the boundary.
constexpr double STEP_MS = ukecode::FretboardView::SCALE_DELAY_MS;

const std::vector<std::string> C_MAJOR_UP = {"C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5"};

// GoogleTest builds a new fixture, and so a new app, for each test: ping-pong, repeat and the
// position left by one test never reach the next.
class ScalesPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openTool("scales_lt", "scenes.scales"));
        app.advance(600);
        app.clearSounds();
    }

    // Looks the scene up on every call instead of keeping a reference. The cast to a reference
    // throws if the scene is of another type, which fails the test.
    ScalesScene& scales() {
        return dynamic_cast<ScalesScene&>(*app.engine().scenes().findScene("scenes.scales"));
    }
    bool shown(std::string_view id) { return app.harness().find(id) != nullptr; }
    bool pingPongEnabled() {
        return dynamic_cast<wtf_02::ImageButton&>(*scales().view().findById("pingpong")).isEnabled();
    }
    // The pause after the swipe lets the board settle at its new position before anything is
    // tapped.
    void swipeUp() {
        app.swipe(-40);
        app.advance(600);
    }
    double now() { return app.harness().now(); }

    ScreensApp app;
};

}  // namespace

TEST_F(ScalesPlayback, PositionOnePlaysUpAndWithPingPongBackDown) {
    swipeUp();
    ASSERT_EQ(scales().position(), 1);
    // Sounds are counted from this moment, so each run is checked apart from the ones before it.
    double start = now();
    ASSERT_TRUE(app.harness().tap("play"));
    EXPECT_TRUE(shown("pause"));
    EXPECT_FALSE(pingPongEnabled()) << "disabled while the scale plays";
    app.advance(STEP_MS * 8 + 100);
    EXPECT_EQ(soundsSince(app, start), C_MAJOR_UP);
    EXPECT_TRUE(shown("play")) << "completion brings play back";
    EXPECT_TRUE(pingPongEnabled()) << "enabled again on completion";

    ASSERT_TRUE(app.harness().tap("pingpong"));
    start = now();
    ASSERT_TRUE(app.harness().tap("play"));
    // A tap on the disabled box while playing changes nothing.
    app.harness().tap("pingpong");
    // Eight notes up and seven down make fifteen steps: the top C5 is played once, and the way
    // back starts at B4.
    app.advance(STEP_MS * 15 + 100);
    std::vector<std::string> upAndDown = C_MAJOR_UP;
    upAndDown.insert(upAndDown.end(), {"B4", "A4", "G4", "F4", "E4", "D4", "C4"});
    EXPECT_EQ(soundsSince(app, start), upAndDown);
    // Ping-pong was ticked before play, so a tap accepted while the box was disabled would have
    // unticked it.
    EXPECT_TRUE(dynamic_cast<wtf_02::ImageButton&>(*scales().view().findById("pingpong")).isPressed());
}

TEST_F(ScalesPlayback, PauseThenPlayResumesWhereItStoppedAndAfterTheEndStartsAgain) {
    swipeUp();
    double start = now();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(STEP_MS * 2 + 100);  // C4, D4 and E4 have sounded
    ASSERT_TRUE(app.harness().tap("pause"));
    EXPECT_TRUE(shown("play"));
    EXPECT_TRUE(pingPongEnabled()) << "enabled on pause";
    // Long enough for several more notes, which shows that the pause holds and does not merely
    // delay the next one.
    app.advance(3000);
    EXPECT_EQ(soundsSince(app, start), (std::vector<std::string>{"C4", "D4", "E4"}));

    start = now();
    ASSERT_TRUE(app.harness().tap("play"));
    // Three of the eight notes were heard before the pause, so five steps finish the scale.
    app.advance(STEP_MS * 5 + 100);
    EXPECT_EQ(soundsSince(app, start), (std::vector<std::string>{"F4", "G4", "A4", "B4", "C5"}));
    EXPECT_TRUE(shown("play"));

    start = now();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(STEP_MS * 8 + 100);
    EXPECT_EQ(soundsSince(app, start), C_MAJOR_UP) << "a finished scale starts from the beginning";
}

// The two halves differ on purpose: a swipe stops the sound at once, while a pick changes the
// board and leaves the running scale alone.
TEST_F(ScalesPlayback, AChangeOfPositionStopsTheScaleButAPickerChoiceDoesNot) {
    double start = now();
    ASSERT_TRUE(app.harness().tap("play"));
    // One step and a little more: C4 and D4 have sounded, and the swipe must come before E4 is
    // due.
    app.advance(STEP_MS + 100);
    swipeUp();
    EXPECT_FALSE(scales().board().isPlayingAScale());
    EXPECT_TRUE(shown("play"));
    EXPECT_TRUE(pingPongEnabled());
    app.advance(3000);
    EXPECT_EQ(soundsSince(app, start), (std::vector<std::string>{"C4", "D4"}));

    start = now();
    ASSERT_TRUE(app.harness().tap("play"));
    // Row 10 is A and row 8 the minor pentatonic. The time the pick takes counts towards the
    // playing scale, so the eight steps waited below are more than enough to finish it.
    practice_screens::pickRows(app, scales().picker(), 10, 8,
                               2 * ScalesScene::BOARD_FADE_MS);  // A minor pent.
    EXPECT_TRUE(scales().board().isPlayingAScale());
    app.advance(STEP_MS * 8);
    EXPECT_EQ(soundsSince(app, start), C_MAJOR_UP) << "plays on with the notes it started with";
    EXPECT_TRUE(shown("play"));

    // Paused, then another scale chosen: play starts the scale on show.
    ASSERT_TRUE(app.harness().tap("play"));
    // Leaves A minor pentatonic paused just after its start. If the pause survived the next pick,
    // play would go on with its remaining notes instead of C major from C4.
    app.advance(100);
    ASSERT_TRUE(app.harness().tap("pause"));
    app.advance(1000);
    practice_screens::pickRows(app, scales().picker(), 1, 1, 2 * ScalesScene::BOARD_FADE_MS);  // C major
    start = now();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(STEP_MS * 8 + 100);
    EXPECT_EQ(soundsSince(app, start), C_MAJOR_UP);
}

TEST_F(ScalesPlayback, RepeatPlaysTheScaleAgainTwoSecondsAfterItEnds) {
    swipeUp();
    ASSERT_TRUE(app.harness().tap("repeat"));
    ASSERT_TRUE(app.harness().tap("play"));
    // Only 10 ms past the end, so that the time noted as the end is close to the real one and the
    // 100 ms margins around the repeat delay hold.
    app.advance(STEP_MS * 8 + 10);
    ASSERT_TRUE(shown("play")) << "ended";
    const double ended = now();
    app.advance(ScalesScene::REPEAT_DELAY_MS - 100);
    EXPECT_TRUE(soundsSince(app, ended).empty());
    EXPECT_TRUE(shown("play"));
    // Crosses the delay by 100 ms: the first note is due, the second is not.
    app.advance(200);
    EXPECT_EQ(soundsSince(app, ended), (std::vector<std::string>{"C4"}));
    EXPECT_TRUE(shown("pause"));
    EXPECT_FALSE(pingPongEnabled());

    // Unticked during the wait, it does not come again.
    app.advance(STEP_MS * 8);
    ASSERT_TRUE(app.harness().tap("repeat"));
    // The second run has ended by now and its repeat is pending, so unticking has to cancel a wait
    // already under way. Twice the delay leaves ample room for a stray repeat to be heard.
    const double unticked = now();
    app.advance(ScalesScene::REPEAT_DELAY_MS * 2);
    EXPECT_TRUE(soundsSince(app, unticked).empty());
}
