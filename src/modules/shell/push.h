#pragma once

// Registration with the push-notification service: the app hands over its identifiers and a
// handler for notifications that arrive while it runs. The desktop has no such service, so the
// registration is recorded and nothing else happens; the Amazon build does not register.

#include <functional>
#include <string>

struct PushNotification {
    std::string title;
    std::string message;
};

struct PushRegistration {
    bool registered = false;
    std::string applicationId;
    std::string senderId;
    std::function<void(const PushNotification&)> handler;
};

// Registers with the identifiers of the deployment settings and a handler that does nothing.
void registerPushNotifications();
const PushRegistration& pushRegistration();
