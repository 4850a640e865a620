#pragma once

namespace platform {

// The logical content area for a device of pixelWidth by pixelHeight: the largest division by a step
// of 1, 1.5, 2, 3, 4, 6 or 8 (tried in that order while both sides stay at least 320 by 480); when the
// step that fits is below 2, the pixel size is scaled instead so that the shorter side reaches 320 or
// 480 exactly (k = max(320 / width, 480 / height)). 1125x2436 gives 375x812; 640x960 gives 320x480;
// 240x320 gives 360x480.
struct ContentArea {
    double width = 320;
    double height = 480;
    double step = 1;          // the step taken (1 when the scaling rule applied)
    double contentScale = 1;  // device pixels per content unit
};
ContentArea computeContentArea(int pixelWidth, int pixelHeight);

// Where the content area lands in an output of outputWidth by outputHeight pixels: scaled by the
// largest factor that fits both sides (letterbox), centred.
struct Letterbox {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
};
Letterbox computeLetterbox(const ContentArea& content, int outputWidth, int outputHeight);

}  // namespace platform
