/*
 * Turns the command line into a running app and an exit status. appMain parses the arguments,
 * answers errors and help itself, and otherwise passes the options to runApp. runApp settles the
 * log, the script and the data folder first, so that bad input ends the run with status 2 before
 * an engine exists. It then gives hostApp two closures, launch and finish, which share one heap
 * session: launch builds the engine, the services, the first scene and the script runner in that
 * order, and finish takes the runner and engine down.
 */
#include "platform/App.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <system_error>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Script.h"
#include "platform/Services.h"

namespace platform {

namespace {

// Options that take a value, and where it goes.
struct ValueOption {
    // Includes the leading dashes, since it is compared with the argument as typed.
    std::string_view name;
    // A plain function pointer, so the lambdas in the table cannot capture; they write to the
    // options they are given.
    void (*apply)(AppOptions&, std::string_view);
};

// A new option with a value needs a row here, which the parser then finds by itself, and a line in
// appUsage, which is written by hand.
const ValueOption VALUE_OPTIONS[] = {
    {"--device", [](AppOptions& o, std::string_view v) { o.device = std::string(v); }},
    {"--data-dir",
     [](AppOptions& o, std::string_view v) { o.dataDir = std::filesystem::path(std::string(v)); }},
    {"--script", [](AppOptions& o, std::string_view v) { o.script = std::filesystem::path(std::string(v)); }},
    {"--log", [](AppOptions& o, std::string_view v) { o.logFile = std::string(v); }},
    {"--audio-log", [](AppOptions& o, std::string_view v) { o.audioLogFile = std::string(v); }},
    {"--mic", [](AppOptions& o, std::string_view v) { o.microphoneFile = std::string(v); }},
};

std::string deviceNames() {
    std::string names;
    for (const auto& p : devicePresets()) names += (names.empty() ? "" : ", ") + p.name;
    return names;
}

}  // namespace

// Stops at the first bad argument, leaving the options read so far in the result beside the error.
// When an option is repeated, the last value wins.
AppOptionsResult parseAppOptions(int argc, const char* const* argv) {
    AppOptionsResult result;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            result.showHelp = true;
            continue;
        }
        // Matched as a whole word, so --headless=1 falls through to the table and is reported as
        // unknown.
        if (arg == "--headless") {
            result.options.headless = true;
            continue;
        }
        // --name VALUE or --name=VALUE
        std::string_view name = arg, value;
        bool inlineValue = false;
        // Splits at the first equals sign only, so --log=a=b.txt gives the name --log and the
        // value a=b.txt.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const ValueOption* option = nullptr;
        for (const auto& o : VALUE_OPTIONS) {
            if (o.name == name) option = &o;
        }
        if (!option) {
            result.error = "unknown option '" + std::string(arg) + "'";
            return result;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                result.error = "option " + std::string(name) + " needs a value";
                return result;
            }
            // Moves the loop past the value, which would otherwise be read as an option next. The
            // value is taken as it stands, even when it starts with dashes.
            value = argv[++i];
        }
        // Catches --log= as well as an empty argument after the name.
        if (value.empty()) {
            result.error = "option " + std::string(name) + " needs a value";
            return result;
        }
        option->apply(result.options, value);
    }
    // Checked after the loop, so only the last --device counts. An empty name means the default
    // and passes.
    if (!result.options.device.empty() && !findDevice(result.options.device)) {
        result.error = "unknown device '" + result.options.device + "' (one of: " + deviceNames() +
                       ", or a browser viewport WIDTHxHEIGHT@RATIO)";
    }
    return result;
}

// The preset list, the default device and the headless time come from the code; the other lines
// are literal text to keep in step with the parser and the script commands.
std::string appUsage(std::string_view program) {
    std::string s = "Usage: " + std::string(program) + " [options]\n\n";
    s += "Strumora, a ukulele practice app.\n\nOptions:\n";
    s += "  --headless          no window and no sound device: draws off screen on a virtual clock\n";
    // The cast drops the decimals that to_string would print for a double: 10000 rather than
    // 10000.000000.
    s += "                      (without --script it stops after " +
         std::to_string(static_cast<int>(HEADLESS_RUN_MS)) + " ms of virtual time)\n";
    s += "  --device NAME       the device to stand in for (default " + defaultDevicePreset().name + "):\n";
    for (const auto& p : devicePresets())
        s += "                        " + p.name + ": " + p.description + "\n";
    s += "                        WIDTHxHEIGHT[@RATIO]: the page in a browser viewport of that size in CSS\n";
    s +=
        "                        pixels at RATIO device pixels each (default 1), e.g. 390x844@3: no notch,\n";
    s += "                        a tablet from a shorter side of 600, Escape is back\n";
    s += "  --data-dir DIR      keep the documents, caches, temporary files and preferences below DIR\n";
    s += "  --script FILE       run the commands of FILE, one a line (# starts a comment):\n";
    s += "                        tap ID             touch the object with that id (press and release)\n";
    s += "                        touch PHASE X Y    one finger at X Y (began, moved, ended, cancelled)\n";
    s += "                        key NAME PHASE     a device key (back, volumeUp, volumeDown, deleteBack)\n";
    s += "                                           going down or up\n";
    s += "                        type TEXT          type the text into the field being edited\n";
    s += "                        wait MS            let MS milliseconds pass\n";
    s += "                        screenshot FILE    save the screen as a PNG\n";
    s += "                        quit               end the run\n";
    s += "  --log FILE          write the diagnostic log lines to FILE (also in the release build)\n";
    s += "  --audio-log FILE    write one line per sound played: milliseconds since start, then the sound\n";
    s += "  --mic FILE          let the app hear the WAV file FILE instead of the microphone\n";
    s += "  --help              show this text\n\n";
    s += "Keys: Escape goes back a screen (so does Backspace outside a text field, where it deletes),\n";
    s += "+ or Page Up turns the volume up, - or Page Down turns it down. The mouse is one finger.\n";
    return s;
}

// Besides a bad script, a log file that cannot be opened or a data folder that cannot be made also
// returns 2.
int runApp(const AppOptions& options, const AppStart& start) {
    // Done first, so that whatever is logged from here on can reach the chosen file.
    if (!options.logFile.empty() && !setLogFile(options.logFile)) {
        std::cerr << "strumora: cannot write the log file " << options.logFile << "\n";
        return 2;
    }
    std::vector<ScriptCommand> commands;
    if (options.script) {
        const auto text = readFile(*options.script);
        if (!text) {
            std::cerr << "strumora: cannot read the script " << options.script->string() << "\n";
            return 2;
        }
        // The whole script is parsed up front, so a bad line is reported before a window opens
        // rather than midway through the run.
        ScriptParseResult parsed = parseScript(*text);
        if (!parsed.ok()) {
            std::cerr << "strumora: " << options.script->string() << ": " << parsed.error << "\n";
            return 2;
        }
        commands = std::move(parsed.commands);
    }
    // The command line wins over the host's folder. When neither gives one, the data root is left
    // unset.
    const std::optional<std::filesystem::path> dataDir = options.dataDir ? options.dataDir : hostDataRoot();
    if (dataDir) {
        std::error_code ec;
        // A folder that already exists is no error, and the error code keeps a failure from
        // throwing.
        std::filesystem::create_directories(*dataDir, ec);
        if (ec) {
            std::cerr << "strumora: cannot make the data folder " << dataDir->string() << ": " << ec.message()
                      << "\n";
            return 2;
        }
        // Set before launch runs, so the engine, the services and the first scene start with the
        // right root.
        setDataRoot(*dataDir);
    }

    // What the running app holds lives on the heap: on a host whose loop does not block, launch and
    // finish run after this function's frame is gone.
    struct Session {
        AppOptions options;
        AppStart start;
        std::vector<ScriptCommand> commands;
        std::unique_ptr<Engine> engine;
        // Declared after the engine so that it is destroyed before the engine it was built on.
        std::unique_ptr<ScriptRunner> runner;
    };
    // Both closures below hold this pointer, so the session lives as long as either of them.
    auto session = std::make_shared<Session>(Session{options, start, std::move(commands), nullptr, nullptr});

    auto launch = [session]() -> Engine* {
        // Shadows the parameter on purpose: that is a reference to the caller's object, which may
        // be gone when launch runs, while the session has its own copy.
        const AppOptions& options = session->options;
        EngineOptions engineOptions;
        engineOptions.backend = options.headless ? BackendKind::Headless : BackendKind::Window;
        // Only a windowed run without --device asks the host for a preset; a headless run passes
        // the empty name on.
        engineOptions.device =
            options.device.empty() && !options.headless ? hostDevicePreset() : options.device;
        if (!options.headless) {
            const HostWindowSize size = hostWindowSize();
            engineOptions.windowWidth = size.width;
            engineOptions.windowHeight = size.height;
        }
        // Covers the engine's construction only. On failure launch returns null and the session
        // holds no engine.
        try {
            session->engine = std::make_unique<Engine>(engineOptions);
        } catch (const std::exception& e) {
            std::cerr << "strumora: " << e.what() << "\n";
            return nullptr;
        }
        Engine& engine = *session->engine;
        // Installed before start is called, so the first scene can use the services.
        installServices(engine,
                        {.audioLogFile = options.audioLogFile, .microphoneFile = options.microphoneFile});
        // Calling an empty std::function would throw, hence the test. It comes before the script
        // so that the commands find the scene already built.
        if (session->start) session->start(engine);

        if (options.script) {
            // The commands are moved out of the session, so launch can run a script only once.
            session->runner = std::make_unique<ScriptRunner>(engine, std::move(session->commands));
            // A headless run ends with its script; a window stays open for the user.
            Engine* e = &engine;
            session->runner->start([e] {
                if (e->isHeadless()) e->requestQuit(0);
            });
        } else if (options.headless) {
            // Applies only without a script, so a long script is not cut off by this limit.
            engine.timers().after(HEADLESS_RUN_MS, [e = &engine] { e->requestQuit(0); });
        }
        return &engine;
    };
    auto finish = [session](int status) {
        // The runner goes first because it works on the engine.
        session->runner.reset();
        session->engine.reset();
        return status;
    };
    return hostApp(std::move(launch), std::move(finish));
}

int appMain(int argc, const char* const* argv, const AppStart& start) {
    const AppOptionsResult parsed = parseAppOptions(argc, argv);
    // Guards against an empty argument list, and keeps only the file name: bin/strumora becomes
    // strumora.
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "strumora";
    // Errors are tested before help, so a line with both --help and an unknown option prints the
    // error and returns 2.
    if (!parsed.error.empty()) {
        std::cerr << program << ": " << parsed.error << " (see --help)\n";
        return 2;
    }
    if (parsed.showHelp) {
        std::cout << appUsage(program);
        return 0;
    }
    return runApp(parsed.options, start);
}

}  // namespace platform
