#include "platform/Engine.h"
#include "platform/Host.h"

namespace platform {

std::optional<std::filesystem::path> hostDataRoot() {
    return std::nullopt;
}

std::string hostDevicePreset() {
    return {};
}

HostWindowSize hostWindowSize() {
    return {};
}

int hostApp(HostLaunch launch, HostFinish finish) {
    Engine* engine = launch();
    if (engine == nullptr) return 1;
    return finish(engine->run());
}

bool hostResourceArriving(const std::filesystem::path&) {
    return false;
}

int hostCaptureRefusals() {
    return 0;
}

void hostFilesChanged() {}

}  // namespace platform
