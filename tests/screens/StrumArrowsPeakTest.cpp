// The pulsing strum arrow at its largest stays on the screen and clear of its neighbours, in both
// layouts of the arrows, on a phone and on a tablet.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "ScreensApp.h"
#include "data/settings.h"
#include "platform/Group.h"
#include "scenes/strumArrows.h"
#include "scenes/strumPatterns.h"

namespace {

bool overlap(const platform::Bounds& a, const platform::Bounds& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

}  // namespace

TEST(StrumArrowsPeak, TheSwollenArrowStaysOnTheScreenAndOffItsNeighbours) {
    for (const char* device : {"", "ipad"}) {
        ScreensApp app({.device = device});
        ASSERT_TRUE(app.startToTitle());
        auto layer = std::make_shared<platform::Group>();
        StrumArrows arrows(*layer);
        const std::vector<ukecode::StrumSlot> all = ukecode::readStrumText("DUDUDUDU").slots;
        for (bool large : {false, true}) {
            SCOPED_TRACE(std::string(device) + (large ? " large" : " small"));
            arrows.layOut(all, large);
            app.advance(600);
            // Measured against the arrows at rest: the images' transparent margins may already
            // reach past the edge or touch a neighbour's; swelling must make neither worse.
            std::array<platform::Bounds, STRUM_SLOTS> rest{};
            for (int s = 1; s <= STRUM_SLOTS; ++s) rest[s - 1] = arrows.slot(s).arrow->contentBounds();
            for (int s = 1; s <= STRUM_SLOTS; ++s) {
                const auto& arrow = arrows.slot(s).arrow;
                ASSERT_NE(arrow, nullptr);
                const double restX = arrow->xScale(), restY = arrow->yScale();
                const StrumArrows::Peak peak = arrows.peakScale(s);
                EXPECT_GT(peak.x * peak.y, restX * restY) << "slot " << s << " still swells";
                arrow->setScale(peak.x, peak.y);
                const platform::Bounds swollen = arrow->contentBounds();
                const platform::Bounds& before = rest[s - 1];
                EXPECT_GE(swollen.xMin, std::min(0.0, before.xMin)) << s;
                EXPECT_LE(swollen.xMax, std::max(layout::W, before.xMax)) << s;
                EXPECT_GE(swollen.yMin, std::min(layout::TOP, before.yMin)) << s;
                EXPECT_LE(swollen.yMax, std::max(layout::H, before.yMax)) << s;
                for (int other = 1; other <= STRUM_SLOTS; ++other) {
                    if (other == s || overlap(before, rest[other - 1])) continue;
                    EXPECT_FALSE(overlap(swollen, rest[other - 1])) << s << " and " << other;
                }
                arrow->setScale(restX, restY);
            }
        }
    }
}
