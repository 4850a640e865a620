/*
 * Host functions for a desktop run, where most have nothing to do and return an empty or false
 * answer. hostApp() runs the engine from launch to finish, and two values kept in function statics
 * let tests pretend that resources or screens are still arriving.
 */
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

// A null engine means the launch failed: the exit code is 1 and finish is not called. Otherwise
// finish turns the result of run() into the exit code.
int hostApp(HostLaunch launch, HostFinish finish) {
    Engine* engine = launch();
    if (engine == nullptr) return 1;
    return finish(engine->run());
}

namespace {
// Empty until a test sets it, which hostResourceArriving() checks before calling, as calling an
// empty std::function throws. Setting an empty one restores the normal answer.
std::function<bool(const std::filesystem::path&)>& arrivingForTesting() {
    static std::function<bool(const std::filesystem::path&)> arriving;
    return arriving;
}
}  // namespace

bool hostResourceArriving(const std::filesystem::path& file) {
    // A desktop has all its resources from the start.
    return arrivingForTesting() && arrivingForTesting()(file);
}

void setHostResourceArrivingForTesting(std::function<bool(const std::filesystem::path&)> arriving) {
    arrivingForTesting() = std::move(arriving);
}

namespace {
bool& screensArrivingForTesting() {
    static bool arriving = false;
    return arriving;
}
}  // namespace

bool hostScreensArriving() {
    // A desktop has every screen's files from the start.
    return screensArrivingForTesting();
}

void setHostScreensArrivingForTesting(bool arriving) {
    screensArrivingForTesting() = arriving;
}

void hostScreenWaiting(const std::string&) {}

void hostSoundNotThere(bool) {}

bool hostShowPageOver(const std::string&, const std::filesystem::path&) {
    return false;
}

void hostHidePageOver(const std::string&) {}

void hostFilesChanged() {}

void hostKeepStoredData() {}

}  // namespace platform
