// The app's own options are taken out of the command line; everything else goes on to the engine in
// its order, with the program name first.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "modules/shell/commandLine.h"
#include "modules/wtf_02/wtf_02_imageButton.h"

namespace {

struct Case {
    const char* name;
    std::vector<const char*> argv;
    std::optional<std::string> server;
    bool debug, touchBoxes, startupReport;
    std::string error;
    std::vector<std::string> engine;
};

TEST(ShellCommandLine, AppOptionsAreTakenOutAndTheRestPassedOn) {
    const Case cases[] = {
        {"nothing", {"strumora"}, {}, false, false, false, "", {"strumora"}},
        {"server as two words among engine options",
         {"strumora", "--headless", "--server", "https://a.example", "--script", "run.txt", "--debug"},
         "https://a.example",
         true,
         false,
         false,
         "",
         {"strumora", "--headless", "--script", "run.txt"}},
        {"server with =, switches",
         {"strumora", "--server=https://b.example/x?y=1", "--touch-boxes", "--startup-report"},
         "https://b.example/x?y=1",
         false,
         true,
         true,
         "",
         {"strumora"}},
        {"server without a value",
         {"strumora", "--server"},
         {},
         false,
         false,
         false,
         "option --server needs a value",
         {"strumora"}},
        {"server with an empty value",
         {"strumora", "--server=", "--debug"},
         "",
         true,
         false,
         false,
         "option --server needs a value",
         {"strumora"}},
        {"unknown options go to the engine",
         {"strumora", "--servers", "x", "-d"},
         {},
         false,
         false,
         false,
         "",
         {"strumora", "--servers", "x", "-d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellCommandLine parsed = parseShellCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(parsed.start.serverOverride, c.server);
        EXPECT_EQ(parsed.debugBuild, c.debug);
        EXPECT_EQ(parsed.touchBoxes, c.touchBoxes);
        EXPECT_EQ(parsed.startupReport, c.startupReport);
        EXPECT_EQ(parsed.error, c.error);
        EXPECT_EQ(parsed.engineArguments, c.engine);

        const std::vector<const char*> argv = parsed.engineArgv();
        ASSERT_EQ(argv.size(), c.engine.size() + 1);
        EXPECT_EQ(argv.back(), nullptr) << "ends like a C argv";
        for (std::size_t i = 0; i < c.engine.size(); ++i) EXPECT_EQ(argv[i], c.engine[i]);
    }
}

TEST(ShellCommandLine, SwitchesReachTheBuildValuesAndTheToolkit) {
    const char* argv[] = {"strumora", "--touch-boxes"};
    applyShellSwitches(parseShellCommandLine(2, argv));
    EXPECT_TRUE(wtf_02::SHOW_TOUCH_BOXES);
    const char* plain[] = {"strumora"};
    applyShellSwitches(parseShellCommandLine(1, plain));
    EXPECT_FALSE(wtf_02::SHOW_TOUCH_BOXES);
    resetApplication();  // the build variant set here is not left to later tests
}

}  // namespace
