#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Group.h"

namespace platform {

// The answer to an alert: the chosen button, counted from 1, or cancelled (index 0) when the alert
// was dismissed without a choice (the back key, or cancelAlert).
struct AlertEvent {
    int index = 0;
    bool cancelled = false;
};
using AlertListener = std::function<void(const AlertEvent&)>;

struct AlertHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const AlertHandle&, const AlertHandle&) = default;
};

// One alert as it was asked for, and how it was answered.
struct AlertRecord {
    AlertHandle handle;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    std::optional<int> answer;  // the index chosen (0 when cancelled)
    bool cancelled = false;
};

// Modal alert dialogs, drawn in the app above everything but the activity indicator. One is shown
// at a time; alerts asked for while one shows wait in order. The listener runs after its dialog has
// gone and before the next one appears. Every alert is recorded, so tests can read what was asked
// and answer the one on screen by button index. The back key while a dialog shows cancels it.
class Alerts {
public:
    explicit Alerts(Engine& engine);
    ~Alerts();
    Alerts(const Alerts&) = delete;
    Alerts& operator=(const Alerts&) = delete;

    // With no buttons the dialog gets one "OK", so it can always be closed.
    AlertHandle show(std::string title, std::string message, std::vector<std::string> buttons,
                     AlertListener listener = {});
    // Closes the alert (shown or waiting) as cancelled; false when it is already answered.
    bool cancel(AlertHandle handle);
    // Answers the alert on screen with button index (from 1); false when none shows or the index
    // is out of range.
    bool answer(int index);

    // The alert on screen, or null.
    const AlertRecord* current() const;
    std::size_t waitingCount() const { return queue_.size(); }
    // Every alert asked for, in order.
    const std::vector<AlertRecord>& history() const { return history_; }

private:
    struct Pending {
        AlertHandle handle;
        AlertListener listener;
    };
    AlertRecord* record(AlertHandle handle);
    void present(Pending pending);
    void dismiss(AlertEvent event);
    void showNext();
    void buildDialog(const AlertRecord& record);

    Engine& engine_;
    std::uint64_t nextId_ = 1;
    std::vector<AlertRecord> history_;
    std::optional<Pending> current_;
    std::deque<Pending> queue_;
    std::shared_ptr<Group> dialog_;
    Engine::ListenerId keyListener_ = 0;
    bool dismissing_ = false;
};

// The running engine's alerts (made on first use).
Alerts& alerts();
inline AlertHandle showAlert(std::string title, std::string message, std::vector<std::string> buttons,
                             AlertListener listener = {}) {
    return alerts().show(std::move(title), std::move(message), std::move(buttons), std::move(listener));
}
inline bool cancelAlert(AlertHandle handle) {
    return alerts().cancel(handle);
}

}  // namespace platform
