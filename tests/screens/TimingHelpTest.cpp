// The help pages of the tuner, progressions and strumming screens, the welcome page (shown from the
// tuner, never from the timed screens) and the progressions' start tempo by build.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TimingScreens.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "platform/Text.h"
#include "scenes/chordProgressions.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

// Drives the whole app and checks which help page is up, whether the welcome page is still due,
// and the tempo the progressions start with. Each test builds its own app and brings it to the
// title before changing scene. The results are read from the scene's view and from two globals,
// HELP_OVERLAY_REFERENCE and SHOW_FIRST_RUN_HELP. Page contents are checked by walking the display
// tree depth first for a text equal to the whole wanted string, so a partial match does not count.
bool hasText(const platform::DisplayObject& object, const std::string& wanted) {
    if (const auto* text = dynamic_cast<const platform::Text*>(&object); text && text->text() == wanted)
        return true;
    if (const auto* group = dynamic_cast<const platform::Group*>(&object)) {
        for (const auto& child : group->children())
            if (hasText(*child, wanted)) return true;
    }
    return false;
}

}  // namespace

// One app visits the three screens in turn, so each pass has to end on the tools menu, where the
// next entry button is tapped.
TEST(TimingScreensHelp, EachScreenOpensItsOwnHelpPageUnderItsHelpButton) {
    struct Case {
        const char* entry;
        const char* scene;
        const char* title;
        const char* lastCaption;
    };
    const Case cases[] = {
        {"tuner_lt", "scenes.tuner", "Ukulele Tuner", "Press to automatically repeat the last note played"},
        {"progressions_lt", "scenes.chordProgressions", "Chord Progressions",
         "Press to jump back to the first chord in the progression"},
        {"strumming_lt", "scenes.strummingPatterns", "Strumming Patterns",
         "Press to toggle the strum sounds"},
    };
    ScreensApp app;
    ASSERT_TRUE(app.startToTitle());
    app.scrollTitleToMenu();
    ASSERT_TRUE(app.tapTo("tools_lt", "scenes.toolsMenu"));
    for (const Case& c : cases) {
        ASSERT_TRUE(app.tapTo(c.entry, c.scene));
        // Taken before the overlay opens, because the overlay's own button answers to the same id,
        // "help".
        const auto screenHelp = app.engine().scenes().currentScene()->view().findById("help");
        ASSERT_TRUE(app.harness().tap("help")) << c.scene;
        // Fatal, since the next lines read the page through this pointer.
        ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr) << c.scene;
        EXPECT_TRUE(hasText(*HELP_OVERLAY_REFERENCE->page(), c.title)) << c.scene;
        EXPECT_TRUE(hasText(*HELP_OVERLAY_REFERENCE->page(), c.lastCaption)) << c.scene;
        EXPECT_FALSE(screenHelp->isVisible()) << c.scene;
        ASSERT_TRUE(app.harness().tap("help")) << "the overlay's own button closes it";
        EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
        EXPECT_TRUE(screenHelp->isVisible());
        ASSERT_TRUE(app.tapTo("back", "scenes.toolsMenu"));
    }
}

// The timed screens come first, while the welcome is still due: no overlay there then means that
// they leave it alone, not that the tuner has already used it up.
TEST(TimingScreensHelp, TheTunerWelcomesOnceAndTheTimedScreensNever) {
    ScreensApp app({.preferences = {{"optionAlwaysShowHelp", true}}});
    ASSERT_TRUE(app.startToTitle());
    for (const char* scene : {"scenes.chordProgressions", "scenes.strummingPatterns"}) {
        GOTO_SCENE(scene);
        ASSERT_TRUE(app.waitForScene(scene));
        EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr) << scene;
        EXPECT_TRUE(SHOW_FIRST_RUN_HELP) << "still due";
    }
    GOTO_SCENE("scenes.tuner");
    ASSERT_TRUE(app.waitForScene("scenes.tuner"));
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr) << "the welcome page";
    EXPECT_FALSE(SHOW_FIRST_RUN_HELP);
    // The back key has to close the overlay and bring the screen's help button back into view.
    app.harness().pressKey("back");
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_TRUE(app.engine().scenes().currentScene()->view().findById("help")->isVisible());
}

TEST(TimingScreensHelp, TheDebugBuildStartsTheProgressionsAt90Bpm) {
    ScreensApp app;  // the scenarios' build is the debug one
    ASSERT_TRUE(app.startToTitle());
    GOTO_SCENE("scenes.chordProgressions");
    ASSERT_TRUE(app.waitForScene("scenes.chordProgressions"));
    const auto& screen = timing_test::sceneOf<ChordProgressionsScene>(app, "scenes.chordProgressions");
    // The tempo and its widget are compared with the constant, the box with a literal, so changing
    // DEBUG_START_BPM alone fails just the text check.
    EXPECT_EQ(screen.tempo().bpm(), ChordProgressionsScene::DEBUG_START_BPM);
    EXPECT_EQ(screen.tempoWidget().bpm, ChordProgressionsScene::DEBUG_START_BPM);
    EXPECT_EQ(screen.tempo().box().text(), "90 bpm");
}
