/*
 * Turns a device's pixel size into a logical content area, then fits that area into an actual
 * output by one uniform scale and centring offsets.
 */
#include "platform/ContentArea.h"

#include <algorithm>

namespace platform {

namespace {
constexpr double MIN_WIDTH = 320;   // content units
constexpr double MIN_HEIGHT = 480;  // content units
constexpr double STEPS[] = {1, 1.5, 2, 3, 4, 6, 8};
}  // namespace

ContentArea computeContentArea(int pixelWidth, int pixelHeight) {
    const double pw = std::max(1, pixelWidth);
    const double ph = std::max(1, pixelHeight);
    ContentArea area{pw, ph, 1, 1};
    for (double step : STEPS) {
        if (pw / step < MIN_WIDTH || ph / step < MIN_HEIGHT) break;
        area.width = pw / step;
        area.height = ph / step;
        area.step = step;
    }
    // For example, 600x900 stops at step 1.5, so k = 320 / 600 gives 320x480 and contentScale
    // 1.875.
    if (area.step < 2) {
        const double k = std::max(MIN_WIDTH / pw, MIN_HEIGHT / ph);
        area.width = pw * k;
        area.height = ph * k;
        area.step = 1;
    }
    area.contentScale = pw / area.width;
    return area;
}

Letterbox computeLetterbox(const ContentArea& content, int outputWidth, int outputHeight) {
    // Content 360x640 in 1080x2400 gets scale 3 and offsets 0 and 240.
    const double scale = std::min(outputWidth / content.width, outputHeight / content.height);
    return {scale, (outputWidth - content.width * scale) / 2, (outputHeight - content.height * scale) / 2};
}

}  // namespace platform
