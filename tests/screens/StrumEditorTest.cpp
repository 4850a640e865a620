// The pattern editor as a player meets it: from the strumming screen, a pattern built by taps,
// saved, played with its accents and chuck, copied and pasted, renamed and deleted; and a damaged
// pattern file reported and set aside.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TimingScreens.h"
#include "data/settings.h"
#include "modules/shell/strumPatternStore.h"
#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/widgets/Alert.h"
#include "scenes/strumEditor.h"
#include "scenes/strummingPatterns.h"
#include "utils/chrome/globals_pickerFooter.h"

using namespace timing_test;

namespace {

// Drives the strum pattern editor through the whole app, starting each test on the strumming
// screen. A tap on a slot or button changes the editor, saving writes the pattern file in the
// documents folder, and going back hands the result to the strumming screen's header, wheel,
// arrows and player. The tests therefore check the same pattern in several places: button labels,
// the file's text, the list and the recorded sounds. A derived fixture plants a damaged file
// before the app starts.
constexpr double TICK_MS = 60000.0 / 90;  // the strumming screen starts at 90 bpm

class StrumEditor : public ::testing::Test {
protected:
    // The default argument lets googletest build the fixture without arguments, while
    // DamagedPatternFile passes options that must be in place before the app starts.
    explicit StrumEditor(ScreensAppOptions options = {}) : app(std::move(options)) {}
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        ASSERT_TRUE(app.openTool("strumming_lt", "scenes.strummingPatterns"));
    }
    StrummingPatternsScene& strumming() {
        return sceneOf<StrummingPatternsScene>(app, "scenes.strummingPatterns");
    }
    StrumEditorScene& editor() { return sceneOf<StrumEditorScene>(app, "scenes.strumEditor"); }
    // A failed tap returns from this helper only; the calling test runs on, with the failure
    // recorded.
    void tapTimes(const std::string& id, int times) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(app.harness().tap(id));
    }
    // Gives "?" when the id is absent or is no button, so a comparison fails with a readable value
    // instead of dereferencing null.
    std::string label(std::string_view id) {
        auto* button = dynamic_cast<platform::Button*>(app.harness().find(id).get());
        return button != nullptr ? button->label() : "?";
    }

    ScreensApp app;
};

}  // namespace

TEST_F(StrumEditor, APatternMadeByTapsIsSavedListedAndPlayedWithItsAccentsAndChuck) {
    ASSERT_TRUE(app.tapTo("editPattern", "scenes.strumEditor"));
    // A built-in pattern is the start of a new one.
    EXPECT_EQ(editor().name(), "My pattern 1");
    EXPECT_FALSE(editor().editing());
    // Each tap moves a slot one step along the cycle. The starting pattern is D-D-D-D-, so slot 1
    // begins at D and slot 2 at a rest, and three taps take them to different ends.
    tapTimes("slot1", 3);  // D -> U -> X -> D>
    tapTimes("slot2", 3);  // - -> D -> U -> X
    EXPECT_EQ(label("slot1"), "D>");
    EXPECT_EQ(label("slot2"), "X");
    ASSERT_TRUE(app.harness().tap("save"));
    EXPECT_EQ(editor().status(), "Saved \"My pattern 1\".");
    EXPECT_NE(readText(app.documents(STRUM_PATTERN_FILE)).find("\"D>XD-D-D-\""), std::string::npos);

    ASSERT_TRUE(app.tapTo("back", "scenes.strummingPatterns"));
    // Saved patterns are numbered after the built-in ones, so the first saved one is
    // STRUM_PATTERN_COUNT + 1, both as the current pattern and as the wheel's row.
    EXPECT_EQ(strumming().currentPattern(), STRUM_PATTERN_COUNT + 1);
    EXPECT_EQ(strumming().header().getState().titleObject->text(), "My pattern 1");
    strumming().picker().wheel->selectRow(1, STRUM_PATTERN_COUNT + 1);
    EXPECT_EQ(strumming().picker().wheel->value(1).value, "My pattern 1");
    EXPECT_TRUE(strumming().arrows().slot(1).accent);
    EXPECT_FALSE(strumming().arrows().slot(3).accent);

    app.clearSounds();
    // Taken before the tap on play, so tick n is expected at start + (n - 1) * TICK_MS. Slot 1 is
    // tick 5, about 2667 ms in.
    const double start = app.harness().now();
    ASSERT_TRUE(app.harness().tap("play"));
    app.advance(7 * TICK_MS + 200);  // the count-in and slots 1 to 3
    // Each slot's notes by tick: the accent loudest, the chuck quiet, the plain strum between.
    const auto volumesAt = [&](int tick) {
        std::vector<double> volumes;
        for (const PlayedSound& s : app.sounds()) {
            const double at = s.timeMs - start - (tick - 1) * TICK_MS;
            // The 100 ms window holds a whole strum, whose notes follow each other closely, and
            // ends long before the next tick, 667 ms later. The half millisecond below zero
            // absorbs rounding.
            if (s.name != CLICK && at > -0.5 && at < 100) volumes.push_back(s.volume);
        }
        return volumes;
    };
    // Ticks 5, 6 and 7 are slots 1 to 3 of D>XD-D-D-: accent, chuck, plain. Four volumes each
    // means one note per string.
    for (const auto& [tick, volume] : {std::pair{5, 1.0}, std::pair{6, 0.3}, std::pair{7, 0.8}}) {
        const std::vector<double> volumes = volumesAt(tick);
        ASSERT_EQ(volumes.size(), 4u) << "tick " << tick;
        for (double v : volumes) EXPECT_NEAR(v, volume, 1e-6) << "tick " << tick;
    }
    ASSERT_TRUE(app.harness().tap("pause"));
}

TEST_F(StrumEditor, CopyPasteRenameAndDeleteWithConfirmation) {
    ASSERT_TRUE(app.tapTo("editPattern", "scenes.strumEditor"));
    ASSERT_TRUE(app.harness().tap("copy"));
    EXPECT_EQ(platform::clipboardText(), "D-D-D-D-");

    // Lower case and spaces are accepted. The accent mark belongs to the D before it, so the 17
    // characters left without spaces make 16 slots.
    platform::setClipboardText("d>udu x-xu d-du -udu");
    ASSERT_TRUE(app.harness().tap("paste"));
    EXPECT_EQ(editor().slots().size(), 16u);
    EXPECT_EQ(label("length"), "16 slots");
    EXPECT_EQ(label("slot16"), "U");
    EXPECT_EQ(ukecode::strumText(editor().slots()), "D>UDUX-XUD-DU-UDU");
    platform::setClipboardText("not a pattern");
    ASSERT_TRUE(app.harness().tap("paste"));
    EXPECT_EQ(ukecode::strumText(editor().slots()), "D>UDUX-XUD-DU-UDU");  // kept
    EXPECT_NE(editor().status().find("D (down)"), std::string::npos);
    ASSERT_TRUE(app.harness().tap("length"));
    // Going from 16 slots to 8 keeps the first eight, and the accent on slot 1 with them.
    EXPECT_EQ(ukecode::strumText(editor().slots()), "D>UDUX-XU");
    ASSERT_TRUE(app.harness().tap("save"));

    EXPECT_TRUE(editor().renameTo("Calypso"));
    // A name of blanks only is refused and the earlier name stays.
    EXPECT_FALSE(editor().renameTo("   "));
    EXPECT_EQ(editor().name(), "Calypso");

    // Cancel keeps it; Delete removes it from the file.
    ASSERT_TRUE(app.harness().tap("delete"));
    ASSERT_NE(platform::alerts().current(), nullptr);
    // In this alert answer 1 is Cancel and answer 2 is Delete.
    ASSERT_TRUE(platform::alerts().answer(1));
    EXPECT_EQ(editor().store().patterns().size(), 1u);
    ASSERT_TRUE(app.harness().tap("delete"));
    ASSERT_TRUE(platform::alerts().answer(2));
    EXPECT_TRUE(editor().store().patterns().empty());
    EXPECT_EQ(editor().status(), "Deleted \"Calypso\".");
    EXPECT_EQ(readText(app.documents(STRUM_PATTERN_FILE)).find("Calypso"), std::string::npos);
    ASSERT_TRUE(app.tapTo("back", "scenes.strummingPatterns"));
    // With its only saved pattern gone, the strumming screen is on the first built-in one.
    EXPECT_EQ(strumming().currentPattern(), 1);
    EXPECT_EQ(strumming().patternCount(), STRUM_PATTERN_COUNT);
}

namespace {

class DamagedPatternFile : public StrumEditor {
protected:
    // The file has to exist before the app starts. Its second entry is a number instead of an
    // object, which makes the file count as damaged although the first entry can be read.
    DamagedPatternFile()
        : StrumEditor({.beforeStart = [] {
              ASSERT_TRUE(platform::writeFileAtomic(
                  platform::pathFor(STRUM_PATTERN_FILE, platform::Folder::Documents),
                  R"({"patterns": [{"name": "Kept", "slots": "DUDUDUDU"}, 3]})"));
          }}) {}
};

}  // namespace

TEST_F(DamagedPatternFile, IsReportedSetAsideAndItsGoodPatternsListed) {
    ASSERT_NE(platform::alerts().current(), nullptr);
    EXPECT_NE(platform::alerts().current()->message.find("strumPatterns.json.unreadable"), std::string::npos);
    ASSERT_TRUE(platform::alerts().answer(1));
    // The copy set aside holds the damaged text unchanged, so nothing is lost when the good
    // patterns are listed.
    EXPECT_EQ(readText(app.documents("strumPatterns.json.unreadable")),
              R"({"patterns": [{"name": "Kept", "slots": "DUDUDUDU"}, 3]})");
    EXPECT_EQ(strumming().patternCount(), STRUM_PATTERN_COUNT + 1);
    strumming().picker().wheel->selectRow(1, STRUM_PATTERN_COUNT + 1);
    EXPECT_EQ(strumming().picker().wheel->value(1).value, "Kept");
}
