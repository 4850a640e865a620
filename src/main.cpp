#include <cstdio>
#include <filesystem>
#include <iostream>

#include "data/version.h"
#include "modules/shell/commandLine.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/songStore.h"
#include "platform/App.h"
#include "platform/Engine.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
    const ShellCommandLine commandLine = parseShellCommandLine(argc, argv);
    const std::string program = std::filesystem::path(argc > 0 ? argv[0] : "strumora").filename().string();
    if (!commandLine.error.empty()) {
        std::cerr << program << ": " << commandLine.error << " (see --help)\n";
        return 2;
    }
    const std::vector<const char*> engineArgv = commandLine.engineArgv();
    for (const char* arg : engineArgv) {
        if (arg != nullptr && (std::string_view(arg) == "--help" || std::string_view(arg) == "-h")) {
            std::cout << platform::appUsage(program) << "\n" << shellUsage();
            return 0;
        }
        if (arg != nullptr && std::string_view(arg) == "--version") {
            std::cout << "strumora " << STRUMORA_VERSION << "\n";
            return 0;
        }
    }

    applyShellSwitches(commandLine);
    // The start may run after main's frame is gone (a browser starts the app once its stored files
    // are loaded), so it keeps its own copy of the command line.
    const int status = platform::appMain(
        static_cast<int>(engineArgv.size()) - 1, engineArgv.data(), [commandLine](platform::Engine& engine) {
            // The data folder is known now (--data-dir).
            for (const std::string& file : commandLine.imports) {
                const song_store::ImportResult result = song_store::importSongFile(file);
                (result.stored ? std::cout : std::cerr) << result.message << "\n";
            }
            registerScenes(engine.scenes());
            startApplication(engine, commandLine.start);
            if (commandLine.startupReport) reportStartupWhenTitleDrawn(engine);
        });
    // The app-wide objects hold sounds and display objects of the engine, which is gone now.
    resetApplication();
    return status;
}
