/*
 * Types into text fields through the headless harness and checks the events they send, the text
 * they keep and who holds the keyboard focus. Field events go to one log and key presses that
 * reach the application to another, so a test can tell which side received a key. Focus is global
 * state, set with setKeyboardFocus or by tapping a field, and the order in which it moves decides
 * the order of the logged events.
 */
#include "platform/widgets/TextField.h"

#include <gtest/gtest.h>

#include "platform/headless/Harness.h"

namespace {

using platform::TextField;
using Strings = std::vector<std::string>;

// A search field centred at (160, 150), 200 x 36; every event is logged as "phase text".
struct TextFieldFixture : ::testing::Test {
    platform::testing::Harness h;
    std::shared_ptr<TextField> field;
    Strings events;
    Strings appKeys;

    void SetUp() override {
        h.engine().addKeyListener([this](const platform::KeyEvent& e) {
            // Only the down phase is logged, so one press gives one entry.
            if (e.phase == platform::KeyPhase::Down) appKeys.push_back(e.keyName);
            return true;
        });
        field = make("search", 150);
    }
    std::shared_ptr<TextField> make(const std::string& id, double y) {
        return h.engine().stage().root().insert(TextField::create({
            .id = id,
            .x = 160,
            .y = y,
            .placeholder = "Search",
            .returnKeyLabel = "search",
            .listener =
                [this, id](const platform::TextFieldEvent& e) {
                    // With no text yet the line ends in a space, as in "began ".
                    std::string line = std::string(e.phaseName()) + " " + e.text;
                    // A deletion adds no characters and so ends in a bare " +".
                    if (e.phase == platform::TextFieldPhase::Editing) line += " +" + e.newCharacters;
                    if (id != "search") line = id + ": " + line;
                    events.push_back(line);
                },
        }));
    }
};

TEST_F(TextFieldFixture, TypingEditingSubmittingAndLosingFocus) {
    h.tapAt(120, 150);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(h.engine().isTextInputActive());
    // The whole string arrives as a single editing event, not one per letter.
    h.typeText("uke");
    h.typeText("s");
    h.pressKey("deleteBack");
    h.pressKey("enter");
    // Submitting leaves the focus in place; "ended" comes only when the focus is taken away.
    platform::setKeyboardFocus(nullptr);
    EXPECT_EQ(events, (Strings{"began ", "editing uke +uke", "editing ukes +s", "editing uke +",
                               "submitted uke", "ended uke"}));
    EXPECT_FALSE(h.engine().isTextInputActive());
    EXPECT_TRUE(appKeys.empty());  // the keys belonged to the field
    h.pressKey("deleteBack");
    EXPECT_EQ(appKeys, (Strings{"deleteBack"}));
}

TEST_F(TextFieldFixture, TextIsCleanedAndCutOnCharacterBoundaries) {
    // The limit of 5 counts bytes: "ab" and one two-byte letter make 4, and a second such letter
    // would make 6.
    auto shortField = h.engine().stage().root().insert(TextField::create({.y = 300, .maxLength = 5}));
    platform::setKeyboardFocus(shortField);
    // The line break and the tab are dropped and the letters around them kept.
    h.typeText("a\n\tb");
    EXPECT_EQ(shortField->text(), "ab");
    h.typeText("\xC3\xA9\xC3\xA9");  // two two-byte letters: only one fits
    EXPECT_EQ(shortField->text(), "ab\xC3\xA9");
    h.pressKey("deleteBack");  // the whole letter goes
    EXPECT_EQ(shortField->text(), "ab");
}

TEST_F(TextFieldFixture, EscapeOrATouchElsewhereEndsEditing) {
    int buttonTouches = 0;
    auto other = h.engine().stage().root().make<platform::Rect>(100, 40);
    other->setPosition(160, 400);
    // Counts the touch and returns true every time, as the count is above zero after the
    // increment.
    other->setTouchListener([&](const platform::TouchEvent&) { return ++buttonTouches > 0; });

    platform::setKeyboardFocus(field);
    h.pressKey("back");
    EXPECT_FALSE(field->hasFocus());
    platform::setKeyboardFocus(field);
    h.tapAt(160, 150);  // on the field itself: stays
    EXPECT_TRUE(field->hasFocus());
    h.tapAt(160, 400);  // elsewhere: ends, and the touch still reaches what it landed on
    EXPECT_FALSE(field->hasFocus());
    EXPECT_GT(buttonTouches, 0);
    EXPECT_EQ(events, (Strings{"began ", "ended ", "began ", "ended "}));
    EXPECT_TRUE(appKeys.empty());
}

TEST_F(TextFieldFixture, ReturnKeyOnTheFieldSubmits) {
    platform::setKeyboardFocus(field);
    h.typeText("tab");
    // The field spans x 60 to 260, so this taps at 240.
    h.tapAt(160 + 100 - 20, 150);  // the return key sits at the field's right end
    EXPECT_EQ(events.back(), "submitted tab");
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(TextFieldFixture, FocusMovesBetweenFieldsAndRemovedFieldsStayQuiet) {
    auto second = make("second", 250);
    platform::setKeyboardFocus(field);
    platform::setKeyboardFocus(second);
    // The old field ends before the new one begins.
    EXPECT_EQ(events, (Strings{"began ", "ended ", "second: began "}));
    // Closing a dialog: the field goes first, then the focus; no "ended" reaches it.
    second->removeSelf();
    platform::setKeyboardFocus(nullptr);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FALSE(h.engine().isTextInputActive());
}

TEST_F(TextFieldFixture, FieldThatDiesWithTheFocusTakesItAlong) {
    platform::setKeyboardFocus(field);
    field->removeSelf();
    // Drops the test's own handle after the stage has let go of the field, and the focus must not
    // keep pointing at it.
    field.reset();
    EXPECT_FALSE(platform::keyboardFocus());
    EXPECT_FALSE(h.engine().isTextInputActive());
    // With no field focused, the key goes to the application again.
    h.pressKey("back");
    EXPECT_EQ(appKeys, (Strings{"back"}));
}

}  // namespace
