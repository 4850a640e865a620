// Play along on the progressions and strumming screens, heard through a recording in place of the
// microphone (made by scripts/make-playalong-take.py): C and G7, two strums a chord at 120 bpm, our
// click on every beat, every strum 25 ms after its beat (the latency stored here). The changes to
// G7 in bars 2 and 4 come a strum late (C sounds where G7 is due); bar 3's second beat is a rest
// where only our click sounds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TimingScreens.h"
#include "modules/shell/practiceSessions.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "platform/Microphone.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "scenes/chordProgressions.h"
#include "scenes/strummingPatterns.h"

using namespace timing_test;

namespace {

const std::string TAKE =
    std::string(STRUMORA_TEST_SOURCE_DIR) + "/listen/playalong-c-g7-two-late-changes.wav";

void hear(ScreensApp& app, const std::string& file) {
    platform::Engine& engine = app.engine();
    engine.setService(std::make_unique<platform::Microphone>([&engine] { return engine.now(); },
                                                             platform::MicrophoneSource::File, file));
}

// The take's 16-bit samples (after its 44-byte header) times gain.
void writeQuieter(const std::string& from, const std::filesystem::path& to, double gain) {
    std::ifstream in(from, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u);
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, &bytes[i], 2);
        sample = static_cast<std::int16_t>(std::lround(sample * gain));
        std::memcpy(&bytes[i], &sample, 2);
    }
    std::ofstream(to, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScreensAppOptions withLatency() {
    return {.preferences = {{"optionAlwaysShowHelp", false}, {"outputLatencyMs", 25}}};
}

// The progressions screen on C, G7 at 120 bpm, two strums a chord.
ChordProgressionsScene& progressionsAt120(ScreensApp& app) {
    EXPECT_TRUE(app.startToTitle());
    EXPECT_TRUE(app.openTool("progressions_lt", "scenes.chordProgressions"));
    auto& screen = sceneOf<ChordProgressionsScene>(app, "scenes.chordProgressions");
    while (screen.tempo().bpm() < 120) screen.tempo().step(1);
    while (screen.tempo().bpm() > 120) screen.tempo().step(-1);
    EXPECT_TRUE(app.harness().tap("strum4"));  // 4 -> 1
    EXPECT_TRUE(app.harness().tap("strum1"));  // 1 -> 2
    EXPECT_EQ(screen.strumsPerChord(), 2);
    return screen;
}

TEST(PlayAlongMode, TheTakeIsScoredOnItsBeatsAndItsSummaryNamesTheLateChanges) {
    ScreensApp app(withLatency());
    ChordProgressionsScene& screen = progressionsAt120(app);
    ASSERT_EQ(screen.chords().size(), 2u);
    const PlayAlongMode& mode = screen.playAlong();
    hear(app, TAKE);
    ASSERT_TRUE(app.harness().tap(PlayAlongMode::BUTTON_ID));
    EXPECT_TRUE(mode.armed());
    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    EXPECT_TRUE(mode.listening());

    // Bar 2: the C strummed where G7 is due is judged against G7.
    app.advance(3300);
    EXPECT_TRUE(mode.listening());
    EXPECT_NE(mode.shown().line.find("G 7"), std::string::npos) << mode.shown().line;

    // Four chord spans (twice through the progression), then the take ends by itself.
    app.advance(3600);
    EXPECT_FALSE(mode.listening());
    EXPECT_FALSE(screen.tempoWidget().active) << "the end of the take stops the screen";
    EXPECT_FALSE(app.engine().service<platform::Microphone>()->isOpen());
    EXPECT_TRUE(heard(app, 0, false).empty()) << "our strum sound stays off while listening";
    EXPECT_FALSE(heard(app, 0, true).empty()) << "our click goes on";

    ASSERT_TRUE(mode.shown().summary);
    const ukecode::PlayAlongSummary& summary = *mode.shown().summary;
    // Seven strums: the click alone on the rest is ours.
    ASSERT_EQ(summary.strums, 7);
    const std::vector<ukecode::PlacedStrum>& strums = mode.shown().strums;
    // The stored latency is taken off. The onset of bar 3's early strum, heard while G7 rings on,
    // is read 22 ms before its first sample.
    const struct {
        long beat;
        bool match;
        double offsetMs, within;
    } expected[] = {{0, true, 0, 5},    {1, true, -20, 5}, {2, false, 0, 5}, {3, true, 0, 5},
                    {4, true, -30, 25}, {6, false, 0, 5},  {7, true, 0, 5}};
    for (std::size_t i = 0; i < strums.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strums[i].beat, expected[i].beat);
        EXPECT_EQ(strums[i].match, expected[i].match);
        EXPECT_NEAR(strums[i].offsetMs, expected[i].offsetMs, expected[i].within);
    }
    EXPECT_NEAR(summary.chordsRightPct, 100.0 * 5 / 7, 1e-9);
    EXPECT_EQ(summary.missedChanges, (std::vector<int>{2, 4}));
    EXPECT_LT(summary.meanOffsetMs, 0);
    EXPECT_GT(summary.meanOffsetMs, -15);

    // The card: the figures, a bar per strum (early above the line), the changes by name.
    EXPECT_TRUE(mode.shown().summaryShown);
    auto text = [&](const char* id) {
        auto found = std::dynamic_pointer_cast<platform::Text>(app.harness().find(id));
        return found ? found->text() : std::string("(none)");
    };
    EXPECT_EQ(text("playAlongChords"), "Chords right: 71 %");
    EXPECT_EQ(text("playAlongMissed"), "Changes missed: bar 2 (G 7), bar 4 (G 7)");
    EXPECT_NE(text("playAlongTiming").find("early on average"), std::string::npos);
    auto bar = [&](int n) { return app.harness().find("playAlongBar" + std::to_string(n)); };
    ASSERT_TRUE(bar(5) && bar(7));
    EXPECT_EQ(bar(8), nullptr);
    EXPECT_LT(bar(5)->contentBounds().yMax, bar(7)->contentBounds().yMax) << "the early strum rises";

    ASSERT_TRUE(app.harness().tap("playAlongSummary"));
    EXPECT_FALSE(mode.shown().summaryShown);
    EXPECT_TRUE(mode.armed()) << "the next play listens again";

    // The practice log keeps the take as the session's score: five right strums of seven.
    app.advance(5000);  // a session's worth of activity in all
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    app.advance(300);
    practice_log::PracticeLog* log = practice_sessions::practiceLog();
    ASSERT_NE(log, nullptr);
    const auto sessions = log->sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].tool, "chordProgressions");
    ASSERT_TRUE(sessions[0].score);
    EXPECT_NEAR(*sessions[0].score, 5.0 / 7, 1e-9);
    practice_sessions::closePracticeLog();
}

// Stop, or a new tempo (the grid would no longer be the one played to), ends the take early.
TEST(PlayAlongMode, StopOrANewTempoEndsTheTakeEarlyWithTheStrumsSoFar) {
    ScreensApp app(withLatency());
    ChordProgressionsScene& screen = progressionsAt120(app);
    hear(app, TAKE);
    ASSERT_TRUE(app.harness().tap(PlayAlongMode::BUTTON_ID));
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(3800);  // bar 1 and bar 2's late change heard
    ASSERT_TRUE(app.harness().tap("pause"));
    const PlayAlongMode& mode = screen.playAlong();
    EXPECT_FALSE(mode.listening());
    ASSERT_TRUE(mode.shown().summary);
    EXPECT_EQ(mode.shown().summary->strums, 4);
    EXPECT_EQ(mode.shown().summary->missedChanges, (std::vector<int>{2}));

    hear(app, TAKE);
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(2850);  // bar 1 heard and read
    screen.tempo().step(1);
    app.advance(100);
    EXPECT_FALSE(mode.listening());
    EXPECT_FALSE(screen.tempoWidget().active);
    ASSERT_TRUE(mode.shown().summary);
    EXPECT_EQ(mode.shown().summary->strums, 2);
}

TEST(PlayAlongMode, WithoutAMicrophoneOrLoudEnoughSoundItSaysSo) {
    // Headless without a recording there is no microphone: the screen plays as it always does.
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    ASSERT_TRUE(app.openTool("strumming_lt", "scenes.strummingPatterns"));
    auto& strumming = sceneOf<StrummingPatternsScene>(app, "scenes.strummingPatterns");
    ASSERT_TRUE(app.harness().tap(PlayAlongMode::BUTTON_ID));
    app.clearSounds();
    ASSERT_TRUE(app.harness().tap("play"));
    EXPECT_FALSE(strumming.playAlong().listening());
    EXPECT_FALSE(strumming.playAlong().armed());
    EXPECT_EQ(strumming.playAlong().shown().line, "No microphone to listen with");
    EXPECT_FALSE(
        dynamic_cast<wtf_02::ImageButton&>(*app.harness().find(PlayAlongMode::BUTTON_ID)).isPressed());
    app.advance(4000);
    EXPECT_FALSE(heard(app, 0, false).empty()) << "not listening: our strums sound";
    ASSERT_TRUE(app.harness().tap("pause"));

    // The take far off: its strums 40 dB down are too quiet to judge, and nothing is scored.
    const std::filesystem::path quiet =
        std::filesystem::temp_directory_path() / "strumora-playalong-quiet.wav";
    writeQuieter(TAKE, quiet, 0.01);
    hear(app, quiet.string());
    ASSERT_TRUE(app.harness().tap(PlayAlongMode::BUTTON_ID));
    ASSERT_TRUE(app.harness().tap("play"));
    EXPECT_TRUE(strumming.playAlong().listening());
    app.advance(4000);
    EXPECT_EQ(strumming.playAlong().shown().line, "Too quiet — move closer");
    ASSERT_TRUE(app.harness().tap("pause"));
    EXPECT_EQ(strumming.playAlong().shown().line, "No strums heard");
    EXPECT_FALSE(strumming.playAlong().shown().summaryShown);
    std::filesystem::remove(quiet);
}

}  // namespace
