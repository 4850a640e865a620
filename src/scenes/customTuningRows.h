#pragma once

// The player's own tunings on the options screen: a name field and a strings field ("A3 D4 F#4
// B4", string 1 first), a Save button and a Delete button, and a line saying what happened. With a
// tuning of the player's own chosen on the tuning button, the fields hold it: Save changes it (its
// strings, its name or both) and Delete deletes it; with a preset chosen, Save makes a new one.
// A tuning the chord search cannot serve is refused with the reason.

#include <functional>
#include <memory>
#include <string>

#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Text.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/TextField.h"

class CustomTuningRows {
public:
    static constexpr double HEIGHT = 190;  // units the rows take

    struct Hooks {
        std::function<std::string()> chosen;                  // the tuning chosen on the screen
        std::function<void(const std::string& name)> choose;  // makes a tuning the chosen one
    };

    void build(const std::shared_ptr<platform::ScrollView>& page, double y, double top, Hooks hooks);
    // Fills the fields from the chosen tuning (empty for a preset) and clears the message.
    void show();

    const std::string& message() const { return message_->text(); }
    platform::TextField& nameField() const { return *name_; }
    platform::TextField& stringsField() const { return *strings_; }

private:
    void save();
    void remove();

    Hooks hooks_;
    std::shared_ptr<platform::TextField> name_, strings_;
    std::shared_ptr<wtf_02::TextButton> delete_;
    std::shared_ptr<platform::Text> message_;
};
