#pragma once

// The help pages of the timed practice screens: a title, paragraphs, and rows of an icon beside
// its caption.

#include <string>
#include <vector>

#include "modules/wtf_02_spec.h"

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
