#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_spec.h"
#include "platform/Events.h"

// How a screen answers the buttons of its widget lists: a table from widget id to action. The
// back button (id "back") goes to the scene its spec names and the help button (id "help") opens
// the screen's help page, unless the table names them itself. Each action runs when its widget
// reports a touch (a button at the end of a tap, a check box as it is pressed).
class ButtonActions {
public:
    using Action = std::function<void()>;
    struct Entry {
        std::string id;
        Action action;
    };
    // What the back button does once touched: leave the screen, or stay (the screen closed something
    // of its own instead, as the song list closes an open song).
    enum class Back { Leave, Stay };

    struct Options {
        // The page the help button opens, beside *helpButton (a member of the screen, set once its
        // header is built). Without a page the help button is answered only by the table.
        const std::shared_ptr<wtf_02::ImageButton>* helpButton = nullptr;
        std::function<std::vector<wtf_02::LineRecord>()> helpPage{};
        // Runs as the back button ends its tap, before the screen goes (a chord or a click stops).
        std::function<Back()> onBack{};
        // What the back button hands the scene it goes to (nothing by default).
        std::function<std::any()> backParams{};
        // Answers the ids the table does not name (rows numbered in their ids, a feed's kind, menu
        // entries that go where their spec says).
        std::function<void(const platform::TouchEvent& event, const std::string& id)> otherwise{};
    };

    // Without entries: only the back button is answered.
    ButtonActions();
    explicit ButtonActions(std::vector<Entry> entries);
    ButtonActions(std::vector<Entry> entries, Options options);

    // Answers a touch a widget list reports; always true (the touch is the widget's). A copy of the
    // table is itself a widget list's callback.
    bool operator()(const platform::TouchEvent& event) const;

private:
    std::vector<Entry> entries_;
    Options options_;
};
