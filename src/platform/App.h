#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Engine;

// The command line of the strumora binary.
struct AppOptions {
    bool headless = false;
    std::string device;                            // preset name ("" = default)
    std::optional<std::filesystem::path> dataDir;  // root of documents, caches, temporary folder, preferences
    std::optional<std::filesystem::path> script;
    std::string logFile;
    std::string audioLogFile;
    std::string microphoneFile;  // --mic: a WAV file the app hears instead of the microphone
};

struct AppOptionsResult {
    AppOptions options;
    bool showHelp = false;
    std::string error;  // a clear message for an unknown option or a bad value ("" when fine)
};

AppOptionsResult parseAppOptions(int argc, const char* const* argv);
std::string appUsage(std::string_view program);

// Called once the engine runs, to build the app's first scene.
using AppStart = std::function<void(Engine&)>;

// Sets up the folders, the log and the engine (window or headless) with its services, calls start,
// runs the script when one is given and then the loop. Returns the exit status: 0, 1 when the script
// failed, 2 when the script cannot be read or has a bad line. A headless run without a script stops
// after HEADLESS_RUN_MS of virtual time.
inline constexpr double HEADLESS_RUN_MS = 10'000;
int runApp(const AppOptions& options, const AppStart& start);

// parseAppOptions, then --help (status 0), a bad command line (message, status 2), or runApp.
int appMain(int argc, const char* const* argv, const AppStart& start);

}  // namespace platform
