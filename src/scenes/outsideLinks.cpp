/*
 * Finds the addresses of outside pages by key and passes them to the browser, stopping at an empty
 * one.
 */
#include "scenes/outsideLinks.h"

#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/nativeControls.h"
#include "platform/Log.h"

namespace {

constexpr SocialButton SOCIAL_BUTTONS[] = {
    {"TW", "twitterIcon", 0.25, 1},    {"FB", "facebookIcon", 0.5, 1},   {"YT", "youtubeIcon", 0.75, 1},
    {"IN", "instagramIcon", 0.375, 2}, {"SN", "snapchatIcon", 0.625, 2},
};

}  // namespace

std::span<const SocialButton> socialButtons() {
    return SOCIAL_BUTTONS;
}

std::string linkAddress(std::string_view key) {
    auto it = LINKS.find(key);
    // A missing key gives an empty string, which openOutsideAddress logs and turns down.
    return it != LINKS.end() ? it->second : std::string();
}

bool openOutsideAddress(const std::string& address, std::string_view what) {
    if (address.empty()) {
        platform::log("No address is set for " + std::string(what) + "; nothing to open");
        return false;
    }
    return openInBrowser(address);
}

bool clickOut(std::string_view label, const std::string& address) {
    // Recorded before the address is looked at, so a tap counts even when nothing opens.
    ANALYTIC_EVENT("LINK", "CLICK OUT", std::string(label));
    return openOutsideAddress(address, label);
}
