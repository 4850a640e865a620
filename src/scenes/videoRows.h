#pragma once

// The rows of the video screens' tables: an entry row with a shadowed title line, an optional
// subtitle at its foot and a thin divider, and a category row with its text on a translucent band.

#include <string>

namespace platform {
class Group;
}

struct VideoRowStyle {
    double titleSize = 20;
    double subtitleSize = 15;
    int titleLines = 2;  // a longer title is cut and ends with an ellipsis
};

void drawVideoRow(platform::Group& row, double width, double height, const std::string& title,
                  const std::string& subtitle, const VideoRowStyle& style = {});

void drawCategoryRow(platform::Group& row, double width, double height, const std::string& text);
