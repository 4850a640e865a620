#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/Group.h"
#include "platform/Text.h"

namespace platform {

struct WebViewOptions {
    std::string id;
    // The panel's top-left corner and size (0: the rest of the content area).
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// A web view for a local HTML page. In a browser page the page shows inside the app, in a frame
// over the view's panel (hostShowPageOver), until the view goes. The desktop has no embedded
// browser, so the page opens in the user's default browser and the view shows a panel saying so
// until it is removed. In a headless run the browser service only records the page.
class WebView : public Group {
public:
    explicit WebView(WebViewOptions options);
    ~WebView() override;
    static std::shared_ptr<WebView> create(WebViewOptions options);

    // Opens the file name of the folder; false (and a message on the panel) when it cannot be
    // opened. Returns whether it was shown or handed to the browser.
    bool requestFile(const std::string& name, Folder folder);
    bool requestFile(const std::filesystem::path& file);
    // The last page asked for ("" before any).
    const std::string& requested() const { return requested_; }
    bool opened() const { return opened_; }

private:
    void showMessage(const std::string& title, const std::string& detail);

    double width_;
    double height_;
    std::string requested_;
    bool opened_ = false;
    bool shownInside_ = false;  // the page shows in a frame over the panel
    std::shared_ptr<Group> panel_;
};

}  // namespace platform
