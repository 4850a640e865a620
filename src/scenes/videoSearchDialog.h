#pragma once

// The search dialog of the video and lesson menus: a dimmed layer over the menu with the search box,
// a native text field and a small back button. A submitted text searches the catalogue and, with
// results, opens the feed; the dialog then closes, as it does when the field loses the focus.

#include <memory>
#include <string>

namespace platform {
class Group;
class TextField;
}  // namespace platform

class VideoSearchDialog {
public:
    // Built hidden, on top of view; returnAddress is the menu the feed goes back to.
    VideoSearchDialog(platform::Group& view, std::string returnAddress);

    void open();
    void close();
    bool isOpen() const;
    const std::shared_ptr<platform::TextField>& field() const { return field_; }

private:
    void submitted(const std::string& text);

    std::string returnAddress_;
    std::shared_ptr<platform::Group> layer_;
    std::shared_ptr<platform::TextField> field_;
    double boxX_ = 0, boxY_ = 0;
    bool closing_ = false;
};
