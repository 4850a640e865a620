#pragma once

// The app's own command-line options, taken out before the engine reads the rest:
//   --server URL        our server for this run (overrides the settings file)
//   --debug             the debug build values: diagnostics kept, shipped data copies always used
//   --touch-boxes       draw every image button's touch box
//   --startup-report    print the milliseconds from launch to the first drawn frame of the title
//                       screen, then quit (for measuring a cold start)

#include <string>
#include <vector>

#include "modules/shell/initialisation.h"

namespace platform {
class Engine;
}

struct ShellCommandLine {
    StartOptions start;
    bool debugBuild = false;
    bool touchBoxes = false;
    bool startupReport = false;
    std::vector<std::string> imports;          // --import FILE: song files to import at start
    std::string error;                         // a clear message for a bad value ("" when fine)
    std::vector<std::string> engineArguments;  // the program name and every other argument, in order

    // engineArguments as an argv for the engine's option parser (valid while this lives).
    std::vector<const char*> engineArgv() const;
};

ShellCommandLine parseShellCommandLine(int argc, const char* const* argv);

// The help text of the options above.
std::string shellUsage();

// Sets the build variant and the touch-box switch the command line asked for.
void applyShellSwitches(const ShellCommandLine& commandLine);

// Once the title screen is fully shown: draws its frame, prints "title frame after N ms"
// (counted from the process's start of main) and ends the run.
void reportStartupWhenTitleDrawn(platform::Engine& engine);
