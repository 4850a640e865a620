#pragma once

// What the video and lesson menus share: their grid of buttons with captions, and their help pages.

#include <span>
#include <vector>

#include "modules/wtf_02/wtf_02_spec.h"

// A button of the video menus and the caption image under it.
struct VideoMenuCell {
    const char* id;  // the button's id and style
    const char* style;
    const char* caption;  // the caption's style; its id is the button's with "Caption"
};

// The cells two to a row (left, then right: centred at a quarter and three quarters of W), the
// first row's buttons firstRow design units below the top inset and each row rowSpacing design
// units below the last; each button followed by its caption 52 design units below it.
std::vector<wtf_02::WidgetSpec> videoMenuCellSpecs(std::span<const VideoMenuCell> cells, double firstRow,
                                                   double rowSpacing = 0);

std::vector<wtf_02::LineRecord> videoMenuHelpPage();
std::vector<wtf_02::LineRecord> lessonMenuHelpPage();
