/*
 * Keeps one push registration for the process, filled from the deployment settings except in the
 * Amazon build, with a handler that ignores each notification.
 */
#include "modules/push.h"

#include "data/settings.h"
#include "modules/deploymentSettings.h"

namespace {

// Made on first use, so it does not depend on static initialisation order.
PushRegistration& registration() {
    static PushRegistration r;
    return r;
}

}  // namespace

void registerPushNotifications() {
    if (build::AMAZON_BUILD) return;
    const DeploymentSettings& settings = DEPLOYMENT_SETTINGS();
    registration() = {.registered = true,
                      .applicationId = settings.pushApplicationId,
                      .senderId = settings.pushSenderId,
                      .handler = [](const PushNotification&) {}};
}

const PushRegistration& pushRegistration() {
    return registration();
}

void resetPushRegistration() {
    registration() = {};
}
