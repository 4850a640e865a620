/*
 * Exercises alerts, the activity indicator and the web view on a headless stage. Alerts pass
 * through one shared queue: the front one is drawn as a modal dialog, and answering or cancelling
 * it calls its listener and brings up the next. Tests reply either directly through that queue or
 * by tapping and pressing keys on the stage, and the fixture collects the replies as strings so
 * that their order can be compared. A large rect on the page counts the touches that get past
 * whatever covers it.
 */
#include <gtest/gtest.h>

#include "platform/Browser.h"
#include "platform/Files.h"
#include "platform/Shapes.h"
#include "platform/headless/Harness.h"
#include "platform/widgets/ActivityIndicator.h"
#include "platform/widgets/Alert.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/WebView.h"

namespace {

using platform::AlertEvent;
using platform::alerts;
using Strings = std::vector<std::string>;

struct NativeFixture : ::testing::Test {
    platform::testing::Harness h;
    Strings answers;

    // Makes a listener that notes its outcome as text, such as "exit 2" for the second button or
    // "exit cancelled". The name is captured by value because the listener runs long after this
    // call has returned.
    platform::AlertListener record(std::string name) {
        return [this, name](const AlertEvent& e) {
            answers.push_back(name + (e.cancelled ? " cancelled" : " " + std::to_string(e.index)));
        };
    }
};

TEST_F(NativeFixture, AlertsQueueAndAreAnsweredInOrderByIndex) {
    platform::showAlert("Strumora", "Exit App?", {"Yes", "No"}, record("exit"));
    platform::showAlert("Strumora", "No results found!", {"Ok"}, record("search"));
    ASSERT_TRUE(alerts().current());
    EXPECT_EQ(alerts().current()->message, "Exit App?");
    // The alert on show is not part of the waiting count.
    EXPECT_EQ(alerts().waitingCount(), 1u);
    // Button numbers start at 1. A number without a button is refused and leaves the alert up, so
    // the next answer still goes to the same one.
    EXPECT_FALSE(alerts().answer(3));  // no third button
    EXPECT_TRUE(alerts().answer(2));
    ASSERT_TRUE(alerts().current());
    EXPECT_EQ(alerts().current()->message, "No results found!");
    EXPECT_TRUE(alerts().answer(1));
    EXPECT_FALSE(alerts().current());
    // With the queue empty there is nothing to answer, and the call reports false.
    EXPECT_FALSE(alerts().answer(1));
    EXPECT_EQ(answers, (Strings{"exit 2", "search 1"}));
    // Answered alerts stay in the history with their buttons and the chosen number.
    ASSERT_EQ(alerts().history().size(), 2u);
    EXPECT_EQ(alerts().history()[0].answer, 2);
    EXPECT_EQ(alerts().history()[0].buttons, (Strings{"Yes", "No"}));
}

TEST_F(NativeFixture, AlertAskedForByAListenerWaitsBehindTheQueue) {
    // This listener runs while the first alert is being answered, when "second" is already queued.
    // The new alert must join the end instead of jumping ahead.
    platform::showAlert("Strumora", "first", {"Ok"}, [&](const AlertEvent&) {
        platform::showAlert("Strumora", "from the listener", {"Ok"}, record("third"));
    });
    platform::showAlert("Strumora", "second", {"Ok"}, record("second"));
    alerts().answer(1);
    EXPECT_EQ(alerts().current()->message, "second");
    alerts().answer(1);
    EXPECT_EQ(alerts().current()->message, "from the listener");
}

TEST_F(NativeFixture, DrawnDialogIsModalAndItsButtonsAnswer) {
    int below = 0;
    auto page = h.engine().stage().root().make<platform::Rect>(1000, 1000);
    page->setTouchListener([&](const platform::TouchEvent&) { return ++below > 0; });
    platform::showAlert("Strumora", "Video bookmarked", {"Cancel", "Ok"}, record("bookmark"));
    // Gives the dialog time to appear before it is tapped.
    h.advance(300);
    h.tapAt(5, 5);  // on the veil
    EXPECT_EQ(below, 0);
    // The digit in the id is the number the listener receives.
    ASSERT_TRUE(h.tap("alertButton2"));
    EXPECT_EQ(answers, (Strings{"bookmark 2"}));
    EXPECT_FALSE(h.find("alert"));
    // The same point that hit the veil before now reaches the page, which shows that the veil went
    // away with the dialog.
    h.tapAt(5, 5);
    EXPECT_GT(below, 0);
}

TEST(AlertLayout, ALongMessageScrollsAndKeepsTheButtonsOnScreen) {
    platform::testing::Harness h({.device = "iphone4"});
    // The sentence is 50 characters long, so 24 repeats give exactly 1200, far more than the
    // dialog can show at once.
    std::string text;
    while (text.size() < 1200) text += "Strum along with the new lesson videos this week. ";
    std::vector<std::string> answers;
    platform::showAlert("Strumora", text, {"Yes", "No"},
                        [&](const AlertEvent& e) { answers.push_back(std::to_string(e.index)); });
    h.advance(300);
    const platform::ContentArea& area = h.engine().content();
    for (const char* id : {"alertButton1", "alertButton2"}) {
        auto button = h.find(id);
        ASSERT_TRUE(button) << id;
        const platform::Bounds b = button->contentBounds();
        // However long the message, both buttons must lie fully between the top and bottom of the
        // content area.
        EXPECT_GE(b.yMin, 0) << id;
        EXPECT_LE(b.yMax, area.height) << id;
    }
    auto view = h.findAs<platform::ScrollView>("alertMessage");
    ASSERT_TRUE(view);
    const platform::Bounds box = view->contentBounds();
    // The drag starts and ends 10 units inside the message box, so it stays on the scrolling text.
    h.drag(area.width / 2, box.yMax - 10, area.width / 2, box.yMin + 10, 300);
    h.advance(1000);
    EXPECT_LT(view->contentPosition().y, -50);
    ASSERT_TRUE(h.tap("alertButton2"));
    // Dragging the message must not have answered the alert, so the button tap is the single
    // reply.
    EXPECT_EQ(answers, (Strings{"2"}));
}

TEST_F(NativeFixture, BackKeyAndCancelDismissWithoutAChoice) {
    int appKeys = 0;
    h.engine().addKeyListener([&](const platform::KeyEvent&) { return ++appKeys > 0; });
    platform::showAlert("Strumora", "Exit App?", {"Yes", "No"}, record("exit"));
    // The returned handle can cancel this alert while it still waits behind the first.
    const auto waiting = platform::showAlert("Strumora", "later", {"Ok"}, record("later"));
    EXPECT_TRUE(platform::cancelAlert(waiting));
    h.pressKey("back");
    // The dialog consumes the back key, so the app's listener sees neither of its two events.
    EXPECT_EQ(appKeys, 0);
    // The waiting alert is cancelled first and reports first, without disturbing the one on show.
    EXPECT_EQ(answers, (Strings{"later cancelled", "exit cancelled"}));
    // A handle is spent once its alert has been cancelled, and a second attempt reports false.
    EXPECT_FALSE(platform::cancelAlert(waiting));
    h.pressKey("back");
    EXPECT_EQ(appKeys, 2);  // with no dialog the keys reach the app again
}

TEST_F(NativeFixture, AlertWithoutButtonsCanStillBeClosed) {
    platform::showAlert("Strumora", "Note", {});
    ASSERT_TRUE(alerts().current());
    // An empty button list gets one default button, so the dialog can be dismissed. It has no
    // listener either, and answering works without one.
    EXPECT_EQ(alerts().current()->buttons, (Strings{"OK"}));
    EXPECT_TRUE(alerts().answer(1));
}

TEST_F(NativeFixture, ActivityIndicatorCoversEverythingWhileShown) {
    int below = 0;
    auto page = h.engine().stage().root().make<platform::Rect>(1000, 1000);
    page->setTouchListener([&](const platform::TouchEvent&) { return ++below > 0; });
    platform::setActivityIndicator(true);
    platform::setActivityIndicator(true);
    // Showing it twice counts once, and calls are not nested: the single hide below removes it.
    EXPECT_EQ(platform::activityIndicator().timesShown(), 1);
    platform::showAlert("Strumora", "meanwhile", {"Ok"});
    auto& layer = h.engine().stage().topLayer();
    // The last child is drawn on top. The indicator has to move above an alert that was shown
    // after it.
    EXPECT_EQ(layer.children().back()->id(), "activityIndicator");  // above the dialog
    h.advance(500);
    h.tapAt(100, 100);
    EXPECT_EQ(below, 0);
    platform::setActivityIndicator(false);
    EXPECT_FALSE(platform::activityIndicator().isShown());
    EXPECT_FALSE(h.find("activityIndicator"));
    // With the indicator gone the alert still blocks the page, so it must be answered before the
    // tap can get through.
    alerts().answer(1);
    h.tapAt(100, 100);
    EXPECT_GT(below, 0);
}

TEST_F(NativeFixture, WebViewOpensTheLocalPageInTheBrowserAndShowsAPanel) {
    // The page has to exist before it is requested, as the missing file below shows.
    ASSERT_TRUE(platform::writeFileAtomic(platform::pathFor("playVideo.html", platform::Folder::Temporary),
                                          "<html></html>"));
    auto view = h.engine().stage().root().insert(platform::WebView::create({.id = "web", .top = 80}));
    EXPECT_TRUE(view->requestFile("playVideo.html", platform::Folder::Temporary));
    auto* browser = h.engine().service<platform::Browser>();
    ASSERT_TRUE(browser);
    ASSERT_EQ(browser->opened().size(), 1u);
    EXPECT_NE(browser->opened()[0].find("playVideo.html"), std::string::npos);
    EXPECT_TRUE(h.find("web"));
    view->removeSelf();
    EXPECT_FALSE(h.find("web"));

    auto missing = platform::WebView::create({});
    EXPECT_FALSE(missing->requestFile("nothing.html", platform::Folder::Temporary));
    // A failed request reports false and must not reach the browser, so the count is unchanged.
    EXPECT_EQ(browser->opened().size(), 1u);
}

}  // namespace
