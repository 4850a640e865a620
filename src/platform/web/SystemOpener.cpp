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

// The bytes as a Blob behind a link with a download name, clicked: the browser saves the file to its
// downloads instead of showing it. The address is freed once the browser has taken the bytes.
void downloadBlob(const std::string& contents, const std::string& fileName, const std::string& mediaType) {
    EM_ASM(
        {
            var blob = new Blob([HEAPU8.slice($0, $0 + $1)], {
                type:
                    UTF8ToString($3)
            });
            var url = URL.createObjectURL(blob);
            var link = document.createElement("a");
            link.href = url;
            link.download = UTF8ToString($2);
            link.style.display = "none";
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(
                function() { URL.revokeObjectURL(url); }, 60000);
        },
        contents.data(), contents.size(), fileName.c_str(), mediaType.c_str());
}

}  // namespace

bool offerDownload(const std::string& path, const std::string& fileName, const std::string& mediaType) {
    const std::optional<std::string> bytes = readFile(path);
    if (!bytes) {
        log("Cannot offer " + fileName + " as a download: it cannot be read");
        return false;
    }
    downloadBlob(*bytes, fileName, mediaType);
    return true;
}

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
