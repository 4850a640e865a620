// Opening addresses and written pages in a browser page: an address in a new tab, a page the app
// wrote (in the page's own file system, which the browser cannot reach) as a Blob in a new tab.
#include "platform/SystemOpener.h"

#include <emscripten/emscripten.h>

#include "platform/Files.h"
#include "platform/Log.h"

namespace platform {

namespace {

// The new tab gets no handle on the app's page (noopener). With noopener the browser returns no
// window, so whether a popup blocker stopped the tab cannot be told; a tab opened shortly after a
// tap is allowed.
void openInNewTab(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

void openPageAsBlob(const std::string& contents) {
    EM_ASM(
        {
            var blob = new Blob([HEAPU8.slice($0, $0 + $1)], {
                type:
                    "text/html;charset=utf-8"
            });
            var url = URL.createObjectURL(blob);
            window.open(url, "_blank", "noopener");
            // The tab has read the page long before this; the address is not needed after that.
            setTimeout(
                function() { URL.revokeObjectURL(url); }, 60000);
        },
        contents.data(), contents.size());
}

}  // namespace

bool openWithSystem(const std::string& argument) {
    if (!argument.empty() && argument.front() == '/') {
        const std::optional<std::string> page = readFile(argument);
        if (!page) {
            log("Cannot open " + addressWithoutUserInfo(argument) + ": it cannot be read");
            return false;
        }
        openPageAsBlob(*page);
        return true;
    }
    openInNewTab(argument);
    return true;
}

}  // namespace platform
