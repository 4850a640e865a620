#include "scenes/toolHelp.h"

#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "platform/Scene.h"
#include "utils/chrome/globals_helpOverlay.h"

namespace {

constexpr double TITLE_SIZE = 36;
constexpr double TITLE_SPACING = 20;   // design units below the title
constexpr double ICON_SIZE = 44;       // design units
constexpr double ICON_X = 30;          // units: the page margin
constexpr double CAPTION_INDENT = 56;  // design units from the margin to the caption's left edge

}  // namespace

std::vector<wtf_02::LineRecord> toolHelpLines(const ToolHelpPage& page) {
    const double icon = ICON_SIZE * layout::DISPLAY_SCALE;
    std::vector<wtf_02::LineRecord> lines = {
        {.text = page.title, .font = "script", .size = TITLE_SIZE, .xOffs = layout::CX, .anchor = 0.5},
        {.spacing = TITLE_SPACING},
    };
    for (const std::string& paragraph : page.paragraphs) {
        lines.push_back({.text = paragraph});
        lines.push_back({.text = ""});
    }
    for (const HelpIconRow& row : page.rows) {
        // The icon's top is level with the caption's first line; the blank line after the caption
        // leaves room for an icon that reaches lower than the text.
        lines.push_back(
            {.image = wtf_02::InlineImage{
                 .image = {.x = ICON_X, .asset = row.icon, .anchorX = 0, .anchorY = 0, .w = icon, .h = icon},
                 .height = 0}});
        lines.push_back({.text = row.caption, .indent = CAPTION_INDENT * layout::DISPLAY_SCALE});
        lines.push_back({.text = ""});
    }
    return lines;
}

void showFirstRunHelpUnlessIgnored(const platform::SceneEvent& event,
                                   const std::shared_ptr<wtf_02::ImageButton>& helpButton) {
    const auto* params = event.paramsAs<NavigationParams>();
    if (params == nullptr || !params->ignoreHelp) showFirstRunHelp(helpButton, SHOW_FIRST_RUN_HELP);
}
