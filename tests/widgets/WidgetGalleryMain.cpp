// The widget gallery in a real window, for trying the widgets with the mouse: Left and Right (or
// Tab) change the page, and every use of a widget is printed on standard output.
//   widgets_gallery [page]        page: controls, lists, picker, dialogs or busy
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Browser.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Services.h"
#include "platform/widgets/ActivityIndicator.h"
#include "platform/widgets/Alert.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/WidgetDemo.h"

namespace {

using platform::WidgetDemoPage;
constexpr int PAGES = 5;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    platform::setResourceRoot(GALLERY_RESOURCE_DIR);
    platform::setDataRoot(std::filesystem::temp_directory_path() / "strumora-widget-gallery");
    platform::Engine engine(
        {.backend = platform::BackendKind::Window, .device = "iphone", .windowTitle = "Widgets"});
    platform::installServices(engine, {});
    // Pages shown here are only recorded, never opened.
    engine.setService(std::make_unique<platform::Browser>(platform::LaunchMode::Recorded));

    int page = 0;
    if (argc > 1) {
        for (int i = 0; i < PAGES; ++i) {
            if (platform::widgetDemoPageName(static_cast<WidgetDemoPage>(i)) == argv[1]) page = i;
        }
    }
    std::shared_ptr<platform::Group> shown;
    const auto showPage = [&](int p) {
        page = (p + PAGES) % PAGES;
        platform::setKeyboardFocus(nullptr);
        platform::activityIndicator().hide();
        while (platform::alerts().current()) platform::alerts().cancel(platform::alerts().current()->handle);
        if (shown) shown->removeSelf();
        shown =
            engine.stage().root().insert(platform::buildWidgetDemo(static_cast<WidgetDemoPage>(page), say));
        say("page " + std::string(platform::widgetDemoPageName(static_cast<WidgetDemoPage>(page))));
    };
    showPage(page);
    engine.addKeyListener([&](const platform::KeyEvent& e) {
        if (e.phase != platform::KeyPhase::Down || platform::keyboardFocus()) return false;
        if (e.keyName == "right" || e.keyName == "tab") {
            showPage(page + 1);
        } else if (e.keyName == "left") {
            showPage(page - 1);
        } else if (e.keyName == "q") {
            engine.requestQuit(0);
        } else {
            return false;
        }
        return true;
    });
    return engine.run();
}
