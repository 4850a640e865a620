/*
 * Forwards the shell's requests to the platform layer, looking up the browser and the system
 * controls as engine services at each call, so that without the service nothing happens, or false
 * is returned.
 */
#include "modules/shell/nativeControls.h"

#include "platform/Browser.h"
#include "platform/Engine.h"
#include "platform/SystemControls.h"
#include "platform/widgets/ActivityIndicator.h"
#include "platform/widgets/Alert.h"

void showNativeAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                     std::function<void(int button)> onButton) {
    platform::showAlert(title, message, std::move(buttons),
                        [onButton = std::move(onButton)](const platform::AlertEvent& e) {
                            // A cancelled alert reports 0 whatever index its event carries. The
                            // callback may be empty, as it is by default.
                            if (onButton) onButton(e.cancelled ? 0 : e.index);
                        });
}

void setActivityIndicatorVisible(bool visible) {
    platform::setActivityIndicator(visible);
}

bool openInBrowser(const std::string& url) {
    platform::Browser* browser = platform::engine().service<platform::Browser>();
    return browser != nullptr && browser->openUrl(url);
}

void requestAppExit() {
    if (platform::SystemControls* controls = platform::engine().service<platform::SystemControls>()) {
        controls->requestExit();
    }
}
