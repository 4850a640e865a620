#include "utils/chrome/globals_pickerFooter.h"

#include "data/settings.h"
#include "platform/Engine.h"
#include "platform/widgets/WidgetTheme.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double LINE_HEIGHT = 4;   // the black line along the wheel's top edge
constexpr double BUTTON_LIFT = 32;  // the buttons' centre above FOOTER_BUTTON_Y
// The wheel's backing: the near-white the wheel fades its rows into, so no seam shows.
constexpr platform::Color BACKING = platform::theme::CREAM_LIGHT;

bool swallow(const platform::TouchEvent&) {
    return true;
}

}  // namespace

void PickerFooter::setDisabled(bool disabled) {
    if (iconOpen) iconOpen->setDisabled(disabled);
    if (iconClose) iconClose->setDisabled(disabled);
}

void PickerFooter::HideAll(bool visible) {
    setVisible(visible);
}

void PickerFooter::forceToggle() {
    if (isAnimating) return;
    isAnimating = true;
    auto self = std::static_pointer_cast<PickerFooter>(shared_from_this());
    const bool opening = !isOpen;
    if (!opening && options.handler)
        options.handler(wheel ? wheel->values() : std::vector<platform::PickerValue>{});

    platform::Tweens& tweens = platform::engine().tweens();
    platform::TweenParams fade;
    fade.time = SLIDE_MS;
    fade.alpha = opening ? 1.0 : 0.0;
    tweens.to(back, std::move(fade));

    // Closed, the wheel waits below the real bottom edge of the screen, not just below the content
    // area, so none of it shows in a letterbox bar; it rises from there to sit above the footer.
    // At rest it is also not drawn, so a window made taller meanwhile does not uncover it.
    wheelGroup->setVisible(true);
    platform::TweenParams rise;
    rise.time = SLIDE_MS;
    rise.y = opening ? 0.0 : BELOW_CONTENT();
    tweens.to(wheelGroup, std::move(rise));

    platform::TweenParams slide;
    slide.time = SLIDE_MS;
    slide.y = opening ? -SLIDE : 0.0;
    std::weak_ptr<PickerFooter> weak = self;
    slide.onComplete = [weak, opening] {
        if (auto footer = weak.lock()) footer->slideFinished(opening);
    };
    tweens.to(self, std::move(slide));
}

void PickerFooter::slideFinished(bool opened) {
    isOpen = opened;
    isAnimating = false;
    wheelGroup->setVisible(opened);
    // The buttons moved with the footer: their touch boxes follow.
    const double dy = opened ? -SLIDE : SLIDE;
    if (iconOpen) {
        iconOpen->offsetBoundingBox(0, dy);
        iconOpen->setHidden(opened);
        iconOpen->setActive(!opened);
    }
    if (iconClose) {
        iconClose->offsetBoundingBox(0, dy);
        iconClose->setHidden(!opened);
        iconClose->setActive(opened);
    }
}

void PickerFooter::changeWheelData(std::vector<wtf_02::PickerColumn> columns, std::optional<int> column,
                                   int row) {
    options.columndata = std::move(columns);
    buildWheel();
    if (column && wheel) wheel->selectRow(*column, row);
}

void PickerFooter::buildWheel() {
    std::size_t index = wheelGroup->numChildren();
    if (wheel) {
        index = wheelGroup->indexOf(*wheel).value_or(index);
        wheel->removeSelf();
    }
    const double top = layout::REAL_HEIGHT + WHEEL_CENTRE_BELOW - platform::PickerWheel::HEIGHT / 2;
    wheel = wtf_02::pickerWheel(
        {.type = "pickerWheel", .id = "pickerWheel", .top = top, .columns = options.columndata});
    wheelGroup->insert(index, wheel);
}

std::shared_ptr<PickerFooter> addPickerFooter(platform::Group& view, PickerFooterOptions options) {
    auto footer = std::make_shared<PickerFooter>();
    footer->setId("pickerFooter");
    footer->options = std::move(options);

    // Over the screen while the wheel is up; fully transparent (and so not hit) while it is down.
    footer->back = wtf_02::rect({.type = "rect",
                                 .id = "pickerDim",
                                 .x = layout::CX,
                                 .y = layout::CY,
                                 .w = layout::W,
                                 .h = layout::REAL_HEIGHT,
                                 .fill = {0, 0, 0, PickerFooter::DIM_ALPHA}});
    footer->back->setAlpha(0);
    footer->back->setTouchListener(swallow);
    footer->insert(footer->back);

    addFooter(*footer);

    footer->wheelGroup = footer->make<platform::Group>();
    footer->wheelGroup->setId("pickerWheelGroup");
    footer->wheelGroup->setY(BELOW_CONTENT());
    footer->wheelGroup->setVisible(false);
    auto backing = footer->wheelGroup->make<platform::Rect>(layout::W, platform::PickerWheel::HEIGHT);
    backing->setAnchor(0, 0);
    backing->setPosition(0, layout::REAL_HEIGHT + LINE_HEIGHT);
    backing->setFillColor(BACKING);
    auto line = footer->wheelGroup->make<platform::Rect>(layout::W, LINE_HEIGHT);
    line->setAnchor(0, 0);
    line->setPosition(0, layout::REAL_HEIGHT);
    line->setFillColor({0, 0, 0, 1});
    footer->changeWheelData(footer->options.columndata);

    std::weak_ptr<PickerFooter> weak = footer;
    const wtf_02::TouchCallback toggle = [weak](const platform::TouchEvent&) {
        if (auto open = weak.lock()) open->forceToggle();
        return true;
    };
    const double x = BUTTONX(1, 1);
    const double y = layout::FOOTER_BUTTON_Y - BUTTON_LIFT;
    if (!footer->options.openButton.empty()) {
        footer->iconOpen = wtf_02::imageButton(
            {.type = "imageButton", .id = "pickerOpen", .style = footer->options.openButton, .x = x, .y = y},
            {.callback = toggle});
        if (footer->iconOpen) footer->insert(footer->iconOpen);
    }
    footer->iconClose = wtf_02::imageButton({.type = "imageButton",
                                             .id = "pickerClose",
                                             .style = footer->options.closeButton,
                                             .x = x,
                                             .y = y,
                                             .hidden = true,
                                             .active = false},
                                            {.callback = toggle});
    if (footer->iconClose) footer->insert(footer->iconClose);

    wtf_02::insertInto(view, footer);
    return footer;
}
