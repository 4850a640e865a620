#pragma once

// The video viewer overlay's parameters and what tests read of it.

#include <string>

#include "classes/catalogue/VideoLibrary.h"

struct VideoViewerParams {
    const VideoRecord* entry = nullptr;
};

inline constexpr const char* VIDEO_PAGE_FILE = "playVideo.html";
