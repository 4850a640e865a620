/*
 * Shows modal alert dialogs one at a time and reports each answer to its listener. A request gets
 * a handle and a history record at once, then is either presented or put in a queue. A button tap,
 * a call to answer, the back key or a cancel of the shown alert all end in dismiss, which records
 * the outcome, takes the dialog down, calls the listener and moves on to the next in the queue.
 * The pending entry carries just the handle and listener, so texts, buttons and outcome are looked
 * up in the history by handle.
 */
#include "platform/widgets/Alert.h"

#include <algorithm>

#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/Tweens.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/WidgetSupport.h"
#include "platform/widgets/WidgetTheme.h"

namespace platform {

namespace {

constexpr double CARD_MAX_WIDTH = 280;
constexpr double CARD_PADDING = 20;
constexpr double BUTTON_HEIGHT = 46;
// The card keeps at least this much of the screen free above and below it.
constexpr double SCREEN_MARGIN = 24;
constexpr double APPEAR_MS = 160;
const Color BUTTON_LABEL = theme::darker(theme::SKY, 0.25);
const Color BUTTON_PRESSED = theme::withAlpha(theme::SKY, 0.16);
const Color HAIRLINE = theme::withAlpha(theme::INK_MUTED, 0.3);

}  // namespace

Alerts& alerts() {
    return widgets_detail::engineService<Alerts>(engine());
}

Alerts::Alerts(Engine& engine) : engine_(engine) {}

// The key listener and the buttons' touch listeners capture this, so both are detached before the
// object goes. Listeners of alerts still shown or queued are not called.
Alerts::~Alerts() {
    if (keyListener_ != 0) engine_.removeKeyListener(keyListener_);
    if (dialog_) dialog_->removeSelf();
}

AlertRecord* Alerts::record(AlertHandle handle) {
    for (auto& r : history_) {
        if (r.handle == handle) return &r;
    }
    return nullptr;
}

// Null between alerts, which includes the time a listener runs: dismiss has emptied current_ by
// then.
const AlertRecord* Alerts::current() const {
    if (!current_) return nullptr;
    for (const auto& r : history_) {
        if (r.handle == current_->handle) return &r;
    }
    return nullptr;
}

// An empty button list becomes a single OK, so there is always something to tap. The record is
// added even when the alert has to wait, so its handle can be cancelled before it is ever seen.
AlertHandle Alerts::show(std::string title, std::string message, std::vector<std::string> buttons,
                         AlertListener listener) {
    if (buttons.empty()) buttons.emplace_back("OK");
    const AlertHandle handle{nextId_++};
    history_.push_back(
        AlertRecord{handle, std::move(title), std::move(message), std::move(buttons), {}, false});
    Pending pending{handle, std::move(listener)};
    if (current_ || dismissing_) {
        queue_.push_back(std::move(pending));
    } else {
        present(std::move(pending));
    }
    return handle;
}

// Returns false for a handle that is neither shown nor queued, such as one already answered. A
// queued alert is dropped without being displayed, but its listener still hears index 0 with
// cancelled set.
bool Alerts::cancel(AlertHandle handle) {
    if (current_ && current_->handle == handle) {
        dismiss({0, true});
        return true;
    }
    auto it =
        std::find_if(queue_.begin(), queue_.end(), [&](const Pending& p) { return p.handle == handle; });
    if (it == queue_.end()) return false;
    // Taken out of the queue before its listener runs, because the listener may itself call show
    // or cancel and change the queue.
    Pending pending = std::move(*it);
    queue_.erase(it);
    if (AlertRecord* r = record(handle)) {
        r->answer = 0;
        r->cancelled = true;
    }
    if (pending.listener) pending.listener({0, true});
    return true;
}

// Buttons count from 1, as 0 is the index reported for a cancel. With two buttons, 1 and 2 are
// accepted while 0 and 3 return false and leave the alert up.
bool Alerts::answer(int index) {
    const AlertRecord* r = current();
    if (!r || index < 1 || index > static_cast<int>(r->buttons.size())) return false;
    dismiss({index, false});
    return true;
}

// current_ has to be set first, since current() finds the record to build from through it. One key
// listener serves a whole run of alerts: it is added here if absent and removed by showNext once
// the queue is empty.
void Alerts::present(Pending pending) {
    current_ = std::move(pending);
    if (const AlertRecord* r = current()) buildDialog(*r);
    if (keyListener_ == 0) {
        keyListener_ = engine_.addKeyListener([this](const KeyEvent& e) {
            if (!current_) return false;
            const bool backKey = e.keyName == "back" || e.keyName == "deleteBack";
            if (backKey && e.phase == KeyPhase::Up) dismiss({0, true});
            // The dialog is modal: the back key does not reach the screen under it.
            return backKey;
        });
    }
}

// The alert is cleared, recorded and off the screen before its listener runs, so the listener sees
// the finished state. If it asks for C while B is queued, C goes behind B, and B is presented
// after the listener returns.
void Alerts::dismiss(AlertEvent event) {
    if (!current_) return;
    Pending done = std::move(*current_);
    current_.reset();
    if (AlertRecord* r = record(done.handle)) {
        r->answer = event.index;
        r->cancelled = event.cancelled;
    }
    if (dialog_) {
        engine_.tweens().cancelAll(dialog_.get());
        dialog_->removeSelf();
        dialog_.reset();
    }
    // Alerts the listener asks for wait until it has returned.
    dismissing_ = true;
    if (done.listener) done.listener(event);
    dismissing_ = false;
    showNext();
}

void Alerts::showNext() {
    if (current_) return;
    if (queue_.empty()) {
        // With no alert left, the back key goes to the screens again.
        if (keyListener_ != 0) engine_.removeKeyListener(keyListener_);
        keyListener_ = 0;
        return;
    }
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    present(std::move(next));
}

// Sizes are worked out from the text downwards, then the parts are placed relative to the card's
// centre, so x runs from -cardW / 2 to cardW / 2 and the top edge is at -cardH / 2.
void Alerts::buildDialog(const AlertRecord& record) {
    const ContentArea& area = engine_.content();
    auto dialog = std::make_shared<Group>();
    dialog->setId("alert");

    // The veil covers the whole screen, letterbox bars included.
    const Engine::ScreenEdges edges = engine_.screenEdges();
    auto veil = dialog->make<Rect>(edges.right - edges.left, edges.bottom - edges.top);
    veil->setAnchor(0, 0);
    veil->setPosition(edges.left, edges.top);
    veil->setFillColor(theme::withAlpha(theme::SHADOW, 0.5));
    veil->setHitTestable(true);
    // Returning true keeps touches from the screen below. A tap outside the card does not close
    // the alert.
    veil->setTouchListener([](const TouchEvent&) { return true; });

    // A content area 320 wide gives a card of 280 and text of 240; one 300 wide gives 260 and 220.
    const double cardW = std::min(CARD_MAX_WIDTH, area.width - 40);
    const double textW = cardW - 2 * CARD_PADDING;
    auto title = std::make_shared<Text>(TextOptions{.text = record.title,
                                                    .font = theme::FONT_ROUNDED_BOLD,
                                                    .fontSize = 18,
                                                    .width = textW,
                                                    .align = TextAlign::Center});
    title->setFillColor(theme::TEAL_DARK);
    auto message = std::make_shared<Text>(TextOptions{.text = record.message,
                                                      .font = theme::FONT_BODY,
                                                      .fontSize = 15,
                                                      .width = textW,
                                                      .align = TextAlign::Center});
    message->setFillColor(theme::INK);

    const std::size_t n = record.buttons.size();
    const bool sideBySide = n <= 2;
    const double buttonsH = sideBySide ? BUTTON_HEIGHT : BUTTON_HEIGHT * static_cast<double>(n);
    // An empty title or message counts as height 0 and is not inserted below, so it leaves no
    // blank line.
    const double titleH = record.title.empty() ? 0 : title->height();
    const double messageH = record.message.empty() ? 0 : message->height();
    const double gap = titleH > 0 && messageH > 0 ? 8 : 0;
    // A message too long for the screen scrolls inside the card, so the buttons always show.
    const double textFrame = CARD_PADDING + 6 + titleH + gap + CARD_PADDING;
    // With a height of 480, two buttons, a title 22 high and a gap of 8, textFrame is 76 and the
    // room is 480 - 48 - 46 - 76 = 310. A message 400 high then scrolls in a 310 view, and the
    // card is 432 high, leaving 24 above and below.
    const double roomForMessage = area.height - 2 * SCREEN_MARGIN - buttonsH - textFrame;
    // Many stacked buttons can make the room negative; the view height then stops at 0.
    const double messageViewH = std::max(0.0, std::min(messageH, roomForMessage));
    const bool scrolls = messageH > messageViewH;
    const double textH = textFrame + messageViewH;
    const double cardH = textH + buttonsH;

    // The card is built around its centre, so that it can grow into place.
    auto card = dialog->make<Group>();
    card->setId("alertCard");
    card->setPosition(area.width / 2, area.height / 2);
    const double top = -cardH / 2;
    widgets_detail::addSoftShadow(*card, 0, 0, cardW, cardH, 16, 1.6);
    auto face = card->make<RoundedRect>(cardW, cardH, 16);
    face->setFillColor(theme::CREAM_LIGHT);
    face->setStrokeColor(theme::withAlpha(theme::SAND, 0.35));
    face->setStrokeWidth(1);
    face->setTouchListener([](const TouchEvent&) { return true; });
    // A little honey-coloured tab marks the top of the card.
    auto tab = card->make<RoundedRect>(36, 4, 2);
    tab->setPosition(0, top + 12);
    tab->setFillColor(theme::HONEY);

    // Must start at the same offset that textFrame counts, or the text and the buttons would drift
    // apart.
    double y = top + CARD_PADDING + 6;
    if (titleH > 0) {
        title->setAnchor(0.5, 0);
        title->setPosition(0, y);
        card->insert(title);
        y += titleH + gap;
    }
    if (messageH > 0 && scrolls) {
        auto view = ScrollView::create({.id = "alertMessage",
                                        .left = -textW / 2,
                                        .top = y,
                                        .width = textW,
                                        .height = messageViewH,
                                        .scrollBarColor = theme::withAlpha(theme::INK_MUTED, 0.5)});
        message->setAnchor(0.5, 0);
        // Inside the scroll view x starts at its left edge, so the middle is textW / 2 rather than
        // 0.
        message->setPosition(textW / 2, 0);
        view->insert(message);
        card->insert(view);
    } else if (messageH > 0) {
        message->setAnchor(0.5, 0);
        message->setPosition(0, y);
        card->insert(message);
    }

    const double buttonsTop = top + textH;
    auto rule = card->make<Rect>(cardW, 1);
    rule->setAnchor(0.5, 0);
    rule->setPosition(0, buttonsTop);
    rule->setFillColor(HAIRLINE);
    // Copied because the touch listeners outlive this call and its reference to the record.
    const AlertHandle handle = record.handle;
    for (std::size_t i = 0; i < n; ++i) {
        const double bw = sideBySide ? cardW / static_cast<double>(n) : cardW;
        // Two buttons on a 280 card are 140 wide with centres at -70 and 70. Three are stacked at
        // full width, with centres 23, 69 and 115 below buttonsTop.
        const double bx = sideBySide ? -cardW / 2 + bw * (static_cast<double>(i) + 0.5) : 0;
        const double by = sideBySide ? buttonsTop + BUTTON_HEIGHT / 2
                                     : buttonsTop + BUTTON_HEIGHT * (static_cast<double>(i) + 0.5);
        auto button = card->make<Group>();
        button->setId("alertButton" + std::to_string(i + 1));
        button->setPosition(bx, by);
        auto back = button->make<Rect>(bw - 2, BUTTON_HEIGHT - 2);
        back->setFillColor(theme::withAlpha(BUTTON_PRESSED, 0));
        // The last of several choices reads as the main one, in bold.
        const bool main = n > 1 && i == n - 1;
        auto label =
            button->make<Text>(record.buttons[i], main ? theme::FONT_ROUNDED_BOLD : theme::FONT_ROUNDED, 16);
        label->setFillColor(BUTTON_LABEL);
        if (sideBySide && i > 0) {
            auto divider = button->make<Rect>(1, BUTTON_HEIGHT);
            divider->setPosition(-bw / 2, 0);
            divider->setFillColor(HAIRLINE);
        }
        if (!sideBySide && i > 0) {
            auto divider = button->make<Rect>(cardW, 1);
            divider->setPosition(0, -BUTTON_HEIGHT / 2);
            divider->setFillColor(HAIRLINE);
        }
        const int index = static_cast<int>(i) + 1;
        // The rectangle owns its listener, so a strong pointer captured there would keep the
        // rectangle alive for good.
        std::weak_ptr<Rect> weakBack = back;
        back->setTouchListener([this, handle, index, weakBack](const TouchEvent& e) {
            auto b = weakBack.lock();
            if (!b) return true;
            const bool inside = b->contentBounds().contains({e.x, e.y});
            switch (e.phase) {
                case TouchPhase::Began:
                    // Focus keeps the touch coming to this button after the finger slides off, so
                    // the highlight can go out and come back.
                    engine_.stage().setFocus(b, e.id);
                    b->setFillColor(BUTTON_PRESSED);
                    break;
                case TouchPhase::Moved:
                    b->setFillColor(inside ? BUTTON_PRESSED : theme::withAlpha(BUTTON_PRESSED, 0));
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Cancelled:
                    engine_.stage().setFocus(nullptr, e.id);
                    b->setFillColor(theme::withAlpha(BUTTON_PRESSED, 0));
                    // A finger lifted outside the button, or a cancelled touch, chooses nothing.
                    // The handle check ties the tap to the alert this button was built for, not to
                    // one presented since.
                    if (e.phase == TouchPhase::Ended && inside && current_ && current_->handle == handle) {
                        answer(index);
                    }
                    break;
            }
            return true;
        });
    }

    // Below the activity indicator when it shows, above everything else.
    Group& layer = engine_.stage().topLayer();
    // Without an indicator the dialog goes at the end, on top. With one at index 2 it is inserted
    // at 2.
    std::size_t at = layer.numChildren();
    if (auto indicator = layer.findById("activityIndicator")) at = layer.indexOf(*indicator).value_or(at);
    layer.insert(at, dialog);
    dialog_ = dialog;

    // The starting values are set before each tween, which runs from them: the veil fades in while
    // the card fades in and settles from 1.08 to its full size.
    veil->setAlpha(0);
    engine_.tweens().to(veil, {.time = APPEAR_MS, .alpha = 1.0});
    card->setAlpha(0);
    card->setScale(1.08);
    engine_.tweens().to(card, {.time = APPEAR_MS, .alpha = 1.0, .xScale = 1.0, .yScale = 1.0});
}

}  // namespace platform
