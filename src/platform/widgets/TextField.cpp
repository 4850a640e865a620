/*
 * Edits one line of text in a frame, fed by the engine's text and key input. A lift inside the
 * frame calls setKeyboardFocus; the engine's Keyboard object then notifies the old field and the
 * new one through focusChanged and routes typed text and keys to the focused field. Those change
 * text_ at its end, refresh lays out text, caret and return key, and emit tells the listener last.
 * The stage focus that the touch handlers set for a touch id is separate from this keyboard focus.
 */
#include "platform/widgets/TextField.h"

#include <algorithm>

#include "platform/widgets/WidgetSupport.h"

namespace platform {

namespace {

constexpr double PADDING = 10;
constexpr double BLINK_MS = 530;

// In UTF-8 the second and later bytes of a character have 10 as their top two bits, which means
// 0x80 to 0xBF.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Drops control characters (typed text never holds a line break) and cuts at maxBytes on a
// character boundary.
std::string cleaned(std::string_view text, std::size_t maxBytes) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;
        out += c;
    }
    if (out.size() > maxBytes) {
        // With maxBytes 4 and "abcé" (5 bytes), out[4] is the second byte of é, so the cut moves
        // back to 3 and é goes as a whole.
        std::size_t cut = maxBytes;
        while (cut > 0 && isContinuationByte(out[cut])) --cut;
        out.resize(cut);
    }
    return out;
}

}  // namespace

std::string_view textFieldPhaseName(TextFieldPhase phase) {
    switch (phase) {
        case TextFieldPhase::Began:
            return "began";
        case TextFieldPhase::Editing:
            return "editing";
        case TextFieldPhase::Submitted:
            return "submitted";
        case TextFieldPhase::Ended:
            return "ended";
    }
    return "";
}

// The keyboard focus of one engine: which field has it, the text and key listeners that feed that
// field, and a catcher under the native controls that drops the focus on a touch elsewhere.
class TextField::Keyboard {
public:
    explicit Keyboard(Engine& engine) : engine_(engine) {}
    ~Keyboard() {
        uninstall();
        if (catcher_) catcher_->removeSelf();
    }

    std::shared_ptr<TextField> focused() const { return focused_.lock(); }

    void set(const std::shared_ptr<TextField>& field) {
        auto old = focused_.lock();
        if (old == field) return;
        // Stored before the old field is told, so that its hasFocus is already false when its
        // ended event goes out.
        focused_ = field;
        focusedRaw_ = field.get();
        if (field) install();
        if (old) old->focusChanged(false);
        // The old field's listener may have moved the focus on.
        if (field && focused_.lock() == field) field->focusChanged(true);
        // Looks at the focus as it stands after the listeners have run, so a field that one of
        // them focused keeps its input.
        if (!focused_.lock()) uninstall();
    }

    // A field that dies while it has the focus takes it along, without events.
    void forget(const TextField* field) {
        if (focusedRaw_ != field) return;
        focused_.reset();
        focusedRaw_ = nullptr;
        uninstall();
    }

private:
    // May run again while installed, as when the focus moves between two fields: a listener is
    // added only when its id is 0, and the catcher only when it has no parent.
    void install() {
        engine_.setTextInputActive(true);
        if (textListener_ == 0) {
            textListener_ = engine_.addTextListener([this](std::string_view text) {
                auto f = focused_.lock();
                return f && f->typed(text);
            });
        }
        if (keyListener_ == 0) {
            keyListener_ = engine_.addKeyListener([this](const KeyEvent& e) {
                auto f = focused_.lock();
                return f && f->key(e);
            });
        }
        if (!catcher_) {
            const ContentArea& area = engine_.content();
            catcher_ = widgets_detail::makeHitArea(0, 0, area.width, area.height);
            catcher_->setId("keyboardFocusCatcher");
            catcher_->setTouchListener([this](const TouchEvent& e) {
                if (e.phase != TouchPhase::Began) return false;
                auto f = focused_.lock();
                // The test uses the whole frame, so a press on the return key at its right end
                // keeps the focus.
                if (f && !f->contains(e.x, e.y)) set(nullptr);
                // The touch goes on to whatever it landed on.
                return false;
            });
        }
        if (!catcher_->parent()) engine_.stage().topLayer().insert(0, catcher_);
    }

    // The catcher leaves the stage but stays in catcher_ for the next install. That also keeps it
    // alive when this runs from its own listener.
    void uninstall() {
        engine_.setTextInputActive(false);
        if (textListener_ != 0) engine_.removeTextListener(textListener_);
        if (keyListener_ != 0) engine_.removeKeyListener(keyListener_);
        textListener_ = keyListener_ = 0;
        if (catcher_) catcher_->removeSelf();
    }

    Engine& engine_;
    std::weak_ptr<TextField> focused_;
    // Compared but never dereferenced. When a field's destructor calls forget, focused_ has
    // already expired and can no longer say which field it was.
    const TextField* focusedRaw_ = nullptr;
    Engine::ListenerId textListener_ = 0;
    Engine::ListenerId keyListener_ = 0;
    std::shared_ptr<Rect> catcher_;
};

void TextField::setKeyboardFocus(const std::shared_ptr<TextField>& field) {
    widgets_detail::engineService<Keyboard>(engine()).set(field);
}

std::shared_ptr<TextField> TextField::keyboardFocus() {
    Keyboard* k = engine().service<Keyboard>();
    return k ? k->focused() : nullptr;
}

TextField::TextField(TextFieldOptions options) : options_(std::move(options)) {
    setId(options_.id);
    setPosition(options_.x, options_.y);
    const double w = options_.width, h = options_.height;
    if (options_.font.empty()) options_.font = theme::FONT_BODY;
    // Without a given size the text takes half the height, but at least 8: a height of 30 gives
    // 15, and 12 gives 8.
    if (options_.fontSize <= 0) options_.fontSize = std::max(8.0, h * 0.5);
    text_ = cleaned(options_.text, options_.maxLength);

    widgets_detail::addSoftShadow(*this, 0, 0, w, h, h / 4, 0.5);
    frame_ = Group::make<RoundedRect>(w, h, h / 4);
    frame_->setFillColor(Color{1, 1, 1, 1});
    frame_->setStrokeWidth(1.5);
    frame_->setStrokeColor(theme::withAlpha(theme::INK_MUTED, 0.45));
    frame_->setTouchListener([this](const TouchEvent& e) { return onTouch(e); });

    clipGroup_ = Group::make<Group>();
    // The field is centred on its origin, while the children of this group count x from the left
    // edge of the text.
    clipGroup_->setPosition(-w / 2 + PADDING, 0);
    placeholder_ = clipGroup_->make<Text>(options_.placeholder, options_.font, options_.fontSize);
    placeholder_->setAnchor(0, 0.5);
    placeholder_->setFillColor(theme::withAlpha(theme::INK_MUTED, 0.8));
    shown_ = clipGroup_->make<Text>(text_, options_.font, options_.fontSize);
    shown_->setAnchor(0, 0.5);
    shown_->setFillColor(theme::INK);
    caret_ = clipGroup_->make<Rect>(2, options_.fontSize * 1.2);
    caret_->setAnchor(0, 0.5);
    caret_->setFillColor(theme::SKY);
    caret_->setVisible(false);

    returnKey_ = Group::make<Group>();
    returnKey_->setVisible(false);
    // Must stay the first child, because setReturnKeyLabel and onReturnKeyTouch fetch it as
    // child(0). The width of 10 is replaced at the end of the constructor.
    auto keyFace = returnKey_->make<RoundedRect>(10, h - 10, (h - 10) / 3);
    keyFace->setFillColor(theme::SKY);
    keyFace->setTouchListener([this](const TouchEvent& e) { return onReturnKeyTouch(e); });
    returnKeyText_ =
        returnKey_->make<Text>(options_.returnKeyLabel, theme::FONT_ROUNDED_BOLD, options_.fontSize * 0.7);
    returnKeyText_->setFillColor(theme::CREAM_LIGHT);
    // Also runs the first refresh, so the text, caret and key objects must exist by now.
    setReturnKeyLabel(options_.returnKeyLabel);
}

TextField::~TextField() {
    if (Engine* e = Engine::current()) {
        if (Keyboard* k = e->service<Keyboard>()) k->forget(this);
    }
}

std::shared_ptr<TextField> TextField::create(TextFieldOptions options) {
    return std::make_shared<TextField>(std::move(options));
}

bool TextField::hasFocus() const {
    auto f = keyboardFocus();
    return f.get() == this;
}

// Sends no editing event, so a listener may call it without setting itself off again.
void TextField::setText(std::string text) {
    text_ = cleaned(text, options_.maxLength);
    refresh();
}

void TextField::setReturnKeyLabel(std::string label) {
    options_.returnKeyLabel = std::move(label);
    returnKeyText_->setText(options_.returnKeyLabel);
    const double h = options_.height;
    const double keyWidth = options_.returnKeyLabel.empty() ? 0 : returnKeyText_->width() + 16;
    auto& face = static_cast<RoundedRect&>(*returnKey_->child(0));
    face.setSize(std::max(keyWidth, 1.0), h - 10);
    // Keeps the key 5 units inside the frame's right edge: with a width of 200 and a key of 40,
    // the centre is 100 - 5 - 20 = 75 and the key spans 55 to 95.
    returnKey_->setPosition(options_.width / 2 - 5 - keyWidth / 2, 0);
    refresh();
}

bool TextField::isShown() const {
    const DisplayObject* top = this;
    while (top->parent()) top = top->parent();
    Engine* e = Engine::current();
    return e && (top == e->stage().rootPtr().get() || top == e->stage().topLayerPtr().get());
}

bool TextField::contains(double x, double y) const {
    return frame_->contentBounds().contains({x, y});
}

void TextField::refresh() {
    const bool focused = returnKey_->isVisible();
    const double keyWidth =
        focused && !options_.returnKeyLabel.empty() ? returnKeyText_->width() + 16 + 5 : 0;
    // With a width of 200 and a visible key whose label is 24 wide, the text gets 200 - 20 - 45 =
    // 135.
    textAreaWidth_ = std::max(0.0, options_.width - 2 * PADDING - keyWidth);
    clipGroup_->setClip(Bounds{-1, -options_.height / 2, textAreaWidth_ + 1, options_.height / 2});
    shown_->setText(text_);
    placeholder_->setVisible(text_.empty());
    // The end of a long text stays in sight, with the caret after it.
    const double textWidth = text_.empty() ? 0 : shown_->width();
    // In an area of 135, text 160 wide shifts by 135 - 3 - 160 = -28 and the caret, 2 wide, stands
    // at 133, just inside the edge. Text 50 wide does not shift and has its caret at 51.
    const double shift = std::min(0.0, textAreaWidth_ - 3 - textWidth);
    shown_->setX(shift);
    caret_->setX(std::min(textWidth + shift + 1, textAreaWidth_ - 2));
}

// Each firing sets the next timer. The weak pointer lets the field be destroyed while one is
// pending.
void TextField::blink() {
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    blinkTimer_ = engine().timers().after(
        BLINK_MS,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            auto& field = static_cast<TextField&>(*self);
            if (!field.returnKey_->isVisible()) return;
            field.caret_->setVisible(!field.caret_->isVisible());
            field.blink();
        },
        weak);
}

void TextField::focusChanged(bool focused) {
    // The listener called at the end may release the last other reference to this field.
    auto keep = shared_from_this();
    returnKey_->setVisible(focused && !options_.returnKeyLabel.empty());
    frame_->setStrokeColor(focused ? theme::SKY : theme::withAlpha(theme::INK_MUTED, 0.45));
    frame_->setStrokeWidth(focused ? 2 : 1.5);
    caret_->setVisible(focused);
    engine().timers().cancel(blinkTimer_);
    if (focused) blink();
    // Follows the change of the return key, whose visibility decides the text width, and precedes
    // the event, so that the listener sees the finished state.
    refresh();
    emit(focused ? TextFieldPhase::Began : TextFieldPhase::Ended);
}

void TextField::emit(TextFieldPhase phase, std::string oldText, std::string newCharacters) {
    // A field that is not attached to the stage sends no events, though its text and focus can
    // still change.
    if (!options_.listener || !isShown()) return;
    auto keep = shared_from_this();
    // A copy: the listener may replace itself.
    auto listener = options_.listener;
    listener(TextFieldEvent{phase, *this, text_, std::move(oldText), std::move(newCharacters)});
}

bool TextField::typed(std::string_view text) {
    // The min keeps the unsigned subtraction from wrapping. The limit counts bytes: with maxLength
    // 10 and 8 in use, a 3-byte character does not fit into the remaining 2 and is left out whole.
    const std::size_t room = options_.maxLength - std::min(options_.maxLength, text_.size());
    std::string added = cleaned(text, room);
    // Input with nothing to add still counts as handled, but brings no editing event.
    if (added.empty()) return true;
    std::string old = text_;
    text_ += added;
    caret_->setVisible(true);
    refresh();
    emit(TextFieldPhase::Editing, std::move(old), std::move(added));
    return true;
}

bool TextField::key(const KeyEvent& event) {
    if (event.phase != KeyPhase::Down) return true;
    if (event.keyName == "deleteBack") {
        if (text_.empty()) return true;
        std::string old = text_;
        // Steps back to the first byte of the last character, so a 2-byte é is deleted in one go.
        std::size_t cut = text_.size() - 1;
        while (cut > 0 && isContinuationByte(text_[cut])) --cut;
        text_.resize(cut);
        caret_->setVisible(true);
        refresh();
        emit(TextFieldPhase::Editing, std::move(old));
    } else if (event.keyName == "enter") {
        // The field keeps the focus after a submit; a listener that wants it closed has to move
        // the focus.
        emit(TextFieldPhase::Submitted);
    } else if (event.keyName == "back") {
        setKeyboardFocus(nullptr);
    }
    // Every key belongs to the field while it has the focus.
    return true;
}

bool TextField::onTouch(const TouchEvent& event) {
    switch (event.phase) {
        case TouchPhase::Began:
            // The frame claims this touch id on the stage, and both ways the touch can finish must
            // release it.
            engine().stage().setFocus(frame_, event.id);
            return true;
        case TouchPhase::Moved:
            return true;
        case TouchPhase::Ended:
            engine().stage().setFocus(nullptr, event.id);
            // Keyboard focus waits for the lift, so a touch that a scroll view takes over, which
            // ends as cancelled, does not start editing.
            if (contains(event.x, event.y)) {
                setKeyboardFocus(std::static_pointer_cast<TextField>(shared_from_this()));
            }
            return true;
        case TouchPhase::Cancelled:
            engine().stage().setFocus(nullptr, event.id);
            return true;
    }
    return false;
}

bool TextField::onReturnKeyTouch(const TouchEvent& event) {
    if (!returnKey_->isVisible()) return false;
    const auto face = returnKey_->child(0);
    switch (event.phase) {
        case TouchPhase::Began:
            engine().stage().setFocus(face, event.id);
            return true;
        case TouchPhase::Moved:
            return true;
        case TouchPhase::Ended:
            engine().stage().setFocus(nullptr, event.id);
            // Gives the same event as the enter key; a finger that slid off the key before lifting
            // submits nothing.
            if (face->contentBounds().contains({event.x, event.y})) emit(TextFieldPhase::Submitted);
            return true;
        case TouchPhase::Cancelled:
            engine().stage().setFocus(nullptr, event.id);
            return true;
    }
    return false;
}

}  // namespace platform
