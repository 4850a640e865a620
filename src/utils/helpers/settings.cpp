#include "utils/helpers/settings.h"

#include <cstdio>

#include "data/settings.h"

namespace settings {

double getVersionNumber() {
    return build::VERSION_NUMBER;
}

std::string getVersionText() {
    // %g keeps the digits the number was written with and drops a trailing zero ("1.45", not "1.450000").
    char text[32];
    std::snprintf(text, sizeof text, "%g", build::VERSION_NUMBER);
    return text;
}

void update() {}

}  // namespace settings
