#pragma once

// The screens' help pages (a title, paragraphs, and rows of an icon beside its caption), and the
// first-run help a screen shows when it is reached.

#include <memory>
#include <string>
#include <vector>

#include "modules/wtf_02/wtf_02_imageButton.h"
#include "modules/wtf_02/wtf_02_spec.h"

namespace platform {
struct SceneEvent;
}

struct HelpIconRow {
    const char* icon;  // asset name
    const char* caption;
};

struct ToolHelpPage {
    std::string title;
    std::vector<std::string> paragraphs;
    std::vector<HelpIconRow> rows;
};

std::vector<wtf_02::LineRecord> toolHelpLines(const ToolHelpPage& page);

// The first-run help through helpButton while it is still due in this run, unless the screen was
// reached with NavigationParams{.ignoreHelp = true} (coming back from a screen of its own).
void showFirstRunHelpUnlessIgnored(const platform::SceneEvent& event,
                                   const std::shared_ptr<wtf_02::ImageButton>& helpButton);
