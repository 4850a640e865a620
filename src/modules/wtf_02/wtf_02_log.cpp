/*
 * Keeps the latest log messages in a small buffer and mirrors them in text objects on the screen.
 * CREATE_LOG_TEXT builds the panel and switches the buffer on; until then LOG writes to the
 * platform log alone. The texts are held weakly, so the group that shows them decides how long
 * they live.
 */
#include "modules/wtf_02/wtf_02_log.h"

#include <array>
#include <memory>
#include <string>

#include "data/appState.h"
#include "data/settings.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "platform/Display.h"
#include "platform/Log.h"

namespace wtf_02 {

namespace {

constexpr double LINE_X = 10, FIRST_LINE_Y = 10, LINE_SPACING = 12;
constexpr double LINE_FONT_SIZE = 10;

struct OnScreenLog {
    std::array<std::string, LOG_LINES> lines;
    std::array<std::weak_ptr<platform::Text>, LOG_LINES> texts;
    bool active = false;
};

OnScreenLog& state() {
    return appPart<OnScreenLog>();
}

}  // namespace

void CREATE_LOG_TEXT(platform::Group& group) {
    LOG("CREATE LOG TEXT");
    OnScreenLog& log = state();
    // Also drops lines left from an earlier panel.
    log.lines.fill("");
    auto panel = std::make_shared<platform::Rect>(0.75 * layout::W, layout::H);
    panel->setAnchor(0, 0);
    panel->setFillColor({1, 0, 0, 0.25});
    insertInto(group, panel);
    for (int i = 0; i < LOG_LINES; ++i) {
        // The placeholder is gone by the end of this function: the LOG call below refreshes all
        // lines, leaving "LOG ACTIVE" on top and the rest empty.
        auto text = std::make_shared<platform::Text>("WIBBLE " + log.lines[i], normalFont(), LINE_FONT_SIZE);
        text->setAnchor(0, 0);
        text->setPosition(LINE_X, FIRST_LINE_Y + i * LINE_SPACING);
        text->setFillColor({1, 1, 1, 1});
        insertInto(group, text);
        log.texts[i] = text;
    }
    log.active = true;
    LOG("LOG ACTIVE");
}

void LOG(std::string_view message) {
    OnScreenLog& log = state();
    if (log.active) {
        // Runs from the oldest line down to 1, so each message is moved on before its place is
        // overwritten.
        for (int i = LOG_LINES - 1; i > 0; --i) log.lines[i] = std::move(log.lines[i - 1]);
        log.lines[0] = std::string(message);
        LOGREFRESH();
    }
    platform::log("LOG : " + std::string(message));
}

void LOGREFRESH() {
    OnScreenLog& log = state();
    for (int i = 0; i < LOG_LINES; ++i) {
        if (auto text = log.texts[i].lock()) text->setText(log.lines[i]);
    }
}

std::string_view logLine(int line) {
    if (line < 1 || line > LOG_LINES) return {};
    return state().lines[line - 1];
}

void resetOnScreenLog() {
    // Makes the log inactive and forgets the texts; any still on screen are no longer updated.
    state() = OnScreenLog{};
}

}  // namespace wtf_02
