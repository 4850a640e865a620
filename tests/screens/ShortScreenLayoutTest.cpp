// The rows of the pattern editor, the progression editor, the progressions screen's columns and
// tempo pop-up, and the
// latency screen stay
// on the screen and clear of one another, from top to bottom, on a phone and on a tablet, whose
// content is shorter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensApp.h"
#include "data/settings.h"

namespace {

// Every object named is shown and lies within the screen's height, each below the one before it.
void expectRowsOnScreen(ScreensApp& app, const std::vector<std::string>& ids) {
    double above = layout::TOP;
    std::string previous = "the top";
    for (const std::string& id : ids) {
        const auto object = app.harness().find(id);
        ASSERT_NE(object, nullptr) << id;
        const platform::Bounds b = object->contentBounds();
        EXPECT_GE(b.yMin, above) << id << " reaches up into " << previous;
        EXPECT_LE(b.yMax, layout::H) << id;
        above = b.yMax;
        previous = id;
    }
}

TEST(ShortScreenLayout, ThePatternEditorAtSixteenSlotsWithItsStatusLine) {
    for (const char* device : {"", "ipad"}) {
        SCOPED_TRACE(*device != 0 ? device : "phone");
        ScreensApp app({.device = device});
        ASSERT_TRUE(app.startToTitle());
        // Straight to the screen: the title's menu scrolls differently on each device.
        app.engine().scenes().gotoScene("scenes.strummingPatterns");
        ASSERT_TRUE(app.waitForScene("scenes.strummingPatterns"));
        ASSERT_TRUE(app.harness().tap("editPattern"));
        ASSERT_TRUE(app.waitForScene("scenes.strumEditor"));
        ASSERT_TRUE(app.harness().tap("length"));
        ASSERT_TRUE(app.harness().tap("copy"));  // puts a line in the status
        app.advance(300);
        // One of each row: the second row of slots starts at slot 9, and the buttons stand in pairs.
        expectRowsOnScreen(
            app, {"patternName", "slot1", "slot9", "patternText", "length", "copy", "save", "status"});
        expectRowsOnScreen(app, {"newPattern", "paste", "delete"});
    }
}

TEST(ShortScreenLayout, TheProgressionsLeftColumnInAPattern) {
    for (const char* device : {"", "ipad"}) {
        SCOPED_TRACE(*device != 0 ? device : "phone");
        ScreensApp app({.device = device});
        ASSERT_TRUE(app.startToTitle());
        app.engine().scenes().gotoScene("scenes.chordProgressions");
        ASSERT_TRUE(app.waitForScene("scenes.chordProgressions"));
        ASSERT_TRUE(app.harness().tap("strumMode"));  // the bars per chord show in a pattern
        app.advance(300);
        expectRowsOnScreen(app, {"strumMode", "barsPerChord", "clickToggle", "soundToggle", "reset"});
    }
}

TEST(ShortScreenLayout, TheProgressionEditorWithItsStatusLineAboveTheFooter) {
    for (const char* device : {"", "ipad"}) {
        SCOPED_TRACE(*device != 0 ? device : "phone");
        ScreensApp app({.device = device});
        ASSERT_TRUE(app.startToTitle());
        app.engine().scenes().gotoScene("scenes.chordProgressions");
        ASSERT_TRUE(app.waitForScene("scenes.chordProgressions"));
        // The editor's button rides on the footer, clear of the right column.
        expectRowsOnScreen(app, {"tempoOpen", "smoothChanges", "capo"});
        expectRowsOnScreen(app, {"play", "editProgression"});
        ASSERT_TRUE(app.harness().tap("editProgression"));
        ASSERT_TRUE(app.waitForScene("scenes.progressionEditor"));
        ASSERT_TRUE(app.harness().tap("save"));  // puts a line in the status
        app.advance(300);
        expectRowsOnScreen(
            app, {"progressionName", "steps1", "addStep", "beats", "newProgression", "status", "pickerOpen"});
        expectRowsOnScreen(app, {"progressionName", "nextStep", "kind", "bars", "delete", "status"});
    }
}

TEST(ShortScreenLayout, TheProgressionsTempoPopUpWithItsMeterRows) {
    for (const char* device : {"", "ipad"}) {
        SCOPED_TRACE(*device != 0 ? device : "phone");
        ScreensApp app({.device = device});
        ASSERT_TRUE(app.startToTitle());
        app.engine().scenes().gotoScene("scenes.chordProgressions");
        ASSERT_TRUE(app.waitForScene("scenes.chordProgressions"));
        ASSERT_TRUE(app.harness().tap("tempoOpen"));
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(app.harness().tap("meter"));  // 12/8: twelve dots
        expectRowsOnScreen(app, {"tempoCard"});
        expectRowsOnScreen(app, {"faster", "tap", "accentDots", "meter", "subdivision", "countIn"});
        const platform::Bounds card = app.harness().find("tempoCard")->contentBounds();
        for (const char* id : {"beat1", "beat12", "meter", "grouping", "swing", "countIn"}) {
            const auto object = app.harness().find(id);
            ASSERT_NE(object, nullptr) << id;
            const platform::Bounds b = object->contentBounds();
            EXPECT_GE(b.yMin, card.yMin) << id;
            EXPECT_LE(b.yMax, card.yMax) << id;
            EXPECT_GE(b.xMin, 0) << id;
            EXPECT_LE(b.xMax, layout::W) << id;
        }
    }
}

TEST(ShortScreenLayout, TheLatencyScreen) {
    for (const char* device : {"", "ipad"}) {
        SCOPED_TRACE(*device != 0 ? device : "phone");
        ScreensApp app({.device = device});
        ASSERT_TRUE(app.startToTitle());
        app.engine().scenes().gotoScene("scenes.latencyCalibration");
        ASSERT_TRUE(app.waitForScene("scenes.latencyCalibration"));
        expectRowsOnScreen(app, {"latencyIntro", "tapPad", "calibrate", "latencyStored"});
        expectRowsOnScreen(app, {"tapPad", "calibrateByEar"});
    }
}

}  // namespace
