/*
 * Reports that no file chooser is available and ignores requests to open one.
 */
#include "platform/FilePicker.h"

namespace platform {

bool canPickFiles() {
    return false;
}

void pickFiles() {}

}  // namespace platform
