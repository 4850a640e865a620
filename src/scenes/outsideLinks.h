#pragma once

// Buttons that lead out of the app to pages in the system browser: our five social-network
// pages (by link key in LINKS) and the addresses of the deployment settings.

#include <span>
#include <string>
#include <string_view>

struct SocialButton {
    const char* id;  // also the link key in LINKS and the analytics label
    const char* style;
    double xFraction;  // of W, the button's centre
    int row;           // 1 or 2
};

// Twitter, Facebook and YouTube at a quarter, half and three quarters of the width in the first
// row; Instagram and Snapchat at 37.5 % and 62.5 % in the second.
std::span<const SocialButton> socialButtons();

// Our page for a link key; "" when LINKS has none.
std::string linkAddress(std::string_view key);

// Opens an http or https address in the system browser. An empty address opens nothing and is
// logged with what names the button; the browser refuses and logs any other kind of address.
bool openOutsideAddress(const std::string& address, std::string_view what);

// Records the analytics event "LINK" / "CLICK OUT" with the label, then opens the address.
bool clickOut(std::string_view label, const std::string& address);
