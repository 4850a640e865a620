/*
 * Looks up the touched widget's id in the screen's table first, then falls back to the built-in
 * back and help answers, and last to the otherwise callback.
 */
#include "scenes/buttonActions.h"

#include <utility>

#include "modules/shell/initialisation.h"
#include "modules/wtf_02/wtf_02_widget.h"
#include "utils/chrome/globals_helpOverlay.h"

ButtonActions::ButtonActions() = default;

ButtonActions::ButtonActions(std::vector<Entry> entries) : entries_(std::move(entries)) {}

ButtonActions::ButtonActions(std::vector<Entry> entries, Options options)
    : entries_(std::move(entries)), options_(std::move(options)) {}

bool ButtonActions::operator()(const platform::TouchEvent& event) const {
    const wtf_02::WidgetSpec* spec = wtf_02::widgetOf(event.target);
    if (spec == nullptr) return true;
    const std::string& id = spec->id;
    for (const Entry& entry : entries_) {
        // The first entry with the id wins, even over "back" and "help"; one with an empty action
        // still uses up the touch.
        if (entry.id != id) continue;
        if (entry.action) entry.action();
        return true;
    }
    const bool ended = event.phase == platform::TouchPhase::Ended;
    if (id == "back") {
        // onBack runs only as the tap ends, while GOTO is handed the other phases too.
        if (ended && options_.onBack && options_.onBack() == Back::Stay) return true;
        return GOTO(event, options_.backParams ? options_.backParams() : std::any{});
    }
    if (id == "help" && options_.helpPage) {
        if (ended) openScreenHelp(options_.helpButton ? *options_.helpButton : nullptr, options_.helpPage());
        return true;
    }
    if (options_.otherwise) options_.otherwise(event, id);
    return true;
}
