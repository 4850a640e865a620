#pragma once

#include <string>

namespace settings {

// The app's version number (1.45).
double getVersionNumber();

// The version number as it is shown: "1.45".
std::string getVersionText();

// Called by screens when they hide; there is nothing to do.
void update();

}  // namespace settings
