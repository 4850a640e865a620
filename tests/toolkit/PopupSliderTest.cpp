// The pop-up slider's values, repeat periods and life.

#include <utility>
#include <vector>

#include "ToolkitFixture.h"
#include "modules/wtf_02/wtf_02.h"

using namespace wtf_02;

namespace {

// The slider's listener appends to reports, so a test can compare values and timing together: the
// first number of a pair is 0 for a change and the repeat period for a repeat.
class PopupSliderTest : public ToolkitTest {
protected:
    // The practice screens' settings.
    std::shared_ptr<PopupSlider> makeSlider(double fade = 0) {
        auto slider =
            popupSlider({.type = "popupSlider",
                         .x = 100,
                         .y = 200,
                         .parent = &view(),
                         .background = "small_slider",
                         .pill = "slide_bar_button",
                         .edge = 50 * layout::DISPLAY_SCALE,
                         .step = 10,
                         .rate = 750,
                         .scaler = 0.9,
                         .fade = fade},
                        [this](double elapsed, int value) { reports.emplace_back(elapsed, value); });
        EXPECT_NE(slider, nullptr);
        return slider;
    }
    std::vector<std::pair<double, int>> reports;
};

using Reports = std::vector<std::pair<double, int>>;

// The expected periods fit 750 * (1 - 0.9 * |value| / 100): 100 gives 75 and 0 gives 750. Halves
// depend on the sign: 10 and -10 both work out at 682.5, which becomes 682 for 10 and 683 for -10.
TEST_F(PopupSliderTest, RepeatPeriods) {
    auto slider = makeSlider();
    const std::pair<int, double> cases[] = {{10, 682},  {-10, 683}, {100, 75},
                                            {-100, 75}, {50, 412},  {0, 750}};
    for (auto [value, period] : cases) EXPECT_DOUBLE_EQ(slider->repeatPeriod(value), period) << value;
}

TEST_F(PopupSliderTest, ReportsChangesAtOnceAndRepeatsWhileAwayFromTheMiddle) {
    auto slider = makeSlider();
    slider->setPillPos(200);
    EXPECT_TRUE(reports.empty());

    slider->setPillPos(-1000);  // clamped to the top end
    EXPECT_EQ(reports, (Reports{{0, 100}}));
    harness().advance(75 * 3);
    EXPECT_EQ(reports, (Reports{{0, 100}, {75, 100}, {75, 100}, {75, 100}}));

    // Small moves that keep the value keep the rhythm.
    slider->setPillPos(slider->trackTop() + 1);
    // The value is still 100, so the move itself reports nothing; the fifth entry is the next 75
    // ms repeat.
    harness().advance(75);
    EXPECT_EQ(reports.size(), 5u);

    reports.clear();
    slider->setPillPos(200);
    // At the middle the change to 0 is reported once and nothing repeats, although repeatPeriod(0)
    // is 750 and would fit twice into these 2000 ms.
    harness().advance(2000);
    EXPECT_EQ(reports, (Reports{{0, 0}}));
}

TEST_F(PopupSliderTest, SmallValuesRepeatSlowlyInBothDirections) {
    auto slider = makeSlider();
    const double halfRange = (slider->trackBottom() - slider->trackTop()) / 2;
    slider->setPillPos(200 - 0.1 * halfRange);
    // One millisecond short of the 682 ms period, so only the report of the change itself may be
    // there.
    harness().advance(681);
    EXPECT_EQ(reports, (Reports{{0, 10}}));
    harness().advance(1);
    EXPECT_EQ(reports, (Reports{{0, 10}, {682, 10}}));

    reports.clear();
    slider->setPillPos(200 + 0.1 * halfRange);
    harness().advance(683);
    EXPECT_EQ(reports, (Reports{{0, -10}, {683, -10}}));
}

TEST_F(PopupSliderTest, DestroyStopsTheRepeatAndFadesOut) {
    auto slider = makeSlider(250);
    EXPECT_DOUBLE_EQ(slider->alpha(), 0);
    harness().advance(300);
    EXPECT_DOUBLE_EQ(slider->alpha(), 1);

    slider->setPillPos(slider->trackBottom());
    EXPECT_EQ(reports, (Reports{{0, -100}}));
    // Repeats at -100 come every 75 ms, so one would fall inside the next 100 ms if destroy left
    // them running. The second call must change nothing.
    slider->destroy();
    slider->destroy();
    harness().advance(100);
    EXPECT_EQ(slider->parent(), &view());  // still fading
    // 100 + 200 ms outlasts the 250 ms fade, after which the slider has left its parent; the
    // test's own pointer keeps it readable.
    harness().advance(200);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(slider->parent(), nullptr);
}

TEST_F(PopupSliderTest, MissingArtMakesNothing) {
    auto slider = popupSlider(
        {.type = "popupSlider", .id = "slider", .background = "nope", .pill = "slide_bar_button"});
    EXPECT_EQ(slider, nullptr);
    EXPECT_NE(logText().find("nope"), std::string::npos);
}

}  // namespace
