/*
 * Keeps a rounded box and its label in one group, so that moving or fading the group affects both.
 * The box is sized from the label's width whenever the text changes. setAlpha and fadeTo share the
 * handle fade_ and cancel the earlier tween before acting.
 */
#include "scenes/nameBox.h"

#include "data/appData.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "modules/wtf_02/wtf_02_spec.h"
#include "platform/Engine.h"

namespace {

constexpr platform::Color BOX_FILL{1, 1, 1, 1};
constexpr platform::Color BOX_OUTLINE{0, 0, 0, 1};
constexpr platform::Color TEXT_COLOUR{0, 0, 0, 1};
constexpr double CORNER_SHARE = 0.25;  // of the box's height
constexpr double HEIGHT_PADDING = 10;  // units above and below the text together

}  // namespace

NameBox::NameBox(platform::Group& parent, const std::string& id, double x, double y) {
    group_ = parent.make<platform::Group>();
    group_->setId(id);
    group_->setPosition(x, y);
    label_ =
        std::make_shared<platform::Text>("", wtf_02::resolveFont("title", wtf_02::normalFont()), FONT_SIZE);
    label_->setId(id + "Text");
    label_->setFillColor(TEXT_COLOUR);
    const double h = boxHeight();
    // The text is still empty, so the width is the padding alone; the height is 32 + 10 = 42 and
    // the corner radius 10.5.
    box_ = group_->make<platform::RoundedRect>(PADDING, h, CORNER_SHARE * h);
    box_->setFillColor(BOX_FILL);
    box_->setStrokeColor(BOX_OUTLINE);
    box_->setStrokeWidth(OUTLINE);
    group_->insert(label_);
    group_->setAlpha(0);
}

NameBox::~NameBox() {
    if (fade_) {
        // The engine may already be gone, and its tweens with it.
        if (auto* engine = platform::Engine::current()) engine->tweens().cancel(fade_);
    }
}

double NameBox::boxHeight() const {
    return FONT_SIZE + HEIGHT_PADDING;
}

void NameBox::setText(const std::string& text) {
    label_->setText(text);
    // A label 100 units wide gives a box of 130 by 42.
    box_->setSize(label_->width() + PADDING, boxHeight());
}

void NameBox::setBottom(double y) {
    // The group's position is the box's centre: a bottom at 200 puts it at 200 - 21 = 179.
    group_->setY(y - boxHeight() / 2);
}

void NameBox::setAlpha(double alpha) {
    if (fade_) platform::engine().tweens().cancel(fade_);
    fade_ = {};
    group_->setAlpha(alpha);
}

void NameBox::fadeTo(double alpha, double timeMs, double delayMs) {
    platform::Tweens& tweens = platform::engine().tweens();
    if (fade_) tweens.cancel(fade_);
    fade_ = tweens.to(group_, {.time = timeMs, .delay = delayMs, .alpha = alpha});
}

bool NameBox::isFading() const {
    auto* engine = platform::Engine::current();
    // fade_ stays set after a fade has ended, so the tweens are asked whether it still runs.
    return fade_ && engine != nullptr && engine->tweens().isRunning(fade_);
}
