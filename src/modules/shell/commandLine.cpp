/*
 * Separates the app's own options from the arguments meant for the engine, and carries out the
 * switches that act on global state or on the engine. Parsing only fills a ShellCommandLine, so
 * the caller has to look at its error before passing engineArgv() on and calling
 * applyShellSwitches(). The start-up report works apart from this: a frame listener measures
 * against PROCESS_START and removes itself when the title is at rest.
 */
#include "modules/shell/commandLine.h"

#include <chrono>
#include <cstdio>
#include <string_view>

#include "data/settings.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "platform/Engine.h"

namespace {

// Taken when the program's static objects are made, which is before main runs.
const auto PROCESS_START = std::chrono::steady_clock::now();

}  // namespace

// The pointers refer to the strings in engineArguments, so they dangle once that vector changes or
// this object is gone. The closing null follows the argv convention, which makes the argument
// count size() - 1.
std::vector<const char*> ShellCommandLine::engineArgv() const {
    std::vector<const char*> argv;
    for (const std::string& argument : engineArguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return argv;
}

ShellCommandLine parseShellCommandLine(int argc, const char* const* argv) {
    ShellCommandLine result;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i == 0) {
            result.engineArguments.emplace_back(arg);
        } else if (arg == "--server") {
            if (i + 1 >= argc) {
                result.error = "option --server needs a value";
                return result;
            }
            // The next argument is the value whatever it looks like; ++i steps over it so that it
            // is not parsed as an option too.
            result.start.serverOverride = argv[++i];
        } else if (arg.starts_with("--server=")) {
            // "--server=" is 9 characters long, so "--server=abc" gives "abc".
            result.start.serverOverride = std::string(arg.substr(9));
        } else if (arg == "--debug") {
            result.debugBuild = true;
        } else if (arg == "--touch-boxes") {
            result.touchBoxes = true;
        } else if (arg == "--startup-report") {
            result.startupReport = true;
        } else if (arg == "--import") {
            if (i + 1 >= argc) {
                result.error = "option --import needs a song file (ChordPro or chords over words)";
                return result;
            }
            result.imports.emplace_back(argv[++i]);
        } else {
            // Unknown arguments are no error here; they go on to the engine in their order.
            // --version from the usage text takes this way too.
            result.engineArguments.emplace_back(arg);
        }
    }
    // Tested after the loop to cover both spellings, an empty argument after --server and a bare
    // "--server=". A repeated option overwrites the earlier one, so only the last value counts.
    if (result.start.serverOverride && result.start.serverOverride->empty()) {
        result.error = "option --server needs a value";
    }
    return result;
}

std::string shellUsage() {
    return "App options:\n"
           "  --server URL        our server for this run (instead of serverHost in the\n"
           "                      settings file)\n"
           "  --debug             debug build: keep the diagnostic log and always use the shipped\n"
           "                      data copies\n"
           "  --touch-boxes       draw the touch box of every image button\n"
           "  --startup-report    print the times from launch to the first frame of the title screen\n"
           "                      and to its first frame at rest (faded in), then quit\n"
           "  --import FILE       import a song file (ChordPro, or chords over words) into the\n"
           "                      songs/ folder of the data folder, then start\n"
           "  --version           print the version and quit\n";
}

void applyShellSwitches(const ShellCommandLine& commandLine) {
    // The release variant is applied explicitly as well, so the outcome does not depend on what
    // was set before.
    settings_globals::applyBuildVariant(commandLine.debugBuild ? settings_globals::BuildVariant::Debug
                                                               : settings_globals::BuildVariant::Release);
    wtf_02::SHOW_TOUCH_BOXES = commandLine.touchBoxes;
}

void reportStartupWhenTitleDrawn(platform::Engine& engine) {
    const auto sinceStart = [] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - PROCESS_START)
            .count();
    };
    // The listener needs its own id to remove itself, but the id is known only after
    // addFrameListener returns; the shared pointer lets the lambda see the value assigned then.
    auto listener = std::make_shared<platform::Engine::ListenerId>(0);
    auto firstDrawn = std::make_shared<bool>(false);
    *listener = engine.addFrameListener([&engine, listener, firstDrawn, sinceStart](double) {
        if (engine.scenes().currentSceneName() != TITLE_SCENE) return;
        if (!*firstDrawn) {
            // The first frame of the title's fade.
            engine.renderFrame();
            std::printf("title first drawn after %.1f ms\n", sinceStart());
            std::fflush(stdout);
            *firstDrawn = true;
        }
        // During the fade each call ends here. With no transition running, both lines are printed
        // in the same call.
        if (engine.scenes().isTransitioning()) return;
        engine.renderFrame();
        std::printf("title frame after %.1f ms\n", sinceStart());
        std::fflush(stdout);
        engine.removeFrameListener(*listener);
        engine.requestQuit(0);
    });
}
