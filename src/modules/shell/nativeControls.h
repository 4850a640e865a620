#pragma once

// The native controls the shell uses, in one place: alerts, the activity indicator, the browser
// and leaving the app.

#include <functional>
#include <string>
#include <vector>

// Shows an alert; onButton receives the chosen button counted from 1 (the first button is 1), or 0
// when the alert was dismissed without a choice.
void showNativeAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                     std::function<void(int button)> onButton = {});

void setActivityIndicatorVisible(bool visible);

// Opens an http or https address in the system browser; false when it was refused.
bool openInBrowser(const std::string& url);

// Asks the platform to end the app.
void requestAppExit();
