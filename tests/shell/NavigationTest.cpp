// Scene navigation and the back key on the running app.

#include <gtest/gtest.h>

#include "ShellApp.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "platform/Browser.h"
#include "platform/Scene.h"
#include "platform/SystemControls.h"
#include "platform/widgets/Alert.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

// A scene that only carries its returnTo.
platform::SceneManager::Factory plainScene(std::string returnTo) {
    // Both lambdas hold their own copy of the string, because the factory and onCreate run long
    // after plainScene has returned. returnTo is set when a scene is created, not when its factory
    // is registered.
    return [returnTo] {
        auto scene = std::make_unique<platform::Scene>();
        scene->onCreate = [returnTo](platform::Scene& s, const platform::SceneEvent&) {
            s.returnTo = returnTo;
        };
        return scene;
    };
}

class Navigation : public ::testing::Test {
protected:
    // Each test gets a fresh app that already stands on the title. The scenes form a chain:
    // withReturn goes back to other, other goes back to title, and withoutReturn has an empty
    // returnTo. The targets are written without the "scenes." prefix that the registered names
    // carry.
    void SetUp() override {
        ASSERT_TRUE(app.startToTitle());
        scenes().registerScene("scenes.withReturn", plainScene("other"));
        scenes().registerScene("scenes.withoutReturn", plainScene(""));
        scenes().registerScene("scenes.other", plainScene("title"));
    }
    platform::SceneManager& scenes() { return app.engine().scenes(); }
    // A failed ASSERT leaves only this helper, not the test that called it, so a move that fails
    // here can bring further failures after it.
    void goTo(const std::string& scene) {
        GOTO_SCENE(scene);
        app.advance(400);
        ASSERT_EQ(scenes().currentSceneName(), scene);
    }
    void back() {
        app.harness().pressKey("back");
        app.advance(400);
    }
    // Null while no alert is open, so a test has to check it before it reads a field.
    const platform::AlertRecord* alert() { return platform::alerts().current(); }

    ShellApp app;
};

}  // namespace

TEST_F(Navigation, BackFollowsReturnToAndFallsBackToTheTitle) {
    goTo("scenes.withReturn");
    back();
    EXPECT_EQ(scenes().currentSceneName(), "scenes.other");
    back();
    EXPECT_EQ(scenes().currentSceneName(), "scenes.title");

    // An empty returnTo still leads to the title, and the log names the scene that lacked it.
    goTo("scenes.withoutReturn");
    back();
    EXPECT_EQ(scenes().currentSceneName(), "scenes.title");
    EXPECT_TRUE(app.logged("Missing returnTo from scenes.withoutReturn"));
}

TEST_F(Navigation, OnlyTheReleaseActs) {
    goTo("scenes.withReturn");
    // The two halves of the key press are sent apart, with time in between, so a scene change on
    // the press would already show at the first check.
    app.harness().key("back", platform::KeyPhase::Down);
    app.advance(400);
    EXPECT_EQ(scenes().currentSceneName(), "scenes.withReturn");
    app.harness().key("back", platform::KeyPhase::Up);
    app.advance(400);
    EXPECT_EQ(scenes().currentSceneName(), "scenes.other");

    // Backspace stands for the back key, except while it edits a text field.
    app.engine().setTextInputActive(true);
    app.harness().pressKey("deleteBack");
    app.advance(400);
    // The scene is still the one whose returnTo is title; the same key goes there once the text
    // input flag is off.
    EXPECT_EQ(scenes().currentSceneName(), "scenes.other");
    app.engine().setTextInputActive(false);
    app.harness().pressKey("deleteBack");
    app.advance(400);
    EXPECT_EQ(scenes().currentSceneName(), "scenes.title");
}

TEST_F(Navigation, BackOnTheTitleAsksBeforeLeaving) {
    back();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title, "Strumora");
    EXPECT_EQ(alert()->message, "Exit App?");
    EXPECT_EQ(alert()->buttons, (std::vector<std::string>{"Yes", "No"}));
    // Answers count the buttons from 1: 2 is "No", which keeps the app running, and 1 is "Yes".
    ASSERT_TRUE(platform::alerts().answer(2));
    app.advance(400);
    EXPECT_FALSE(app.engine().quitRequested());
    EXPECT_EQ(scenes().currentSceneName(), "scenes.title");

    back();
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(platform::alerts().answer(1));
    // No time is advanced after the answer, so both the exit request to the system and the
    // engine's quit flag must be set by the answer itself.
    EXPECT_TRUE(app.engine().service<platform::SystemControls>()->exitRequested());
    EXPECT_TRUE(app.engine().quitRequested());
}

TEST_F(Navigation, BackClosesAnOpenHelpOverlayAndNothingElse) {
    goTo("scenes.withReturn");
    int closed = 0;
    // The callback has to destroy the overlay itself; the key press only leads to the call. The
    // counter shows that one press makes one call, and the global must be null afterwards.
    newHelpOverlay({{.text = "Some help"}}, [&] {
        ++closed;
        HELP_OVERLAY_REFERENCE->destroy();
    });
    ASSERT_NE(HELP_OVERLAY_REFERENCE, nullptr);
    back();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(HELP_OVERLAY_REFERENCE, nullptr);
    EXPECT_EQ(scenes().currentSceneName(), "scenes.withReturn");
    // On a scene with a returnTo the same press would otherwise have changed the scene, so the
    // overlay uses the key up.
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(Navigation, GotoActsOnTheEndOfATouchOnly) {
    auto widget = wtf_02::image({.type = "image",
                                 .id = "door",
                                 .parent = &scenes().currentScene()->view(),
                                 .goTo = "other",
                                 .asset = "head",
                                 .touchHandler = [](const platform::TouchEvent& e) { return GOTO(e); }});
    ASSERT_NE(widget, nullptr);
    // The centre of the image is used so that all three touch phases land on it.
    const platform::Point p = widget->contentBounds().center();
    for (platform::TouchPhase phase : {platform::TouchPhase::Began, platform::TouchPhase::Moved}) {
        // The touch counts as handled in these phases too, although the scene stays the same even
        // after time has passed.
        EXPECT_TRUE(app.harness().touch(phase, p.x, p.y)) << "handled, and nothing else";
        app.advance(400);
        EXPECT_EQ(scenes().currentSceneName(), "scenes.title");
    }
    EXPECT_TRUE(app.harness().touch(platform::TouchPhase::Ended, p.x, p.y));
    app.advance(400);
    EXPECT_EQ(scenes().currentSceneName(), "scenes.other");
}
