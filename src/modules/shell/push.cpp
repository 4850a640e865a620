/*
 * Keeps one PushRegistration as an app part, which registerPushNotifications fills from the
 * deployment settings and pushRegistration hands out read-only.
 */
#include "modules/shell/push.h"

#include "data/appState.h"
#include "data/settings.h"
#include "modules/shell/deploymentSettings.h"

namespace {

PushRegistration& registration() {
    return appPart<PushRegistration>();
}

}  // namespace

void registerPushNotifications() {
    if (build::AMAZON_BUILD) return;
    const DeploymentSettings& settings = DEPLOYMENT_SETTINGS();
    // The whole record is replaced. The handler is an empty lambda, so calling it does nothing,
    // where an empty std::function would throw.
    registration() = {.registered = true,
                      .applicationId = settings.pushApplicationId,
                      .senderId = settings.pushSenderId,
                      .handler = [](const PushNotification&) {}};
}

const PushRegistration& pushRegistration() {
    return registration();
}
