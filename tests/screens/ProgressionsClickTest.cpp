// The progressions screen's click in the metronome's meters, recorded: every click of the count-in
// and of the grid at its output frame, with the accent click, the quieter normal, soft and
// subdivision clicks and nothing for a mute; the strums on the counted notes; the settings chosen on
// the tempo pop-up, kept in the preference store, and a strum pattern only in its own meter.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "TimingScreens.h"
#include "classes/catalogue/ChordProgressionLibrary.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "platform/Audio.h"
#include "platform/Preferences.h"
#include "scenes/chordProgressions.h"

using namespace timing_test;
using ukecode::Accent;

namespace {

class ProgressionsClick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        settings_globals::applyBuildVariant(settings_globals::BuildVariant::Release);
        CHORD_PROGRESSIONS = std::make_unique<ChordProgressionLibrary>(nlohmann::json::parse(
            R"([{"Name": "Three Chords", "Prog": "I,IV,V", "Desc": "The first three.", "Notes": ""}])"));
        ASSERT_TRUE(app.openTool("progressions_lt", "scenes.chordProgressions"));
    }
    ChordProgressionsScene& screen() {
        return sceneOf<ChordProgressionsScene>(app, "scenes.chordProgressions");
    }
    int frameRate() { return app.engine().service<platform::Audio>()->frameRate(); }
    platform::Preferences& prefs() { return *app.engine().service<platform::Preferences>(); }

    ScreensApp app;
};

struct Case {
    ukecode::Meter meter;
    ukecode::Subdivision subdivision;
    int swing;
    std::string accents;  // "" : the grouping's
    int countIn;
};

TEST_F(ProgressionsClick, EveryClickOfTheCountInAndTheGridLandsOnItsFrame) {
    using S = ukecode::Subdivision;
    const std::vector<Case> cases = {
        {{4, 4}, S::None, 50, "", 1},       {{3, 4}, S::Eighths, 66, "asn", 0},
        {{2, 4}, S::Triplets, 50, "am", 2}, {{5, 4}, S::Eighths, 75, "ansmn", 1},
        {{6, 8}, S::Sixteenths, 60, "", 1}, {{7, 8}, S::None, 50, "", 2},
        {{9, 8}, S::Sixteenths, 50, "", 0}, {{12, 8}, S::None, 50, "asmnasmnasmn", 1},
    };
    constexpr int BPM = 137;  // no whole number of frames a note
    screen().tempo().choose(BPM);
    const int rate = frameRate();
    for (const Case& c : cases) {
        ukecode::MetronomeSettings s{.bpm = BPM,
                                     .meter = c.meter,
                                     .subdivision = c.subdivision,
                                     .swing = c.swing,
                                     .countInBars = c.countIn};
        for (char letter : c.accents) s.accents.push_back(*ukecode::parseAccent(std::string(1, letter)));
        const std::string name = ukecode::meterName(c.meter) + " " +
                                 std::string(ukecode::subdivisionName(c.subdivision)) + " swing " +
                                 std::to_string(c.swing) + " count-in " + std::to_string(c.countIn);
        screen().setClickSettings(s);
        ASSERT_EQ(screen().click().settings().meter, c.meter) << name;
        s = screen().click().settings();

        app.clearSounds();
        ASSERT_TRUE(app.harness().tap("play")) << name;
        const int countInNotes = c.countIn * c.meter.beats;
        const double framesPerNote = 60.0 * rate / BPM;
        app.advance((countInNotes + 2 * c.meter.beats) * 60000.0 / BPM + 100);
        ASSERT_TRUE(app.harness().tap("pause")) << name;

        std::vector<PlayedSound> clicks, notes;
        for (const PlayedSound& sound : app.sounds()) (isClick(sound.name) ? clicks : notes).push_back(sound);
        ASSERT_FALSE(clicks.empty()) << name;
        for (const PlayedSound& click : clicks) EXPECT_TRUE(click.queued) << name;
        const std::int64_t first = clicks.front().frame;  // the count-in's first, or the grid's
        std::size_t i = 0;
        for (int k = 0; k < countInNotes; ++k, ++i) {
            ASSERT_LT(i, clicks.size()) << name;
            EXPECT_LE(std::abs(clicks[i].frame - first - std::llround(k * framesPerNote)), 1)
                << name << ", count-in note " << k;
            EXPECT_EQ(clicks[i].name, k % c.meter.beats == 0 ? ACCENT_CLICK : CLICK)
                << name << ", count-in " << k;
        }
        const std::int64_t gridStart = first + std::llround(countInNotes * framesPerNote);
        // Two bars heard in full, and what of the third was under way at the pause.
        for (const ukecode::Click& g : ukecode::clickGrid(s, 3)) {
            if (g.accent == Accent::Mute) continue;  // a muted beat and its subdivisions sound nothing
            if (g.bar == 3 && i == clicks.size()) break;
            ASSERT_LT(i, clicks.size())
                << name << ", bar " << g.bar << " beat " << g.beat << " sub " << g.sub;
            const PlayedSound& heardClick = clicks[i++];
            const std::string where = name + ", bar " + std::to_string(g.bar) + " beat " +
                                      std::to_string(g.beat) + " sub " + std::to_string(g.sub);
            EXPECT_LE(std::abs(heardClick.frame - gridStart - g.frame(BPM, rate)), 1) << where;
            const bool accent = g.sub == 0 && g.accent == Accent::Accent;
            EXPECT_EQ(heardClick.name, accent ? ACCENT_CLICK : CLICK) << where;
            const double volume = g.sub > 0                  ? MetronomePlayer::SUB_VOLUME
                                  : accent                   ? 1.0
                                  : g.accent == Accent::Soft ? MetronomePlayer::SOFT_VOLUME
                                                             : MetronomePlayer::NORMAL_VOLUME;
            EXPECT_NEAR(heardClick.volume, volume, 1e-6) << where;
        }
        EXPECT_EQ(i, clicks.size()) << name << ": no click off the grid";
        // The strums start on the grid's first note, after the count-in and never during it.
        ASSERT_FALSE(notes.empty()) << name;
        EXPECT_EQ(notes.front().frame, gridStart) << name;
    }
}

TEST_F(ProgressionsClick, ThePopUpRowsAreStoredSharedAndAPatternNeedsItsMeter) {
    ASSERT_TRUE(app.harness().tap("tempoOpen"));
    ASSERT_TRUE(app.harness().tap("meter"));  // 4/4 -> 5/4
    ASSERT_TRUE(app.harness().tap("meter"));  // -> 6/8
    ASSERT_TRUE(app.harness().tap("subdivision"));
    ASSERT_TRUE(app.harness().tap("swing"));
    ASSERT_TRUE(app.harness().tap("beat2"));  // normal -> soft
    ASSERT_TRUE(app.harness().tap("countIn"));
    const ukecode::MetronomeSettings& s = screen().click().settings();
    EXPECT_EQ(ukecode::meterName(s.meter), "6/8");
    EXPECT_EQ(s.subdivision, ukecode::Subdivision::Sixteenths);
    EXPECT_EQ(s.swing, 55);
    EXPECT_EQ(s.accents[1], Accent::Soft);
    EXPECT_EQ(s.countInBars, 2);
    EXPECT_EQ(prefs().getString("app", "timedMeter").value_or(""), "6/8");
    EXPECT_EQ(prefs().getString("app", "timedAccents").value_or(""), "asnann");
    EXPECT_EQ(prefs().getString("app", "metronomeMeter").value_or("4/4"), "4/4")
        << "the metronome screen keeps its own";
    ASSERT_TRUE(app.harness().tap("tempoDone"));

    // The strum patterns are bars of 4/4: in 6/8 the screen keeps one strum a tick.
    ASSERT_TRUE(app.harness().tap("strumMode"));
    EXPECT_FALSE(screen().strumPattern().on());
    EXPECT_EQ(screen().tempoWidget().initialDelay, 2 * 6 + 1) << "two bars of six";

    // Back to 4/4 a pattern may be chosen; a move to another meter turns it off.
    ukecode::MetronomeSettings four = s;
    four.meter = {4, 4};
    four.grouping.clear();
    four.accents.clear();
    four.subdivision = ukecode::Subdivision::None;
    four.swing = 50;
    screen().setClickSettings(four);
    ASSERT_TRUE(app.harness().tap("strumMode"));
    EXPECT_TRUE(screen().strumPattern().on());
    EXPECT_EQ(screen().tempoWidget().initialDelay, ChordProgressionsScene::COUNT_IN);
    ukecode::MetronomeSettings three = four;
    three.meter = {3, 4};
    screen().setClickSettings(three);
    EXPECT_FALSE(screen().strumPattern().on());

    // Settings that do not fit together are refused and leave the ones in use.
    for (auto spoil : {+[](ukecode::MetronomeSettings& b) { b.swing = 66; },  // nothing pairs
                       +[](ukecode::MetronomeSettings& b) {
                           b.subdivision = ukecode::Subdivision::Sixteenths, b.swing = 60;
                       },
                       +[](ukecode::MetronomeSettings& b) { b.accents = {Accent::Soft}; }}) {
        ukecode::MetronomeSettings bad = three;
        spoil(bad);
        screen().setClickSettings(bad);
        EXPECT_EQ(screen().click().settings().swing, 50);
        EXPECT_EQ(screen().click().settings().accents.size(), 3u);
    }

    // Read again on the way back in; a hand-edited store falls back, keeping a good meter.
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("progressions_lt", "scenes.chordProgressions"));
    EXPECT_EQ(ukecode::meterName(screen().click().settings().meter), "3/4");
    ASSERT_TRUE(
        prefs().setValues("app", {{"timedMeter", "7/8"}, {"timedSwing", 99}, {"timedAccents", "zz"}}));
    ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    ASSERT_TRUE(app.tapTo("progressions_lt", "scenes.chordProgressions"));
    const ukecode::MetronomeSettings& fallback = screen().click().settings();
    EXPECT_EQ(ukecode::meterName(fallback.meter), "7/8");
    EXPECT_EQ(fallback.swing, 50);
    EXPECT_EQ(fallback.accents, ukecode::defaultAccents({2, 2, 3}));
}

}  // namespace
